pragma Singleton
import QtQuick

// The platform's standard colours and text styles, in one place.
QtObject {
    readonly property color orange: "#ff9500"
    readonly property color blue: "#007aff"
    readonly property color gray: "#8e8e93"
    readonly property color black: "#000000"
    readonly property color white: "#ffffff"
    readonly property color barBackground: "#f7f7f8"
    readonly property color separator: "#c6c6c8"
    readonly property color groupedBackground: "#f2f2f7"

    // A family with Arabic glyphs, installed on every machine that runs the app.
    readonly property string fontFamily: "Noto Sans Arabic"

    readonly property font largeTitle: Qt.font({ family: fontFamily, pixelSize: 34, weight: Font.Bold })
    readonly property font title: Qt.font({ family: fontFamily, pixelSize: 28 })
    readonly property font title3: Qt.font({ family: fontFamily, pixelSize: 20 })
    readonly property font headline: Qt.font({ family: fontFamily, pixelSize: 17, weight: Font.DemiBold })
    readonly property font body: Qt.font({ family: fontFamily, pixelSize: 17 })
}
