// Tracking-authorization status lines, the banner row's adaptive size and the banner bridge.
#include "ads/adsservice.h"
#include "ads/banner.h"
#include "app/globalvariables.h"
#include "support/fakes.h"
#include "support/screentest.h"
#include "zelmora_settings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>
#include <climits>

using namespace zelmora;
using namespace zelmora::testing;
namespace ads = zelmora::platform::ads;

class TestBannerTracking : public QObject
{
    Q_OBJECT
private slots:
    void statusLines_data();
    void statusLines();
    void adaptiveBannerSizeWithoutView();
    void adaptiveBannerSizeInsideSafeArea_data();
    void adaptiveBannerSizeInsideSafeArea();
    void bridgeSetsUpAndLoadsOnce_data();
    void bridgeSetsUpAndLoadsOnce();
    void clientRule_data();
    void clientRule();

private:
    // Builds the bridge from inline QML that imports Zelmora, so the engine's import path must
    // already include the module (the caller adds qrc:/qt/qml). On failure it prints the
    // component's errors and returns null, and the caller then fails its QVERIFY. The caller owns
    // the object.
    std::unique_ptr<KivBannerViewController> makeBridge(QQmlEngine &engine)
    {
        QQmlComponent component(&engine);
        component.setData("import Zelmora\nKivBannerViewController { width: 320; height: 50 }", QUrl());
        std::unique_ptr<KivBannerViewController> bridge(qobject_cast<KivBannerViewController *>(component.create()));
        if (!bridge)
            qWarning() << component.errorString();
        return bridge;
    }
};

// Statuses 0 to 3 each have their own line. Both 4 and UINT_MAX fall to the same closing line,
// which shows that every value above 3 shares it. The last row repeats "denied" with the answer
// coming from another thread.
void TestBannerTracking::statusLines_data()
{
    QTest::addColumn<unsigned>("status");
    QTest::addColumn<bool>("otherThread");
    QTest::addColumn<QString>("line");
    QTest::newRow("not determined") << 0u << false << "Hmm, the user has not yet received an authorization request";
    QTest::newRow("restricted") << 1u << false << "Hmm, the permissions we got are restricted";
    QTest::newRow("denied") << 2u << false << "Oh no, we didn't get the permission :(";
    QTest::newRow("authorized") << 3u << false << "Yeah, we got permission :)";
    QTest::newRow("4") << 4u << false << "Looks like we didn't get permission";
    QTest::newRow("largest") << unsigned(UINT_MAX) << false << "Looks like we didn't get permission";
    QTest::newRow("denied, from another thread") << 2u << true << "Oh no, we didn't get the permission :(";
}

// Both request paths run against the same fake. QTRY_COMPARE waits because an answer from another
// thread can print after the call has returned.
void TestBannerTracking::statusLines()
{
    QFETCH(unsigned, status);
    QFETCH(bool, otherThread);
    QFETCH(QString, line);
    FakeTracking tracking;
    tracking.status = status;
    tracking.answerOnOtherThread = otherThread;
    ConsoleCapture console;
    GlobalVariables globals;

    // The home screen's request and the chapter screen's each print exactly one line.
    globals.requestTrackingPermission();
    QTRY_COMPARE(console.lines(), QStringList{line});
    MainRecordList::requestTrackingPermission(&globals);
    QTRY_COMPARE(console.lines(), (QStringList{line, line}));
    QCOMPARE(tracking.requests, 2);
    // Compares threads so that a row answering on the main thread fails if the completion ran
    // elsewhere, and the reverse.
    QCOMPARE(tracking.lastCompletionThread != QThread::currentThread(), otherThread);
    QCOMPARE(globals.usage(), 0); // the outcome changes no state
}

// Covers both fallbacks, no window and a window without a root item, and checks that neither one
// asks the ad client for a size.
void TestBannerTracking::adaptiveBannerSizeWithoutView()
{
    FakeApplication app;
    FakeAdClient client;
    QCOMPARE(adaptiveBannerSize(), QSizeF(320, 50)); // no window
    QQuickWindow window;
    app.windowList.push_back({&window, nullptr, nullptr});
    QCOMPARE(adaptiveBannerSize(), QSizeF(320, 50)); // a window without a root item
    QVERIFY(client.adaptiveSizeWidths.isEmpty());
}

// The width asked is the root width less both side insets: 390 − 0 − 0 = 390 and 844 − 47 − 47 =
// 750. The last row pins the width asked when the insets are wider than the view.
void TestBannerTracking::adaptiveBannerSizeInsideSafeArea_data()
{
    QTest::addColumn<qreal>("rootWidth");
    QTest::addColumn<qreal>("sideInset");
    QTest::addColumn<qreal>("askedWidth");
    QTest::newRow("no insets") << 390.0 << 0.0 << 390.0;
    QTest::newRow("844 with 47-point sides") << 844.0 << 47.0 << 750.0;
    QTest::newRow("insets wider than the view") << 50.0 << 47.0 << 44.0;
}

