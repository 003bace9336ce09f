/*
 * GUI tests of the meme editor screen. They cover its initial state, the image source menu and the
 * picker each source opens, and how each way of ending the picker changes or keeps the picture.
 * They also cover caption typing, placement, line limit and drawing, where the picture sits in the
 * canvas, the caption row look and toolbar spacing. Each test opens a fresh MemeScreen, changes
 * the editor through properties, taps or keys, and checks item properties, scene rectangles and
 * pixels of the drawn window; several save screenshots. openPicker opens the menu, taps a source
 * and waits for the ImagePicker item to yield its controller, while PictureAtClose watches
 * showImagePicker to record the picture at the moment the sheet closes.
 */
#include "memes/imagepicker.h"
#include "memes/memetest.h"
#include "platform/picker/picker.h"
#include "support/pixels.h"
#include "support/screentest.h"

#include <QFontMetricsF>
#include <QQuickTextDocument>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;
using platform::ImagePickerController;

namespace {

// How a test ends an open picker.
enum class Outcome { Cancel, EmptyInfo, NoOriginalImage, NotAnImage, Image, PictureFile, UnreadableFile };

// A 60 by 40 picture of one colour. pickerOutcome compares the editor's picture with it after
// converting to RGB32.
QImage fixturePicture()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 90));
    return image;
}

// Records the editor's picture each time its sheet is told to close.
class PictureAtClose : public QObject
{
    Q_OBJECT
public:
    // The notify signal of showImagePicker is found at run time through the view's meta-object,
    // and the slot by its signature, because the view's type is only known as QObject here.
    explicit PictureAtClose(QObject *view) : m_view(view)
    {
        const QMetaObject *meta = view->metaObject();
        const QMetaMethod notify = meta->property(meta->indexOfProperty("showImagePicker")).notifySignal();
        connect(view, notify, this, metaObject()->method(metaObject()->indexOfSlot("shownChanged()")));
    }
    int closes = 0;
    QVariant imageAtClose;

public slots:
    void shownChanged()
    {
        // Opening the sheet is ignored; only a change to false counts as a close.
        if (m_view->property("showImagePicker").toBool())
            return;
        ++closes;
        // The picture at the moment of closing, compared later with the picture once the picker
        // has gone.
        imageAtClose = m_view->property("image");
    }

private:
    QObject *m_view;
};

// The picture picker's cell of that file name.
QQuickItem *pictureCell(QQuickItem *pickerView, const QString &name)
{
    // Cells are matched by their name property and the first match wins. nullptr means no such
    // cell is shown yet, which the callers' retry loops rely on.
    for (QQuickItem *cell : findItems(pickerView, QStringLiteral("pictureCell")))
        if (cell->property("name").toString() == name)
            return cell;
    return nullptr;
}

} // namespace

class TestMemeView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void freshEditor();
    void pickerOpensOnChosenSource_data();
    void pickerOpensOnChosenSource();
    void pickerOutcome_data();
    void pickerOutcome();
    void typingChangesCaptionAtEachKey();
    void topCaptionOffset_data();
    void topCaptionOffset();
    void captionLineLimit_data();
    void captionLineLimit();
    void eachPushStartsFresh();
    void pictureAtBottomTrailingCorner_data();
    void pictureAtBottomTrailingCorner();
    void templateCarriesBothCaptions_data();
    void templateCarriesBothCaptions();
    void captionsShowTextAsTyped();
    void captionRowLook_data();
    void captionRowLook();
    void toolbarItemsApart_data();
    void toolbarItemsApart();

private:
    ImagePickerController *openPicker(MemeScreen &screen, const QString &menuItem);
    // The item's own bounds in scene coordinates, the frame that window grabs are compared in.
    static QRectF drawnRect(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
};

void TestMemeView::initTestCase()
{
    prepareScreenTests();
}

ImagePickerController *TestMemeView::openPicker(MemeScreen &screen, const QString &menuItem)
{
    // Returns nullptr when the menu does not open or the item is not shown.
    QQuickItem *choice = screen.openMenu(menuItem);
    if (!choice)
        return nullptr;
    click(choice);
    ImagePickerController *controller = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // The imagePicker item appears only after the tap, so its controller is read on each
            // poll. nullptr comes back after 20 seconds without one.
            auto *picker = qobject_cast<ImagePicker *>(screen.item(QStringLiteral("imagePicker")));
            controller = picker ? picker->controller() : nullptr;
            return controller != nullptr;
        },
        20000);
    return controller;
}

