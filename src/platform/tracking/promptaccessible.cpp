/*
 * Gives assistive technology an interface for the window named "trackingPrompt". promptFactory,
 * installed once, answers Qt's request for an interface only when the object is a QQuickWindow of
 * that name. The interface builds its child list afresh on every query by walking the content
 * item's tree: an item with an interface of its own is taken and not entered, one without is
 * passed through to its children. childCount, child, indexOfChild and childAt all work from that
 * same ordered list.
 */
#include "platform/tracking/promptaccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace zelmora::platform {
namespace {

// The prompt's window as a modal dialog. Its children are the accessible items of its
// content, the topmost ones (an item that is not accessible itself stands aside for its
// children), as for any window of the toolkit.
class PromptAccessible final : public QAccessibleObject
{
public:
    explicit PromptAccessible(QQuickWindow *prompt) : QAccessibleObject(prompt) {}

    QWindow *window() const override { return prompt(); }
    // Its parent is the application's interface, as for a top-level window.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    int childCount() const override { return int(items().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const auto list = items();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A child not in the list, or whose object is not an item, gives -1.
        return child ? int(items().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const auto list = items();
        // Searched from the end, so a later sibling, drawn on top, is hit first.
        for (auto it = list.crbegin(); it != list.crend(); ++it) {
            QAccessibleInterface *child = QAccessible::queryAccessibleInterface(*it);
            if (child && !child->state().invisible && child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        QQuickItem *focused = prompt()->activeFocusItem();
        // Focus on the content item itself means nothing inside is focused.
        return focused && focused != prompt()->contentItem() ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::Dialog; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.modal = true;
        // Active only while the prompt is the application's focus window.
        state.active = QGuiApplication::focusWindow() == prompt();
        state.invisible = !prompt()->isVisible();
        return state;
    }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? prompt()->title() : QString();
    }
    QRect rect() const override { return prompt()->geometry(); }

private:
    // Holds because promptFactory makes this interface only for a QQuickWindow.
    QQuickWindow *prompt() const { return static_cast<QQuickWindow *>(object()); }

    static void collect(QQuickItem *item, QList<QQuickItem *> &found)
    {
        for (QQuickItem *child : item->childItems()) {
            if (QAccessible::queryAccessibleInterface(child))
                found.append(child);
            else
                collect(child, found);
        }
    }

    QList<QQuickItem *> items() const
    {
        QList<QQuickItem *> found;
        collect(prompt()->contentItem(), found);
        return found;
    }
};

QAccessibleInterface *promptFactory(const QString &, QObject *object)
{
    auto *window = qobject_cast<QQuickWindow *>(object);
    // Any other object gets nullptr, leaving Qt to its other factories.
    if (window && window->objectName() == QLatin1String("trackingPrompt"))
        return new PromptAccessible(window);
    return nullptr;
}

} // namespace

void installPromptAccessibility()
{
    static bool installed = false;
    // A second call returns here, so the factory is never installed twice.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(promptFactory);
}

} // namespace zelmora::platform
