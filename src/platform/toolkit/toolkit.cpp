/*
 * Backs the Toolkit singleton: image and symbol lookups, the animations flag, the button key
 * filter and the cover bookkeeping. The first cover of a root view makes a CoverState as its
 * direct child, hides every visible child and notes the focused item; later covers only join its
 * list. release, reached through uncover or a presented item's destroyed signal, drops entries
 * and, once none remain, shows the hidden items, restores focus and deletes the state, so the next
 * cover starts afresh.
 */
#include "platform/toolkit/toolkit.h"

#include "platform/bundle/bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

namespace zelmora::platform {
namespace {
bool &animationsOff()
{
    // The environment is read once, at the first call; setAnimationsDisabled writes this same
    // static, so it overrides that reading.
    static bool off = qEnvironmentVariableIsSet("ZELMORA_NO_ANIMATIONS");
    return off;
}

// Turns Return and Enter on a focused button into Space, the key the button itself takes.
class ButtonKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (!window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is ignored, so keypad Enter counts; any other modifier lets the key
        // through untouched.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QQuickItem *focused = window->activeFocusItem();
        if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
            return false;
        // Press and release are each turned into Space and sent to the window, so the focused
        // button gets both; returning true swallows the original key.
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QCoreApplication::sendEvent(window, &space);
        return true;
    }
};

// The covers standing over one root view, what they hid, and where the keyboard's focus
// was when the first came. A child of the root view while any cover stands.
class CoverState : public QObject
{
public:
    explicit CoverState(QObject *parent) : QObject(parent) { setObjectName(name()); }
    static QString name() { return QStringLiteral("zelmoraCoverState"); }
    static CoverState *of(QQuickItem *root)
    {
        // The dynamic_cast turns away any other direct child that happens to carry the same object
        // name.
        return dynamic_cast<CoverState *>(root->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
    }

    QList<QPointer<QObject>> presented;
    QList<QPointer<QQuickItem>> hidden;
    QPointer<QQuickItem> focus;
    bool focusFromKeyboard = false;
};

QQuickItem *rootViewOf(QQuickItem *item)
{
    auto *view = item ? qobject_cast<QQuickView *>(item->window()) : nullptr;
    return view ? view->rootObject() : nullptr;
}

// Takes `presented` (and any cover whose item has gone) off the root view; the last one
// out shows the content again and gives the focus back.
void release(QQuickItem *root, QObject *presented)
{
    auto *state = CoverState::of(root);
    if (!state)
        return;
    // Null pointers are pruned as well, so covers whose items have gone count no more.
    state->presented.removeIf([presented](const QPointer<QObject> &p) { return !p || p == presented; });
    if (!state->presented.isEmpty())
        return;
    for (const auto &item : std::as_const(state->hidden))
        if (item)
            item->setVisible(true);
    // Focus returns only to an item still visible and enabled; the Tab reason brings back its
    // focus ring when it had come from the keyboard.
    if (state->focus && state->focus->isVisible() && state->focus->isEnabled())
        state->focus->forceActiveFocus(state->focusFromKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
    // Deleting the state also cuts the destroyed connections whose context it is.
    delete state;
}

} // namespace

QQuickItem *Toolkit::coverRootView(QQuickItem *presented)
{
    QQuickItem *root = rootViewOf(presented);
    // A presented item inside the root view would be hidden with it, so nothing is covered.
    if (!root || root == presented || root->isAncestorOf(presented))
        return nullptr;
    auto *state = CoverState::of(root);
    if (!state) {
        state = new CoverState(root);
        if (QQuickItem *focused = root->window()->activeFocusItem(); focused && root->isAncestorOf(focused)) {
            state->focus = focused;
            state->focusFromKeyboard = focused->property("visualFocus").toBool();
        }
        // Only direct children visible now are hidden and later shown; ones already hidden stay
        // hidden.
        for (QQuickItem *child : root->childItems()) {
            if (child->isVisible()) {
                state->hidden.append(child);
                child->setVisible(false);
            }
        }
    }
    // Covering the same item again makes no second connection.
    if (state->presented.contains(presented))
        return root;
    state->presented.append(presented);
    // The root may be gone when the item is destroyed; with the state as context, the lambda never
    // runs once the state has been deleted.
    const QPointer<QQuickItem> guard(root);
    connect(presented, &QObject::destroyed, state, [guard, presented] {
        if (guard)
            release(guard, presented);
    });
    return root;
}

void Toolkit::uncoverRootView(QQuickItem *rootView, QQuickItem *presented)
{
    if (rootView)
        release(rootView, presented);
}

// The focused item may be the web engine's own, from a library built without run-time type
// information, which the sanitizers' check of a call's dynamic type cannot read.
__attribute__((no_sanitize("vptr"))) bool Toolkit::hasKeyboardFocus(QQuickItem *item) const
{
    return item && item->hasActiveFocus() && item->property("visualFocus").toBool();
}

QQuickItem *Toolkit::rootView(QQuickItem *item) const
{
    return rootViewOf(item);
}

QQuickItem *Toolkit::cover(QQuickItem *presented)
{
    return coverRootView(presented);
}

void Toolkit::uncover(QQuickItem *rootView, QQuickItem *presented)
{
    uncoverRootView(rootView, presented);
}

void Toolkit::installButtonKeys()
{
    static ButtonKeys *keys = nullptr;
    // Without an application nothing is installed, and a later call can still install it.
    if (keys || !QCoreApplication::instance())
        return;
    keys = new ButtonKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keys);
}

QSize imageFileSize(const QString &path)
{
    // The format is taken from the suffix; a file whose suffix does not match its content gives an
    // invalid size.
    return QImageReader(path, QFileInfo(path).suffix().toLatin1()).size();
}

bool Toolkit::animationsDisabled() const
{
    return animationsOff();
}

void Toolkit::setAnimationsDisabled(bool disabled)
{
    animationsOff() = disabled;
}

QUrl Toolkit::namedImage(const QString &name) const
{
    return Bundle::main().imageURL(name);
}

QSizeF Toolkit::namedImageSize(const QString &name) const
{
    const QUrl url = Bundle::main().imageURL(name);
    // A name not in the bundle gives an invalid size.
    return url.isEmpty() ? QSizeF() : QSizeF(imageFileSize(url.toLocalFile()));
}

QUrl Toolkit::systemSymbol(const QString &name) const
{
    return QUrl(QStringLiteral("qrc:/zelmora/symbols/") + name + QStringLiteral(".svg"));
}

} // namespace zelmora::platform
