import QtQuick
import Zelmora

// The chapter screen.
ScreenPage {
    id: root

    required property GlobalVariables globalVariables

    objectName: "mainRecordList"
    navigationTitle: qsTr("الفصول")
    onAppeared: Ads.requestChapterScreenTrackingPermission(root.globalVariables)
}
