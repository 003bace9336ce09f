pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zelmora

// The home screen, the root view of a window: the app's one navigation view, with the
// banner row below it as its sibling, so the banner stays under every pushed screen.
Item {
    id: root

    required property GlobalVariables globalVariables

    // The root view's appear action; runs each time the outer stack comes on screen.
    signal appeared()

    // The banner row's size, worked out again at every build of the content; the home
    // screen is built again whenever the observed shared object changes.
    property size bannerSize: Ads.adaptiveBannerSize()
    readonly property bool onScreen: root.visible && root.Window.window !== null && root.Window.window.visible

    function requestTrackingPermission(): void {
        root.globalVariables.requestTrackingPermission();
    }

    objectName: "contentView"

    Connections {
        target: root.globalVariables
        function onUsageChanged(): void {
            root.bannerSize = Ads.adaptiveBannerSize();
        }
    }

    onOnScreenChanged: if (root.onScreen) root.appeared()
    onAppeared: root.requestTrackingPermission()
    Component.onCompleted: if (root.onScreen) root.appeared()

    // The outer vertical stack: rootStack's two items.
    ColumnLayout {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent
        spacing: 8

        NavigationView {
            id: navigationView
            objectName: "navigationView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            rootScreen: homeScreen
        }

        // The banner row: the bridge framed to adaptiveBannerSize(), centred in a row
        // that spans the window's width.
        Item {
            id: bannerRow
            objectName: "bannerRow"
            Layout.fillWidth: true
            Layout.preferredHeight: root.bannerSize.height

            KivBannerViewController {
                objectName: "bannerBridge"
                anchors.centerIn: parent
                width: root.bannerSize.width
                height: root.bannerSize.height
            }
        }
    }

    Component {
        id: homeScreen

        ScreenPage {
            id: home
            objectName: "homeScreen"
            navigationBarHidden: true
            navigationTitle: qsTr("الرئيسية")

            // The home stack, framed to 60 points high and centred; the frame does not
            // clip, so the stack's items reach above and below it.
            Item {
                id: homeStack
                objectName: "homeStack"
                anchors.centerIn: parent
                width: home.width
                height: 60

                // Layout heights of the five items: an item's frame, less a negative top
                // padding (a frame's layout height never goes below 0).
                readonly property real spacing: 8
                readonly property list<real> layoutHeights: [
                    50,
                    Math.max(0, 260 - 10),
                    Math.max(0, 100 - 350),
                    topicListButton.height,
                    memeMakerButton.height
                ]
                readonly property real contentHeight: {
                    let sum = 4 * spacing;
                    for (let i = 0; i < layoutHeights.length; ++i)
                        sum += layoutHeights[i];
                    return sum;
                }
                function stackTop(index: int): real {
                    let y = (height - contentHeight) / 2;
                    for (let i = 0; i < index; ++i)
                        y += layoutHeights[i] + spacing;
                    return y;
                }

                // 1. The banner picture: a frame 50 high, drawn at half its size.
                Item {
                    objectName: "homeBannerFrame"
                    x: (homeStack.width - width) / 2
                    y: homeStack.stackTop(0)
                    width: bannerPicture.width
                    height: 50
                    Image {
                        id: bannerPicture
                        objectName: "homeBannerPicture"
                        anchors.centerIn: parent
                        source: Toolkit.namedImage("banner")
                        scale: 0.5
                        // Rasterised at the size it is shown, not its full size.
                        readonly property size naturalSize: Toolkit.namedImageSize("banner")
                        width: naturalSize.width
                        height: naturalSize.height
                        sourceSize.width: width * 0.5
                        sourceSize.height: height * 0.5
                    }
                }

                // 2. The logo: offset by (10, 10), in a 200 by 260 frame, top padding -10.
                Item {
                    objectName: "logoFrame"
                    x: (homeStack.width - width) / 2
                    y: homeStack.stackTop(1) - 10
                    width: 200
                    height: 260
                    CircleLogo {
                        objectName: "circleLogo"
                        anchors.centerIn: parent
                        transform: Translate { x: 10; y: 10 }
                    }
                }

                // 3. The title picture: a frame 100 high, offset by (10, 20), then drawn at a
                // quarter of its size about the frame's centre, so the offset is scaled with
                // it; top padding -350.
                Item {
                    objectName: "titleFrame"
                    x: (homeStack.width - width) / 2
                    y: homeStack.stackTop(2) - 350
                    width: titlePicture.width
                    height: 100
                    Image {
                        id: titlePicture
                        objectName: "titlePicture"
                        anchors.centerIn: parent
                        source: Toolkit.namedImage("title")
                        // Applied in list order: the offset first, then the scale effect.
                        transform: [
                            Translate { x: 10; y: 20 },
                            Scale {
                                origin.x: titlePicture.width / 2
                                origin.y: titlePicture.height / 2
                                xScale: 0.25
                                yScale: 0.25
                            }
                        ]
                        readonly property size naturalSize: Toolkit.namedImageSize("title")
                        width: naturalSize.width
                        height: naturalSize.height
                        sourceSize.width: width * 0.25
                        sourceSize.height: height * 0.25
                    }
                }

                // 4. The chapter-list button.
                NavigationLink {
                    id: topicListButton
                    objectName: "topicListButton"
                    x: (homeStack.width - width) / 2
                    y: homeStack.stackTop(3)
                    navigator: home.navigator
                    destination: root.mainRecordList
                    onPressed: root.loadMainRecordList()
                    destinationProperties: ({ globalVariables: root.globalVariables })
                    Accessible.name: topicListLabel.text
                    MenuButtonLabel {
                        id: topicListLabel
                        text: qsTr("قائمة الزلمورا")
                        fixedWidth: true
                    }
                }

                // 5. The meme-maker button.
                NavigationLink {
                    id: memeMakerButton
                    objectName: "memeMakerButton"
                    x: (homeStack.width - width) / 2
                    y: homeStack.stackTop(4)
                    navigator: home.navigator
                    destination: root.memeView
                    onPressed: root.loadMemeView()
                    Accessible.name: memeMakerLabel.text
                    onDestinationMade: screen => {
                        screen.appeared.connect(root.memeMakerAppeared);
                        screen.disappeared.connect(root.memeMakerDisappeared);
                    }
                    MenuButtonLabel {
                        id: memeMakerLabel
                        text: qsTr("صانع الميمز")
                        fixedWidth: false
                        offeredWidth: homeStack.width
                    }
                }
            }
        }
    }

    // The two destinations are compiled after the window's first frame, on the QML loader's
    // thread so that the home screen stays quick to a tap (the chapter screen brings in the
    // web view's modules), or at once at the first press of either button if that comes
    // before they are ready.
    property Component mainRecordList: null
    property Component memeView: null
    readonly property url mainRecordListURL: "qrc:/qt/qml/Zelmora/catalogue/MainRecordList.qml"
    readonly property url memeViewURL: "qrc:/qt/qml/Zelmora/memes/MemeView.qml"

    function prepareDestinations(): void {
        if (!root.mainRecordList)
            root.mainRecordList = Qt.createComponent(root.mainRecordListURL, Component.Asynchronous);
        if (!root.memeView)
            root.memeView = Qt.createComponent(root.memeViewURL, Component.Asynchronous);
    }

    function loadMainRecordList(): void {
        if (!root.mainRecordList || root.mainRecordList.status !== Component.Ready)
            root.mainRecordList = Qt.createComponent(root.mainRecordListURL);
    }

    function loadMemeView(): void {
        if (!root.memeView || root.memeView.status !== Component.Ready)
            root.memeView = Qt.createComponent(root.memeViewURL);
    }

    // The home screen's interstitial slot, and the meme maker's appear and disappear
    // actions that load into it and present it.
    readonly property ContentViewActions interstitial: ContentViewActions {
        globalVariables: root.globalVariables
    }

    function memeMakerAppeared(): void {
        root.interstitial.memeMakerAppeared();
    }

    function memeMakerDisappeared(): void {
        root.interstitial.memeMakerDisappeared();
    }
}
