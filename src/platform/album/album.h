#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace zelmora::platform {

// The file system calls that name a finished picture, replaceable so that tests can play
// a file system that lacks some of them. Each returns 0 or -1 with errno set; none: the
// system's own.
struct AlbumFileOperations
{
    // Renames unless `to` exists (renameat2 with RENAME_NOREPLACE).
    int (*renameNoReplace)(const char *from, const char *to) = nullptr;
    int (*link)(const char *from, const char *to) = nullptr;
};

// The photo album: the user's pictures folder, in a "Zelmora" subfolder of it. Writes
// run on threads of the album's own; nothing reports their outcome. When the
// application's event loop ends, the writes under way are finished before it returns
// (for at most finishAtQuitMs).
class PhotoAlbum
{
public:
    static PhotoAlbum &shared();

    // The folder that saved pictures go to, read afresh from the user's settings each time.
    static QString folder();

    // Starts writing the image as a PNG under a name that no earlier picture has, and
    // returns at once. A write that fails leaves nothing behind and says nothing.
    void writeImage(const QImage &image);

    // Blocks until every write started so far has ended, or for at most `msecs` (-1: no
    // limit); false when writes are still under way.
    bool waitForWrites(int msecs = -1);

    static constexpr int finishAtQuitMs = 10000;

    // The write itself, on the calling thread, named after `when`: the path written, or
    // an empty string. The picture is flushed to the disk before it takes its name, which
    // no earlier picture has (in this process or any other), and its mode is the one the
    // user's umask gives new files.
    static QString writeNow(const QImage &image, const QString &folder, const QDateTime &when);

    // A temporary file of ours untouched for this long is left over from a run that was
    // killed while writing; the first write of a run into a folder removes such files.
    static constexpr int staleTemporarySecs = 3600;

    // Replaces the file system calls (tests); AlbumFileOperations{} restores the real ones.
    static void setFileOperations(const AlbumFileOperations &operations);

private:
    PhotoAlbum();
    void post(std::function<void()> write);
    void serve();

    static constexpr int maxWriters = 4;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_queue;
    int m_pending = 0; // writes posted and not yet ended
    int m_threads = 0;
    int m_idle = 0;
    QPointer<QCoreApplication> m_quitHook;
};

// Saves an image to the photo album, as the platform's album function does: no
// completion, and nothing waits for the write.
void imageWriteToSavedPhotosAlbum(const QImage &image);

} // namespace zelmora::platform
