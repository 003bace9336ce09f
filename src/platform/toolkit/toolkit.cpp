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
