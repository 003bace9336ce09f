#include "albumpictures.h"
#include "platform/album/album.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fcntl.h>
#include <latch>
#include <sys/stat.h>
#include <thread>

using namespace zelmora;
using zelmora::testing::numberedPicture;
using Numbers = QSet<QPair<int, int>>;

namespace {

const QDateTime sameSecond(QDate(2024, 3, 1), QTime(12, 30, 5));

// The names that `count` pictures saved in that second take, in any order.
QSet<QString> namesOfTheSecond(int count)
{
    QSet<QString> names{QStringLiteral("Meme 2024-03-01 at 12.30.05.png")};
    for (int n = 2; n <= count; ++n)
        names.insert(QStringLiteral("Meme 2024-03-01 at 12.30.05 (%1).png").arg(n));
    return names;
}

// Every file of the folder, hidden ones included.
QStringList allFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The (writer, picture) pair of each saved picture, read back from its pixels; a
// picture that does not decode counts as (-1, -1).
QList<QPair<int, int>> decodedNumbers(const QString &folder)
{
    QList<QPair<int, int>> numbers;
    for (const QString &name : allFiles(folder)) {
        const QImage image(QDir(folder).filePath(name));
        if (image.size() != QSize(6, 4)) {
            numbers.append({-1, -1});
            continue;
        }
        const QColor colour = image.pixelColor(3, 2);
        numbers.append({colour.red(), colour.green() + colour.blue() * 256});
    }
    return numbers;
}

Numbers allNumbers(int writers, int pictures)
{
    Numbers numbers;
    for (int w = 0; w < writers; ++w)
        for (int p = 0; p < pictures; ++p)
            numbers.insert({w, p});
    return numbers;
}

// A file system of the test's choosing, for the life of the object: "full" has an
// exclusive rename; "links" has none but hard links; "neither" has neither.
class FileSystem
{
public:
    explicit FileSystem(const QString &kind)
    {
        platform::AlbumFileOperations ops;
        if (kind != QLatin1String("full"))
            ops.renameNoReplace = [](const char *, const char *) {
                errno = EINVAL;
                return -1;
            };
        if (kind == QLatin1String("neither"))
            ops.link = [](const char *, const char *) {
                errno = EPERM;
                return -1;
            };
        platform::PhotoAlbum::setFileOperations(ops);
    }
    ~FileSystem() { platform::PhotoAlbum::setFileOperations({}); }
};

// Sets the process's umask for the life of the object.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

class TestAlbum : public QObject
{
    Q_OBJECT
private slots:
    void concurrentWritesInOneSecondAllLand_data();
    void concurrentWritesInOneSecondAllLand();
    void twoProcessesInOneSecondAllLand_data();
    void twoProcessesInOneSecondAllLand();
    void neverReplacesAnotherPicture_data();
    void neverReplacesAnotherPicture();
    void staleTemporariesRemoved();
    void savedPictureModeFollowsUmask_data();
    void savedPictureModeFollowsUmask();
    void endOfEventLoopFinishesPendingWrites();
};

void fileSystems()
{
    QTest::addColumn<QString>("fileSystem");
    QTest::newRow("exclusive rename") << QStringLiteral("full");
    QTest::newRow("hard links only") << QStringLiteral("links");
    QTest::newRow("neither") << QStringLiteral("neither");
}

void TestAlbum::concurrentWritesInOneSecondAllLand_data()
{
    fileSystems();
}

// Writers started together, all naming their pictures after one second: every picture
// lands under a name of its own, none is replaced, and no temporary file is left, on
// every kind of file system.
void TestAlbum::concurrentWritesInOneSecondAllLand()
{
    QFETCH(QString, fileSystem);
    FileSystem kind(fileSystem);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Zelmora"));
    constexpr int writers = 8;
    constexpr int pictures = 40;
    std::latch start(writers);
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            start.arrive_and_wait();
            for (int p = 0; p < pictures; ++p) {
                if (platform::PhotoAlbum::writeNow(numberedPicture(w, p), folder, sameSecond).isEmpty())
                    ++failed;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();

    QCOMPARE(failed.load(), 0);
    const QStringList files = allFiles(folder);
    QCOMPARE(QSet<QString>(files.begin(), files.end()), namesOfTheSecond(writers * pictures));
    const auto numbers = decodedNumbers(folder);
    QCOMPARE(Numbers(numbers.begin(), numbers.end()), allNumbers(writers, pictures));
}

void TestAlbum::twoProcessesInOneSecondAllLand_data()
{
    fileSystems();
}

// The same race between two processes.
void TestAlbum::twoProcessesInOneSecondAllLand()
{
    QFETCH(QString, fileSystem);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Zelmora"));
    constexpr int pictures = 150;
    QProcess first, second;
    first.start(QStringLiteral(ZELMORA_ALBUM_WRITER),
                {folder, QStringLiteral("1"), QString::number(pictures), fileSystem});
    second.start(QStringLiteral(ZELMORA_ALBUM_WRITER),
                 {folder, QStringLiteral("2"), QString::number(pictures), fileSystem});
    for (QProcess *writer : {&first, &second}) {
        QVERIFY(writer->waitForFinished(60000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->readAllStandardOutput(), QByteArray("0 failed\n"));
        QCOMPARE(writer->exitCode(), 0);
    }
    const QStringList files = allFiles(folder);
    QCOMPARE(QSet<QString>(files.begin(), files.end()), namesOfTheSecond(2 * pictures));
    const auto numbers = decodedNumbers(folder);
    Numbers expected;
    for (int p = 0; p < pictures; ++p)
        expected += {QPair<int, int>(1, p), QPair<int, int>(2, p)};
    QCOMPARE(Numbers(numbers.begin(), numbers.end()), expected);
}

void TestAlbum::neverReplacesAnotherPicture_data()
{
    fileSystems();
}

// Pictures already in the folder under the names of the second, written by someone else,
// stay as they are: the new picture takes the next free name.
void TestAlbum::neverReplacesAnotherPicture()
{
    QFETCH(QString, fileSystem);
    FileSystem kind(fileSystem);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Zelmora"));
    QVERIFY(QDir().mkpath(folder));
    const QStringList taken{QStringLiteral("Meme 2024-03-01 at 12.30.05.png"),
                            QStringLiteral("Meme 2024-03-01 at 12.30.05 (2).png")};
    for (const QString &name : taken) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    const QString path = platform::PhotoAlbum::writeNow(numberedPicture(3, 4), folder, sameSecond);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Meme 2024-03-01 at 12.30.05 (3).png"));
    for (const QString &name : taken) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), name.toUtf8());
    }
    QCOMPARE(decodedNumbers(folder).count(QPair<int, int>(3, 4)), 1);
    QCOMPARE(allFiles(folder).size(), 3);
}

