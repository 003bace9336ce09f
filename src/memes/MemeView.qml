import QtQuick
import Zelmora

// The meme maker.
ScreenPage {
    id: root

    objectName: "memeView"
    navigationTitle: qsTr("صانع الميمز")
}
