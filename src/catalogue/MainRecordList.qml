pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zelmora

// The chapter screen: the banner picture and one button per chapter, each pushing that
// chapter's record list.
ScreenPage {
    id: root

    required property GlobalVariables globalVariables

    // The five chapter arrays, read in button order each time the content is built. The
    // content is built again whenever the observed shared object announces a change;
    // only the first build reads the chapter files.
    property var chapterArrays: root.readChapterArrays()
    readonly property list<string> chapterTitles: [
        qsTr("الفصل الأول"),
        qsTr("الفصل الثاني"),
        qsTr("الفصل الثالث"),
        qsTr("الفصل الرابع"),
        qsTr("الفصل الخامس")
    ]

    function readChapterArrays(): var {
        return [
            ModelData.chapter1Records(),
            ModelData.chapter2Records(),
            ModelData.chapter3Records(),
            ModelData.chapter4Records(),
            ModelData.chapter5Records()
        ];
    }

    function requestTrackingPermission(): void {
        Ads.requestChapterScreenTrackingPermission(root.globalVariables);
    }

    objectName: "mainRecordList"
    navigationTitle: qsTr("الفصول")
    onAppeared: root.requestTrackingPermission()
    // A text is two taps away: the web engine starts once this screen has come in and
    // been drawn.
    StackView.onActivated: WebEngine.start(root.Window.window)

    Connections {
        target: root.globalVariables
        function onUsageChanged(): void {
            root.chapterArrays = root.readChapterArrays();
        }
    }

    // A chapter button's label: the menu button look with the fixed width.
    component ChapterLabel: MenuButtonLabel {
        fixedWidth: true
    }

    // The vertical stack, centred: the banner, then the five chapter links.
    Item {
        id: chapterStack
        objectName: "chapterStack"

        readonly property real spacing: 8
        // The banner's frame is 50 high, less its top padding of -600: no layout height.
        readonly property real bannerLayoutHeight: Math.max(0, 50 - 600)

        anchors.centerIn: parent
        width: root.width
        height: chapterStack.bannerLayoutHeight + chapterStack.spacing + links.height

        // The banner: ignores the top safe area, in a frame 50 high, blue foreground
        // (a full-colour picture keeps its colours), top padding -600. The frame does
        // not clip, so the picture stands 600 points above its place in the stack.
        Item {
            objectName: "chapterBannerFrame"
            x: (chapterStack.width - width) / 2
            y: -600
            width: chapterBanner.implicitWidth
            height: 50
            Image {
                id: chapterBanner
                objectName: "chapterBanner"
                anchors.centerIn: parent
                source: Toolkit.namedImage("banner")
            }
        }

        Column {
            id: links
            y: chapterStack.bannerLayoutHeight + chapterStack.spacing
            width: chapterStack.width
            spacing: chapterStack.spacing

            Repeater {
                model: 5
                delegate: NavigationLink {
                    required property int index
                    objectName: "chapterButton" + (index + 1)
                    Accessible.name: root.chapterTitles[index]
                    anchors.horizontalCenter: parent?.horizontalCenter
                    navigator: root.navigator as NavigationView
                    destination: recordListScreen
                    destinationProperties: ({
                        globalVariables: root.globalVariables,
                        recordList: root.chapterArrays[index]
                    })
                    ChapterLabel {
                        text: root.chapterTitles[parent.index]
                    }
                }
            }
        }
    }

    Component {
        id: recordListScreen
        RecordList {}
    }
}
