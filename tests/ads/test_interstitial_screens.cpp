// End to end with the desktop test-ad client: leaving the meme maker, and coming back from
// a text to its list, present the full-window test interstitial.
#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "support/fakes.h"
#include "support/pixels.h"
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

// The first row of the banner as drawn: the top of the run of rows, up from the window's
// bottom, in which the column just inside the banner's leading edge is not the window's
// white.
int drawnBannerTop(const QImage &shot)
{
    int y = shot.height() - 1;
    while (y >= 0 && channelDistance(shot.pixel(2, y), Qt::white) > 40)
        --y;
    return y + 1;
}

// The banner of a 390 by 844 window: 390 by 61 points (390 / 6.4, rounded) along its
// bottom, 8 points below the screens.
constexpr int kBannerTop = 844 - 61;
constexpr int kScreensBottom = kBannerTop - 8;

// Waits until the test client's banner is drawn, then checks that it is drawn along the
// bottom and that `screen` (the part of a screen that shows its content) ends above it.
bool bannerBelow(QQuickWindow *window, QQuickItem *screen)
{
    QQuickItem *banner = findItem(window->contentItem(), QStringLiteral("bannerView"));
    if (!banner || !QTest::qWaitFor([&] { return banner->property("loaded").toBool(); }, 20000)) {
        qWarning("the banner did not load");
        return false;
    }
    const int top = drawnBannerTop(drawn(window));
    const qreal screenBottom = screen->mapToScene(QPointF(0, screen->height())).y();
    if (std::abs(top - kBannerTop) > 1 || screenBottom > kScreensBottom) {
        qWarning("banner drawn from y %d (expected %d), screen's content ends at y %g (expected at most %d)", top,
                 kBannerTop, screenBottom, kScreensBottom);
        return false;
    }
    return true;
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
    AdClientWatch ads;
    ZelmoraApp app;
    QQuickView *window = showHome(app);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QQuickItem *nav = findItem(root, QStringLiteral("navigationView"));

    click(findItem(root, QStringLiteral("memeMakerButton")));
    QTRY_COMPARE(nav->property("depth").toInt(), 2);
    // The test client answers after a short delay.
    QTRY_COMPARE_WITH_TIMEOUT(ads.interstitialAnswers(), 1, 20000);
    QMetaObject::invokeMethod(nav, "pop");
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("interstitialOverlay")));
    QVERIFY(!console.lines().contains(QStringLiteral("Ad wasn't ready")));
    const QImage shot =
        saveScreenshot(window, QStringLiteral("interstitial-meme-maker")).convertToFormat(QImage::Format_RGB32);

    // The close button is drawn where it takes the tap: its white ring and cross fill a
    // 36-point box 16 points in from the top right corner, on the ad's dark ground.
    QCOMPARE(shot.size(), QSize(390, 844));
    const QRect whiteInCorner = boxWhere(shot, QRect(390 - 100, 0, 100, 100),
                                         [](QRgb pixel) { return channelDistance(pixel, Qt::white) < 60; });
    COMPARE_RECT(QRectF(whiteInCorner), QRectF(390 - 16 - 36, 16, 36, 36), 2);
    QQuickItem *closeButton = findItem(window->contentItem(), QStringLiteral("interstitialCloseButton"));
    COMPARE_RECT(QRectF(closeButton->mapToScene(QPointF(0, 0)), closeButton->size()), QRectF(whiteInCorner), 2);

    // The close button takes it down; the ad stays ready for the next departure.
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
    AdClientWatch ads;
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
    // The list ends above the banner.
    QVERIFY(bannerBelow(window, findItem(list, QStringLiteral("recordLinks"))));
    click(findItems(list, QStringLiteral("recordLink")).first());
    QTRY_COMPARE(top()->objectName(), QStringLiteral("htmlDetailView"));
    // So does the text page.
    QVERIFY(bannerBelow(window, findItem(top(), QStringLiteral("webView"))));
    QCOMPARE(app.globalVariables()->usage(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ads.interstitialAnswers(), 1, 20000);
    console.clear();
    QMetaObject::invokeMethod(nav, "pop");
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("interstitialOverlay")));
    QCOMPARE(console.lines(), (QStringList{QStringLiteral("interstitial init!"), QStringLiteral("usage = 1")}));
    QCOMPARE(app.globalVariables()->usage(), 0);
    saveScreenshot(window, QStringLiteral("interstitial-record-list"));
}

ZELMORA_TEST_MAIN(TestInterstitialScreens)
#include "test_interstitial_screens.moc"
