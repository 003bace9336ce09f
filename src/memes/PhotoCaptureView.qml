import QtQuick
import Zelmora

// The picker sheet's content: the image picker bridge, handed the editor's three
// bindings as they are.
Item {
    id: root

    required property StateBinding showImagePicker
    required property StateBinding image
    required property StateBinding sourceType

    objectName: "photoCaptureView"

    ImagePicker {
        objectName: "imagePicker"
        anchors.fill: parent
        isShown: root.showImagePicker
        image: root.image
        sourceType: root.sourceType
    }
}
