// The photo library's picture picker (the desktop has no file dialog offscreen): the
// folder listing, the grid right to left, folder navigation, a pick and a cancel.
#include "memes/imagepicker.h"
#include "memes/memetest.h"
#include "platform/picker/picker.h"
#include "platform/picker/picturefolder.h"
#include "support/screentest.h"

#include <QStandardPaths>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;
using platform::ImagePickerController;
using platform::PictureFolderModel;

namespace {

// Builds a solid-colour image in RGB32, the same format the picked picture is converted to before
// it is compared in pickThroughFolders, so that comparison can match pixel for pixel.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// True only when the file opens for writing and every byte is written; a short write counts as
// failure, so callers can wrap it in QVERIFY.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Flattens the model into the same "name" or "name/" form that folderListing builds from
// readFolder, so the model's rows and the direct read can be compared with one expected list; only
// column 0 is read.
QStringList names(const QAbstractItemModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(
            model.index(row, 0).data(PictureFolderModel::NameRole).toString() +
            (model.index(row, 0).data(PictureFolderModel::IsFolderRole).toBool() ? QStringLiteral("/") : QString()));
    return list;
}

// Collects folder cells, then picture cells, keeping only those shown with a positive width, so
// totals such as the six expected for one folder and five pictures count only cells on show; the
// order is by kind, not by position in the grid.
QList<QQuickItem *> cells(QQuickItem *root)
{
    QList<QQuickItem *> all =
        findItems(root, QStringLiteral("folderCell")) + findItems(root, QStringLiteral("pictureCell"));
    all.removeIf([](QQuickItem *cell) { return !cell->isVisible() || cell->width() <= 0; });
    return all;
}

// Returns the first shown cell whose name property matches, or null; because cells lists folder
// cells first, a folder wins over a picture with the same name.
QQuickItem *cellNamed(QQuickItem *root, const QString &name)
{
    for (QQuickItem *cell : cells(root))
        if (cell->property("name").toString() == name)
            return cell;
    return nullptr;
}

} // namespace

// Each private slot runs as a test in declaration order; a slot ending in _data supplies the rows
// for the test of the same name, which then runs once per row.
class TestPicturePicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void folderListing();
    void folderModelReadsOffTheMainThread();
    void pickThroughFolders_data();
    void pickThroughFolders();
    void cancelKeepsPicture_data();
    void cancelKeepsPicture();

private:
    // Opens the library from the meme maker's picture menu; the picker's view or null.
    static QQuickItem *openLibrary(MemeScreen &screen);
};

// The later tests drive the in-app picker through the photo library button, so they rely on no
// desktop file dialog being available.
void TestPicturePicker::initTestCase()
{
    QVERIFY(!ImagePickerController::desktopFileDialog());
}

void TestPicturePicker::folderListing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    const QImage small = filled({8, 6}, Qt::red);
    // The names give the sort rules a case each: a numeric pair (img2, img10), mixed-case names
    // and suffixes, and a leading dot for a hidden file; every one is saved as PNG data whatever
    // its suffix.
    for (const char *name : {"img10.png", "img2.png", "Beach.JPG", "apple.jpeg", ".hidden.png"})
        QVERIFY(small.save(root.filePath(QString::fromLatin1(name)), "PNG"));
    // Two non-picture files, one with no suffix at all; neither appears in the expected list.
    QVERIFY(writeFile(root.filePath("notes.txt"), "words"));
    QVERIFY(writeFile(root.filePath("noextension"), "words"));
    // "Album 2" and "Album 10" check numeric order among folders, "zoo" checks that folders come
    // before pictures even when their name sorts later, and ".cache" is a hidden folder.
    for (const char *folder : {"zoo", "Album 2", "Album 10", ".cache"})
        QVERIFY(root.mkdir(QString::fromLatin1(folder)));

    // Folders first, then pictures; by name, numbers by value, case aside; hidden entries
    // and other files left out (a picture's suffix is read in any case).
    const QStringList expected{"Album 2/", "Album 10/", "zoo/", "apple.jpeg", "Beach.JPG", "img2.png", "img10.png"};
    QStringList read;
    for (const auto &entry : PictureFolderModel::readFolder(dir.path()))
        read.append(entry.name + (entry.isFolder ? QStringLiteral("/") : QString()));
    QCOMPARE(read, expected);
    // An empty folder and a path that does not exist both read as an empty list.
    QVERIFY(PictureFolderModel::readFolder(root.filePath("Album 2")).isEmpty());
    QVERIFY(PictureFolderModel::readFolder(root.filePath("missing")).isEmpty());

    PictureFolderModel model;
    // The ".." is resolved: folder() reports the temporary directory itself, and folderName is its
    // last path component.
    model.setFolder(QUrl::fromLocalFile(root.filePath("zoo/..")));
    QCOMPARE(model.folder(), QUrl::fromLocalFile(dir.path()));
    QCOMPARE(model.folderName(), QDir(dir.path()).dirName());
    // The model fills itself asynchronously, so its rows are checked only once loading has
    // cleared.
    QTRY_VERIFY(!model.loading());
    QCOMPARE(names(model), expected);
    QCOMPARE(model.count(), expected.size());
    QCOMPARE(model.index(0, 0).data(PictureFolderModel::UrlRole).toUrl(),
             QUrl::fromLocalFile(root.filePath("Album 2")));

    // parentFolder is the directory that holds the temporary directory; at the filesystem root
    // there is none, so it is an empty URL and hasParentFolder is false.
    QUrl parent = QUrl::fromLocalFile(QFileInfo(dir.path()).absolutePath());
    QCOMPARE(model.parentFolder(), parent);
    model.setFolder(QUrl::fromLocalFile(QStringLiteral("/")));
    QCOMPARE(model.parentFolder(), QUrl());
    QCOMPARE(model.hasParentFolder(), false);
}

