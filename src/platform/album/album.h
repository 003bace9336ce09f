#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

class QThreadPool;

namespace zelmora::platform {

// The photo album: the user's pictures folder, in a "Zelmora" subfolder of it. Writes
// run on a thread of the album's own; nothing reports their outcome.
class PhotoAlbum
{
public:
    static PhotoAlbum &shared();

    // The folder that saved pictures go to, read afresh from the user's settings each time.
    static QString folder();

    // Starts writing the image as a PNG under a name that no earlier picture has, and
    // returns at once. A write that fails leaves nothing behind and says nothing.
    void writeImage(const QImage &image);

    // Blocks until every write started so far has ended (tests, and the end of the app).
    void waitForWrites();

    // The write itself, on the calling thread, named after `when`: the path written, or
    // an empty string.
    static QString writeNow(const QImage &image, const QString &folder, const QDateTime &when);

private:
    PhotoAlbum();
    QThreadPool *m_pool;
};

// Saves an image to the photo album, as the platform's album function does: no
// completion, and nothing waits for the write.
void imageWriteToSavedPhotosAlbum(const QImage &image);

} // namespace zelmora::platform