void TestMemeView::freshEditor()
{
    MemeScreen screen;
    QVERIFY(screen.open());
    QQuickItem *view = screen.memeView;
    QCOMPARE(view->property("navigationTitle").toString(), QStringLiteral("صانع الميمز"));
    QCOMPARE(view->property("navigationBarHidden").toBool(), false);
    QVERIFY(findItem(screen.window->rootObject(), QStringLiteral("navigationBar"))->isVisible());
    QCOMPARE(view->property("showImagePicker").toBool(), false);
    // The editor starts on the photo library source.
    QCOMPARE(view->property("sourceType").toInt(), int(ImagePickerController::PhotoLibrary));

    const auto fields = findItems(view, QStringLiteral("captionField"));
    QCOMPARE(fields.size(), 2);
    for (QQuickItem *field : fields) {
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("أدخل النص"));
    }
    const auto titles = findItems(view, QStringLiteral("captionRowTitle"));
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles[0]->property("text").toString(), QStringLiteral("النص العلوي"));
    QCOMPARE(titles[1]->property("text").toString(), QStringLiteral("النص السفلي"));

    QQuickItem *picture = screen.item(QStringLiteral("picture"));
    // The placeholder picture is an SVG in the images folder.
    QVERIFY(picture->property("image").toUrl().toLocalFile().endsWith(QStringLiteral("images/meme_temp.svg")));
    const QRectF painted = picture->property("paintedRect").toRectF();
    QVERIFY(!painted.isEmpty());
    // The painted picture must lie inside the picture item, allowing half a point for rounding.
    QVERIFY(QRectF(QPointF(0, 0), picture->size()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(painted));
    QCOMPARE(screen.item(QStringLiteral("topCaption"))->property("text").toString(), QString());
    QCOMPARE(screen.item(QStringLiteral("bottomCaption"))->property("text").toString(), QString());
    QCOMPARE(view->findChild<QObject *>(QStringLiteral("pickerSheet"))->property("opened").toBool(), false);
    // No imagePicker item exists until a source is chosen.
    QVERIFY(!screen.item(QStringLiteral("imagePicker")));

    // The save button sits in the principal toolbar item and the image source menu in the trailing
    // one.
    QVERIFY(findItem(screen.item(QStringLiteral("principalToolbarItem")), QStringLiteral("saveButton")));
    QCOMPARE(screen.item(QStringLiteral("saveButtonLabel"))->property("text").toString(), QStringLiteral("حفظ"));
    QVERIFY(findItem(screen.item(QStringLiteral("trailingToolbarItem")), QStringLiteral("imageSourceMenu")));
}

void TestMemeView::pickerOpensOnChosenSource_data()
{
    // Each row lists the sources opened in turn: 0 is the photo library and 1 is the camera,
    // compared with the controller's sourceType.
    QTest::addColumn<QList<int>>("choices");
    QTest::newRow("library") << QList<int>{0};
    QTest::newRow("camera") << QList<int>{1};
    QTest::newRow("camera then library") << QList<int>{1, 0};
    QTest::newRow("library then camera") << QList<int>{0, 1};
}

