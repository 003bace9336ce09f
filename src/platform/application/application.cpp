/*
 * Gives the rest of the app its windows, root items, scenes and screen metrics through
 * Application, which forwards each query to a test backend when one is installed and otherwise to
 * the built-in DesktopBackend. The desktop backend keeps one entry per window passed to
 * registerWindow. Each entry pairs a window and a root item, held by QPointer, with a scene object
 * that the entry owns. Entries whose window is gone are skipped by every lookup and dropped at the
 * next registration.
 */
#include "platform/application/application.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <vector>

namespace zelmora::platform {

class Application::DesktopBackend final : public ApplicationBackend
{
public:
    struct Entry
    {
        QPointer<QQuickWindow> window;
        QPointer<QQuickItem> root;
        // Owned by the entry, so its address stays valid as long as the entry does; windowScene
        // and connectedScenes hand out that address.
        std::unique_ptr<QObject> scene;
    };

    QList<QQuickWindow *> windows() const override
    {
        QList<QQuickWindow *> list;
        for (const auto &e : m_entries)
            if (e.window)
                list.append(e.window);
        return list;
    }
    QQuickItem *rootViewController(QQuickWindow *window) const override
    {
        const Entry *e = find(window);
        return e ? e->root.data() : nullptr;
    }
    QObject *windowScene(QQuickWindow *window) const override
    {
        const Entry *e = find(window);
        return e ? e->scene.get() : nullptr;
    }
    QRectF viewFrame(QQuickItem *view) const override
    {
        if (!view)
            return {};
        // The item's top-left is mapped to scene coordinates; for example, an untransformed item
        // at (10,20) inside a parent at (5,5) gets the origin (15,25), with the item's own size.
        return QRectF(view->mapToScene(QPointF(0, 0)), QSizeF(view->width(), view->height()));
    }
    // The desktop reports zero insets for any view.
    QMarginsF safeAreaInsets(QQuickItem *) const override { return {}; }
    QList<Scene> connectedScenes() const override
    {
        QList<Scene> scenes;
        for (const auto &e : m_entries)
            if (e.window)
                scenes.append(Scene{e.scene.get(), true});
        return scenes;
    }
    // On the desktop the app's screen is its first window: a phone-sized window on a
    // large monitor, so the monitor's width would make a banner wider than the app.
    qreal mainScreenWidth() const override
    {
        for (const auto &e : m_entries)
            if (e.window)
                return e.window->width();
        // With no live window yet, the primary screen's width is used, or 0 when there is no
        // screen.
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().width() : 0.0;
    }
    qreal mainScreenScale() const override
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : 1.0;
    }

    void add(QQuickWindow *window, QQuickItem *root)
    {
        // Dead entries and their scene objects are removed only here, so they stay until the next
        // registration; lookups skip them in the meantime.
        std::erase_if(m_entries, [](const Entry &e) { return e.window.isNull(); });
        auto scene = std::make_unique<QObject>();
        scene->setObjectName(QStringLiteral("windowScene"));
        m_entries.push_back(Entry{window, root, std::move(scene)});
    }

private:
    const Entry *find(QQuickWindow *window) const
    {
        // A null window matches nothing, not even an entry whose window has become null.
        for (const auto &e : m_entries)
            if (window && e.window == window)
                return &e;
        return nullptr;
    }
    std::vector<Entry> m_entries;
};

Application::Application() : m_desktop(std::make_unique<DesktopBackend>()) {}

Application &Application::shared()
{
    static Application app;
    return app;
}

ApplicationBackend &Application::backend() const
{
    // An installed backend is not owned and must outlive its installation; m_desktop always
    // exists, so it answers whenever no override is set.
    return m_override ? *m_override : *m_desktop;
}

void Application::setBackend(ApplicationBackend *backend)
{
    m_override = backend;
}

QQuickWindow *Application::firstWindow() const
{
    const auto list = windows();
    // The desktop backend lists live windows in registration order.
    return list.isEmpty() ? nullptr : list.first();
}

QQuickItem *Application::rootViewController(QQuickWindow *window) const
{
    return window ? backend().rootViewController(window) : nullptr;
}

QObject *Application::windowScene(QQuickWindow *window) const
{
    return window ? backend().windowScene(window) : nullptr;
}

QRectF Application::viewFrame(QQuickItem *view) const
{
    return backend().viewFrame(view);
}

QMarginsF Application::safeAreaInsets(QQuickItem *view) const
{
    return backend().safeAreaInsets(view);
}

QImage ApplicationBackend::drawViewHierarchy(QQuickWindow *window) const
{
    // A null window gives a null image.
    return window ? window->grabWindow() : QImage();
}

QImage Application::drawViewHierarchy(QQuickWindow *window) const
{
    return window ? backend().drawViewHierarchy(window) : QImage();
}

void Application::registerWindow(QQuickWindow *window, QQuickItem *rootItem)
{
    // Recorded even while a test backend is installed, so the window is known again once that
    // backend is removed.
    m_desktop->add(window, rootItem);
}

} // namespace zelmora::platform
