// The window opened by the app's entry fits the screen it opens on, and the size in force
// at the first build (the screen's, or one the user asked for) is the one the banner is
// made for. The test is run on offscreen screens of several sizes (see tests.cmake); a
// size asked for with -qwindowgeometry is named in ZELMORA_ASKED_WINDOW as well.
#include "app/zelmoraapp.h"
#include "support/fakes.h"
#include "support/screentest.h"

#include <QScreen>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

class TestWindow : public QObject
{
    Q_OBJECT
private slots:
    void fittingSizes_data();
    void fittingSizes();
    void firstBuildSeesWindowSize();
};

void TestWindow::fittingSizes_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    const QMargins none;
    const QMargins titleBar(1, 24, 1, 1);
    QTest::newRow("large monitor") << QRect(0, 0, 1920, 1050) << titleBar << QSize(390, 844) << QSize(320, 568);
    QTest::newRow("exactly room") << QRect(0, 0, 392, 869) << titleBar << QSize(390, 844) << QSize(320, 568);
    QTest::newRow("laptop 1366x768") << QRect(0, 0, 1366, 768) << titleBar << QSize(390, 743) << QSize(320, 568);
    QTest::newRow("laptop with panel") << QRect(0, 32, 1366, 736) << none << QSize(390, 736) << QSize(320, 568);
    QTest::newRow("smallest phone") << QRect(0, 0, 320, 568) << none << QSize(320, 568) << QSize(320, 568);
    QTest::newRow("narrow, tall") << QRect(0, 0, 360, 2000) << none << QSize(360, 844) << QSize(320, 568);
    QTest::newRow("smaller than phone") << QRect(0, 0, 300, 500) << none << QSize(300, 500) << QSize(300, 500);
    QTest::newRow("frame eats room") << QRect(0, 0, 320, 568) << titleBar << QSize(318, 543) << QSize(318, 543);
}

void TestWindow::fittingSizes()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QCOMPARE(ZelmoraApp::fittingWindowSize(available, frame), size);
    QCOMPARE(ZelmoraApp::minimumWindowSize(available, frame), minimum);
}

void TestWindow::firstBuildSeesWindowSize()
{
    FakeTracking tracking;
    ZelmoraApp app;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QByteArray asked = qgetenv("ZELMORA_ASKED_WINDOW");
    QQuickView *window = app.showWindow();
    QVERIFY(window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window->rootObject(), 20000);
    // The screen's available area less the frame that the platform draws around windows.
    const QMargins frame = window->frameMargins();
    QSize expected(qMin(390, available.width() - frame.left() - frame.right()),
                   qMin(844, available.height() - frame.top() - frame.bottom()));
    if (!asked.isEmpty()) {
        const QList<QByteArray> parts = asked.split('x');
        QCOMPARE(parts.size(), 2);
        expected = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }
    QCOMPARE(window->size(), expected);
    QQuickItem *root = window->rootObject();
    QCOMPARE(root->size(), QSizeF(expected));

    // The banner view was made for the window's width when the root view was first built,
    // and the banner row sized for the same width: the creative is not cut at either side.
    QQuickItem *banner = findItem(root, QStringLiteral("bannerView"));
    QQuickItem *bridge = findItem(root, QStringLiteral("bannerBridge"));
    QVERIFY(banner && bridge);
    QCOMPARE(banner->width(), qreal(expected.width()));
    QCOMPARE(bridge->width(), qreal(expected.width()));
    QCOMPARE(root->property("bannerSize").toSizeF().width(), qreal(expected.width()));
    // The whole row is inside the window.
    QQuickItem *row = findItem(root, QStringLiteral("bannerRow"));
    QCOMPARE(row->mapToScene(QPointF(0, row->height())).y(), qreal(expected.height()));
    QTRY_VERIFY_WITH_TIMEOUT(banner->property("loaded").toBool(), 20000);
    saveScreenshot(window, QStringLiteral("window_%1_on_%2x%3")
                               .arg(asked.isEmpty() ? QStringLiteral("fitted") : QString::fromLatin1(asked))
                               .arg(available.width())
                               .arg(available.height()));
}

ZELMORA_TEST_MAIN(TestWindow)
#include "test_window.moc"