void TestMemeView::pickerOpensOnChosenSource()
{
    QFETCH(QList<int>, choices);
    MemeScreen screen;
    QVERIFY(screen.open());
    int round = 0;
    for (int source : choices) {
        const QString item = source == 0 ? QStringLiteral("photoLibraryButton") : QStringLiteral("cameraButton");
        ImagePickerController *controller = openPicker(screen, item);
        QVERIFY2(controller, qPrintable(item));
        QCOMPARE(screen.memeView->property("showImagePicker").toBool(), true);
        QCOMPARE(int(controller->sourceType()), source);
        QCOMPARE(screen.memeView->property("sourceType").toInt(), source);
        // A change of the editor's source while the picker is shown does not reach it.
        screen.memeView->setProperty("sourceType", 1 - source);
        QCOMPARE(int(controller->sourceType()), source);
        // When no camera is available, the notice must show, and it is photographed.
        if (source == 1 && !controller->view()->property("cameraAvailable").toBool()) {
            QVERIFY(screen.item(QStringLiteral("noCameraNotice"))->isVisible());
            saveScreenshot(screen.window, QStringLiteral("memes-picker-camera"));
        }
        // Only the first round of a library row checks the picture picker.
        if (source == 0 && round == 0) {
            // No desktop file dialog offscreen: the library is the picture picker.
            QQuickItem *chooser = nullptr;
            QTRY_VERIFY((chooser = findItem(controller->view(), QStringLiteral("picturePicker"))) &&
                        chooser->isVisible());
            QVERIFY(!controller->view()->findChild<QObject *>(QStringLiteral("photoLibraryDialog")));
            // Shown once the folder has been read.
            QObject *folder = controller->view()->findChild<QObject *>(QStringLiteral("pictureFolderModel"));
            QVERIFY(folder);
            // The screenshot waits until pictureFolderModel has finished loading, so the grid is
            // in its final state.
            QTRY_VERIFY_WITH_TIMEOUT(!folder->property("loading").toBool(), 20000);
            saveScreenshot(screen.window, QStringLiteral("memes-picker-library"));
        }
        // After cancel, both the imagePicker item and the editor's flag must be gone before the
        // next round.
        controller->cancel();
        QTRY_VERIFY(!screen.item(QStringLiteral("imagePicker")));
        QCOMPARE(screen.memeView->property("showImagePicker").toBool(), false);
        ++round;
    }
}

void TestMemeView::pickerOutcome_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<Outcome>("outcome");
    // replacesPicture says whether the editor's picture must become the fixture once the picker
    // closes.
    QTest::addColumn<bool>("replacesPicture");
    QTest::newRow("camera: cancel button") << "cameraButton" << Outcome::Cancel << false;
    QTest::newRow("library: cancelled") << "photoLibraryButton" << Outcome::Cancel << false;
    QTest::newRow("empty info") << "photoLibraryButton" << Outcome::EmptyInfo << false;
    QTest::newRow("no original image") << "photoLibraryButton" << Outcome::NoOriginalImage << false;
    QTest::newRow("original not an image") << "cameraButton" << Outcome::NotAnImage << false;
    QTest::newRow("picture") << "cameraButton" << Outcome::Image << true;
    QTest::newRow("library: picture file") << "photoLibraryButton" << Outcome::PictureFile << true;
    QTest::newRow("library: unreadable file") << "photoLibraryButton" << Outcome::UnreadableFile << false;
}

