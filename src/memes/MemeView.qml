pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelmora

// The meme maker: two caption fields above a canvas that shows the picture with the
// captions over it; the bar holds the save button and the picture menu.
ScreenPage {
    id: root

    property string topText: ""
    property string bottomText: ""
    // The picture: a named image's URL or a picked QImage; nothing when unset.
    property var image: Toolkit.namedImage("meme_temp")
    property bool showImagePicker: false
    property int sourceType: ImagePickerController.PhotoLibrary

    // Opens the picker sheet on that source; the picker is made after both writes.
    function chooseImageSource(source: int): void {
        root.showImagePicker = true;
        root.sourceType = source;
    }

    function saveMeme(geometry: Item): void {
        MemeMaker.saveMeme(geometry);
    }

    objectName: "memeView"
    navigationTitle: qsTr("صانع الميمز")
    navigationBarHidden: false
    titleDisplayMode: "automatic"
    // The canvas's toolbar items: the save button (principal) and the picture menu.
    principalToolbarItem: saveButton
    trailingToolbarItem: imageSourceMenu

    // The body's vertical stack, holding the editor's three items.
    ColumnLayout {
        id: editor
        objectName: "editor"
        anchors.fill: parent
        spacing: 8

        CaptionRow {
            objectName: "topTextRow"
            title: qsTr("النص العلوي")
            text: root.topText
            onEdited: text => root.topText = text
        }

        CaptionRow {
            objectName: "bottomTextRow"
            title: qsTr("النص السفلي")
            text: root.bottomText
            onEdited: text => root.bottomText = text
        }

        // The canvas: takes the height left below the rows. Its layers fill it and the
        // captions start from its bottom-trailing corner.
        Item {
            id: canvas
            objectName: "canvas"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ImageView {
                objectName: "picture"
                anchors.fill: parent
                visible: root.image !== undefined && root.image !== null
                image: root.image
            }

            Caption {
                objectName: "topCaption"
                text: root.topText
                offsetY: 150 - canvas.height
            }

            Caption {
                objectName: "bottomCaption"
                text: root.bottomText
                offsetY: -30
            }
        }
    }

    Sheet {
        id: sheet
        objectName: "pickerSheet"
        onIsPresentedChanged: root.showImagePicker = sheet.isPresented

        // The picker is made anew each time the sheet opens, on the source set then.
        Loader {
            objectName: "pickerSheetContent"
            anchors.fill: parent
            active: sheet.isPresented
            sourceComponent: pickerSheet
        }
    }

    Binding {
        target: sheet
        property: "isPresented"
        value: root.showImagePicker
    }

    Component {
        id: pickerSheet

        PhotoCaptureView {
            showImagePicker: StateBinding { target: root; property: "showImagePicker" }
            image: StateBinding { target: root; property: "image" }
            sourceType: StateBinding { target: root; property: "sourceType" }
        }
    }

    Component {
        id: saveButton

        ToolButton {
            objectName: "saveButton"
            font: Theme.body
            onClicked: root.saveMeme(canvas)
            contentItem: Text {
                objectName: "saveButtonLabel"
                text: qsTr("حفظ")
                font: Theme.body
                color: Theme.blue
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Component {
        id: imageSourceMenu

        ToolButton {
            id: menuButton
            objectName: "imageSourceMenu"
            onClicked: menu.open()
            contentItem: Row {
                objectName: "imageSourceMenuLabel"
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("تعيين الصورة")
                    font: Theme.body
                    color: Theme.blue
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Toolkit.systemSymbol("photo")
                    sourceSize: Qt.size(22, 22)
                }
            }

            Menu {
                id: menu
                objectName: "imageSourceMenuItems"
                x: menuButton.width - width
                y: menuButton.height

                MenuItem {
                    objectName: "photoLibraryButton"
                    onTriggered: root.chooseImageSource(ImagePickerController.PhotoLibrary)
                    contentItem: SourceButtonLabel {
                        objectName: "photoLibraryButtonLabel"
                        text: qsTr("مكتبة الصور")
                        symbol: "photo.on.rectangle"
                    }
                }
                MenuItem {
                    objectName: "cameraButton"
                    onTriggered: root.chooseImageSource(ImagePickerController.Camera)
                    contentItem: SourceButtonLabel {
                        objectName: "cameraButtonLabel"
                        text: qsTr("التقاط صورة")
                        symbol: "camera"
                    }
                }
            }
        }
    }

    // A caption row: the field and its title, outlined, padded by 3 outside the outline.
    component CaptionRow: Item {
        id: row

        required property string title
        property string text
        signal edited(string text)

        Layout.fillWidth: true
        implicitHeight: rowContent.implicitHeight + 6

        Rectangle {
            id: outline
            anchors.fill: parent
            anchors.margins: 3
            radius: 10
            color: "transparent"
            border.color: Theme.gray
            border.width: 1
            antialiasing: true
        }

        RowLayout {
            id: rowContent
            anchors.fill: outline
            spacing: 8

            TextField {
                objectName: "captionField"
                Layout.fillWidth: true
                placeholderText: "أدخل النص"
                text: row.text
                onTextEdited: row.edited(text)
                color: Theme.black
                font: Theme.body
                horizontalAlignment: TextInput.AlignRight
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            }

            Text {
                objectName: "captionRowTitle"
                text: row.title
                font: Theme.body
            }
        }
    }

    // A caption over the picture: large title, white with a black shadow, at most four
    // lines, trailing, placed at the canvas's bottom-trailing corner and offset.
    component Caption: Text {
        id: caption

        required property real offsetY

        width: Math.min(implicitWidth, parent.width)
        x: parent.width - width
        y: parent.height - height
        transform: Translate { x: -5; y: caption.offsetY }
        font: Theme.largeTitle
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
                font: caption.font
                color: Theme.black
                opacity: index === 0 ? 0.6 : 0.2
                maximumLineCount: caption.maximumLineCount
                wrapMode: caption.wrapMode
                elide: caption.elide
                horizontalAlignment: caption.horizontalAlignment
            }
        }
    }

    // A picture-source choice: its text and its symbol side by side.
    component SourceButtonLabel: Row {
        required property string text
        required property string symbol

        spacing: 8
        layoutDirection: Qt.RightToLeft
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.text
            font: Theme.body
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: Toolkit.systemSymbol(parent.symbol)
            sourceSize: Qt.size(22, 22)
            fillMode: Image.PreserveAspectFit
        }
    }
}
