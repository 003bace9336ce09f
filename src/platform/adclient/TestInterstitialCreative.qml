import QtQuick
import QtQuick.Controls
import Zelmora

// The desktop client's full-window test interstitial, with its close button.
Rectangle {
    id: root

    objectName: "interstitialOverlay"
    anchors.fill: parent
    color: "#101820"
    // Takes every key while it shows, as it takes every touch; only quitting the app
    // passes. It closes by its close button alone.
    focus: true
    Keys.onShortcutOverride: event => event.accepted = !(event.key === Qt.Key_Q && event.modifiers === Qt.ControlModifier)
    Keys.onPressed: event => event.accepted = true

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