void TestMemeView::pickerOutcome()
{
    QFETCH(QString, menuItem);
    QFETCH(Outcome, outcome);
    QFETCH(bool, replacesPicture);

    // The files the library offers stand in the user's pictures folder.
    TemporaryPictures home;
    // This is read after TemporaryPictures has moved HOME, so the folder lies in the temporary
    // home.
    const QString picturesFolder = ImagePickerController::picturesFolder().toLocalFile();
    MemeScreen screen;
    QVERIFY(screen.open());
    ConsoleCapture console;
    QQuickItem *view = screen.memeView;
    view->setProperty("topText", QStringLiteral("فوق"));
    view->setProperty("bottomText", QStringLiteral("تحت"));
    const QVariant before = view->property("image");

    const QImage picture = fixturePicture();
    // Only PictureFile writes a real picture, and UnreadableFile writes text into a .png file. The
    // other outcomes create no file.
    const QString name = outcome == Outcome::PictureFile ? QStringLiteral("picked.png") : QStringLiteral("notes.png");
    if (outcome == Outcome::PictureFile) {
        QVERIFY(picture.save(QDir(picturesFolder).filePath(name)));
    } else if (outcome == Outcome::UnreadableFile) {
        QFile file(QDir(picturesFolder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    // What the picture is at the moment the sheet is told to close.
    PictureAtClose watcher(view);
    ImagePickerController *controller = openPicker(screen, menuItem);
    QVERIFY(controller);

    switch (outcome) {
    case Outcome::Cancel:
        if (menuItem == QLatin1String("cameraButton")) {
            QQuickItem *cancel = nullptr;
            QTRY_VERIFY((cancel = screen.item(QStringLiteral("cameraCancelButton"))) && cancel->isVisible());
            click(cancel);
        } else {
            QQuickItem *cancel = nullptr;
            QTRY_VERIFY((cancel = screen.item(QStringLiteral("pickerCancelButton"))) && cancel->isVisible());
            click(cancel);
        }
        break;
    case Outcome::EmptyInfo:
        controller->finishPicking({});
        break;
    case Outcome::NoOriginalImage:
        // Only an edited image is given with no original, and the picture must stay as it was.
        controller->finishPicking({{QStringLiteral("UIImagePickerControllerEditedImage"), picture}});
        break;
    case Outcome::NotAnImage:
        // The original image key holds a string instead of a picture.
        controller->finishPicking({{platform::UIImagePickerControllerOriginalImage, QStringLiteral("picture.png")}});
        break;
    case Outcome::Image:
        controller->finishPicking({{platform::UIImagePickerControllerOriginalImage, picture}});
        break;
    case Outcome::PictureFile:
    case Outcome::UnreadableFile: {
        // Picked from the picture picker's grid, by the name it reads out.
        QQuickItem *cell = nullptr;
        // Waits for the named cell to appear with a height, since the grid fills only after the
        // folder is read.
        QTRY_VERIFY((cell = pictureCell(controller->view(), name)) && cell->height() > 0);
        click(cell);
        break;
    }
    }
    // Both the flag and the imagePicker item must be gone before the picture is checked.
    QTRY_VERIFY(!view->property("showImagePicker").toBool());
    QTRY_VERIFY(!screen.item(QStringLiteral("imagePicker")));

    const QVariant after = view->property("image");
    // The sheet closes exactly once, and the picture already had its final value when it closed.
    QCOMPARE(watcher.closes, 1);
    QCOMPARE(watcher.imageAtClose, after);
    if (replacesPicture) {
        // A replaced picture is stored as a QImage, not as the placeholder URL.
        QCOMPARE(after.metaType(), QMetaType::fromType<QImage>());
        QCOMPARE(after.value<QImage>().convertToFormat(QImage::Format_RGB32), picture);
    } else {
        QCOMPARE(after, before);
    }
    QCOMPARE(view->property("topText").toString(), QStringLiteral("فوق"));
    QCOMPARE(view->property("bottomText").toString(), QStringLiteral("تحت"));
    // No outcome prints anything, the failed ones included.
    QCOMPARE(console.lines(), QStringList());
}

void TestMemeView::typingChangesCaptionAtEachKey()
{
    MemeScreen screen;
    QVERIFY(screen.open());
    QQuickItem *field = findItem(screen.item(QStringLiteral("topTextRow")), QStringLiteral("captionField"));
    QQuickItem *caption = screen.item(QStringLiteral("topCaption"));
    click(field);
    QTRY_VERIFY(field->hasActiveFocus());
    const QString typed = QStringLiteral("meme");
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // Each key press must reach topText and the caption at once, with no wait in between.
        QTest::keyClick(screen.window, typed.at(i).toLatin1());
        QCOMPARE(screen.memeView->property("topText").toString(), typed.left(i + 1));
        QCOMPARE(caption->property("text").toString(), typed.left(i + 1));
    }
    // Return keeps the typed text and leaves the bottom caption empty.
    QTest::keyClick(screen.window, Qt::Key_Return);
    QCOMPARE(screen.memeView->property("topText").toString(), typed);
    QCOMPARE(screen.memeView->property("bottomText").toString(), QString());
}

void TestMemeView::topCaptionOffset_data()
{
    QTest::addColumn<qreal>("canvasHeight");
    QTest::addColumn<qreal>("topOffsetY");
    // In every row the top caption's bottom edge ends at y = 150 in the canvas: 500 − 350, 400 −
    // 250 and 150 + 0.
    QTest::newRow("500 high") << 500.0 << -350.0;
    QTest::newRow("150 high") << 150.0 << 0.0;
    QTest::newRow("400 high") << 400.0 << -250.0;
}

void TestMemeView::topCaptionOffset()
{
    QFETCH(qreal, canvasHeight);
    QFETCH(qreal, topOffsetY);
    MemeScreen screen;
    QVERIFY(screen.open());
    screen.memeView->setProperty("topText", QStringLiteral("فوق"));
    screen.memeView->setProperty("bottomText", QStringLiteral("تحت"));
    QVERIFY(screen.setCanvasHeight(canvasHeight));
    QQuickItem *canvas = screen.item(QStringLiteral("canvas"));

    struct Expected
    {
        const char *name;
        qreal dy;
    };
    for (const Expected &e : {Expected{"topCaption", topOffsetY}, Expected{"bottomCaption", -30.0}}) {
        QQuickItem *caption = screen.item(QString::fromLatin1(e.name));
        QVERIFY(caption->width() > 0);
        // Drawn from the canvas's bottom-trailing corner, moved by the offset.
        const QPointF drawnBottomRight = caption->mapToItem(canvas, QPointF(caption->width(), caption->height()));
        QCOMPARE(drawnBottomRight.x(), canvas->width() - 5);
        // The bottom caption ends 30 points above the canvas bottom, and the top one ends at
        // canvasHeight + dy.
        QCOMPARE(drawnBottomRight.y(), canvasHeight + e.dy);
    }
    // Only the 500-point row sets longer captions and saves a screenshot.
    if (qFuzzyCompare(canvasHeight, 500.0)) {
        QVERIFY(screen.setCaptions(QStringLiteral("النص العلوي للميم"), QStringLiteral("والنص السفلي")));
        saveScreenshot(screen.window, QStringLiteral("memes-editor-captions"));
    }
}

void TestMemeView::captionLineLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("truncated");
    // Captions stop at four lines. Six lines or long wrapping text give a lineCount of 4 and set
    // truncated.
    QTest::newRow("one line") << "هلا" << 1 << false;
    QTest::newRow("three lines") << "١\n٢\n٣" << 3 << false;
    QTest::newRow("four lines") << "١\n٢\n٣\n٤" << 4 << false;
    QTest::newRow("six lines") << "١\n٢\n٣\n٤\n٥\n٦" << 4 << true;
    QTest::newRow("long text wraps") << QString(QStringLiteral("كلام كثير جدا ")).repeated(20) << 4 << true;
}

void TestMemeView::captionLineLimit()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, truncated);
    MemeScreen screen;
    QVERIFY(screen.open());
    for (const char *name : {"top", "bottom"}) {
        // The property name is built from the prefix, giving topText and then bottomText.
        screen.memeView->setProperty(QByteArray(name) + "Text", text);
        QQuickItem *caption = screen.item(QString::fromLatin1(name) + QStringLiteral("Caption"));
        QCOMPARE(caption->property("lineCount").toInt(), lines);
        QCOMPARE(caption->property("truncated").toBool(), truncated);
        // A caption must not be wider than the canvas, however long its text.
        QVERIFY(caption->width() <= screen.item(QStringLiteral("canvas"))->width());
    }
}

