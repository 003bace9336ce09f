/*
 * Starts the web engine once by making a NativeWebView from QML and loading an empty page into it.
 * Given a window, WebEngine::start waits for the window's first frame before doing so.
 * StartingLoad deletes the view once its load is over and marks the engine started, and a post
 * routine deletes the view at exit if it is still loading.
 */
#include "platform/webview/webview.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QTimer>

namespace zelmora::platform {
namespace {

bool s_requested = false;
bool s_started = false;
QPointer<QObject> s_view;

// Drops the starting web view once its load is over.
class StartingLoad : public QObject
{
    Q_OBJECT
public:
    explicit StartingLoad(QObject *view) : QObject(view), m_view(view) {}

public slots:
    void loadingChanged()
    {
        // Runs on each change of loading; only the turn to false, whether the load worked or
        // failed, ends the start.
        if (QQmlProperty::read(m_view, QStringLiteral("loading")).toBool())
            return;
        s_started = true;
        m_view->deleteLater();
    }

private:
    QObject *m_view;
};

// A web view still loading at exit goes before the engine itself is torn down.
void dropStartingView()
{
    // s_view is null once the view is gone, and deleting null does nothing.
    delete s_view.data();
}

} // namespace

#ifndef ZELMORA_WEBENGINE_FROM_PROGRAM
// A phone's web view needs nothing loaded.
bool loadWebEngine()
{
    return true;
}

QString webEngineLibraryPath()
{
    return {};
}
#endif

void startWebEngine(QQmlEngine &engine)
{
    if (s_requested)
        return;
    s_requested = true;
    if (!loadWebEngine())
        return;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/webview/NativeWebView.qml")));
    QObject *view = component.create();
    if (!view) {
        qWarning().noquote() << "The web view could not be made:" << component.errorString();
        return;
    }
    view->setParent(&engine);
    s_view = view;
    qAddPostRoutine(dropStartingView);
    auto *load = new StartingLoad(view);
    const QMetaMethod changed = load->metaObject()->method(load->metaObject()->indexOfSlot("loadingChanged()"));
    // loading is a QML property, so its notify signal is found at run time and joined to the slot
    // as a meta method.
    QObject::connect(view, QQmlProperty(view, QStringLiteral("loading")).property().notifySignal(), load, changed);
    QMetaObject::invokeMethod(view, "loadHtml", Q_ARG(QString, QStringLiteral("<html></html>")),
                              Q_ARG(QUrl, QUrl(QStringLiteral("file:///"))));
}

bool webEngineRequested()
{
    return s_requested;
}

bool webEngineStarted()
{
    return s_started;
}

void WebEngine::start(QQuickWindow *window)
{
    if (s_requested)
        return;
    if (!window) {
        startWebEngine(*m_engine);
        return;
    }
    QPointer<QQmlEngine> engine(m_engine);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [engine, window] {
            // Deferred to the event loop, so the engine starts only after the first frame has been
            // swapped; the QPointer skips the start if the engine is gone by then.
            QTimer::singleShot(0, window, [engine] {
                if (engine)
                    startWebEngine(*engine);
            });
        },
        Qt::SingleShotConnection);
    window->update();
}

} // namespace zelmora::platform

#include "webview.moc"
