#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

namespace zelmora::platform {

// The app package: a folder holding the chapter files, the `pics` folder and the named
// images (images/NAME.svg or images/NAME.png). Found, in this order, from the
// ZELMORA_BUNDLE_DIR environment variable, or from share/zelmora of the prefix the
// executable is installed in (../share/zelmora from its bin folder; the build tree lays out
// the same folder beside its bin folder). A program that finds neither has no package: it
// reads no resource, wherever it was built.
class Bundle
{
public:
    static Bundle &main();

    // The package folder, or an empty string when there is none.
    QString bundlePath() const;
    // The path of a resource file of that name (extension included), if the bundle has it.
    std::optional<QString> pathForResource(const QString &name) const;
    // The file URL of a named image, or an empty URL when the catalogue has no such image.
    QUrl imageURL(const QString &name) const;

    // A value of the package's own settings (settings.json, an object at its top), or an
    // invalid value when the package has no such setting.
    QVariant infoValue(const QString &key) const;

    // Points the main bundle at another folder (tests); an empty path restores the default.
    static void setMainBundlePath(const QString &path);
};

} // namespace zelmora::platform