void TestMemeView::eachPushStartsFresh()
{
    MemeScreen screen;
    QVERIFY(screen.open());
    QQuickItem *first = screen.memeView;
    first->setProperty("topText", QStringLiteral("فوق"));
    first->setProperty("bottomText", QStringLiteral("تحت"));
    first->setProperty("image", fixturePicture());
    first->setProperty("sourceType", 1);
    click(findItem(screen.window->rootObject(), QStringLiteral("backButton")));
    // A depth of 1 means only the home screen is left on the stack.
    QTRY_COMPARE(screen.navigationView()->property("depth").toInt(), 1);

    QVERIFY(screen.push());
    QQuickItem *view = screen.memeView;
    QCOMPARE(view->property("topText").toString(), QString());
    QCOMPARE(view->property("bottomText").toString(), QString());
    QVERIFY(view->property("image").toUrl().toLocalFile().endsWith(QStringLiteral("meme_temp.svg")));
    // sourceType is 0 again, although the first view had it set to 1.
    QCOMPARE(view->property("sourceType").toInt(), 0);
    QCOMPARE(view->property("showImagePicker").toBool(), false);
    for (QQuickItem *field : findItems(view, QStringLiteral("captionField")))
        QCOMPARE(field->property("text").toString(), QString());
}

void TestMemeView::pictureAtBottomTrailingCorner_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("wider than the canvas") << QSize(60, 40);
    QTest::newRow("taller than the canvas") << QSize(40, 100);
}

