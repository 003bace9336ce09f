import QtQuick
import QtWebEngine
import Zelmora

// The desktop's native web view: the web engine's own view, laying out a page that sets
// no viewport as a phone's web view does: 980 CSS px wide (wider only when the content
// is), scaled to the view's width.
//
// A page shown with loadPage is as closed as on a phone: it reads files only under the
// folder given as its base, reaches no network and, once loaded, navigates nowhere.
//
// The web engine library (WebEngine.load) must be loaded before a view is made.
WebEngineView {
    id: root

    // Whether the view shows pages given to loadPage; its navigations are then checked.
    property bool sandboxed: false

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

    // Shows `html` (of any size, its bytes as given) with `baseUrl`, a folder's file URL,
    // as the base location of its relative references and the only folder it may read.
    function loadPage(html: string, baseUrl: url): void {
        root.sandboxed = true;
        root.url = WebViewSandbox.publish(root, html, baseUrl);
    }

    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    settings.javascriptCanOpenWindows: false
    settings.errorPageEnabled: false
    settings.dnsPrefetchEnabled: false
    settings.webRTCPublicInterfacesOnly: true
    settings.pluginsEnabled: false
    settings.autoLoadIconsForPage: false
    settings.hyperlinkAuditingEnabled: false

    // Only the load of the page just given goes ahead; links, scripts, refreshes and forms
    // of the page lead nowhere, and no window is opened for it.
    onNavigationRequested: request => {
        if (!root.sandboxed)
            return;
        if (request.isMainFrame ? WebViewSandbox.allowsNavigation(root, request.url)
                                : String(request.url).startsWith(String(root.url)))
            request.accept();
        else
            request.reject();
    }
    onNewWindowRequested: request => {}
    Component.onDestruction: WebViewSandbox.release(root)

    zoomFactor: root.width > 0 ? root.width / root.contentWidth : 1
    onLoadingChanged: request => {
        if (request.status === WebEngineView.LoadStartedStatus)
            root.contentWidth = root.layoutWidth;
        else if (request.status === WebEngineView.LoadSucceededStatus)
            root.fitContent();
    }
    onWidthChanged: root.fitContent()
}
