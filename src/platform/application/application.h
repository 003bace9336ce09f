#pragma once

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <memory>

class QQuickItem;
class QQuickWindow;

namespace zelmora::platform {

// A scene that the application has connected. Only window scenes carry a window; the
// object is what an ad request is bound to.
struct Scene
{
    QObject *object = nullptr;
    bool isWindowScene = false;
};

// Where the application's windows, their root items and the main screen come from.
// The desktop backend reads the app's own windows and the primary screen; tests install
// a fake to have no window, safe-area insets, other scenes or another scale.
class ApplicationBackend
{
public:
    virtual ~ApplicationBackend() = default;
    // The app's windows in creation order.
    virtual QList<QQuickWindow *> windows() const = 0;
    // A window's root item (its "root view controller"), or none.
    virtual QQuickItem *rootViewController(QQuickWindow *window) const = 0;
    // A window's scene, or none.
    virtual QObject *windowScene(QQuickWindow *window) const = 0;
    // The frame of a root item's view, in its window's coordinates.
    virtual QRectF viewFrame(QQuickItem *view) const = 0;
    virtual QMarginsF safeAreaInsets(QQuickItem *view) const = 0;
    virtual QList<Scene> connectedScenes() const = 0;
    virtual qreal mainScreenWidth() const = 0;
    virtual qreal mainScreenScale() const = 0;
    // A window drawn into an image of its bounds, in pixels (tagged with its pixel ratio).
    virtual QImage drawViewHierarchy(QQuickWindow *window) const;
};

// The application object: one per process, as the platform has it.
class Application
{
public:
    static Application &shared();

    QList<QQuickWindow *> windows() const { return backend().windows(); }
    QQuickWindow *firstWindow() const;
    QQuickItem *rootViewController(QQuickWindow *window) const;
    QObject *windowScene(QQuickWindow *window) const;
    QRectF viewFrame(QQuickItem *view) const;
    QMarginsF safeAreaInsets(QQuickItem *view) const;
    QList<Scene> connectedScenes() const { return backend().connectedScenes(); }
    qreal mainScreenWidth() const { return backend().mainScreenWidth(); }
    qreal mainScreenScale() const { return backend().mainScreenScale(); }
    QImage drawViewHierarchy(QQuickWindow *window) const;

    // The desktop backend learns of a window and its root item when the app scene opens it.
    void registerWindow(QQuickWindow *window, QQuickItem *rootItem);

    // Installs a backend (tests); nullptr restores the desktop backend. Not owned.
    void setBackend(ApplicationBackend *backend);
    ApplicationBackend &backend() const;

private:
    Application();
    class DesktopBackend;
    std::unique_ptr<DesktopBackend> m_desktop;
    ApplicationBackend *m_override = nullptr;
};

} // namespace zelmora::platform
