pragma ComponentBehavior: Bound
import QtQuick
import Zelmora
import QtQuick.Controls
import QtQuick.Layouts

// A navigation view in the stack style: a bar with the top screen's title, a back button
// labelled with the title of the screen below, and toolbar items in the principal
// (centre) and automatic (trailing) places. A screen appears when it becomes the top of
// the stack (pushed, or popped back to) and disappears when it stops being the top.
Item {
    id: root

    required property Component rootScreen
    property var rootScreenProperties: ({})
    property bool animated: !Toolkit.animationsDisabled

    readonly property int depth: stack.depth
    readonly property ScreenPage topScreen: stack.currentItem as ScreenPage
    // Whether the control that had the focus when the stack last changed had it from the
    // keyboard: the focus that the change moves is then shown with its ring too.
    property bool changedFromKeyboard: false

    function push(component: Component, properties: var, configure: var): ScreenPage {
        return root.pushScreen(component, properties, configure,
                               root.animated ? StackView.PushTransition : StackView.Immediate);
    }

    function pushScreen(component: Component, properties: var, configure: var, operation: int): ScreenPage {
        const screen = component.createObject(stack, properties) as ScreenPage;
        if (!screen) {
            console.warn("NavigationView: could not make screen:", component.errorString());
            return null;
        }
        screen.navigator = root;
        if (configure)
            configure(screen);
        const below = root.topScreen;
        const focused = root.Window.activeFocusItem;
        root.changedFromKeyboard = Toolkit.hasKeyboardFocus(focused);
        if (below) {
            below.keptFocus = root.isInside(focused, below) ? focused : null;
            below.keptFocusFromKeyboard = below.keptFocus !== null && root.changedFromKeyboard;
        }
        stack.push(screen, {}, operation);
        return screen;
    }

    function isInside(item: Item, ancestor: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true;
        }
        return false;
    }

    // The keyboard's focus when `screen` becomes the top: back on the control that had it
    // when the screen was left, else on the screen's first control (the back button when
    // the screen has none). Given by the keyboard when the keyboard gave the focus before.
    function focusScreen(screen: ScreenPage, fromKeyboard: bool): void {
        let target = screen.keptFocus;
        let keyboard = fromKeyboard || screen.keptFocusFromKeyboard;
        screen.keptFocus = null;
        if (!target || !target.visible || !target.enabled || !root.isInside(target, screen)) {
            target = screen.nextItemInFocusChain(true);
            keyboard = fromKeyboard;
            if (!target || !root.isInside(target, screen))
                target = backButton.visible ? backButton : null;
        }
        if (target)
            target.forceActiveFocus(keyboard ? Qt.TabFocusReason : Qt.OtherFocusReason);
    }

    function pop(): void {
        const focused = root.Window.activeFocusItem;
        root.changedFromKeyboard = Toolkit.hasKeyboardFocus(focused);
        if (stack.depth > 1)
            stack.pop(root.animated ? StackView.PopTransition : StackView.Immediate);
    }

    function screenAt(index: int): ScreenPage {
        return stack.get(index, StackView.DontLoad) as ScreenPage;
    }

    clip: true

    // Back one screen from the keyboard. A sheet or an ad over the window takes these keys
    // first: Escape closes a sheet, and an ad keeps every key while it shows.
    Shortcut {
        objectName: "backShortcut"
        sequences: ["Esc", "Alt+Left"]
        enabled: root.depth > 1
        onActivated: root.pop()
    }

    Shortcut {
        objectName: "quitShortcut"
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: bar
            objectName: "navigationBar"
            Layout.fillWidth: true
            Layout.preferredHeight: barRow.height + (largeTitle.visible ? largeTitle.height : 0)
            visible: root.topScreen !== null && !root.topScreen.navigationBarHidden
            color: Theme.barBackground
            z: 1

            Item {
                id: barRow
                width: parent.width
                height: 44

                AbstractButton {
                    id: backButton
                    objectName: "backButton"
                    anchors.left: parent.left
                    anchors.leftMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    height: parent.height
                    width: Math.min(implicitWidth, parent.width / 3)
                    visible: root.depth > 1
                    // The title of the screen below, which the button shows.
                    readonly property string title: {
                        const below = root.depth > 1 ? root.screenAt(root.depth - 2) : null;
                        return below ? below.navigationTitle : "";
                    }
                    Accessible.name: backButton.title.length > 0 ? backButton.title : qsTr("رجوع")
                    Accessible.onPressAction: backButton.clicked()
                    onClicked: root.pop()
                    contentItem: Row {
                        spacing: 2
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            source: "qrc:/zelmora/symbols/chevron.backward.svg"
                            sourceSize.width: 22
                            sourceSize.height: 22
                            width: 22
                            height: 22
                        }
                        Text {
                            objectName: "backButtonTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: backButton.title
                            font: Theme.body
                            lineHeightMode: Text.FixedHeight
                            lineHeight: Theme.bodyLineHeight
                            topPadding: Theme.bodyTopPadding
                            bottomPadding: Theme.bodyBottomPadding
                            color: Theme.blue
                            elide: Text.ElideRight
                        }
                    }
                    opacity: pressed ? 0.5 : 1
                    FocusRing { control: backButton }
                }

                Text {
                    id: inlineTitle
                    objectName: "inlineTitle"
                    anchors.centerIn: parent
                    width: parent.width - 2 * Math.max(backButton.visible ? backButton.width : 0, trailing.width) - 24
                    horizontalAlignment: Text.AlignHCenter
                    visible: root.topScreen !== null && !principal.item && root.topScreen.titleDisplayMode === "inline"
                    text: root.topScreen ? root.topScreen.navigationTitle : ""
                    Accessible.role: Accessible.Heading
                    Accessible.name: inlineTitle.text
                    font: Theme.headline
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Theme.headlineLineHeight
                    topPadding: Theme.headlineTopPadding
                    bottomPadding: Theme.headlineBottomPadding
                    elide: Text.ElideRight
                }

                // Centred in the bar, and moved aside only as far as it must to keep
                // clear of the back button and the trailing item in a narrow bar.
                ComponentHost {
                    id: principal
                    objectName: "principalToolbarItem"
                    readonly property real leadingEdge: backButton.visible ? backButton.x + backButton.width + 8 : 0
                    readonly property real trailingEdge: trailing.width > 0 ? trailing.x - 8 : parent.width
                    x: Math.round(Math.max(principal.leadingEdge,
                                           Math.min((parent.width - principal.width) / 2, principal.trailingEdge - principal.width)))
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.topScreen ? root.topScreen.principalToolbarItem : null
                }

                ComponentHost {
                    id: trailing
                    objectName: "trailingToolbarItem"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.topScreen ? root.topScreen.trailingToolbarItem : null
                }
            }

            Text {
                id: largeTitle
                objectName: "largeTitle"
                anchors.top: barRow.bottom
                anchors.left: parent.left
                anchors.leftMargin: 16
                width: parent.width - 32
                height: visible ? 52 : 0
                visible: root.topScreen !== null && root.topScreen.titleDisplayMode !== "inline"
                         && root.topScreen.navigationTitle.length > 0
                text: root.topScreen ? root.topScreen.navigationTitle : ""
                Accessible.role: Accessible.Heading
                Accessible.name: largeTitle.text
                font: Theme.largeTitle
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.largeTitleLineHeight
                topPadding: Theme.largeTitleTopPadding
                bottomPadding: Theme.largeTitleBottomPadding
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.separator
            }
        }

        StackView {
            id: stack
            objectName: "navigationStack"
            Layout.fillWidth: true
            Layout.fillHeight: true

            property ScreenPage shown: null

            onCurrentItemChanged: {
                const previous = stack.shown;
                const current = stack.currentItem as ScreenPage;
                if (previous === current)
                    return;
                stack.shown = current;
                // The focus moves before the appear actions run, so that whatever they
                // present over the screen finds it in place.
                if (current && previous && root.Window.window)
                    root.focusScreen(current, root.changedFromKeyboard);
                if (previous)
                    previous.disappeared();
                if (current)
                    current.appeared();
            }
        }
    }

    // The root screen stands from the first frame: a transition would keep the stack busy,
    // and so deaf to taps, while the window first shows.
    Component.onCompleted: root.pushScreen(root.rootScreen, root.rootScreenProperties, null, StackView.Immediate)
}
