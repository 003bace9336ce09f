#include "platform/toolkit/toolkit.h"

#include "platform/bundle/bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace zelmora::platform {
namespace {
bool &animationsOff()
{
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
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QQuickItem *focused = window->activeFocusItem();
        if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
            return false;
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QCoreApplication::sendEvent(window, &space);
        return true;
    }
};

} // namespace

void Toolkit::installButtonKeys()
{
    static ButtonKeys *keys = nullptr;
    if (keys || !QCoreApplication::instance())
        return;
    keys = new ButtonKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keys);
}

QSize imageFileSize(const QString &path)
{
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
    return url.isEmpty() ? QSizeF() : QSizeF(imageFileSize(url.toLocalFile()));
}

QUrl Toolkit::systemSymbol(const QString &name) const
{
    return QUrl(QStringLiteral("qrc:/zelmora/symbols/") + name + QStringLiteral(".svg"));
}

} // namespace zelmora::platform
