pragma Singleton
import QtQuick

// The platform's standard colours and text styles, in one place.
QtObject {
    id: root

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

    // Each style's line height, in pixels, as the phone has it: a text in a style takes
    // lineHeightMode Text.FixedHeight and its style's line height, so that its lines are
    // as tall as the phone's and not as the font's own, taller, line spacing. The glyphs
    // are drawn whole: nothing clips a text.
    readonly property real largeTitleLineHeight: 41
    readonly property real titleLineHeight: 34
    readonly property real title3LineHeight: 25
    readonly property real headlineLineHeight: 22
    readonly property real bodyLineHeight: 22

    // The paddings that fit a style's text to its line height: the text's lines are then
    // exactly their line height each, with the baseline where the font's ascent and
    // descent share the line out. Negative, because the font's own line is taller.
    readonly property real largeTitleTopPadding: topPadding(largeTitleMetrics, largeTitleLineHeight)
    readonly property real largeTitleBottomPadding: bottomPadding(largeTitleMetrics, largeTitleLineHeight)
    readonly property real titleTopPadding: topPadding(titleMetrics, titleLineHeight)
    readonly property real titleBottomPadding: bottomPadding(titleMetrics, titleLineHeight)
    readonly property real title3TopPadding: topPadding(title3Metrics, title3LineHeight)
    readonly property real title3BottomPadding: bottomPadding(title3Metrics, title3LineHeight)
    readonly property real headlineTopPadding: topPadding(headlineMetrics, headlineLineHeight)
    readonly property real headlineBottomPadding: bottomPadding(headlineMetrics, headlineLineHeight)
    readonly property real bodyTopPadding: topPadding(bodyMetrics, bodyLineHeight)
    readonly property real bodyBottomPadding: bottomPadding(bodyMetrics, bodyLineHeight)

    readonly property FontMetrics largeTitleMetrics: FontMetrics { font: root.largeTitle }
    // The title style is set in bold where it is used (the menu buttons).
    readonly property FontMetrics titleMetrics: FontMetrics { font: Qt.font({ family: root.fontFamily, pixelSize: 28, weight: Font.Bold }) }
    readonly property FontMetrics title3Metrics: FontMetrics { font: root.title3 }
    readonly property FontMetrics headlineMetrics: FontMetrics { font: root.headline }
    readonly property FontMetrics bodyMetrics: FontMetrics { font: root.body }

    // A text in fixed-height lines is laid out with the font's own line first: its
    // baseline at the font's ascent, and the whole text taller than its lines by what the
    // font's (whole-pixel) line is taller than one of them.
    function topPadding(metrics: FontMetrics, lineHeight: real): real {
        return lineHeight * metrics.ascent / metrics.height - metrics.ascent;
    }
    function bottomPadding(metrics: FontMetrics, lineHeight: real): real {
        return lineHeight - Math.ceil(metrics.height) - topPadding(metrics, lineHeight);
    }
}
