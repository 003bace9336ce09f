#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QQmlEngine>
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

    // Opens a window of the scene, showing its own root view. Not shown until `show`.
    QQuickView *openWindow(QSize size = QSize(390, 844));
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
