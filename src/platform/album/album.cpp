#include "platform/album/album.h"

#include <QDateTime>
#include <QDir>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThreadPool>

namespace zelmora::platform {

PhotoAlbum::PhotoAlbum() : m_pool(new QThreadPool)
{
    m_pool->setObjectName(QStringLiteral("PhotoAlbum"));
}

PhotoAlbum &PhotoAlbum::shared()
{
    static PhotoAlbum album;
    return album;
}

QString PhotoAlbum::folder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    return QDir(pictures).filePath(QStringLiteral("Zelmora"));
}

void PhotoAlbum::writeImage(const QImage &image)
{
    const QString target = folder();
    // QImage is implicitly shared: the copy handed to the thread costs nothing, and the
    // caller may change its own image meanwhile without touching this one.
    const QDateTime when = QDateTime::currentDateTime();
    m_pool->start([image, target, when] { writeNow(image, target, when); });
}

void PhotoAlbum::waitForWrites()
{
    m_pool->waitForDone();
}

QString PhotoAlbum::writeNow(const QImage &image, const QString &folder, const QDateTime &when)
{
    if (image.isNull() || !QDir().mkpath(folder))
        return {};
    const QDir dir(folder);
    // Written under a hidden temporary name first, so that no half-written picture is
    // ever visible under its final name; removed again when anything fails.
    QTemporaryFile temporary(dir.filePath(QStringLiteral(".meme-XXXXXX.png.part")));
    if (!temporary.open())
        return {};
    QImageWriter writer(&temporary, "png");
    if (!writer.write(image) || !temporary.flush())
        return {};

    // Renaming never replaces an existing file, so a name taken meanwhile (two saves in
    // the same second, or in two processes) makes the next candidate be tried.
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd 'at' hh.mm.ss"));
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? QStringLiteral("Meme %1.png").arg(stamp)
                                    : QStringLiteral("Meme %1 (%2).png").arg(stamp).arg(n);
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path))
            continue;
        if (temporary.rename(path)) {
            temporary.setAutoRemove(false);
            return path;
        }
        if (!QFileInfo::exists(path))
            return {};
    }
    return {};
}

void imageWriteToSavedPhotosAlbum(const QImage &image)
{
    PhotoAlbum::shared().writeImage(image);
}

} // namespace zelmora::platform
