#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

class QQuickView;
class QQuickItem;

namespace zelmora {

class GlobalVariables;

// The app: makes the one shared state object and shows the app's one window scene,
// whose root view is the home screen, handed that object.
class ZelmoraApp : public QObject
{
    Q_OBJECT
public:
    ZelmoraApp();
    ~ZelmoraApp() override;

    GlobalVariables *globalVariables() const { return m_globalVariables.get(); }
    QQmlEngine &engine() { return *m_engine; }

    // Opens a window of the scene at that size, showing its own root view. Not shown until
    // `show`.
    QQuickView *openWindow(QSize size = QSize(390, 844));
    // Opens a window of the scene sized to the screen it opens on (see fittingWindowSize)
    // and shows it. Its root view is built at its first exposure, once a size the user
    // asked for (-qwindowgeometry) or the window manager's placement is in force, so the
    // first build sees the window's real size. A frame that the window manager tells of
    // later fits the window again, while it keeps the size the app chose.
    QQuickView *showWindow();
    // A phone's window is its screen: 390 by 844 where the room of the screen's available
    // area, less the window frame, allows, otherwise as much of it as that room holds.
    static QSize fittingWindowSize(const QRect &availableGeometry, const QMargins &frameMargins);
    // The smallest window the layout is made for, or the room when the screen is smaller.
    static QSize minimumWindowSize(const QRect &availableGeometry, const QMargins &frameMargins);
    // The root view for a window: the home screen with the shared object and an empty
    // slot, with the appear action that starts the advertising service.
    QQuickItem *makeRootView(QQuickView *window);

    const std::vector<QPointer<QQuickView>> &windows() const { return m_windows; }

public slots:
    // The root view's appear action: starts the advertising service.
    void startServices();

public:
    // The program entry: runs the app and its event loop.
    static int main(int argc, char *argv[]);

private:
    QQuickView *createWindow(QSize size);
    void buildContent(QQuickView *view);

    std::unique_ptr<GlobalVariables> m_globalVariables;
    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<QPointer<QQuickView>> m_windows;
};

// The app's process set-up, in two halves around the making of the QGuiApplication.
// `ZelmoraApp::main` runs both, and so does every other program that shows the app's
// screens (the tests' drivers and screen tests), so that what they run is what the app runs.

// Sets up what must be in place before the application object is made: quiet library
// logging and what the web engine needs.
void prepareProcess();

// Sets up the application object as the app has it: its names and desktop entry, the
// app's font and the controls' style. Call after the QGuiApplication is made.
void configureGuiApplication();

} // namespace zelmora