// The first folder holds a.png and sub, while sub is empty; any name in the final list, or a
// second reset, would mean the first folder's read was applied after the switch.
void TestPicturePicker::folderModelReadsOffTheMainThread()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(filled({4, 4}, Qt::blue).save(QDir(dir.path()).filePath("a.png")));
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    PictureFolderModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setFolder(QUrl::fromLocalFile(dir.path()));
    // The folder is read on another thread: nothing is listed until the event loop runs.
    QVERIFY(model.loading());
    QCOMPARE(model.count(), 0);
    // A folder changed before the first read ends shows only the second folder's entries.
    model.setFolder(QUrl::fromLocalFile(QDir(dir.path()).filePath("sub")));
    QTRY_VERIFY(!model.loading());
    // The extra wait gives a late result from the first read time to arrive, so the single reset
    // and empty list show it was dropped rather than just not yet delivered.
    QTest::qWait(50);
    QCOMPARE(names(model), QStringList());
    QCOMPARE(resets.size(), 1);
}

// Returns null when openMenu finds no menu; otherwise clicks the choice and polls for up to 20
// seconds until the picker is found, visible and laid out with a positive height. The wait's
// result is ignored, so the caller checks only the returned pointer.
QQuickItem *TestPicturePicker::openLibrary(MemeScreen &screen)
{
    QQuickItem *choice = screen.openMenu(QStringLiteral("photoLibraryButton"));
    if (!choice)
        return nullptr;
    click(choice);
    QQuickItem *picker = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            picker = findItem(screen.window->contentItem(), QStringLiteral("picturePicker"));
            return picker && picker->isVisible() && picker->height() > 0;
        },
        20000);
    return picker;
}

// Each row pairs a window width with the column count it should give; cells are square with side
// width/columns, e.g. 390/4 = 97.5 and 320/3 ≈ 106.7.
void TestPicturePicker::pickThroughFolders_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("390 wide") << 390 << 4;
    QTest::newRow("320 wide") << 320 << 3;
}

