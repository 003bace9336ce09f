#include "platform/album/album.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zelmora::platform {

PhotoAlbum::PhotoAlbum() = default;

PhotoAlbum &PhotoAlbum::shared()
{
    // Never destroyed: its threads may outlive the static objects at the end of the process.
    static PhotoAlbum &album = *new PhotoAlbum;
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
    // A picture asked for is never lost to the end of the app: as its event loop ends,
    // the writes under way are finished first, for a bounded time.
    if (auto *application = QCoreApplication::instance(); application && m_quitHook != application) {
        m_quitHook = application;
        QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                         [this] { waitForWrites(finishAtQuitMs); });
    }
    // QImage is implicitly shared: the copy handed to the thread costs nothing, and the
    // caller may change its own image meanwhile without touching this one. The picture
    // is named after the moment it was asked for; the local time of that moment and the
    // folder are worked out on the thread.
    const qint64 when = QDateTime::currentMSecsSinceEpoch();
    post([image, when] { writeNow(image, folder(), QDateTime::fromMSecsSinceEpoch(when)); });
}

// The writer threads: as many as there are writes waiting, up to maxWriters; an idle one
// waits for the next write. Handing a write over costs the main thread one wake-up.
void PhotoAlbum::post(std::function<void()> write)
{
    bool spawn = false;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(write));
        ++m_pending;
        if (m_idle == 0 && m_threads < maxWriters) {
            ++m_threads;
            spawn = true;
        }
    }
    if (spawn)
        std::thread([this] { serve(); }).detach();
    else
        m_work.notify_one();
}

void PhotoAlbum::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_work.wait(lock, [this] { return !m_queue.empty(); });
        --m_idle;
        std::function<void()> write = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        write();
        write = nullptr;
        lock.lock();
        if (--m_pending == 0)
            m_done.notify_all();
    }
}

bool PhotoAlbum::waitForWrites(int msecs)
{
    std::unique_lock lock(m_mutex);
    const auto finished = [this] { return m_pending == 0; };
    if (msecs < 0) {
        m_done.wait(lock, finished);
        return true;
    }
    return m_done.wait_for(lock, std::chrono::milliseconds(msecs), finished);
}

namespace {

AlbumFileOperations &fileOperations()
{
    static AlbumFileOperations operations;
    return operations;
}

int renameNoReplace(const char *from, const char *to)
{
    if (auto replaced = fileOperations().renameNoReplace)
        return replaced(from, to);
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int hardLink(const char *from, const char *to)
{
    if (auto replaced = fileOperations().link)
        return replaced(from, to);
    return ::link(from, to);
}

// Gives the file at `from` the name `to` unless a file of that name exists, in one step
// that cannot replace that file; on failure errno says why (EEXIST: the name is taken).
bool renameUnlessTaken(const QByteArray &from, const QByteArray &to)
{
    if (renameNoReplace(from.constData(), to.constData()) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without an exclusive rename: a hard link fails alike on a taken name.
    if (hardLink(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor hard links (some FUSE mounts): the name is reserved by creating it exclusively,
    // then the finished file is renamed over the reservation, which is ours alone.
    const int reservation = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (reservation < 0)
        return false;
    ::close(reservation);
    if (::rename(from.constData(), to.constData()) == 0)
        return true;
    const int error = errno;
    ::unlink(to.constData());
    errno = error;
    return false;
}

// Our own temporary files: ".meme-", 16 hex digits, ".png.part".
bool isOwnTemporaryName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.meme-[0-9a-f]{16}\\.png\\.part$"));
    return pattern.match(name).hasMatch();
}

// Removes the temporary files that a run killed while writing left in the folder: only
// regular files of our own naming, untouched for longer than any write takes. Done once
// per folder and process, when the album is first used.
void removeStaleTemporaries(const QString &folder)
{
    static std::mutex mutex;
    static QSet<QString> cleaned;
    {
        std::lock_guard lock(mutex);
        if (cleaned.contains(folder))
            return;
        cleaned.insert(folder);
    }
    const QDir dir(folder);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-PhotoAlbum::staleTemporarySecs);
    const QStringList names =
        dir.entryList({QStringLiteral(".meme-*.png.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isOwnTemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info
        {
        };
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec, Qt::UTC) < before)
            ::unlink(path.constData());
    }
}

// Makes a new hidden file in `dir`, with the mode that the user's umask gives new files,
// open for writing; -1 when none can be made.
int createTemporary(const QDir &dir, QByteArray &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".meme-%1.png.part").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Encodes the image as a PNG into the open file and flushes it to the disk.
bool writePng(int fd, const QImage &image)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || !file.flush())
        return false;
    file.close();
    return ::fsync(fd) == 0;
}

} // namespace

QString PhotoAlbum::writeNow(const QImage &image, const QString &folder, const QDateTime &when)
{
    if (image.isNull() || !QDir().mkpath(folder))
        return {};
    removeStaleTemporaries(folder);
    const QDir dir(folder);
    // Written and flushed under a hidden temporary name first, so that no half-written
    // picture is ever visible under its final name; removed again when anything fails.
    QByteArray temporary;
    const int fd = createTemporary(dir, temporary);
    if (fd < 0)
        return {};
    const bool written = writePng(fd, image);
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.constData());
        return {};
    }

    // The rename never replaces an existing file, so a name taken meanwhile (two saves in
    // the same second, in this process or another) makes the next candidate be tried.
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd 'at' hh.mm.ss"));
    for (int n = 1; n < 10000; ++n) {
        const QString name =
            n == 1 ? QStringLiteral("Meme %1.png").arg(stamp) : QStringLiteral("Meme %1 (%2).png").arg(stamp).arg(n);
        const QString path = dir.filePath(name);
        if (renameUnlessTaken(temporary, QFile::encodeName(path)))
            return path;
        if (errno != EEXIST)
            break;
    }
    ::unlink(temporary.constData());
    return {};
}

void PhotoAlbum::setFileOperations(const AlbumFileOperations &operations)
{
    fileOperations() = operations;
}

void imageWriteToSavedPhotosAlbum(const QImage &image)
{
    PhotoAlbum::shared().writeImage(image);
}

} // namespace zelmora::platform