// The top and bottom insets (20 and 21) differ from the sides to show that only the sides change
// the width. The client must be asked exactly once, and its answer is returned unchanged as a
// QSizeF.
void TestBannerTracking::adaptiveBannerSizeInsideSafeArea()
{
    QFETCH(qreal, rootWidth);
    QFETCH(qreal, sideInset);
    QFETCH(qreal, askedWidth);
    FakeApplication app;
    FakeAdClient client;
    QQuickWindow window;
    QQuickItem root;
    root.setSize(QSizeF(rootWidth, 390));
    app.windowList.push_back({&window, &root, nullptr});
    app.insets = QMarginsF(sideInset, 20, sideInset, 21);
    const QSizeF size = adaptiveBannerSize();
    QCOMPARE(client.adaptiveSizeWidths, QList<qreal>{askedWidth});
    const ads::AdSize answer = ads::anchoredAdaptiveBannerSize(askedWidth);
    QCOMPARE(size, QSizeF(answer.width, answer.height));
}

void TestBannerTracking::bridgeSetsUpAndLoadsOnce_data()
{
    // Only case 1 puts a window scene first. Case 2 lists the window scene second, behind another
    // kind of scene.
    QTest::addColumn<int>("firstScene"); // 0: none, 1: a window scene, 2: another kind first
    QTest::newRow("no connected scene") << 0;
    QTest::newRow("first scene is a window scene") << 1;
    QTest::newRow("first scene is not a window scene") << 2;
}

// The root is 844 wide with 47-point side insets, and the screen is also 844 wide. The banner
// therefore uses the screen width of 844, while the row's own size works out to 844 − 2 × 47 =
// 750.
void TestBannerTracking::bridgeSetsUpAndLoadsOnce()
{
    QFETCH(int, firstScene);
    FakeApplication app;
    FakeAdClient client;
    QQuickWindow window;
    QQuickItem root;
    root.setSize(QSizeF(844, 390));
    QObject windowScene, otherScene;
    app.windowList.push_back({&window, &root, &windowScene});
    app.insets = QMarginsF(47, 0, 47, 21);
    app.screenWidth = 844;
    if (firstScene == 1)
        app.scenes = {{&windowScene, true}};
    if (firstScene == 2)
        app.scenes = {{&otherScene, false}, {&windowScene, true}};
    // Sets an earlier identifier so that the check below shows the bridge replaces the list
    // instead of appending to it.
    ads::MobileAds::shared().requestConfiguration().testDeviceIdentifiers = {QStringLiteral("earlier")};

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto bridge = makeBridge(engine);
    QVERIFY(bridge);
    ads::BannerView *banner = bridge->bannerView();
    QVERIFY(banner);

    // The banner is made for the full screen width; the row asks for the safe-area width.
    QCOMPARE(client.adaptiveSizeWidths, (QList<qreal>{844, 844}));
    QCOMPARE(adaptiveBannerSize().width(), 750.0);
    QCOMPARE(banner->adSize().width, 844.0);

    QCOMPARE(ads::MobileAds::shared().requestConfiguration().testDeviceIdentifiers,
             (QStringList{QString::fromUtf8(settings::testDeviceID1), QString::fromUtf8(settings::testDeviceID2)}));
    QCOMPARE(banner->adUnitID(), QString::fromUtf8(settings::bannerAdUnitID));
    QCOMPARE(banner->rootViewController(), bridge->host());
    QCOMPARE(banner->parentItem(), bridge->host());
    // The request carries a scene only when the first connected scene is a window scene. A window
    // scene in second place still gives null.
    QCOMPARE(banner->lastRequest().scene(), firstScene == 1 ? &windowScene : nullptr);
    QCOMPARE(client.bannerLoads, QList<ads::BannerView *>{banner});

    // Updates of the row never reload or resize the banner.
    bridge->setSize(QSizeF(750, 90));
    QCOMPARE(client.bannerLoads.size(), 1);
    QCOMPARE(banner->adSize().width, 844.0);
}

void TestBannerTracking::clientRule_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::newRow("standard") << 320.0 << 50.0;
    QTest::newRow("phone") << 390.0 << 61.0;
    QTest::newRow("narrow keeps 50") << 200.0 << 50.0;
    QTest::newRow("wide stops at 90") << 1024.0 << 90.0;
}

// The rule never changes the width; it only derives the height.
void TestBannerTracking::clientRule()
{
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    const ads::AdSize size = ads::anchoredAdaptiveBannerSize(width);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
}

ZELMORA_TEST_MAIN(TestBannerTracking)
#include "test_banner_tracking.moc"
