import QtQuick

// Makes its component's item while active, as a Loader does, but with createObject, so
// that components of files with bound component behaviour can be made here too.
Item {
    id: root

    property Component sourceComponent
    property bool active: true
    // Whether the item takes the host's size; otherwise the host takes the item's.
    property bool resizeItem: false
    property Item item: null
    property bool completed: false

    function sync(): void {
        if (!root.completed)
            return;
        if (root.item) {
            root.item.destroy();
            root.item = null;
        }
        if (!root.active || !root.sourceComponent)
            return;
        const made = root.sourceComponent.createObject(root);
        if (!made) {
            console.warn("ComponentHost:", root.sourceComponent.errorString());
            return;
        }
        if (root.resizeItem) {
            made.width = Qt.binding(() => root.width);
            made.height = Qt.binding(() => root.height);
        }
        root.item = made;
    }

    implicitWidth: root.item ? root.item.width : 0
    implicitHeight: root.item ? root.item.height : 0
    onSourceComponentChanged: root.sync()
    onActiveChanged: root.sync()
    Component.onCompleted: {
        root.completed = true;
        root.sync();
    }
}
