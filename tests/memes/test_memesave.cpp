/*
 * Tests for saving memes. They cover how memes::cropped cuts a picture by a point rectangle and a
 * scale, saving with no window, saving the live editor's canvas, album names for pictures written
 * in the same second, a blocked album folder, and the app ending right after saving. Each save
 * test uses TemporaryPictures so files land in a temporary home, clicks saveButton on a
 * MemeScreen, and waits for PhotoAlbum writes before reading the files. ConsoleCapture records
 * console output, which is compared in full against the two exact messages defined at the top. The
 * last test runs the quit driver as a child process and reads the canvas pixel size from its
 * output.
 */
#include "memes/mememaker.h"
#include "memes/memetest.h"
#include "memes/snapshot.h"
#include "platform/album/album.h"
#include "support/screentest.h"

#include <QImageReader>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

namespace {

// These are the exact lines printed when no window is found and when a crop fails. Tests compare
// the whole list of captured lines, so any other output fails them.
const QString noWindowLine = QStringLiteral("View.takeScreenshot: No main window found");
const QString cropFailedLine = QStringLiteral("UIImage.cropped: Couldn't create cropped image");

// A picture whose every pixel differs from its neighbours, so that a cut from the
// wrong place never matches.
QImage patternPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2 % 256, y * 3 % 256, (x + y) % 256));
    return image;
}

QImage rgb(const QImage &image)
{
    // Alpha is dropped so that pictures read from files and grabbed windows compare by colour
    // alone.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestMemeSave : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareScreenTests(); }
    void crop_data();
    void crop();
    void cropOfEmptyImage();
    void noWindowWritesNothing();
    void twoSavesMakeTwoPicturesOfTheCanvas();
    void albumNeverOverwrites();
    void failedWriteSaysNothing();
    void closingRightAfterSavingKeepsEveryPicture_data();
    void closingRightAfterSavingKeepsEveryPicture();
};

void TestMemeSave::crop_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("expected"); // empty: a failed crop
    QTest::newRow("inside") << QRectF(10, 10, 20, 20) << 1.0 << QRect(10, 10, 20, 20);
    QTest::newRow("scale 2") << QRectF(5, 5, 10, 15) << 2.0 << QRect(10, 10, 20, 30);
    // At scale 3 the rectangle spans pixels 4.5 to 10.5 across and 1.5 to 7.5 down. Floor and
    // ceiling widen this to 4..11 and 1..8, giving 7 by 7 at (4, 1).
    QTest::newRow("scale 3, fractional") << QRectF(1.5, 0.5, 2, 2) << 3.0 << QRect(4, 1, 7, 7);
    QTest::newRow("fractions widen to whole pixels") << QRectF(1.5, 1.5, 2, 2) << 1.0 << QRect(1, 1, 3, 3);
    // The picture is 100 by 80 pixels, so 90..120 across is clipped to 90..100, and 70..100 down
    // is clipped to 70..80.
    QTest::newRow("overhangs the right and bottom") << QRectF(90, 70, 30, 30) << 1.0 << QRect(90, 70, 10, 10);
    // Across, -10..10 is clipped to 0..10; down, -5..15 is clipped to 0..15.
    QTest::newRow("starts before the picture") << QRectF(-10, -5, 20, 20) << 1.0 << QRect(0, 0, 10, 15);
    // The expected cut keeps the origin at (10, 10) and takes the width and height by their
    // absolute values.
    QTest::newRow("negative size counts as positive") << QRectF(10, 10, -5, -6) << 1.0 << QRect(10, 10, 5, 6);
    QTest::newRow("whole picture") << QRectF(0, 0, 50, 40) << 2.0 << QRect(0, 0, 100, 80);
    QTest::newRow("wholly outside") << QRectF(200, 0, 10, 10) << 1.0 << QRect();
    // At scale 2, x = 60 points becomes pixel 120, which is past the 100-pixel width, even though
    // it lies inside at scale 1.
    QTest::newRow("outside at scale 2 only") << QRectF(60, 10, 10, 10) << 2.0 << QRect();
    QTest::newRow("zero width") << QRectF(10, 10, 0, 20) << 1.0 << QRect();
    // A zero scale makes every rectangle zero pixels wide, so the crop fails.
    QTest::newRow("zero scale") << QRectF(10, 10, 10, 10) << 0.0 << QRect();
}

void TestMemeSave::crop()
{
    QFETCH(QRectF, rect);
    QFETCH(qreal, scale);
    QFETCH(QRect, expected);
    ConsoleCapture console;
    QImage picture = patternPicture(QSize(100, 80));
    picture.setDevicePixelRatio(2.0); // the bitmap's own scale is never read
    const QImage original = picture.copy();

    const auto result = memes::cropped(picture, rect, scale);
    // The input picture must come back from cropped unchanged.
    QCOMPARE(picture, original);
    if (expected.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(console.lines(), QStringList{cropFailedLine});
        return;
    }
    QVERIFY(result);
    QCOMPARE(result->size(), expected.size());
    QCOMPARE(result->devicePixelRatio(), 1.0);
    // Cutting the untouched copy in pixel coordinates gives the reference for what cropped must
    // return. Its ratio is reset to match the result's ratio of 1.
    QImage expectedPixels = original.copy(expected);
    expectedPixels.setDevicePixelRatio(1.0);
    QCOMPARE(*result, expectedPixels);
    QCOMPARE(console.lines(), QStringList());
}

