#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>

namespace zelmora::platform {

// Starts the web engine behind NativeWebView ahead of its first use: makes one web view
// outside any window, loads an empty page into it and drops it once the load is over, so
// that the first page a screen shows finds the engine running. Runs once per process;
// later calls do nothing.
void startWebEngine(QQmlEngine &engine);

// Closes the web views of the process as a phone's are closed: turns off what the web
// engine would reach outside any request it makes (WebRTC's own sockets, host names looked
// up ahead, connections opened ahead). Call before the application object is made. The URL
// scheme that pages given to NativeWebView.loadPage are served from is registered when the
// web engine library is loaded, before the first web view is made (loadWebEngine).
void registerWebViewScheme();

// Loads the desktop's web engine library (see engine/engine.h), which registers the URL
// scheme of NativeWebView.loadPage's pages, once per process; later calls only say whether
// it was loaded. Call before the first web view is made, the web engine's own first object
// included: the web engine ignores a scheme registered after it. startWebEngine and the
// record list's reader do. Where the library cannot be loaded it says so on standard error,
// once, and returns false: web views then show no page. Nothing to load on phones.
bool loadWebEngine();

// The path the web engine library is loaded from; empty on phones.
QString webEngineLibraryPath();

// Whether startWebEngine has been called in this process.
bool webEngineRequested();

// Whether the web view started by startWebEngine has finished its load.
bool webEngineStarted();

// startWebEngine for QML: a screen from which a text page is a tap or two away starts the
// engine when it comes on screen, so that the home screen never pays for it.
class WebEngine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit WebEngine(QQmlEngine *engine) : m_engine(engine) {}
    static WebEngine *create(QQmlEngine *engine, QJSEngine *) { return new WebEngine(engine); }

    // Starts the engine once `window` has swapped its next frame, so that the screen that
    // asks is drawn first; at once when there is no window.
    Q_INVOKABLE void start(QQuickWindow *window);

    // loadWebEngine for QML: call before a component that makes a web view is made.
    Q_INVOKABLE bool load() { return loadWebEngine(); }

private:
    QQmlEngine *m_engine;
};

} // namespace zelmora::platform
