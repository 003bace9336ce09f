/*
 * Checks saving at two pixels per point, when the test runs with QT_SCALE_FACTOR=2. One test
 * builds its own QQuickView holding a known canvas and registers it with a FakeApplication at
 * screen scale 2. It then saves through MemeMaker and compares the file pixel by pixel with the
 * same area cut from a window grab. The other test saves from the real editor and checks only the
 * picture size. TemporaryPictures keeps the files in a temporary home.
 */
#include "memes/mememaker.h"
#include "memes/memetest.h"
#include "platform/album/album.h"
#include "support/screentest.h"

#include <QQmlComponent>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

// Run with QT_SCALE_FACTOR=2: the screen has two pixels per point.
class TestMemeSaveScale2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void canvasIsCutAtTwicePoints();
    void editorSavesAtScreenScale();
};

void TestMemeSaveScale2::initTestCase()
{
    prepareScreenTests();
    // Fails at once when the environment does not give scale 2, since every expected size below is
    // twice the point size.
    QCOMPARE(platform::Application::shared().mainScreenScale(), 2.0);
}

void TestMemeSaveScale2::canvasIsCutAtTwicePoints()
{
    TemporaryPictures pictures;
    QQuickView view;
    view.setColor(Qt::white);
    view.resize(360, 640);
    // A canvas at (0, 150) of 320 by 400 points, with marks at its corners and a band
    // just outside it, so that a cut from anywhere else differs.
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        Item {
            Rectangle { x: 0; y: 140; width: 360; height: 10; color: "red" }
            Rectangle {
                objectName: "canvas"
                x: 0; y: 150; width: 320; height: 400
                gradient: Gradient {
                    GradientStop { position: 0; color: "#2050a0" }
                    GradientStop { position: 1; color: "#e0c020" }
                }
                Rectangle { width: 7; height: 5; color: "black" }
                Rectangle { x: 313; y: 395; width: 7; height: 5; color: "green" }
                Text { x: 40; y: 180; text: "ميم"; font.pixelSize: 40; color: "white" }
            }
        }
    )",
                      QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    root->setParentItem(view.contentItem());
    root->setSize(QSizeF(360, 640));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    FakeApplication application;
    // The view is entered as the app's window together with its content item, so the save finds
    // and grabs this view.
    application.windowList.push_back({&view, view.contentItem(), nullptr});
    application.screenScale = 2;
    auto *canvas = root->findChild<QQuickItem *>(QStringLiteral("canvas"));
    // The canvas must start at (0, 150) in the scene for the expected cut below to hold.
    QCOMPARE(canvas->mapToScene(QPointF(0, 0)), QPointF(0, 150));

    ConsoleCapture console;
    MemeMaker().saveMeme(canvas);
    platform::PhotoAlbum::shared().waitForWrites();
    QCOMPARE(console.lines(), QStringList());
    const QStringList saved = pictures.savedPictures();
    QCOMPARE(saved.size(), 1);
    const QImage picture(saved.first());
    // 320 by 400 points at scale 2 is 640 by 800 pixels.
    QCOMPARE(picture.size(), QSize(640, 800));

    const QImage window = view.grabWindow();
    // The whole 360 by 640 window at scale 2.
    QCOMPARE(window.size(), QSize(720, 1280));
    // A canvas at y = 150 points starts at pixel row 300. The red band at 140..150 points covers
    // rows 280..299, just above the cut, so a cut starting too high would differ.
    const QImage expected = window.copy(QRect(0, 300, 640, 800)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), expected);
    delete root;
}

void TestMemeSaveScale2::editorSavesAtScreenScale()
{
    TemporaryPictures pictures;
    MemeScreen screen;
    QVERIFY(screen.open());
    screen.memeView->setProperty("topText", QStringLiteral("فوق"));
    QQuickItem *canvas = screen.item(QStringLiteral("canvas"));
    click(screen.item(QStringLiteral("saveButton")));
    QTRY_COMPARE(pictures.savedPictures().size(), 1);
    platform::PhotoAlbum::shared().waitForWrites();
    const QImage picture(pictures.savedPictures().first());
    // The saved picture is the canvas size in points times two, rounded by toSize.
    QCOMPARE(picture.size(), (canvas->size() * 2).toSize());
    saveScreenshot(screen.window, QStringLiteral("memes-editor-scale2"));
}

ZELMORA_TEST_MAIN(TestMemeSaveScale2)
#include "test_memesave_scale2.moc"
