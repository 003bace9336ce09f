// The app scene and the home screen: one shared state object, the root view's appear
// actions, the banner row and the two menu buttons.
#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "support/fakes.h"
#include "support/screentest.h"

#include <QQmlComponent>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

class TestHome : public QObject
{
    Q_OBJECT
private slots:
    void sharedStateAndRebuild();
    void startServicesOncePerWindow();
    void memeMakerActionsAlternate();
    void bannerRowSpansWindow();
    void menuButtonWidths_data();
    void menuButtonWidths();
    void chapterScreenBackButtonNamesHome();
    void startUpWorkWaitsForFirstFrame();
    void screenshots_data();
    void screenshots();

private:
    static QQuickView *showWindow(ZelmoraApp &app, int width = 390)
    {
        QQuickView *window = app.openWindow(QSize(width, 844));
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }
};

void TestHome::sharedStateAndRebuild()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ConsoleCapture console;
    ZelmoraApp app;
    GlobalVariables *shared = app.globalVariables();
    QCOMPARE(shared->usage(), 0);
    QCOMPARE(shared->interstitialADUnitID(), QStringLiteral("zelmora-test/interstitial"));

    QQuickView *window = showWindow(app);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QCOMPARE(root->property("globalVariables").value<GlobalVariables *>(), shared);
    QTRY_COMPARE(tracking.requests, 1);
    QTRY_COMPARE(console.lines(), QStringList{QStringLiteral("Yeah, we got permission :)")});

    // The chapter screen is handed the same object.
    click(findItem(root, QStringLiteral("topicListButton")));
    QQuickItem *chapters = findItem(root, QStringLiteral("mainRecordList"));
    QVERIFY(chapters);
    QCOMPARE(chapters->property("globalVariables").value<GlobalVariables *>(), shared);

    // A change of `usage` announces before it stores, rebuilds the home screen (a fresh
    // adaptive size) and makes no new tracking request from the home screen.
    qint64 seenAtAnnouncement = -1;
    connect(shared, &GlobalVariables::objectWillChange, this, [&] { seenAtAnnouncement = shared->usage(); });
    const int requestsBefore = tracking.requests;
    const qsizetype sizeCallsBefore = ads.adaptiveSizeWidths.size();
    shared->setUsage(shared->usage() + 1);
    QCOMPARE(seenAtAnnouncement, 0);
    QCOMPARE(shared->usage(), 1);
    QCOMPARE(ads.adaptiveSizeWidths.size(), sizeCallsBefore + 1);
    QCOMPARE(tracking.requests, requestsBefore);
    QCOMPARE(app.windows().size(), size_t(1));
}

void TestHome::startServicesOncePerWindow()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *first = showWindow(app);
    QVERIFY(first);
    QTRY_COMPARE(ads.starts, 1);

    auto *nav = findItem(first->rootObject(), QStringLiteral("navigationView"));
    for (int i = 0; i < 3; ++i) {
        click(findItem(first->rootObject(), QStringLiteral("memeMakerButton")));
        QTRY_COMPARE(nav->property("depth").toInt(), 2);
        QMetaObject::invokeMethod(nav, "pop");
        QTRY_COMPARE(nav->property("depth").toInt(), 1);
        click(findItem(first->rootObject(), QStringLiteral("topicListButton")));
        QTRY_COMPARE(nav->property("depth").toInt(), 2);
        QMetaObject::invokeMethod(nav, "pop");
        QTRY_COMPARE(nav->property("depth").toInt(), 1);
    }
    QCOMPARE(ads.starts, 1);
    QCOMPARE(tracking.requests, 1 + 3); // the chapter screen asks on each appearance

    // A second window: its own home screen, the same shared object, one more start.
    QQuickView *second = showWindow(app);
    QVERIFY(second);
    QVERIFY(second->rootObject() != first->rootObject());
    QCOMPARE(second->rootObject()->property("globalVariables").value<GlobalVariables *>(), app.globalVariables());
    QTRY_COMPARE(ads.starts, 2);
}

void TestHome::memeMakerActionsAlternate()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app);
    QVERIFY(window);
    QQuickItem *nav = findItem(window->rootObject(), QStringLiteral("navigationView"));
    ConsoleCapture console;
    const auto ad = std::make_shared<zelmora::platform::ads::InterstitialAd>(QStringLiteral("home"));
    for (int visit = 1; visit <= 3; ++visit) {
        click(findItem(window->rootObject(), QStringLiteral("memeMakerButton")));
        QTRY_COMPARE(nav->property("depth").toInt(), 2);
        QCOMPARE(ads.interstitialLoads.size(), visit); // appeared: one load per visit
        QCOMPARE(ads.presentations.size(), std::max(0, visit - 2));
        if (visit == 2)
            ads.complete(0, ad); // from here on the home screen's slot holds an ad
        QMetaObject::invokeMethod(nav, "pop");
        QTRY_COMPARE(nav->property("depth").toInt(), 1);
        // disappeared: the first visit finds the slot empty, later ones present its ad
        QCOMPARE(console.lines().count(QStringLiteral("Ad wasn't ready")), 1);
        QCOMPARE(ads.presentations.size(), visit - 1);
    }
    QCOMPARE(ads.presentations.last().ad, ad);
    QCOMPARE(ads.presentations.last().root, window->contentItem());
}