void TestMemeView::pictureAtBottomTrailingCorner()
{
    QFETCH(QSize, pictureSize);
    MemeScreen screen;
    QVERIFY(screen.open());
    const QColor colour(200, 30, 90);
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(colour);
    screen.memeView->setProperty("image", picture);
    QQuickItem *canvas = screen.item(QStringLiteral("canvas"));
    QQuickItem *pictureItem = screen.item(QStringLiteral("picture"));
    const QRectF c = drawnRect(canvas);

    // Fitted in the canvas, keeping its proportions, in the bottom-trailing corner.
    const qreal k = std::min(c.width() / pictureSize.width(), c.height() / pictureSize.height());
    const QSizeF fitted(pictureSize.width() * k, pictureSize.height() * k);
    // The fitted picture's right and bottom edges line up with the canvas's.
    const QRectF expected(c.right() - fitted.width(), c.bottom() - fitted.height(), fitted.width(), fitted.height());
    COMPARE_RECT(pictureItem->mapRectToScene(pictureItem->property("paintedRect").toRectF()), expected, 0.01);

    const QImage shown = drawn(screen.window);
    // The aligned rectangle is inset by 2 and 3 pixels so the samples avoid the antialiased edges.
    const QRect inner = expected.toAlignedRect().adjusted(2, 2, -3, -3);
    for (const QPoint p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        QVERIFY2(channelDistance(shown.pixel(p), colour) <= 8, qPrintable(QColor(shown.pixel(p)).name()));
    // The canvas's top-leading corner is left empty.
    const QPoint empty = c.toAlignedRect().topLeft() + QPoint(2, 2);
    // Two pixels inside the canvas's top-left corner must be within 8 per channel of white.
    QVERIFY2(channelDistance(shown.pixel(empty), Qt::white) <= 8, qPrintable(QColor(shown.pixel(empty)).name()));
}

void TestMemeView::templateCarriesBothCaptions_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("fillsCanvas");
    // Only the default window size expects the picture to fill the canvas, within one point.
    QTest::newRow("smallest, 320 by 568") << QSize(320, 568) << false;
    QTest::newRow("default, 390 by 844") << QSize(390, 844) << true;
    QTest::newRow("largest, 430 by 932") << QSize(430, 932) << false;
}

void TestMemeView::templateCarriesBothCaptions()
{
    QFETCH(QSize, windowSize);
    QFETCH(bool, fillsCanvas);
    MemeScreen screen;
    QVERIFY(screen.open());
    screen.window->resize(windowSize);
    QQuickItem *canvas = screen.item(QStringLiteral("canvas"));
    // The canvas width follows the window width, so this waits until the layout has caught up.
    QTRY_COMPARE(canvas->width(), qreal(windowSize.width()));
    screen.memeView->setProperty("topText", QStringLiteral("فوق"));
    screen.memeView->setProperty("bottomText", QStringLiteral("تحت"));
    QQuickItem *pictureItem = screen.item(QStringLiteral("picture"));
    const QRectF picture = pictureItem->mapRectToScene(pictureItem->property("paintedRect").toRectF());
    const QRectF c = drawnRect(canvas);
    if (fillsCanvas) // the template has the default canvas's proportions
        COMPARE_RECT(picture, c, 1.0);

    const QImage shown = drawn(screen.window);
    for (const char *name : {"topCaption", "bottomCaption"}) {
        QQuickItem *caption = screen.item(QString::fromLatin1(name));
        const QRectF text = drawnRect(caption);
        // Each caption must lie inside the painted picture.
        QVERIFY2(picture.contains(text),
                 qPrintable(QStringLiteral("%1: caption %2, picture %3, canvas %4")
                                .arg(QLatin1String(name), describe(text), describe(picture), describe(c))));
        // Around the letters the picture shows, not the empty canvas.
        for (const QPointF p : {QPointF(text.left() - 3, text.center().y()), QPointF(text.center().x(), text.top() - 3),
                                QPointF(text.right() + 2, text.center().y())}) {
            // The samples are 3 points left of, 3 above and 2 right of the caption. Each must
            // differ from white by more than 24 per channel.
            const QRgb pixel = shown.pixel(p.toPoint());
            QVERIFY2(channelDistance(pixel, Qt::white) > 24, qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                                                            .arg(QLatin1String(name))
                                                                            .arg(p.x())
                                                                            .arg(p.y())
                                                                            .arg(QColor(pixel).name())));
        }
    }
    saveScreenshot(screen.window,
                   QStringLiteral("memes-template-%1x%2").arg(windowSize.width()).arg(windowSize.height()));
}

