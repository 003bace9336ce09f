import QtQuick
import Zelmora
import QtQuick.Controls

// A button that pushes its destination onto a navigation view. `destinationMade` runs
// with the new screen before it is pushed, so that appear actions can be attached.
AbstractButton {
    id: root

    // The navigation view to push onto (a NavigationView).
    required property Item navigator
    required property Component destination
    property var destinationProperties: ({})
    // How far the focus ring stands outside the link; negative draws it inside, where a
    // clipping list does not cut it.
    property real focusRingGap: 3

    signal destinationMade(Item screen)

    padding: 0
    implicitWidth: root.children.length > 0 ? root.childrenRect.width : 0
    implicitHeight: root.children.length > 0 ? root.childrenRect.height : 0
    // The focus ring stands in the background's place: a zero-size item, so that the
    // link keeps its label's size and the label stays its first child.
    background: FocusRing { control: root; gap: root.focusRingGap }
    contentItem: null
    hoverEnabled: true
    Accessible.onPressAction: root.clicked()
    onClicked: (root.navigator as NavigationView)?.push(root.destination, root.destinationProperties, screen => {
        screen.linkName = root.Accessible.name;
        root.destinationMade(screen);
    })
    opacity: root.pressed ? 0.6 : 1.0
}
