#include "memes/imagepicker.h"
#include "memes/memetest.h"
#include "platform/picker/picker.h"
#include "support/screentest.h"

#include <QQuickTextDocument>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;
using platform::ImagePickerController;

namespace {

// How a test ends an open picker.
enum class Outcome { Cancel, EmptyInfo, NoOriginalImage, NotAnImage, Image, PictureFile, UnreadableFile };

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
        if (m_view->property("showImagePicker").toBool())
            return;
        ++closes;
        imageAtClose = m_view->property("image");
    }

private:
    QObject *m_view;
};

// The picture picker's cell of that file name.
QQuickItem *pictureCell(QQuickItem *pickerView, const QString &name)
{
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

private:
    ImagePickerController *openPicker(MemeScreen &screen, const QString &menuItem);
};

void TestMemeView::initTestCase()
{
    prepareScreenTests();
}

ImagePickerController *TestMemeView::openPicker(MemeScreen &screen, const QString &menuItem)
{
    click(screen.item(QStringLiteral("imageSourceMenu")));
    QQuickItem *choice = nullptr;
    if (!QTest::qWaitFor([&] { return (choice = screen.item(menuItem)) && choice->isVisible() && choice->height() > 0; }))
        return nullptr;
    QTest::qWait(50);
    click(choice);
    ImagePickerController *controller = nullptr;
    (void)QTest::qWaitFor([&] {
        auto *picker = qobject_cast<ImagePicker *>(screen.item(QStringLiteral("imagePicker")));
        controller = picker ? picker->controller() : nullptr;
        return controller != nullptr;
    });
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
    QVERIFY(picture->property("image").toUrl().toLocalFile().endsWith(QStringLiteral("images/meme_temp.svg")));
    const QRectF painted = picture->property("paintedRect").toRectF();
    QVERIFY(!painted.isEmpty());
    QVERIFY(QRectF(QPointF(0, 0), picture->size()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(painted));
    QCOMPARE(screen.item(QStringLiteral("topCaption"))->property("text").toString(), QString());
    QCOMPARE(screen.item(QStringLiteral("bottomCaption"))->property("text").toString(), QString());
    QCOMPARE(view->findChild<QObject *>(QStringLiteral("pickerSheet"))->property("opened").toBool(), false);
    QVERIFY(!screen.item(QStringLiteral("imagePicker")));

    QVERIFY(findItem(screen.item(QStringLiteral("principalToolbarItem")), QStringLiteral("saveButton")));
    QCOMPARE(screen.item(QStringLiteral("saveButtonLabel"))->property("text").toString(), QStringLiteral("حفظ"));
    QVERIFY(findItem(screen.item(QStringLiteral("trailingToolbarItem")), QStringLiteral("imageSourceMenu")));
}

void TestMemeView::pickerOpensOnChosenSource_data()
{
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
        if (source == 1 && !ImagePickerController::cameraAvailable()) {
            QVERIFY(screen.item(QStringLiteral("noCameraNotice"))->isVisible());
            saveScreenshot(screen.window, QStringLiteral("memes-picker-camera"));
        }
        if (source == 0 && round == 0) {
            // No desktop file dialog offscreen: the library is the picture picker.
            QQuickItem *chooser = nullptr;
            QTRY_VERIFY((chooser = findItem(controller->view(), QStringLiteral("picturePicker"))) && chooser->isVisible());
            QVERIFY(!controller->view()->findChild<QObject *>(QStringLiteral("photoLibraryDialog")));
            QTest::qWait(50);
            saveScreenshot(screen.window, QStringLiteral("memes-picker-library"));
        }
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
    const QString picturesFolder = ImagePickerController::picturesFolder().toLocalFile();
    MemeScreen screen;
    QVERIFY(screen.open());
    ConsoleCapture console;
    QQuickItem *view = screen.memeView;
    view->setProperty("topText", QStringLiteral("فوق"));
    view->setProperty("bottomText", QStringLiteral("تحت"));
    const QVariant before = view->property("image");

    const QImage picture = fixturePicture();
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
        controller->finishPicking({{QStringLiteral("UIImagePickerControllerEditedImage"), picture}});
        break;
    case Outcome::NotAnImage:
        controller->finishPicking({{platform::UIImagePickerControllerOriginalImage, QStringLiteral("picture.png")}});
        break;
    case Outcome::Image:
        controller->finishPicking({{platform::UIImagePickerControllerOriginalImage, picture}});
        break;
    case Outcome::PictureFile:
    case Outcome::UnreadableFile: {
        // Picked from the picture picker's grid, by the name it reads out.
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = pictureCell(controller->view(), name)) && cell->height() > 0);
        click(cell);
        break;
    }
    }
    QTRY_VERIFY(!view->property("showImagePicker").toBool());
    QTRY_VERIFY(!screen.item(QStringLiteral("imagePicker")));

    const QVariant after = view->property("image");
    QCOMPARE(watcher.closes, 1);
    QCOMPARE(watcher.imageAtClose, after);
    if (replacesPicture) {
        QCOMPARE(after.metaType(), QMetaType::fromType<QImage>());
        QCOMPARE(after.value<QImage>().convertToFormat(QImage::Format_RGB32), picture);
    } else {
        QCOMPARE(after, before);
    }
    QCOMPARE(view->property("topText").toString(), QStringLiteral("فوق"));
    QCOMPARE(view->property("bottomText").toString(), QStringLiteral("تحت"));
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
        QTest::keyClick(screen.window, typed.at(i).toLatin1());
        QCOMPARE(screen.memeView->property("topText").toString(), typed.left(i + 1));
        QCOMPARE(caption->property("text").toString(), typed.left(i + 1));
    }
    QTest::keyClick(screen.window, Qt::Key_Return);
    QCOMPARE(screen.memeView->property("topText").toString(), typed);
    QCOMPARE(screen.memeView->property("bottomText").toString(), QString());
}

