import QtQuick
import Zelmora

// The reader: one record as a right-to-left HTML page, with the bundle's pictures.
ScreenPage {
    id: root

    required property string htmlString
    required property string titleString

    // Builds the page for the web view's width at this moment and loads it, replacing
    // what it showed.
    function updateUIView(): void {
        webView.loadPage(DetailPage.assemble(webView.width, root.titleString, root.htmlString), DetailPage.baseURL());
    }

    objectName: "htmlDetailView"

    NativeWebView {
        id: webView
        objectName: "webView"
        anchors.fill: parent
        Component.onCompleted: root.updateUIView()
    }
}
