import QtQuick
import Zelmora
import QtQuick.Controls

// A modal sheet over the whole window, shown while `isPresented` is true. Closing it by
// hand (Escape, or tapping outside) sets `isPresented` back to false and does nothing else.
Popup {
    id: root

    property bool isPresented: false

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    y: parent ? parent.height * 0.06 : 0
    width: parent ? parent.width : 0
    height: parent ? parent.height - y : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onIsPresentedChanged: root.isPresented ? root.open() : root.close()
    Component.onCompleted: if (root.isPresented) root.open()
    onClosed: root.isPresented = false
    background: Rectangle {
        color: "white"
        radius: 12
    }
    Overlay.modal: Rectangle {
        color: "#66000000"
    }
    enter: Transition {
        enabled: !Toolkit.animationsDisabled
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }
}
