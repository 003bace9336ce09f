// End to end with the desktop test-ad client: leaving the meme maker, and coming back from
// a text to its list, present the full-window test interstitial.
#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "support/fakes.h"
#include "support/screentest.h"

#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

namespace {
QQuickView *showHome(ZelmoraApp &app)
{
    QQuickView *window = app.openWindow();
    window->show();
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}
} // namespace

class TestInterstitialScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { qputenv("ZELMORA_TRACKING_STATUS", "authorized"); }
    void leavingMemeMakerShowsInterstitial();
    void backFromTextShowsInterstitial();
};

void TestInterstitialScreens::leavingMemeMakerShowsInterstitial()
{
    ConsoleCapture console;
    ZelmoraApp app;
    QQuickView *window = showHome(app);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QQuickItem *nav = findItem(root, QStringLiteral("navigationView"));

    click(findItem(root, QStringLiteral("memeMakerButton")));
    QTRY_COMPARE(nav->property("depth").toInt(), 2);
    QTest::qWait(700); // the test client answers after a short delay
    QMetaObject::invokeMethod(nav, "pop");
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("interstitialOverlay")));
    QVERIFY(!console.lines().contains(QStringLiteral("Ad wasn't ready")));
    saveScreenshot(window, QStringLiteral("interstitial-meme-maker"));

    // The close button takes it down; the ad stays ready for the next departure.
    QQuickItem *closeButton = findItem(window->contentItem(), QStringLiteral("interstitialCloseButton"));
    click(closeButton);
    QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("interstitialOverlay")));
    click(findItem(root, QStringLiteral("memeMakerButton")));
    QTRY_COMPARE(nav->property("depth").toInt(), 2);
    QMetaObject::invokeMethod(nav, "pop");
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("interstitialOverlay")));
}

void TestInterstitialScreens::backFromTextShowsInterstitial()
{
    ConsoleCapture console;
    ZelmoraApp app;
    QQuickView *window = showHome(app);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QQuickItem *nav = findItem(root, QStringLiteral("navigationView"));
    auto top = [nav] { return nav->property("topScreen").value<QQuickItem *>(); };

    click(findItem(root, QStringLiteral("topicListButton")));
    QTRY_COMPARE(top()->objectName(), QStringLiteral("mainRecordList"));
    click(findItem(top(), QStringLiteral("chapterButton1")));
    QTRY_COMPARE(top()->objectName(), QStringLiteral("recordList"));
    QQuickItem *list = top();
    QTRY_VERIFY(!findItems(list, QStringLiteral("recordLink")).isEmpty());
    click(findItems(list, QStringLiteral("recordLink")).first());
    QTRY_COMPARE(top()->objectName(), QStringLiteral("htmlDetailView"));
    QCOMPARE(app.globalVariables()->usage(), 1);
    QTest::qWait(700); // the test client answers after a short delay
    console.clear();
    QMetaObject::invokeMethod(nav, "pop");
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("interstitialOverlay")));
    QCOMPARE(console.lines(), (QStringList{QStringLiteral("interstitial init!"), QStringLiteral("usage = 1")}));
    QCOMPARE(app.globalVariables()->usage(), 0);
    saveScreenshot(window, QStringLiteral("interstitial-record-list"));
}

ZELMORA_TEST_MAIN(TestInterstitialScreens)
#include "test_interstitial_screens.moc"
