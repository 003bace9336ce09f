import QtQuick
import Zelmora
import QtQuick.Controls

// A screen of a navigation stack: its title, bar settings and toolbar items, and the
// appear and disappear actions that the navigation view sends when it becomes or stops
// being the top of the stack.
Item {
    id: root

    // "inline", "large" or "automatic"
    property string navigationTitle
    property string titleDisplayMode: "automatic"
    property bool navigationBarHidden: false
    property Component principalToolbarItem
    property Component trailingToolbarItem
    // The navigation view this screen stands in; set when it is pushed.
    property Item navigator
    // The name of the link that pushed this screen, as assistive technology reads it.
    property string linkName
    // The control that had the keyboard's focus when another screen was pushed over this
    // one, and whether the keyboard gave it; the focus goes back to it when this screen is
    // the top again.
    property Item keptFocus: null
    property bool keptFocusFromKeyboard: false

    signal appeared()
    signal disappeared()

    StackView.onRemoved: root.destroy()
}
