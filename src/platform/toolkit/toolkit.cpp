#include "platform/toolkit/toolkit.h"

#include "platform/bundle/bundle.h"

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

QUrl Toolkit::systemSymbol(const QString &name) const
{
    return QUrl(QStringLiteral("qrc:/zelmora/symbols/") + name + QStringLiteral(".svg"));
}

} // namespace zelmora::platform