void TestMemeSave::cropOfEmptyImage()
{
    ConsoleCapture console;
    // A null QImage counts as a failed crop and prints the same line.
    QVERIFY(!memes::cropped(QImage(), QRectF(0, 0, 10, 10), 1.0));
    QCOMPARE(console.lines(), QStringList{cropFailedLine});
}

void TestMemeSave::noWindowWritesNothing()
{
    TemporaryPictures pictures;
    MemeScreen screen;
    QVERIFY(screen.open());
    screen.memeView->setProperty("topText", QStringLiteral("فوق"));
    ConsoleCapture console;
    {
        // While noWindow exists, the save reports no main window, as the expected console line
        // shows. The scope ends it before the checks.
        FakeApplication noWindow;
        click(screen.item(QStringLiteral("saveButton")));
        platform::PhotoAlbum::shared().waitForWrites();
    }
    QCOMPARE(console.lines(), QStringList{noWindowLine});
    QCOMPARE(pictures.savedPictures(), QStringList());
    // The album folder is not even created when nothing is saved.
    QVERIFY(!QDir(pictures.albumFolder()).exists());
    QCOMPARE(screen.memeView->property("topText").toString(), QStringLiteral("فوق"));
}

void TestMemeSave::twoSavesMakeTwoPicturesOfTheCanvas()
{
    TemporaryPictures pictures;
    MemeScreen screen;
    QVERIFY(screen.open());
    QQuickItem *canvas = screen.item(QStringLiteral("canvas"));
    QQuickItem *save = screen.item(QStringLiteral("saveButton"));
    ConsoleCapture console;

    // Without captions first: the picture alone.
    click(save);
    // The caption-free save must be on disk before captions are set, so it cannot be mixed up with
    // the later two.
    QTRY_COMPARE(pictures.savedPictures().size(), 1);

    QVERIFY(screen.setCaptions(QStringLiteral("فوق"), QStringLiteral("تحت")));
    click(save);
    click(save);
    // Two saves with the same captions still make two files. The set check below shows that their
    // paths differ.
    QTRY_COMPARE(pictures.savedPictures().size(), 3);
    platform::PhotoAlbum::shared().waitForWrites();
    QCOMPARE(console.lines(), QStringList());

    const QStringList saved = pictures.savedPictures();
    QCOMPARE(QSet<QString>(saved.begin(), saved.end()).size(), 3);
    // The canvas as it is on screen now, at the window's pixel scale.
    const QRectF frame(canvas->mapToScene(QPointF(0, 0)), canvas->size());
    const QImage window = screen.window->grabWindow();
    const qreal dpr = window.devicePixelRatio();
    // The point frame times the device pixel ratio, rounded, gives the canvas's pixels in the
    // grab. For example, y = 150 points at ratio 2 starts at pixel row 300.
    const QRect pixels(QPoint(qRound(frame.x() * dpr), qRound(frame.y() * dpr)), (frame.size() * dpr).toSize());
    const QImage onScreen = rgb(window.copy(pixels));

    QImage plain;
    QList<QImage> captioned;
    for (const QString &path : saved) {
        QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), pixels.size());
        // The two captioned saves must match the screen as it is now. The one that differs is the
        // first, caption-free picture.
        if (rgb(image) == onScreen)
            captioned.append(rgb(image));
        else
            plain = rgb(image);
    }
    QCOMPARE(captioned.size(), 2);
    QVERIFY(!plain.isNull());
    QVERIFY(plain != onScreen);

    // The captions are in the saved picture: where the top caption is drawn, the
    // captioned and the plain pictures differ.
    QQuickItem *caption = screen.item(QStringLiteral("topCaption"));
    const QRectF drawn = caption->mapRectToItem(canvas, QRectF(QPointF(0, 0), caption->size()));
    // The caption's rectangle in canvas points is scaled to pixels, because saved pictures start
    // at the canvas's top-left.
    const QRect captionPixels = QRectF(drawn.topLeft() * dpr, drawn.size() * dpr).toRect();
    QVERIFY(captioned.first().copy(captionPixels) != plain.copy(captionPixels));
    // The caption rows lie above the canvas, outside what was saved.
    for (const char *row : {"topTextRow", "bottomTextRow"}) {
        QQuickItem *item = screen.item(QString::fromLatin1(row));
        // Each caption row's bottom edge, in scene coordinates, must be at or above the canvas
        // top.
        QVERIFY(item->mapToScene(QPointF(0, item->height())).y() <= frame.top());
    }
    QCOMPARE(screen.memeView->property("topText").toString(), QStringLiteral("فوق"));
}

