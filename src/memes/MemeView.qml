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

        // The canvas: takes the height left below the rows. Its layered stack is aligned
        // bottom-trailing: the fitted picture and both captions start from that corner.
        Item {
            id: canvas
            objectName: "canvas"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ImageView {
                objectName: "picture"
                anchors.fill: parent
                alignment: Qt.AlignBottom | Qt.AlignRight
                visible: root.image !== undefined && root.image !== null
                image: root.image
            }

            MemeCaption {
                objectName: "topCaption"
                text: root.topText
                offsetY: 150 - canvas.height
            }

            MemeCaption {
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
        ComponentHost {
            objectName: "pickerSheetContent"
            anchors.fill: parent
            resizeItem: true
            active: sheet.isPresented
            sourceComponent: pickerSheet
        }
    }

    // The sheet follows the flag at the next update, so that a choice that sets the flag
    // and then the source opens the picker on that source.
    Binding {
        delayed: true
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
            id: saveToolButton
            objectName: "saveButton"
            Accessible.name: qsTr("حفظ")
            Accessible.onPressAction: saveToolButton.clicked()
            font: Theme.body
            background: null
            // The action, MemeMaker.saveMeme(canvas), is connected in C++, so that a tap
            // reaches the save without a trip through the script engine.
            Component.onCompleted: MemeMaker.connectSaveButton(this, canvas)
            contentItem: Text {
                objectName: "saveButtonLabel"
                text: qsTr("حفظ")
                font: Theme.body
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.bodyLineHeight
                topPadding: Theme.bodyTopPadding
                bottomPadding: Theme.bodyBottomPadding
                color: Theme.blue
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            FocusRing { control: saveToolButton }
        }
    }

    Component {
        id: imageSourceMenu

        ToolButton {
            id: menuButton
            objectName: "imageSourceMenu"
            Accessible.name: qsTr("تعيين الصورة")
            Accessible.onPressAction: menuButton.clicked()
            background: null
            // Whether the keyboard opened the menu: the focus comes back to this button
            // when the menu closes, with its ring if so.
            property bool openedFromKeyboard: false
            onClicked: {
                menuButton.openedFromKeyboard = menuButton.visualFocus;
                menu.open();
            }
            contentItem: Row {
                objectName: "imageSourceMenuLabel"
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("تعيين الصورة")
                    font: Theme.body
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Theme.bodyLineHeight
                    topPadding: Theme.bodyTopPadding
                    bottomPadding: Theme.bodyBottomPadding
                    color: Theme.blue
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Toolkit.systemSymbol("photo")
                    sourceSize.width: 22
                    sourceSize.height: 22
                }
            }
            FocusRing { control: menuButton }

            Menu {
                id: menu
                objectName: "imageSourceMenuItems"
                x: menuButton.width - width
                y: menuButton.height
                onClosed: menuButton.forceActiveFocus(menuButton.openedFromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)

                SourceMenuItem {
                    objectName: "photoLibraryButton"
                    Accessible.name: qsTr("مكتبة الصور")
                    onTriggered: root.chooseImageSource(ImagePickerController.PhotoLibrary)
                    contentItem: SourceButtonLabel {
                        objectName: "photoLibraryButtonLabel"
                        text: qsTr("مكتبة الصور")
                        symbol: "photo.on.rectangle"
                    }
                }
                SourceMenuItem {
                    objectName: "cameraButton"
                    Accessible.name: qsTr("التقاط صورة")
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

    // A caption row: the field and its title, with the rounded outline drawn over them,
    // padded by 3 outside the outline. The title keeps clear of the outline's corners.
    component CaptionRow: Item {
        id: row

        required property string title
        property string text
        signal edited(string text)

        Layout.fillWidth: true
        implicitHeight: rowContent.implicitHeight + rowContent.anchors.topMargin + rowContent.anchors.bottomMargin + 6

        RowLayout {
            id: rowContent
            anchors.fill: outline
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            anchors.leftMargin: 4
            anchors.rightMargin: 10
            spacing: 8

            TextField {
                objectName: "captionField"
                Accessible.name: row.title
                // Escape ends editing: the focus leaves the field for the screen, which
                // stays; a second Escape goes back as on every screen.
                Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                Keys.onEscapePressed: root.forceActiveFocus()
                Layout.fillWidth: true
                placeholderText: "أدخل النص"
                text: row.text
                onTextEdited: row.edited(text)
                color: Theme.black
                font: Theme.body
                horizontalAlignment: TextInput.AlignRight
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                // The rounded-border field style.
                background: Rectangle {
                    objectName: "captionFieldBackground"
                    implicitWidth: 120
                    implicitHeight: 36
                    radius: 6
                    color: Theme.white
                    border.color: Theme.separator
                    border.width: 1
                    antialiasing: true
                }
            }

            Text {
                objectName: "captionRowTitle"
                text: row.title
                font: Theme.body
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.bodyLineHeight
                topPadding: Theme.bodyTopPadding
                bottomPadding: Theme.bodyBottomPadding
            }
        }

        // The overlay: the outline, over the row.
        Rectangle {
            id: outline
            objectName: "captionRowOutline"
            anchors.fill: parent
            anchors.margins: 3
            radius: 10
            color: "transparent"
            border.color: Theme.gray
            border.width: 1
            antialiasing: true
        }
    }

    // A choice of the picture menu. The item under the keyboard (or the pointer) has a
    // ring in the platform's blue, which stands out from the menu's white at 4:1.
    component SourceMenuItem: MenuItem {
        id: menuItem

        Accessible.onPressAction: menuItem.triggered()
        background: Rectangle {
            objectName: "sourceMenuItemBackground"
            implicitWidth: 200
            implicitHeight: 40
            x: 1
            y: 1
            width: menuItem.width - 2
            height: menuItem.height - 2
            radius: 4
            color: menuItem.down ? "#cce0ff" : menuItem.highlighted ? "#e5f0ff" : "transparent"
            border.width: menuItem.highlighted ? 2 : 0
            border.color: Theme.blue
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
            lineHeightMode: Text.FixedHeight
            lineHeight: Theme.bodyLineHeight
            topPadding: Theme.bodyTopPadding
            bottomPadding: Theme.bodyBottomPadding
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: Toolkit.systemSymbol(parent.symbol)
            sourceSize.width: 22
                    sourceSize.height: 22
            fillMode: Image.PreserveAspectFit
        }
    }
}
