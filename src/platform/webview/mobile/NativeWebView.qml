import QtQuick
import QtWebView

// The phone's native web view: it lays out a page that sets no viewport 980 CSS px wide
// and scales it to its width by itself.
WebView {
}