void TestMemeSave::albumNeverOverwrites()
{
    QTemporaryDir dir;
    // The subfolder does not exist yet, so writeNow has to make it.
    const QString folder = dir.filePath(QStringLiteral("Zelmora"));
    // Both writes get the same timestamp, so a name built from the time alone would collide.
    const QDateTime sameSecond(QDate(2024, 3, 1), QTime(12, 30, 5));
    const QImage first = patternPicture(QSize(8, 6));
    // The picture is mirrored so the two differ. rgb puts it in the format the read-back is
    // converted to.
    const QImage second = rgb(first.mirrored(true, false));

    const QString a = platform::PhotoAlbum::writeNow(first, folder, sameSecond);
    const QString b = platform::PhotoAlbum::writeNow(second, folder, sameSecond);
    QVERIFY(!a.isEmpty());
    QVERIFY(!b.isEmpty());
    // Distinct paths, each holding its own picture, show that the second write did not replace the
    // first.
    QVERIFY(a != b);
    QCOMPARE(rgb(QImage(a)), rgb(first));
    QCOMPARE(rgb(QImage(b)), second);
    // Nothing but the two pictures is left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestMemeSave::failedWriteSaysNothing()
{
    TemporaryPictures pictures;
    // The album's folder cannot be made: a file stands in its place.
    QVERIFY(QDir().mkpath(QFileInfo(pictures.albumFolder()).path()));
    QFile blocker(pictures.albumFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    MemeScreen screen;
    QVERIFY(screen.open());
    screen.memeView->setProperty("topText", QStringLiteral("فوق"));
    // A picture is set on the editor so the test can check that it is kept after the failed save.
    screen.memeView->setProperty("image", patternPicture(QSize(30, 20)));
    const QVariant picture = screen.memeView->property("image");
    ConsoleCapture console;
    click(screen.item(QStringLiteral("saveButton")));
    platform::PhotoAlbum::shared().waitForWrites();
    // Unlike the no-window case, a failed write prints nothing.
    QCOMPARE(console.lines(), QStringList());
    QVERIFY(QFileInfo(pictures.albumFolder()).isFile());
    // The blocking file is still there, and still empty.
    QCOMPARE(QFileInfo(pictures.albumFolder()).size(), 0);
    QCOMPARE(screen.memeView->property("topText").toString(), QStringLiteral("فوق"));
    QCOMPARE(screen.memeView->property("image"), picture);
    // Writing into a path that is a file returns an empty path.
    QCOMPARE(platform::PhotoAlbum::writeNow(patternPicture(QSize(4, 4)), pictures.albumFolder(),
                                            QDateTime::currentDateTime()),
             QString());
}

void TestMemeSave::closingRightAfterSavingKeepsEveryPicture_data()
{
    QTest::addColumn<QString>("ending"); // empty: the window is closed
    QTest::newRow("window closed") << QString();
    QTest::newRow("SIGTERM") << QStringLiteral("TERM");
    QTest::newRow("SIGINT") << QStringLiteral("INT");
    QTest::newRow("SIGHUP") << QStringLiteral("HUP");
}

// The app ends as soon as the saves are asked for, with a large window whose pictures
// take a while to write, by its window closing or by a signal to end: every picture is on
// disk, whole, when the process is gone, and no partial file is left.
void TestMemeSave::closingRightAfterSavingKeepsEveryPicture()
{
    QFETCH(QString, ending);
    TemporaryPictures pictures;
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The first argument is the number of saves the driver taps, and the check below expects that
    // many pictures.
    QStringList arguments{QStringLiteral("5")};
    // A signal name is passed as the driver's second argument only in the signal rows.
    if (!ending.isEmpty())
        arguments << ending;
    app.start(QStringLiteral(ZELMORA_MEME_SAVE_QUIT_DRIVER), arguments);
    // The child has up to two minutes to start, save and end.
    QVERIFY(app.waitForFinished(120000));
    // Every row must end with a normal exit and code 0, the signal rows included.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    const QByteArray output = app.readAllStandardOutput();
    // The driver prints the canvas size in whole pixels, and every saved picture must have exactly
    // that size.
    const QRegularExpressionMatch canvas =
        QRegularExpression(QStringLiteral("^canvas (\\d+)x(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(output));
    QVERIFY2(canvas.hasMatch(), output.constData());
    const QSize size(canvas.captured(1).toInt(), canvas.captured(2).toInt());
    QVERIFY(size.width() > 1000);

    const QStringList saved = pictures.savedPictures();
    QCOMPARE(saved.size(), 5);
    // Hidden files are counted too, so five files in total means no temporary or partial file is
    // left beside the pictures.
    QCOMPARE(QDir(pictures.albumFolder()).entryList(QDir::Files | QDir::Hidden).size(), 5);
    for (const QString &path : saved) {
        QImageReader reader(path);
        const QImage image = reader.read();
        // The reader's error string is added so the failure shows why a file could not be read.
        QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
        QCOMPARE(image.size(), size);
    }
}

ZELMORA_TEST_MAIN(TestMemeSave)
#include "test_memesave.moc"
