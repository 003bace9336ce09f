import QtQuick

// The desktop client's test banner creative.
Rectangle {
    id: root

    objectName: "testBannerCreative"
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: "#1f6f8b" }
        GradientStop { position: 1.0; color: "#3aa6b9" }
    }
    border.color: "#0f3d4c"
    border.width: 1

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 3
        width: badge.implicitWidth + 8
        height: badge.implicitHeight + 2
        radius: 2
        color: "#f6c744"
        Text {
            id: badge
            anchors.centerIn: parent
            text: "Test Ad"
            font.pixelSize: 9
            font.bold: true
            color: "#1b1b1b"
        }
    }
    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        text: "This is a " + Math.round(root.width) + "x" + Math.round(root.height) + " test banner."
        color: "white"
        font.pixelSize: Math.max(11, Math.min(16, root.height * 0.3))
        elide: Text.ElideRight
    }
}
