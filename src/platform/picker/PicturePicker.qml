pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zelmora

// The photo library where the desktop has no file dialog of its own: the pictures
// folder's thumbnails in a grid, right to left, with its subfolders first. A folder
// opens in place, the bar's leading button goes up a folder, a picture finishes the
// pick with it and Cancel ends the pick with none.
Rectangle {
    id: root

    required property ImagePickerController controller
    // The side of a grid cell: as many columns of at least 90 points as fit, at least 3.
    readonly property int columns: Math.max(3, Math.floor(grid.width / 90))
    readonly property real cellSide: grid.width / root.columns

    objectName: "picturePicker"
    color: Theme.white
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    PictureFolderModel {
        id: pictures
        objectName: "pictureFolderModel"
        folder: root.controller.picturesFolder
    }

    Item {
        id: bar
        objectName: "picturePickerBar"
        width: parent.width
        height: 56

        // Up a folder: at the leading edge, labelled with the folder above.
        AbstractButton {
            id: upButton
            objectName: "pickerUpButton"
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            width: Math.min(implicitWidth, parent.width / 3)
            visible: pictures.hasParentFolder
            text: qsTr("الأعلى")
            Accessible.onPressAction: upButton.clicked()
            onClicked: pictures.folder = pictures.parentFolder
            opacity: pressed ? 0.5 : 1
            contentItem: Row {
                spacing: 2
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Toolkit.systemSymbol("chevron.backward")
                    sourceSize.width: 22
                    sourceSize.height: 22
                    width: 22
                    height: 22
                    mirror: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, bar.width / 3 - 30)
                    text: upButton.text
                    font: Theme.body
                    color: Theme.blue
                    elide: Text.ElideRight
                }
            }
            FocusRing { control: upButton }
        }

        Column {
            anchors.centerIn: parent
            width: parent.width - 2 * Math.max(upButton.width, cancelButton.width) - 32
            Text {
                id: pickerTitle
                objectName: "picturePickerTitle"
                Accessible.role: Accessible.Heading
                Accessible.name: pickerTitle.text
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("مكتبة الصور")
                font: Theme.headline
                elide: Text.ElideRight
            }
            Text {
                id: pickerFolder
                objectName: "picturePickerFolder"
                Accessible.role: Accessible.StaticText
                Accessible.name: pickerFolder.text
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pictures.folderName
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.gray
                elide: Text.ElideMiddle
            }
        }

        AbstractButton {
            id: cancelButton
            objectName: "pickerCancelButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            text: qsTr("إلغاء")
            Accessible.onPressAction: cancelButton.clicked()
            onClicked: root.controller.cancel()
            opacity: pressed ? 0.5 : 1
            contentItem: Text {
                text: cancelButton.text
                font: Theme.body
                color: Theme.blue
                verticalAlignment: Text.AlignVCenter
            }
            FocusRing { control: cancelButton }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.separator
        }
    }

    GridView {
        id: grid
        objectName: "pictureGrid"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: root.cellSide
        cellHeight: root.cellSide
        model: pictures
        keyNavigationEnabled: true
        delegate: AbstractButton {
            id: cell

            required property url url
            required property string name
            required property bool isFolder

            objectName: cell.isFolder ? "folderCell" : "pictureCell"
            width: root.cellSide
            height: root.cellSide
            padding: 1
            Accessible.name: cell.name
            Accessible.onPressAction: cell.clicked()
            onClicked: cell.isFolder ? pictures.folder = cell.url : root.controller.finishPickingFile(cell.url)
            opacity: pressed ? 0.6 : 1
            contentItem: Item {
                Image {
                    objectName: "thumbnail"
                    anchors.fill: parent
                    visible: !cell.isFolder
                    source: cell.isFolder ? "" : cell.url
                    // Decoded on the image reader's thread, at the cell's size.
                    asynchronous: true
                    sourceSize.width: width * Screen.devicePixelRatio
                    sourceSize.height: height * Screen.devicePixelRatio
                    fillMode: Image.PreserveAspectCrop
                    autoTransform: true
                    clip: true
                    Rectangle {
                        anchors.fill: parent
                        z: -1
                        color: Theme.groupedBackground
                    }
                }
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 8
                    visible: cell.isFolder
                    spacing: 2
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: Toolkit.systemSymbol("folder")
                        sourceSize.width: Math.round(root.cellSide * 0.45)
                        sourceSize.height: Math.round(root.cellSide * 0.45)
                    }
                    Text {
                        objectName: "folderName"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: cell.name
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        elide: Text.ElideMiddle
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                    }
                }
            }
            // Inside the cell, where the grid's clip does not cut it.
            FocusRing { control: cell; gap: -2 }
        }
    }

    Text {
        id: emptyFolderNotice
        objectName: "emptyFolderNotice"
        Accessible.role: Accessible.StaticText
        Accessible.name: emptyFolderNotice.text
        anchors.centerIn: grid
        width: grid.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: !pictures.loading && pictures.count === 0
        text: qsTr("لا توجد صور في هذا المجلد.")
        font: Theme.title3
        color: Theme.gray
    }

    BusyIndicator {
        anchors.centerIn: grid
        running: pictures.loading || root.controller.busy
        visible: running
    }
}