void TestMemeView::topCaptionOffset_data()
{
    QTest::addColumn<qreal>("canvasHeight");
    QTest::addColumn<qreal>("topOffsetY");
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

    struct Expected { const char *name; qreal dy; };
    for (const Expected &e : {Expected{"topCaption", topOffsetY}, Expected{"bottomCaption", -30.0}}) {
        QQuickItem *caption = screen.item(QString::fromLatin1(e.name));
        QVERIFY(caption->width() > 0);
        // Drawn from the canvas's bottom-trailing corner, moved by the offset.
        const QPointF drawnBottomRight = caption->mapToItem(canvas, QPointF(caption->width(), caption->height()));
        QCOMPARE(drawnBottomRight.x(), canvas->width() - 5);
        QCOMPARE(drawnBottomRight.y(), canvasHeight + e.dy);
    }
    if (qFuzzyCompare(canvasHeight, 500.0)) {
        screen.memeView->setProperty("topText", QStringLiteral("النص العلوي للميم"));
        screen.memeView->setProperty("bottomText", QStringLiteral("والنص السفلي"));
        QTest::qWait(50);
        saveScreenshot(screen.window, QStringLiteral("memes-editor-captions"));
    }
}

void TestMemeView::captionLineLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("truncated");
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
        screen.memeView->setProperty(QByteArray(name) + "Text", text);
        QQuickItem *caption = screen.item(QString::fromLatin1(name) + QStringLiteral("Caption"));
        QCOMPARE(caption->property("lineCount").toInt(), lines);
        QCOMPARE(caption->property("truncated").toBool(), truncated);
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
    QTRY_COMPARE(screen.navigationView()->property("depth").toInt(), 1);

    QVERIFY(screen.push());
    QQuickItem *view = screen.memeView;
    QCOMPARE(view->property("topText").toString(), QString());
    QCOMPARE(view->property("bottomText").toString(), QString());
    QVERIFY(view->property("image").toUrl().toLocalFile().endsWith(QStringLiteral("meme_temp.svg")));
    QCOMPARE(view->property("sourceType").toInt(), 0);
    QCOMPARE(view->property("showImagePicker").toBool(), false);
    for (QQuickItem *field : findItems(view, QStringLiteral("captionField")))
        QCOMPARE(field->property("text").toString(), QString());
}

ZELMORA_TEST_MAIN(TestMemeView)
#include "test_memeview.moc"
