pragma ComponentBehavior: Bound
import QtQuick
import Zelmora
import QtQuick.Controls

// A modal sheet over the whole window, shown while `isPresented` is true. Closing it by
// hand (Escape, or tapping outside) sets `isPresented` back to false and does nothing else.
Popup {
    id: root

    property bool isPresented: false
    // While the sheet is open it covers the window's root view (Toolkit.cover): the
    // screen under it is off screen for the keyboard and assistive technology, and a
    // picture of it taken as the sheet opens shows under the dimming instead.
    property Item coveredView: null
    property var backdrop: null
    property url backdropUrl
    // The control that had the keyboard's focus when the sheet opened, which has it back
    // when the sheet closes (with its ring when the keyboard had given it).
    property Item returnFocus: null
    property bool returnFocusFromKeyboard: false

    function coverScreen(): void {
        const view = Toolkit.rootView(root.contentItem);
        if (!view)
            return;
        const ratio = Screen.devicePixelRatio;
        view.grabToImage(result => {
            if (!root.opened || root.coveredView)
                return;
            root.backdrop = result;
            root.backdropUrl = result.url;
            root.coveredView = Toolkit.cover(root.contentItem);
        }, Qt.size(Math.ceil(view.width * ratio), Math.ceil(view.height * ratio)));
    }

    function uncoverScreen(): void {
        Toolkit.uncover(root.coveredView, root.contentItem);
        root.coveredView = null;
        root.backdropUrl = "";
        root.backdrop = null;
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    y: parent ? parent.height * 0.06 : 0
    width: parent ? parent.width : 0
    height: parent ? parent.height - y : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onIsPresentedChanged: root.isPresented ? root.open() : root.close()
    Component.onCompleted: if (root.isPresented) root.open()
    onAboutToShow: {
        const focused = root.parent ? root.parent.Window.activeFocusItem : null;
        root.returnFocus = focused;
        root.returnFocusFromKeyboard = Toolkit.hasKeyboardFocus(focused);
    }
    onOpened: root.coverScreen()
    onClosed: {
        root.uncoverScreen();
        if (root.returnFocus && root.returnFocus.visible && root.returnFocus.enabled)
            root.returnFocus.forceActiveFocus(root.returnFocusFromKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason);
        root.returnFocus = null;
        root.isPresented = false;
    }
    background: Rectangle {
        color: "white"
        radius: 12
    }
    Overlay.modal: Item {
        Image {
            objectName: "sheetBackdrop"
            width: root.coveredView ? root.coveredView.width : 0
            height: root.coveredView ? root.coveredView.height : 0
            visible: root.coveredView !== null
            source: root.backdropUrl
        }
        Rectangle {
            anchors.fill: parent
            color: "#66000000"
        }
    }
    enter: Transition {
        enabled: !Toolkit.animationsDisabled
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }
}
