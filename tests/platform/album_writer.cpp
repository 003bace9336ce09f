// Writes numbered pictures to a photo album folder, all named after one moment, as fast
// as it can: `album_writer FOLDER WRITER COUNT [full|links|neither]`, the last naming the
// file system played: with an exclusive rename (the default), with hard links only, or
// with neither. Run as a child process by the album's
// tests, two at a time, so that two processes race for the same names. Prints how many
// writes returned no path.
#include "albumpictures.h"
#include "platform/album/album.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4 && args.size() != 5)
        return 2;
    const QString fileSystem = args.size() == 5 ? args[4] : QStringLiteral("full");
    zelmora::platform::AlbumFileOperations ops;
    if (fileSystem != QLatin1String("full"))
        ops.renameNoReplace = [](const char *, const char *) {
            errno = EINVAL;
            return -1;
        };
    if (fileSystem == QLatin1String("neither"))
        ops.link = [](const char *, const char *) {
            errno = EPERM;
            return -1;
        };
    zelmora::platform::PhotoAlbum::setFileOperations(ops);
    const QString folder = args[1];
    const int writer = args[2].toInt();
    const int count = args[3].toInt();
    const QDateTime moment(QDate(2024, 3, 1), QTime(12, 30, 5));
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        if (zelmora::platform::PhotoAlbum::writeNow(zelmora::testing::numberedPicture(writer, i), folder, moment)
                .isEmpty())
            ++failed;
    }
    std::printf("%d failed\n", failed);
    return failed == 0 ? 0 : 1;
}