void TestPicturePicker::pickThroughFolders()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    TemporaryPictures home;
    // The picker should open here: its folder label is checked as Pictures, and its six cells are
    // the five pictures plus the one folder.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QVERIFY(QDir().mkpath(pictures + QStringLiteral("/رحلة")));
    // Five pictures, so that the grid wraps at both widths; a large one among them.
    const QList<QColor> colours{QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220), QColor(240, 180, 0),
                                QColor(120, 40, 160)};
    for (int i = 0; i < colours.size(); ++i) {
        // Only photo1 is large (2400x1800); it is the one whose thumbnail size is checked below.
        const QSize size = i == 0 ? QSize(2400, 1800) : QSize(300, 200);
        QVERIFY(filled(size, colours[i]).save(QDir(pictures).filePath(QStringLiteral("photo%1.png").arg(i + 1))));
    }
    const QImage tripPicture = filled({90, 60}, QColor(0, 150, 150));
    QVERIFY(tripPicture.save(pictures + QStringLiteral("/رحلة/بحر.png")));

    MemeScreen screen;
    QVERIFY(screen.open());
    screen.window->resize(width, 844);
    QTRY_COMPARE(screen.window->contentItem()->width(), qreal(width));
    QQuickItem *picker = openLibrary(screen);
    QVERIFY(picker);
    QCOMPARE(picker->width(), qreal(width));
    QQuickItem *grid = findItem(picker, QStringLiteral("pictureGrid"));
    QTRY_COMPARE(cells(picker).size(), 6);
    QCOMPARE(findItem(picker, QStringLiteral("picturePickerTitle"))->property("text").toString(),
             QStringLiteral("مكتبة الصور"));
    QCOMPARE(findItem(picker, QStringLiteral("picturePickerFolder"))->property("text").toString(),
             QStringLiteral("Pictures"));
    QCOMPARE(findItem(picker, QStringLiteral("pickerCancelButton"))->property("text").toString(),
             QStringLiteral("إلغاء"));

    // Right to left: the folder takes the first cell at the top-right corner, the pictures
    // follow leftwards and wrap after `columns` cells.
    const qreal side = qreal(width) / columns;
    const auto cellRect = [grid](QQuickItem *cell) {
        return cell->mapRectToItem(grid, QRectF(0, 0, cell->width(), cell->height()));
    };
    QQuickItem *folder = cellNamed(picker, QStringLiteral("رحلة"));
    QVERIFY(folder);
    QCOMPARE(folder->objectName(), QStringLiteral("folderCell"));
    // At 390 wide, side is 97.5, so the folder spans x 292.5 to 390 and photo1 sits at x 195 in
    // the same row.
    QCOMPARE(cellRect(folder), QRectF(width - side, 0, side, side));
    QCOMPARE(cellRect(cellNamed(picker, QStringLiteral("photo1.png"))), QRectF(width - 2 * side, 0, side, side));
    // The folder takes one cell of the first row, so that row holds columns-1 pictures and picture
    // number columns starts the second row at the right edge: photo4 at 390 wide, photo3 at 320
    // wide.
    const QString firstOfSecondRow = QStringLiteral("photo%1.png").arg(columns);
    QCOMPARE(cellRect(cellNamed(picker, firstOfSecondRow)), QRectF(width - side, side, side, side));

    // Thumbnails are decoded at the cell's size, not the picture's.
    QQuickItem *largeThumbnail = findItem(cellNamed(picker, QStringLiteral("photo1.png")), QStringLiteral("thumbnail"));
    QTRY_COMPARE(largeThumbnail->property("status").toInt(), 1); // Image.Ready
    QVERIFY(largeThumbnail->property("asynchronous").toBool());
    // The 4:3 source scaled to fit the cell's height stays under two sides wide; ceil allows for a
    // fractional side such as 106.7.
    QVERIFY2(
        largeThumbnail->implicitHeight() <= std::ceil(side) && largeThumbnail->implicitWidth() < 2 * side,
        qPrintable(QStringLiteral("%1x%2").arg(largeThumbnail->implicitWidth()).arg(largeThumbnail->implicitHeight())));
    // Every thumbnail must be ready before the screenshot, or a cell could still be blank when its
    // centre is sampled.
    for (int i = 0; i < colours.size(); ++i)
        QTRY_COMPARE(findItem(cellNamed(picker, QStringLiteral("photo%1.png").arg(i + 1)), QStringLiteral("thumbnail"))
                         ->property("status")
                         .toInt(),
                     1);

    // Each thumbnail draws its picture in its own cell.
    const QImage shot = saveScreenshot(screen.window, QStringLiteral("memes-picture-picker-%1").arg(width));
    // Item coordinates are logical pixels; multiplying a scene point by the screenshot's device
    // pixel ratio gives the pixel to read in the image.
    const qreal ratio = shot.devicePixelRatio();
    for (int i = 0; i < colours.size(); ++i) {
        QQuickItem *cell = cellNamed(picker, QStringLiteral("photo%1.png").arg(i + 1));
        const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)) * ratio;
        QCOMPARE(QColor(shot.pixel(centre.toPoint())), colours[i]);
    }

    // Into the folder, up again, into it again and pick its picture.
    QQuickItem *up = findItem(picker, QStringLiteral("pickerUpButton"));
    // The up button must already be shown in the starting folder.
    QVERIFY(up->isVisible());
    click(folder);
    QTRY_COMPARE(findItem(picker, QStringLiteral("picturePickerFolder"))->property("text").toString(),
                 QStringLiteral("رحلة"));
    // The trip folder holds a single picture.
    QTRY_COMPARE(cells(picker).size(), 1);
    click(up);
    QTRY_COMPARE(findItem(picker, QStringLiteral("picturePickerFolder"))->property("text").toString(),
                 QStringLiteral("Pictures"));
    QTRY_COMPARE(cells(picker).size(), 6);
    // The folder cell is looked up again rather than reusing the earlier pointer, since the grid
    // has been repopulated twice since.
    click(cellNamed(picker, QStringLiteral("رحلة")));
    QQuickItem *tripCell = nullptr;
    // The double parentheses make the assignment the condition, so tripCell holds the cell as soon
    // as it exists.
    QTRY_VERIFY((tripCell = cellNamed(picker, QStringLiteral("بحر.png"))));
    click(tripCell);

    // A pick closes the picker in the view's state and in the item tree, and hands over the
    // decoded picture as a QImage property.
    QTRY_VERIFY(!screen.memeView->property("showImagePicker").toBool());
    QTRY_VERIFY(!findItem(screen.window->contentItem(), QStringLiteral("picturePicker")));
    const QVariant image = screen.memeView->property("image");
    QCOMPARE(image.metaType(), QMetaType::fromType<QImage>());
    // Converting to RGB32 makes the comparison independent of the format the picture was loaded
    // in.
    QCOMPARE(image.value<QImage>().convertToFormat(QImage::Format_RGB32), tripPicture);

    // The picked picture is drawn in the meme maker.
    QVERIFY(screen.setCaptions(QStringLiteral("فوق"), QStringLiteral("تحت")));
    const QImage editor = saveScreenshot(screen.window, QStringLiteral("memes-picked-picture-%1").arg(width));
    QQuickItem *drawn = screen.item(QStringLiteral("picture"));
    // paintedRect is where the picture lands inside the item; a width over 100 shows the 90x60
    // picture was drawn larger than its source, and its centre must show the trip picture's
    // colour.
    const QRectF painted = drawn->property("paintedRect").toRectF();
    QVERIFY(painted.width() > 100);
    const QPointF paintedCentre = drawn->mapToScene(painted.center()) * ratio;
    // The ratio taken from the picker screenshot is reused, since both shots come from the same
    // window.
    QCOMPARE(QColor(editor.pixel(paintedCentre.toPoint())), QColor(0, 150, 150));
}