void TestMemeView::captionsShowTextAsTyped()
{
    MemeScreen screen;
    QVERIFY(screen.open());
    // An even grey picture, on which the white letters and their black shadow both show.
    QImage grey(390, 555, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    screen.memeView->setProperty("image", grey);
    // Text that looks like markup; the captions must show it exactly as typed.
    const QString typed = QStringLiteral("<b>A</b> &amp;");
    screen.memeView->setProperty("topText", typed);
    screen.memeView->setProperty("bottomText", typed);

    // The expected width of the letters is the advance of the literal string in this 34-pixel bold
    // font. Rich text rendering would drop the tags and come out far narrower.
    QFont largeTitle(QStringLiteral("Noto Sans Arabic"));
    largeTitle.setPixelSize(34);
    largeTitle.setBold(true);
    const qreal advance = QFontMetricsF(largeTitle).horizontalAdvance(typed);
    const QImage shown =
        saveScreenshot(screen.window, QStringLiteral("memes-captions-as-typed")).convertToFormat(QImage::Format_RGB32);
    for (const char *name : {"topCaption", "bottomCaption"}) {
        QQuickItem *caption = screen.item(QString::fromLatin1(name));
        QCOMPARE(caption->property("text").toString(), typed);
        // The area is widened by 2 pixels before and 6 after, to take in the shadow drawn down and
        // to the right.
        const QRect area = drawnRect(caption).toAlignedRect().adjusted(-2, -2, 6, 6).intersected(shown.rect());
        QRect light, dark;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int level = QColor(shown.pixel(x, y)).lightness();
                // Lightness above 220 counts as letter and below 80 as shadow, so the grey picture
                // at 128 counts as neither.
                if (level > 220)
                    light |= QRect(x, y, 1, 1);
                else if (level < 80)
                    dark |= QRect(x, y, 1, 1);
            }
        }
        // The letters span the whole typed text, tags and entity included, and so does
        // their shadow, drawn from the same text 2 points further down and right.
        const QString where = QStringLiteral("%1: letters %2, shadow %3, text advance %4")
                                  .arg(QLatin1String(name), describe(light), describe(dark))
                                  .arg(advance);
        // The span of the letters must be within 6 pixels of the advance.
        QVERIFY2(std::abs(light.width() - advance) <= 6, qPrintable(where));
        QVERIFY2(std::abs(dark.width() - light.width()) <= 4, qPrintable(where));
        // The shadow's right and bottom edges must lie beyond the letters'.
        QVERIFY2(dark.right() > light.right() && dark.bottom() > light.bottom(), qPrintable(where));
    }
}

void TestMemeView::captionRowLook_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("390 by 844") << QSize(390, 844);
    QTest::newRow("320 by 568") << QSize(320, 568);
}

void TestMemeView::captionRowLook()
{
    QFETCH(QSize, windowSize);
    MemeScreen screen;
    QVERIFY(screen.open());
    screen.window->resize(windowSize);
    QTRY_COMPARE(screen.item(QStringLiteral("canvas"))->width(), qreal(windowSize.width()));
    // The outline colour, which sampled pixels must match within 40 per channel.
    const QColor gray(0x8e, 0x8e, 0x93);
    const QImage shown = drawn(screen.window);
    for (const char *name : {"topTextRow", "bottomTextRow"}) {
        QQuickItem *row = screen.item(QString::fromLatin1(name));
        const QRectF outline = drawnRect(findItem(row, QStringLiteral("captionRowOutline")));
        const QRectF field = drawnRect(findItem(row, QStringLiteral("captionField")));
        QQuickItem *titleItem = findItem(row, QStringLiteral("captionRowTitle"));
        const QRectF title = drawnRect(titleItem);
        const QString where = QStringLiteral("%1: outline %2, field %3, title %4")
                                  .arg(QLatin1String(name), describe(outline), describe(field), describe(title));
        // The outline surrounds the row 3 points inside its padding; the title keeps
        // clear of it (the corners are round, 10 points) and does not meet the field.
        COMPARE_RECT(outline, drawnRect(row).adjusted(3, 3, -3, -3), 0.01);
        // The field must lie inside the outline with a 2-point margin.
        QVERIFY2(outline.adjusted(2, 2, -2, -2).contains(field), qPrintable(where));
        // The title needs 8 points of clearance on the outline's right side, but only 2 on the
        // other sides.
        QVERIFY2(outline.adjusted(2, 2, -8, -2).contains(title), qPrintable(where));
        // The title lies wholly to the right of the field.
        QVERIFY2(title.left() >= field.right(), qPrintable(where));
        QVERIFY(!titleItem->property("truncated").toBool());

        // Drawn: the grey outline along its straight edges ...
        const QRect o = outline.toAlignedRect();
        // The midpoints of the four outline edges, where a rounded outline is still straight.
        for (const QPoint p : {QPoint(o.left(), o.center().y()), QPoint(o.center().x(), o.top()),
                               QPoint(o.right(), o.center().y()), QPoint(o.center().x(), o.bottom())})
            QVERIFY2(channelDistance(shown.pixel(p), gray) <= 40, qPrintable(where + QColor(shown.pixel(p)).name()));
        // ... and a rounded field: its border shows along its edge, not in its corner.
        const QRect f = field.toAlignedRect();
        const QColor edge(shown.pixel(f.left(), f.center().y()));
        const QColor corner(shown.pixel(f.topLeft()));
        // The corner pixel must be at least 20 lighter than the edge pixel; a square border would
        // darken the corner as well.
        QVERIFY2(corner.lightness() > edge.lightness() + 20, qPrintable(where + edge.name() + corner.name()));
    }
}

