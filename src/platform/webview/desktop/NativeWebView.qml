import QtQuick
import QtWebEngine

// The desktop's native web view: the web engine's own view, laying out a page that sets
// no viewport as a phone's web view does: 980 CSS px wide (wider only when the content
// is), scaled to the view's width.
WebEngineView {
    id: root

    // The CSS width a page without a viewport is laid out at, at least.
    readonly property real layoutWidth: 980
    // The width the loaded page needs, measured after each load; never below layoutWidth.
    property real contentWidth: layoutWidth

    // Measures how wide the loaded page is laid out, with the gutter of its vertical
    // scroll bar, and widens the layout to hold it all. The scroll bar's gutter widens a
    // little with the layout, hence the spare pixel.
    function fitContent(): void {
        root.runJavaScript("(function() { const d = document.documentElement;"
                           + " return d.scrollWidth + window.innerWidth - d.clientWidth; })()", width => {
            if (width > root.contentWidth)
                root.contentWidth = Math.ceil(width) + 1;
        });
    }

    zoomFactor: root.width > 0 ? root.width / root.contentWidth : 1
    onLoadingChanged: request => {
        if (request.status === WebEngineView.LoadStartedStatus)
            root.contentWidth = root.layoutWidth;
        else if (request.status === WebEngineView.LoadSucceededStatus)
            root.fitContent();
    }
    onWidthChanged: root.fitContent()
}
