pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtMultimedia
import Zelmora

// The picker's view for its source: the photo library (a file dialog over the pictures
// folder, or our picture picker), or the camera's capture view with capture and cancel (a notice and cancel alone where the
// machine has no camera).
Item {
    id: root

    required property ImagePickerController controller

    objectName: "imagePickerView"

    // Whether the machine has a camera to capture from. Read here rather than by the
    // controller, so that the multimedia libraries load only with this view.
    readonly property bool cameraAvailable: mediaDevices.videoInputs.length > 0

    MediaDevices {
        id: mediaDevices
    }

    ComponentHost {
        anchors.fill: parent
        resizeItem: true
        sourceComponent: root.controller.sourceType === ImagePickerController.Camera ? cameraSource : librarySource
    }

    // The photo library: the desktop's own file dialog where it has one, else ours.
    Component {
        id: librarySource

        ComponentHost {
            resizeItem: true
            sourceComponent: root.controller.desktopFileDialog ? desktopDialog : picturePicker
        }
    }

    Component {
        id: picturePicker

        PicturePicker {
            controller: root.controller
        }
    }

    Component {
        id: desktopDialog

        Item {
            objectName: "photoLibrarySource"

            BusyIndicator {
                anchors.centerIn: parent
                running: root.controller.busy
            }

            FileDialog {
                id: dialog
                objectName: "photoLibraryDialog"
                title: qsTr("مكتبة الصور")
                fileMode: FileDialog.OpenFile
                currentFolder: root.controller.picturesFolder
                nameFilters: root.controller.nameFilters
                onAccepted: root.controller.finishPickingFile(dialog.selectedFile)
                onRejected: root.controller.cancel()
            }

            // Opened once the view stands in its window, so the dialog finds its parent.
            Timer {
                interval: 0
                running: true
                onTriggered: dialog.open()
            }
        }
    }

    Component {
        id: cameraSource

        Item {
            objectName: "cameraSource"

            ComponentHost {
                anchors.fill: parent
                resizeItem: true
                active: root.cameraAvailable
                sourceComponent: captureView
            }

            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 24
                visible: !root.cameraAvailable

                Text {
                    id: noCameraNotice
                    objectName: "noCameraNotice"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: noCameraNotice.text
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("لا توجد كاميرا متاحة على هذا الجهاز.")
                    font: Theme.title3
                }

                Button {
                    id: noCameraCancel
                    objectName: "cameraCancelButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.onPressAction: noCameraCancel.clicked()
                    text: qsTr("إلغاء")
                    font: Theme.body
                    onClicked: root.controller.cancel()
                }
            }
        }
    }

    Component {
        id: captureView

        Item {
            CaptureSession {
                camera: Camera { active: true }
                imageCapture: ImageCapture {
                    id: capture
                    onImageCaptured: (requestId, preview) => root.controller.finishPickingImage(preview)
                }
                videoOutput: output
            }

            VideoOutput {
                id: output
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectFit
            }

            Row {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24

                Button {
                    id: captureCancel
                    objectName: "cameraCancelButton"
                    Accessible.onPressAction: captureCancel.clicked()
                    text: qsTr("إلغاء")
                    font: Theme.body
                    onClicked: root.controller.cancel()
                }
                Button {
                    id: captureButton
                    objectName: "cameraCaptureButton"
                    Accessible.onPressAction: if (captureButton.enabled) captureButton.clicked()
                    text: qsTr("التقاط")
                    font: Theme.body
                    enabled: capture.readyForCapture
                    onClicked: capture.capture()
                }
            }
        }
    }
}