void TestMemeView::toolbarItemsApart_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("smallest, 320 by 568") << QSize(320, 568);
    QTest::newRow("default, 390 by 844") << QSize(390, 844);
}

void TestMemeView::toolbarItemsApart()
{
    QFETCH(QSize, windowSize);
    MemeScreen screen;
    QVERIFY(screen.open());
    screen.window->resize(windowSize);
    QTRY_COMPARE(screen.item(QStringLiteral("canvas"))->width(), qreal(windowSize.width()));
    QQuickItem *back = screen.item(QStringLiteral("backButton"));
    QQuickItem *save = screen.item(QStringLiteral("saveButton"));
    QQuickItem *menu = screen.item(QStringLiteral("imageSourceMenu"));
    QVERIFY(back && save && menu);
    const QRectF b = drawnRect(back), s = drawnRect(save), m = drawnRect(menu);
    const QString where = QStringLiteral("back %1, save %2, menu %3").arg(describe(b), describe(s), describe(m));
    // Leading to trailing: back, save, the picture menu; none meets another, all inside
    // the window, and no text is cut short. With room to spare the save button is centred.
    QVERIFY2(b.left() >= 0 && b.right() < s.left() && s.right() < m.left() && m.right() <= windowSize.width(),
             qPrintable(where));
    // The centring check runs only from 390 points up, where the window leaves room to spare.
    if (windowSize.width() >= 390)
        QVERIFY2(std::abs(s.center().x() - windowSize.width() / 2.0) <= 0.5, qPrintable(where));
    QVERIFY(!screen.item(QStringLiteral("backButtonTitle"))->property("truncated").toBool());

    // On the screen: between the three there are columns of bare bar.
    const QImage shown = drawn(screen.window);
    // The bar's colour; a pixel within 16 per channel of it counts as bare bar.
    const QColor bar(0xf7, 0xf7, 0xf8);
    // The checked rows span the save button's height in whole pixels, from the ceiling of its top
    // (no less than 0) to one above the floor of its bottom.
    const int top = std::max(0, int(std::ceil(s.top()))), bottom = int(std::floor(s.bottom())) - 1;
    // A column is bare when every pixel in those rows is bar-coloured.
    const auto bare = [&](int x) {
        for (int y = top; y <= bottom; ++y)
            if (channelDistance(shown.pixel(x, y), bar) > 16)
                return false;
        return true;
    };
    // True when some column in the range is bare. The callers' ranges reach 4 points into each
    // neighbouring frame, so the test finds a gap between the drawn items even when their frames
    // meet.
    const auto gapBetween = [&](qreal from, qreal to) {
        for (int x = int(std::floor(from)); x <= int(std::ceil(to)); ++x)
            if (bare(x))
                return true;
        return false;
    };
    // The ink of each item ends before the next one's starts.
    QVERIFY2(gapBetween(b.right() - 4, s.left() + 4), qPrintable(where));
    QVERIFY2(gapBetween(s.right() - 4, m.left() + 4), qPrintable(where));
    saveScreenshot(screen.window, QStringLiteral("memes-toolbar-%1").arg(windowSize.width()));
}

ZELMORA_TEST_MAIN(TestMemeView)
#include "test_memeview.moc"
