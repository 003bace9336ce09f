import QtQuick
import Zelmora

// The round logo: the named image "logo" cut to a circle, an orange ring 25 points wide
// along its outline, a soft black shadow, all drawn at a quarter of its size. Its place
// in a layout is the picture's own size.
Item {
    id: root

    implicitWidth: painter.logoSize.width
    implicitHeight: painter.logoSize.height

    CircleLogoPainter {
        id: painter
        objectName: "circleLogoPainter"
        anchors.centerIn: parent
        source: Toolkit.namedImage("logo")
        ringColor: Theme.orange
        ringWidth: 25
        shadowRadius: 30
        shadowOpacity: 0.33
        renderScale: painter.scale
        width: root.implicitWidth + 2 * painter.margin
        height: root.implicitHeight + 2 * painter.margin
        scale: 0.25
    }
}
