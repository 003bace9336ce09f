import QtQuick
import QtQuick.Templates as T
import Zelmora

// The ring around a control that has the keyboard's focus. It sits in a zero-size item
// at the control's origin, so that it never counts in the control's own size.
Item {
    id: root

    // The control it surrounds.
    required property T.Control control
    // How far the ring stands outside the control; negative draws it inside.
    property real gap: 3

    width: 0
    height: 0
    z: 1000

    Rectangle {
        objectName: "focusRing"
        x: -root.gap
        y: -root.gap
        width: root.control.width + 2 * root.gap
        height: root.control.height + 2 * root.gap
        visible: root.control.visualFocus
        color: "transparent"
        border.color: Theme.blue
        border.width: 2
        radius: 6
        antialiasing: true
    }
}
