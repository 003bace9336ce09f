import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelmora

// The platform's tracking prompt on the desktop: a small alert over the app's window,
// asked once and answered by the user. Its words are given: the question and the two
// choices in the user's language, the app's own reason for asking from its package.
Window {
    id: root

    required property string question
    required property string explanation
    required property string askNotToTrackText
    required property string allowText
    required property bool rightToLeft
    // The width of what the prompt is centred on; the prompt keeps a margin inside it.
    property int availableWidth: 390

    // A choice made: 2 denied or 3 authorized.
    signal answered(int status)
    // Closed with no choice made.
    signal dismissed()

    // Sizes the prompt to its words, fixed at that size. The bounds are opened before the
    // size changes: a window manager holds a window to the bounds it last saw.
    function fit(): void {
        const w = Math.max(200, Math.min(270, root.availableWidth - 32));
        const h = Math.ceil(content.implicitHeight);
        if (w === root.width && h === root.height && root.minimumHeight === h)
            return;
        root.minimumWidth = 0;
        root.minimumHeight = 0;
        root.maximumWidth = 16777215;
        root.maximumHeight = 16777215;
        root.width = w;
        root.height = h;
        root.minimumWidth = w;
        root.maximumWidth = w;
        root.minimumHeight = h;
        root.maximumHeight = h;
    }

    objectName: "trackingPrompt"
    title: root.question
    width: 270
    height: 200
    visible: false
    flags: Qt.Dialog
    color: "#f2f2f2"

    component Choice: AbstractButton {
        id: choice

        required property bool strong

        Layout.fillWidth: true
        implicitHeight: 44
        activeFocusOnTab: true
        Accessible.onPressAction: choice.clicked()
        Keys.onReturnPressed: choice.clicked()
        Keys.onEnterPressed: choice.clicked()
        background: Rectangle {
            color: choice.down ? "#d9d9d9" : "transparent"
            // The ring marks the choice that Return presses, however it got the focus.
            border.width: choice.activeFocus ? 2 : 0
            border.color: Theme.blue
        }
        contentItem: Text {
            text: choice.text
            color: Theme.blue
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: choice.strong ? Font.DemiBold : Font.Normal
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    onAvailableWidthChanged: root.fit()
    Component.onCompleted: root.fit()

    ColumnLayout {
        id: content

        width: root.width
        onImplicitHeightChanged: root.fit()
        spacing: 0
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true

        Text {
            id: question
            objectName: "trackingQuestion"
            Accessible.role: Accessible.StaticText
            Accessible.name: question.text
            Layout.fillWidth: true
            Layout.topMargin: 19
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: root.question
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Theme.black
        }
        // The app's reason, an Arabic text: always set right to left (the mark makes the
        // paragraph right to left even when it opens with a Latin word).
        Text {
            id: explanation
            objectName: "trackingExplanation"
            Accessible.role: Accessible.StaticText
            Accessible.name: root.explanation
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 19
            visible: root.explanation.length > 0
            text: "\u200f" + root.explanation
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.black
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }
        // Focused first: Return alone asks the app not to track; Tab reaches "Allow".
        Choice {
            objectName: "askNotToTrack"
            text: root.askNotToTrackText
            strong: false
            focus: true
            Accessible.name: root.askNotToTrackText
            onClicked: root.answered(2)
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }
        Choice {
            objectName: "allowTracking"
            text: root.allowText
            strong: false
            Accessible.name: root.allowText
            onClicked: root.answered(3)
        }
    }
    // A hairline frame sets the prompt off from the app's window under it.
    Rectangle {
        anchors.fill: parent
        z: 1
        color: "transparent"
        border.width: 1
        border.color: "#b0b0b4"
    }
    onClosing: root.dismissed()
}
