import QtQuick
import Zelmora

// A record's row: a spacer, then the record's title as written, in the title 3 style,
// at the trailing end; long titles wrap, each line aligned to the trailing edge.
Item {
    id: root

    required property var cookRecord

    implicitHeight: title.implicitHeight

    Text {
        id: title
        objectName: "recordTitle"
        readonly property real spacerMinimum: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(0, root.width - spacerMinimum))
        text: root.cookRecord.title
        textFormat: Text.PlainText
        font: Theme.title3
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.title3LineHeight
        topPadding: Theme.title3TopPadding
        bottomPadding: Theme.title3BottomPadding
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
    }
}
