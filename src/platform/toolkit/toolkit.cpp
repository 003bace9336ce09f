#include "platform/toolkit/toolkit.h"

#include "platform/bundle/bundle.h"

#include <QFileInfo>
#include <QImageReader>

namespace zelmora::platform {
namespace {
bool &animationsOff()
{
    static bool off = qEnvironmentVariableIsSet("ZELMORA_NO_ANIMATIONS");
    return off;
}
} // namespace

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
    if (url.isEmpty())
        return {};
    const QString path = url.toLocalFile();
    // The format from the name's suffix, so that no other image plugin is probed.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    return QSizeF(reader.size());
}

QUrl Toolkit::systemSymbol(const QString &name) const
{
    return QUrl(QStringLiteral("qrc:/zelmora/symbols/") + name + QStringLiteral(".svg"));
}

} // namespace zelmora::platform
