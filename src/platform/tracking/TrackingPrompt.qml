import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The platform's tracking prompt on the desktop: asked once, answered by the user.
Window {
    id: root

    signal answered(int status)

    title: "Tracking"
    width: 320
    height: 260
    visible: false
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    color: "#f2f2f7"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Label {
            Layout.fillWidth: true
            text: qsTr("Allow this app to track your activity across other companies' apps and websites?")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.bold: true
        }
        Item { Layout.fillHeight: true }
        Button {
            objectName: "askNotToTrack"
            Accessible.name: text
            Layout.fillWidth: true
            text: qsTr("Ask App Not to Track")
            onClicked: root.answered(2)
        }
        Button {
            objectName: "allowTracking"
            Accessible.name: text
            Layout.fillWidth: true
            text: qsTr("Allow")
            onClicked: root.answered(3)
        }
    }
    onClosing: root.answered(2)
}
