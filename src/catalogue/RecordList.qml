pragma ComponentBehavior: Bound
import QtQuick
import Zelmora

// A chapter's list: one row per record, in array order, each pushing the reader.
ScreenPage {
    id: root

    required property GlobalVariables globalVariables
    required property topicRecords recordList
    // The reader this list pushed last, while it is on the stack; it is updated whenever
    // the list is built again. Held untyped, like the reader's component below, so that
    // the screens before this list never bring in the web engine's modules (the chapter
    // screen, compiled at the home screen, leads here).
    property var shownReader: null
    readonly property Component htmlDetailView: Qt.createComponent("qrc:/qt/qml/Zelmora/catalogue/HTMLDetailView.qml")
    // This list's own interstitial slot, loaded while its texts are read and presented
    // when the list shows again.
    readonly property RecordListActions interstitial: RecordListActions {
        globalVariables: root.globalVariables
    }

    // The list's appear action.
    function listAppeared(): void {
        root.interstitial.listAppeared();
    }

    // The appear action of each reader this list pushes.
    function detailAppeared(): void {
        root.interstitial.detailAppeared();
    }

    objectName: "recordList"
    navigationTitle: qsTr("الزلمورا")
    titleDisplayMode: "inline"
    onAppeared: root.listAppeared()

    // The list is built again whenever the observed shared object announces a change,
    // and with it the reader it leads to.
    Connections {
        target: root.globalVariables
        function onUsageChanged() {
            if (root.shownReader)
                root.shownReader.updateUIView();
        }
    }

    ListView {
        id: recordLinks
        objectName: "recordLinks"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: TopicRecordModel {
            records: root.recordList
        }
        // makeRecordLink: the row's link to the reader of its record.
        delegate: NavigationLink {
            id: link
            required property var cookRecord
            required property int index

            objectName: "recordLink"
            Accessible.name: link.cookRecord.title
            width: ListView.view.width
            navigator: root.navigator as NavigationView
            destination: root.htmlDetailView
            destinationProperties: ({
                htmlString: link.cookRecord.detail,
                titleString: link.cookRecord.title
            })
            onDestinationMade: screen => {
                const reader = screen as ScreenPage;
                reader.appeared.connect(root.detailAppeared);
                // A reader stops being built with the list when it leaves the stack.
                reader.disappeared.connect(() => {
                    if (root.shownReader === reader)
                        root.shownReader = null;
                });
                root.shownReader = reader;
            }

            // The list's own row look: insets, a minimum height and a separator.
            Item {
                width: link.width
                height: Math.max(44, row.implicitHeight + 22)
                RecordRow {
                    id: row
                    objectName: "recordRow"
                    cookRecord: link.cookRecord
                    x: 20
                    width: parent.width - 36
                    anchors.verticalCenter: parent.verticalCenter
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 20
                    width: parent.width - 20
                    height: 1
                    color: Theme.separator
                }
            }
        }
    }
}