// Temporary files left by a run that was killed while writing go when the album is next
// written to: only files of the album's own naming, and only those untouched for longer
// than any write takes.
void TestAlbum::staleTemporariesRemoved()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Zelmora"));
    QVERIFY(QDir().mkpath(folder));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-platform::PhotoAlbum::staleTemporarySecs - 120);
    const QDateTime recent = QDateTime::currentDateTime().addSecs(-platform::PhotoAlbum::staleTemporarySecs + 600);
    struct Fixture
    {
        QString name;
        QDateTime modified;
        bool removed;
    };
    const QList<Fixture> fixtures{
        {QStringLiteral(".meme-0123456789abcdef.png.part"), old, true},
        {QStringLiteral(".meme-fedcba9876543210.png.part"), old, true},
        {QStringLiteral(".meme-00000000000000ff.png.part"), recent, false}, // a writer may own it
        {QStringLiteral(".meme-0123456789ABCDEF.png.part"), old, false},    // not our naming
        {QStringLiteral(".meme-0123.png.part"), old, false},
        {QStringLiteral(".meme-0123456789abcdef.png.partial"), old, false},
        {QStringLiteral("meme-0123456789abcdef.png.part"), old, false},
        {QStringLiteral(".other-0123456789abcdef.png.part"), old, false},
        {QStringLiteral("Meme 2024-03-01 at 12.30.05.png"), old, false},
    };
    for (const Fixture &fixture : fixtures) {
        QFile file(QDir(folder).filePath(fixture.name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        QVERIFY(file.flush()); // before the time is set, which a later write would change
        QVERIFY(file.setFileTime(fixture.modified, QFileDevice::FileModificationTime));
    }
    // A folder of our naming is no file of ours.
    const QString folderNamedLikeOne = QStringLiteral(".meme-aaaaaaaaaaaaaaaa.png.part");
    QVERIFY(QDir(folder).mkdir(folderNamedLikeOne));
    const timespec times[2] = {{old.toSecsSinceEpoch(), 0}, {old.toSecsSinceEpoch(), 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(QDir(folder).filePath(folderNamedLikeOne)).constData(), times, 0),
             0);

    const QString saved = platform::PhotoAlbum::writeNow(numberedPicture(0, 1), folder, sameSecond);
    QVERIFY(!saved.isEmpty());
    QStringList expected{QFileInfo(saved).fileName()};
    for (const Fixture &fixture : fixtures)
        if (!fixture.removed)
            expected << fixture.name;
    expected.removeDuplicates();
    QStringList present = allFiles(folder);
    present.sort();
    expected.sort();
    QCOMPARE(present, expected);
    QVERIFY(QFileInfo(QDir(folder).filePath(folderNamedLikeOne)).isDir());
}

void TestAlbum::savedPictureModeFollowsUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::newRow("usual 022") << 022 << 0644;
    QTest::newRow("group writable 002") << 002 << 0664;
    QTest::newRow("private 077") << 077 << 0600;
    QTest::newRow("none 000") << 000 << 0666;
}

void TestAlbum::savedPictureModeFollowsUmask()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QString path;
    {
        Umask umask(mode_t(mask & 0777));
        path =
            platform::PhotoAlbum::writeNow(numberedPicture(0, 0), dir.filePath(QStringLiteral("Zelmora")), sameSecond);
    }
    QVERIFY(!path.isEmpty());
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), mode);
}

// Pictures handed to the album just before the event loop is told to end are all on
// disk, complete, once the loop has returned.
void TestAlbum::endOfEventLoopFinishesPendingWrites()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString folder = platform::PhotoAlbum::folder();
    QVERIFY(folder.startsWith(home.path()));

    // Large enough that encoding them takes a while.
    QImage large(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 3; ++i)
            platform::PhotoAlbum::shared().writeImage(large);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    const QStringList saved = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    const QStringList all = allFiles(folder);
    platform::PhotoAlbum::shared().waitForWrites();
    qputenv("HOME", oldHome);
    QCOMPARE(saved.size(), 3);
    QCOMPARE(all, saved);
    for (const QString &name : saved)
        QCOMPARE(QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32), large);
}

QTEST_GUILESS_MAIN(TestAlbum)
#include "test_album.moc"
