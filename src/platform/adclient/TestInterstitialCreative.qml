import QtQuick
import QtQuick.Controls
import Zelmora

// The desktop client's full-window test interstitial, with its close button.
Rectangle {
    id: root

    // Gives the keyboard's focus to the close button, with its ring; the client calls it
    // once the ad stands in its window.
    function takeFocus(): void {
        closeButton.forceActiveFocus(Qt.TabFocusReason);
    }

    objectName: "interstitialOverlay"
    anchors.fill: parent
    color: "#101820"
    Accessible.role: Accessible.Dialog
    Accessible.name: badge.text
    // Takes every key while it shows, as it takes every touch; only quitting the app
    // passes. Tab and Shift+Tab keep the focus on the close button, the ad's one control;
    // Return and Space press it. Nothing else closes the ad.
    Keys.onShortcutOverride: event => event.accepted = !(event.key === Qt.Key_Q && event.modifiers === Qt.ControlModifier)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
            root.takeFocus();
        event.accepted = true;
    }

    // Takes every touch and turn of the wheel: nothing under the ad reacts while it shows.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 18

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: badge.implicitWidth + 16
            height: badge.implicitHeight + 6
            radius: 3
            color: "#f6c744"
            Text {
                id: badge
                anchors.centerIn: parent
                text: "Test Ad"
                font.bold: true
                font.pixelSize: 14
            }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 300)
            height: width * 0.75
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#3aa6b9" }
                GradientStop { position: 1.0; color: "#1f6f8b" }
            }
            Text {
                id: message
                objectName: "interstitialMessage"
                Accessible.role: Accessible.StaticText
                Accessible.name: message.text
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Nice job!\nThis is a test interstitial."
                color: "white"
                font.pixelSize: 22
                font.bold: true
            }
        }
    }

    AbstractButton {
        id: closeButton
        objectName: "interstitialCloseButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: 36
        height: 36
        Accessible.name: "Close"
        Accessible.onPressAction: closeButton.clicked()
        onClicked: root.destroy()
        background: Rectangle {
            radius: 18
            color: closeButton.pressed ? "#80ffffff" : "#40ffffff"
            border.color: "white"
        }
        contentItem: Text {
            text: "✕"
            color: "white"
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        FocusRing { control: closeButton }
    }
}
