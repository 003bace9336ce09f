import QtQuick
import QtWebView

// The phone's native web view: it lays out a page that sets no viewport 980 CSS px wide
// and scales it to its width by itself.
WebView {
    // The platform's web view reads only the folder it is given as the base location.
    function loadPage(html: string, baseUrl: url): void {
        loadHtml(html, baseUrl);
    }
}
