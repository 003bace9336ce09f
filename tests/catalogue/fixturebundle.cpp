/*
 * Builds a test app bundle in a directory by copying the chapter fixture files and the build's
 * images into it.
 */
#include "fixturebundle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace zelmora::testing {
namespace {
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Keeps each file's path relative to `from`, so nested folders are recreated under `to`;
        // the parent folder is made first because the iterator lists only files.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}
} // namespace

QString catalogueFixtureBundle()
{
    return QStringLiteral(ZELMORA_TEST_SOURCE_DIR "/catalogue/fixtures/bundle");
}

bool layOutCatalogueBundle(const QString &dir)
{
    // The images are copied only if the fixture copy succeeded.
    return copyTree(catalogueFixtureBundle(), dir) &&
           copyTree(QStringLiteral(ZELMORA_BUILD_BUNDLE_DIR "/images"), dir + QStringLiteral("/images"));
}

} // namespace zelmora::testing
