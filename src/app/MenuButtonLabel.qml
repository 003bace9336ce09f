import QtQuick
import Zelmora

// The menu button look: the label in the title style, bold, padded by 15 points, in a
// frame 300 points wide (fixed) or from 0 to 300 points (flexible, taking the offered
// width), on an orange background with white text and corners of radius 4.
Rectangle {
    id: root

    required property string text
    property bool fixedWidth: true
    // The width that the enclosing stack offers; used by the flexible frame.
    property real offeredWidth: 300

    width: root.fixedWidth ? 300 : Math.max(0, Math.min(root.offeredWidth, 300))
    height: label.implicitHeight + 30
    color: Theme.orange
    radius: 4
    antialiasing: true

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, root.width - 30))
        text: root.text
        font.family: Theme.title.family
        font.pixelSize: Theme.title.pixelSize
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.titleLineHeight
        topPadding: Theme.titleTopPadding
        bottomPadding: Theme.titleBottomPadding
        font.bold: true
        color: Theme.white
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
