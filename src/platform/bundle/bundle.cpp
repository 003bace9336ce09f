/*
 * Finds the app's package folder and reads resources, images and settings from it. A path set
 * through setMainBundlePath comes first, then ZELMORA_BUNDLE_DIR, then a folder relative to the
 * executable. Every lookup starts from bundlePath and answers empty when there is no folder. The
 * path is worked out again on each call, so a changed variable or override takes effect at once.
 */
#include "platform/bundle/bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelmora::platform {
namespace {
// Empty when there is no package: no variable set, and no package folder where the
// program stands (or no application object yet to say where that is).
QString defaultBundlePath()
{
    // A variable that is set but empty counts as unset.
    const QByteArray env = qgetenv("ZELMORA_BUNDLE_DIR");
    if (!env.isEmpty())
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
    if (QCoreApplication::instance()) {
        const QString beside =
            QCoreApplication::applicationDirPath() + QStringLiteral("/" ZELMORA_PACKAGE_FROM_PROGRAM);
        if (QFileInfo(beside).isDir())
            return QDir(beside).absolutePath();
    }
    return {};
}

QString &overridePath()
{
    static QString path;
    return path;
}
} // namespace

Bundle &Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

QString Bundle::bundlePath() const
{
    if (!overridePath().isEmpty())
        return overridePath();
    return defaultBundlePath();
}

std::optional<QString> Bundle::pathForResource(const QString &name) const
{
    // Only a plain file name is accepted; a slash, "." or ".." could reach outside the package
    // folder, so those names find nothing.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return std::nullopt;
    const QString folder = bundlePath();
    if (folder.isEmpty())
        return std::nullopt;
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QUrl Bundle::imageURL(const QString &name) const
{
    const QString folder = bundlePath();
    if (folder.isEmpty())
        return {};
    // Tried in this order, so images/logo.svg wins over images/logo.png when both exist.
    for (const char *ext : {".svg", ".png", ".jpg"}) {
        const QString path = folder + QStringLiteral("/images/") + name + QLatin1String(ext);
        if (QFileInfo::exists(path))
            return QUrl::fromLocalFile(path);
    }
    return {};
}

QVariant Bundle::infoValue(const QString &key) const
{
    const QString folder = bundlePath();
    if (folder.isEmpty())
        return {};
    QFile file(folder + QStringLiteral("/settings.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Read and parsed on every call; broken JSON or a top level that is not an object gives an
    // empty object, so every key then yields an invalid value.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonValue value = document.object().value(key);
    return value.isUndefined() ? QVariant() : value.toVariant();
}

void Bundle::setMainBundlePath(const QString &path)
{
    // Stored as an absolute path, so a relative test path keeps its folder even if the working
    // directory changes later.
    overridePath() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

} // namespace zelmora::platform
