pragma ComponentBehavior: Bound
import QtQuick
import Zelmora

// A caption over the picture: large title, white with a black shadow, at most four
// lines, trailing, placed at the canvas's bottom-trailing corner and offset.
Text {
    id: caption

    required property real offsetY

    width: Math.min(implicitWidth, parent.width)
    x: parent.width - width
    y: parent.height - height
    transform: Translate { x: -5; y: caption.offsetY }
    // The caption as typed: markup and entities are shown, never interpreted.
    textFormat: Text.PlainText
    font: Theme.largeTitle
    lineHeightMode: Text.FixedHeight
    lineHeight: Theme.largeTitleLineHeight
    topPadding: Theme.largeTitleTopPadding
    bottomPadding: Theme.largeTitleBottomPadding
    color: Theme.white
    maximumLineCount: 4
    wrapMode: Text.Wrap
    elide: Text.ElideRight
    horizontalAlignment: Text.AlignRight

    // The shadow: black copies about (2, 2), blended into a soft edge of radius 3.
    Repeater {
        model: [Qt.point(2, 2), Qt.point(3.5, 2), Qt.point(0.5, 2), Qt.point(2, 3.5), Qt.point(2, 0.5),
                Qt.point(3, 3), Qt.point(1, 1), Qt.point(3, 1), Qt.point(1, 3)]
        delegate: Text {
            required property point modelData
            required property int index
            z: -1
            x: modelData.x
            y: modelData.y
            width: caption.width
            height: caption.height
            text: caption.text
            textFormat: Text.PlainText
            font: caption.font
            lineHeightMode: caption.lineHeightMode
            lineHeight: caption.lineHeight
            topPadding: caption.topPadding
            bottomPadding: caption.bottomPadding
            color: Theme.black
            opacity: index === 0 ? 0.6 : 0.2
            maximumLineCount: caption.maximumLineCount
            wrapMode: caption.wrapMode
            elide: caption.elide
            horizontalAlignment: caption.horizontalAlignment
        }
    }
}