void TestHome::bannerRowSpansWindow()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app, 390);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    const QSizeF expected = root->property("bannerSize").toSizeF();
    // The adaptive size for the root view's width (no insets on the desktop).
    QCOMPARE(expected, QSizeF(390, 61));
    QQuickItem *row = findItem(root, QStringLiteral("bannerRow"));
    QQuickItem *bridge = findItem(root, QStringLiteral("bannerBridge"));
    QCOMPARE(row->width(), window->width());
    QCOMPARE(row->height(), expected.height());
    QCOMPARE(bridge->size(), expected);
    const QPointF bridgeCentre = bridge->mapToScene(QPointF(bridge->width() / 2, bridge->height() / 2));
    QCOMPARE(bridgeCentre.x(), window->width() / 2.0);
    // The row stays along the bottom of the window while a screen is pushed.
    QCOMPARE(row->mapToScene(QPointF(0, row->height())).y(), qreal(window->height()));
    click(findItem(root, QStringLiteral("topicListButton")));
    QVERIFY(findItem(root, QStringLiteral("mainRecordList")));
    QVERIFY(row->isVisible());
    QCOMPARE(row->mapToScene(QPointF(0, row->height())).y(), qreal(window->height()));
}

void TestHome::menuButtonWidths_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<qreal>("topicListWidth");
    QTest::addColumn<qreal>("memeMakerWidth");
    QTest::newRow("less than 300 offered") << 280 << 300.0 << 280.0;
    QTest::newRow("exactly 300 offered") << 300 << 300.0 << 300.0;
    QTest::newRow("more than 300 offered") << 390 << 300.0 << 300.0;
}

void TestHome::menuButtonWidths()
{
    QFETCH(int, windowWidth);
    QFETCH(qreal, topicListWidth);
    QFETCH(qreal, memeMakerWidth);
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app, windowWidth);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QQuickItem *topicList = findItem(root, QStringLiteral("topicListButton"));
    QQuickItem *memeMaker = findItem(root, QStringLiteral("memeMakerButton"));
    QTRY_COMPARE(topicList->width(), topicListWidth);
    QCOMPARE(memeMaker->width(), memeMakerWidth);
    // Both are centred in the home stack.
    const qreal centre = windowWidth / 2.0;
    QCOMPARE(topicList->mapToScene(QPointF(topicList->width() / 2, 0)).x(), centre);
    QCOMPARE(memeMaker->mapToScene(QPointF(memeMaker->width() / 2, 0)).x(), centre);
}

void TestHome::chapterScreenBackButtonNamesHome()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QQuickItem *bar = findItem(root, QStringLiteral("navigationBar"));
    QVERIFY(!bar->isVisible()); // the home screen hides its bar, and so its title
    click(findItem(root, QStringLiteral("topicListButton")));
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(findItem(root, QStringLiteral("backButtonTitle"))->property("text").toString(),
             QStringLiteral("الرئيسية"));
}

void TestHome::startUpWorkWaitsForFirstFrame()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = app.openWindow(QSize(390, 844));
    QQuickItem *root = window->rootObject();
    // Before the first frame: the screens behind the two buttons are not compiled yet, and
    // the logo is decoded at the size it is drawn (a quarter), not at its full size.
    QVERIFY(!root->property("mainRecordList").value<QQmlComponent *>());
    QVERIFY(!root->property("memeView").value<QQmlComponent *>());
    QQuickItem *logo = findItem(root, QStringLiteral("circleLogoPainter"));
    QVERIFY(logo);
    const QSizeF logoSize = logo->property("logoSize").toSizeF();
    QVERIFY(!logoSize.isEmpty());
    QCOMPARE(logo->property("decodedSize").toSize(), (logoSize * 0.25).toSize());

    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(frames.count() >= 1);
    QTRY_VERIFY(root->property("mainRecordList").value<QQmlComponent *>());
    QCOMPARE(root->property("mainRecordList").value<QQmlComponent *>()->status(), QQmlComponent::Ready);
    QCOMPARE(root->property("memeView").value<QQmlComponent *>()->status(), QQmlComponent::Ready);
}

void TestHome::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("390") << 390;
    QTest::newRow("320") << 320;
}

void TestHome::screenshots()
{
    QFETCH(int, width);
    qputenv("ZELMORA_TRACKING_STATUS", "authorized");
    ZelmoraApp app;
    QQuickView *window = showWindow(app, width);
    QVERIFY(window);
    QQuickItem *banner = findItem(window->rootObject(), QStringLiteral("bannerView"));
    QVERIFY(banner);
    QTRY_VERIFY(banner->property("loaded").toBool()); // the desktop client's test creative
    const QImage shot = saveScreenshot(window, QStringLiteral("home-%1").arg(width));
    QCOMPARE(shot.width(), width);
}

ZELMORA_TEST_MAIN(TestHome)
#include "test_home.moc"