void TestPicturePicker::cancelKeepsPicture_data()
{
    // The test is run once for each of the two ways of dismissing the picker.
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("cancel button") << false;
    QTest::newRow("escape key") << true;
}

void TestPicturePicker::cancelKeepsPicture()
{
    QFETCH(bool, byEscape);
    TemporaryPictures home;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QVERIFY(QDir().mkpath(pictures));
    QVERIFY(filled({40, 40}, Qt::red).save(QDir(pictures).filePath("red.png")));

    MemeScreen screen;
    QVERIFY(screen.open());
    // The image and navigation depth are captured before opening, so the checks below can show
    // that dismissing changes neither.
    const QVariant before = screen.memeView->property("image");
    const int depth = screen.navigationView()->property("depth").toInt();
    QQuickItem *picker = openLibrary(screen);
    QVERIFY(picker);
    // Dismissal waits until the folder has loaded, so a populated picker is the one being closed.
    QTRY_VERIFY(cellNamed(picker, QStringLiteral("red.png")));
    if (byEscape)
        QTest::keyClick(screen.window, Qt::Key_Escape);
    else
        click(findItem(picker, QStringLiteral("pickerCancelButton")));
    QTRY_VERIFY(!screen.memeView->property("showImagePicker").toBool());
    QTRY_VERIFY(!findItem(screen.window->contentItem(), QStringLiteral("picturePicker")));
    QCOMPARE(screen.memeView->property("image"), before);
    // The sheet closed; the meme maker stays.
    QCOMPARE(screen.navigationView()->property("depth").toInt(), depth);
    QCOMPARE(screen.navigationView()->property("topScreen").value<QQuickItem *>(), screen.memeView);
}

ZELMORA_TEST_MAIN(TestPicturePicker)
#include "test_picturepicker.moc"
