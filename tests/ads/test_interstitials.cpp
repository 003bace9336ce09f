// Interstitial slots, loads, presentations and the pacing of a chapter list's
// presentations, against the fake advertising client whose completions are released by hand.
#include "ads/interstitials.h"
#include "app/globalvariables.h"
#include "support/fakes.h"
#include "support/screentest.h"

#include <QQuickWindow>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;
namespace ads = zelmora::platform::ads;
using AdRef = std::shared_ptr<ads::InterstitialAd>;

namespace {
// The tests compare ads by pointer identity, so each call makes a distinct shared ad. The name
// only helps to tell ads apart.
AdRef makeAd(const char *name)
{
    return std::make_shared<ads::InterstitialAd>(QString::fromLatin1(name));
}

// A window that the fake application reports as the first window.
struct OneWindow
{
    QQuickWindow window;
    QQuickItem root;
    QObject scene;
    // Registers the window, its root item and its scene with the fake application. With withRoot
    // false, the root is reported as null and a presentation has no item to go on.
    explicit OneWindow(FakeApplication &app, bool withRoot = true)
    {
        app.windowList.push_back({&window, withRoot ? &root : nullptr, &scene});
    }
};
} // namespace

class TestInterstitials : public QObject
{
    Q_OBJECT
private slots:
    void slotTransitions_data();
    void slotTransitions();
    void memeMakerLeftBeforeLoadCompletes();
    void twoDeparturesPresentTheSameAd();
    void lastCompletionWins_data();
    void lastCompletionWins();
    void withoutWindow();
    void loadReplacesTestDevicesAndNamesUnit();
    void pacingCycle();
    void countAboveOneAndSharedCounter();
    void completionAfterListIsGone();
    void desktopClient();
};

// The rows describe the slot as a state machine. A load that returns an ad replaces whatever the
// slot held. A load that returns neither an ad nor an error empties it. An error prints a line and
// keeps the earlier ad. A departure presents the held ad, or prints "Ad wasn't ready" when the
// slot is empty. Without a root item, a departure neither presents nor prints.
void TestInterstitials::slotTransitions_data()
{
    QTest::addColumn<bool>("startsWithAd");
    QTest::addColumn<QString>("event");    // ad, error, neither, present, present-no-root
    QTest::addColumn<QString>("expected"); // empty, A, B
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("presentations");
    const QString errorLine = QStringLiteral("Failed to load interstitial ad with error: no fill");
    QTest::newRow("empty + ad") << false << "ad"
                                << "B" << QStringList() << 0;
    QTest::newRow("empty + error") << false << "error"
                                   << "empty" << QStringList{errorLine} << 0;
    QTest::newRow("empty + neither") << false << "neither"
                                     << "empty" << QStringList() << 0;
    QTest::newRow("empty + present") << false << "present"
                                     << "empty" << QStringList{"Ad wasn't ready"} << 0;
    QTest::newRow("A + ad") << true << "ad"
                            << "B" << QStringList() << 0;
    QTest::newRow("A + neither") << true << "neither"
                                 << "empty" << QStringList() << 0;
    QTest::newRow("A + error") << true << "error"
                               << "A" << QStringList{errorLine} << 0;
    QTest::newRow("A + present") << true << "present"
                                 << "A" << QStringList() << 1;
    QTest::newRow("A + present without root") << true << "present-no-root"
                                              << "A" << QStringList() << 0;
}

void TestInterstitials::slotTransitions()
{
    QFETCH(bool, startsWithAd);
    QFETCH(QString, event);
    QFETCH(QString, expected);
    QFETCH(QStringList, lines);
    QFETCH(int, presentations);
    FakeApplication app;
    OneWindow window(app, event != QLatin1String("present-no-root"));
    FakeAdClient client;
    GlobalVariables globals;
    ContentViewActions home;
    home.setProperty("globalVariables", QVariant::fromValue(&globals));
    const AdRef a = makeAd("A"), b = makeAd("B");

    // The starting ad A is loaded before the console capture begins, so only the event's own lines
    // are compared.
    if (startsWithAd) {
        home.memeMakerAppeared();
        client.complete(0, a);
    }
    ConsoleCapture console;
    // The "present" events are departures from the meme maker. Every other event starts a fresh
    // load and completes it. When the slot starts with A, the fresh load is index 1.
    if (event.startsWith(QLatin1String("present"))) {
        home.memeMakerDisappeared();
    } else {
        home.memeMakerAppeared();
        const qsizetype last = client.interstitialLoads.size() - 1;
        if (event == QLatin1String("ad"))
            client.complete(last, b);
        else if (event == QLatin1String("error"))
            client.complete(last, nullptr, ads::AdError{QStringLiteral("no fill")});
        else
            client.complete(last, nullptr);
    }
    const AdRef held = home.interstitial()->ad;
    // The expected column maps to an ad by pointer: "A", "B", or an empty reference for "empty".
    QCOMPARE(held, expected == QLatin1String("A") ? a : expected == QLatin1String("B") ? b : AdRef());
    QCOMPARE(console.lines(), lines);
    QCOMPARE(client.presentations.size(), presentations);
    // When a presentation happens, it must show A on the registered root item.
    if (presentations) {
        QCOMPARE(client.presentations.first().ad, a);
        QCOMPARE(client.presentations.first().root, &window.root);
    }
}

// Leaving before the first load completes prints the not-ready line. The load's later completion
// still fills the slot. At the next departure, the held ad is presented even though a second load
// is still pending, which is why two loads are counted.
void TestInterstitials::memeMakerLeftBeforeLoadCompletes()
{
    FakeApplication app;
    OneWindow window(app);
    FakeAdClient client;
    GlobalVariables globals;
    ContentViewActions home;
    home.setProperty("globalVariables", QVariant::fromValue(&globals));
    ConsoleCapture console;

    home.memeMakerAppeared();
    home.memeMakerDisappeared();
    QCOMPARE(console.lines(), QStringList{QStringLiteral("Ad wasn't ready")});
    QVERIFY(client.presentations.isEmpty());

    const AdRef late = makeAd("late");
    client.complete(0, late);
    home.memeMakerAppeared(); // a new load starts, still pending at the next departure
    home.memeMakerDisappeared();
    QCOMPARE(client.presentations.size(), 1);
    QCOMPARE(client.presentations.first().ad, late);
    QCOMPARE(client.interstitialLoads.size(), 2);
}

// Presenting does not use up the ad. A second load that fails keeps the ad, so both departures
// present the same one.
void TestInterstitials::twoDeparturesPresentTheSameAd()
{
    FakeApplication app;
    OneWindow window(app);
    FakeAdClient client;
    GlobalVariables globals;
    ContentViewActions home;
    home.setProperty("globalVariables", QVariant::fromValue(&globals));
    home.memeMakerAppeared();
    const AdRef ad = makeAd("one");
    client.complete(0, ad);
    home.memeMakerDisappeared();
    home.memeMakerAppeared();
    client.complete(1, nullptr, ads::AdError{QStringLiteral("timeout")}); // a failed load keeps it
    home.memeMakerDisappeared();
    QCOMPARE(client.presentations.size(), 2);
    QCOMPARE(client.presentations[0].ad, ad);
    QCOMPARE(client.presentations[1].ad, ad);
}

void TestInterstitials::lastCompletionWins_data()
{
    QTest::addColumn<bool>("firstStartedCompletesLast");
    QTest::newRow("in start order") << false;
    QTest::newRow("against start order") << true;
}

// Two loads from one list share a slot, and the slot keeps whichever completion arrives last,
// whatever order the loads started in. No window is needed because nothing is presented.
void TestInterstitials::lastCompletionWins()
{
    QFETCH(bool, firstStartedCompletesLast);
    FakeApplication app;
    FakeAdClient client;
    GlobalVariables globals;
    RecordListActions list;
    list.setProperty("globalVariables", QVariant::fromValue(&globals));
    list.detailAppeared();
    list.detailAppeared();
    QCOMPARE(client.interstitialLoads.size(), 2);
    const AdRef first = makeAd("first"), second = makeAd("second");
    if (firstStartedCompletesLast) {
        client.complete(1, second);
        client.complete(0, first);
        QCOMPARE(list.interstitial()->ad, first);
    } else {
        client.complete(0, first);
        client.complete(1, second);
        QCOMPARE(list.interstitial()->ad, second);
    }
}

// With no window, the load is requested with a null scene. Once an ad is held, a departure prints
// nothing and presents nothing, and the ad stays in the slot.
void TestInterstitials::withoutWindow()
{
    FakeApplication app; // no window at all
    FakeAdClient client;
    GlobalVariables globals;
    ContentViewActions home;
    home.setProperty("globalVariables", QVariant::fromValue(&globals));
    ConsoleCapture console;
    home.memeMakerAppeared();
    QCOMPARE(client.interstitialLoads.size(), 1);
    QCOMPARE(client.interstitialLoads.first().scene, nullptr);
    home.memeMakerDisappeared();
    QCOMPARE(console.lines(), QStringList{QStringLiteral("Ad wasn't ready")});
    client.complete(0, makeAd("x"));
    console.clear();
    home.memeMakerDisappeared();
    QVERIFY(console.lines().isEmpty());
    QVERIFY(client.presentations.isEmpty());
    QVERIFY(home.interstitial()->ad);
}

// The identifiers left behind by the banner are replaced with only the simulator's, both in the
// request and in the shared configuration. The unit comes from GlobalVariables, and the scene
// comes from the first window.
void TestInterstitials::loadReplacesTestDevicesAndNamesUnit()
{
    FakeApplication app;
    OneWindow window(app);
    FakeAdClient client;
    GlobalVariables globals;
    ads::MobileAds::shared().requestConfiguration().testDeviceIdentifiers = {QStringLiteral("banner-1"),
                                                                             QStringLiteral("banner-2")};
    RecordListActions list;
    list.setProperty("globalVariables", QVariant::fromValue(&globals));
    list.detailAppeared();
    const QStringList simulator{QString::fromLatin1(ads::kSimulatorTestDeviceID)};
    QCOMPARE(client.interstitialLoads.first().testDevices, simulator);
    QCOMPARE(ads::MobileAds::shared().requestConfiguration().testDeviceIdentifiers, simulator);
    QCOMPARE(client.interstitialLoads.first().adUnitID, globals.interstitialADUnitID());
    QCOMPARE(client.interstitialLoads.first().scene, &window.scene);
}

// The rules run step by step. listAppeared prints the init line and the current usage, then resets
// the counter to 0. It tries to present only when the counter was above 0, so "Ad wasn't ready"
// appears in step three but not in the last step. Each detailAppeared adds 1 to the counter and
// starts one load.
void TestInterstitials::pacingCycle()
{
    FakeApplication app;
    OneWindow window(app);
    FakeAdClient client;
    GlobalVariables globals;
    RecordListActions list;
    list.setProperty("globalVariables", QVariant::fromValue(&globals));
    ConsoleCapture console;
    const AdRef ad = makeAd("visit");

    // The loads and presentations fields are running totals after the step, not per-step counts.
    struct Step
    {
        const char *what;
        std::function<void()> event;
        QStringList lines;
        qint64 usage;
        qsizetype loads;
        qsizetype presentations;
    };
    const std::vector<Step> steps = {
        {"list shown", [&] { list.listAppeared(); }, {"interstitial init!", "usage = 0"}, 0, 0, 0},
        {"text opened", [&] { list.detailAppeared(); }, {}, 1, 1, 0},
        {"back before the load completed",
         [&] { list.listAppeared(); },
         {"interstitial init!", "usage = 1", "Ad wasn't ready"},
         0,
         1,
         0},
        {"the load completes", [&] { client.complete(0, ad); }, {}, 0, 1, 0},
        {"next text opened", [&] { list.detailAppeared(); }, {}, 1, 2, 0},
        {"back: the earlier ad is presented",
         [&] { list.listAppeared(); },
         {"interstitial init!", "usage = 1"},
         0,
         2,
         1},
        {"list shown again with the counter at 0",
         [&] { list.listAppeared(); },
         {"interstitial init!", "usage = 0"},
         0,
         2,
         1},
    };
    for (const Step &step : steps) {
        // Clearing the console before each event keeps each step's expected lines to that step's
        // own output.
        console.clear();
        step.event();
        QVERIFY2(console.lines() == step.lines, step.what);
        QVERIFY2(globals.usage() == step.usage, step.what);
        QVERIFY2(client.interstitialLoads.size() == step.loads, step.what);
        QVERIFY2(client.presentations.size() == step.presentations, step.what);
    }
    QCOMPARE(client.presentations.first().ad, ad);
    QCOMPARE(list.interstitial()->ad, ad); // presenting does not clear the slot
}

// The counter lives in the shared GlobalVariables. One text from the second list and three from
// the first bring it to 4, and each list keeps its own slot.
void TestInterstitials::countAboveOneAndSharedCounter()
{
    FakeApplication app;
    OneWindow window(app);
    FakeAdClient client;
    GlobalVariables globals;
    RecordListActions first, second;
    first.setProperty("globalVariables", QVariant::fromValue(&globals));
    second.setProperty("globalVariables", QVariant::fromValue(&globals));
    const AdRef firstAd = makeAd("first"), secondAd = makeAd("second");
    second.detailAppeared();
    client.complete(0, secondAd);

    // Three pages from the first list: one presentation, and the counter goes to 0.
    for (int i = 0; i < 3; ++i)
        first.detailAppeared();
    // Load 0 belongs to the second list, and loads 1 to 3 belong to the first.
    for (qsizetype i = 1; i < client.interstitialLoads.size(); ++i)
        client.complete(i, firstAd);
    QCOMPARE(globals.usage(), 4);
    ConsoleCapture console;
    first.listAppeared();
    QCOMPARE(console.lines(), (QStringList{"interstitial init!", "usage = 4"}));
    QCOMPARE(globals.usage(), 0);
    QCOMPARE(client.presentations.size(), 1);
    QCOMPARE(client.presentations.last().ad, firstAd);

    // The counter left by one list is taken by the other, which presents its own slot.
    first.detailAppeared();
    second.listAppeared();
    QCOMPARE(globals.usage(), 0);
    QCOMPARE(client.presentations.size(), 2);
    QCOMPARE(client.presentations.last().ad, secondAd);
}

void TestInterstitials::completionAfterListIsGone()
{
    FakeApplication app;
    FakeAdClient client;
    GlobalVariables globals;
    // The slot is held by shared_ptr. A weak_ptr observes whether the pending load's completion
    // keeps it alive after the list is destroyed.
    std::weak_ptr<InterstitialSlot> slot;
    {
        auto list = std::make_unique<RecordListActions>();
        list->setProperty("globalVariables", QVariant::fromValue(&globals));
        list->detailAppeared();
        slot = list->interstitial();
    }                         // the list leaves the navigation stack with its load pending
    QVERIFY(!slot.expired()); // the pending load keeps the slot alive
    const std::shared_ptr<InterstitialSlot> held = slot.lock();
    const AdRef ad = makeAd("late");
    client.complete(0, ad);
    QCOMPARE(held->ad, ad); // the late completion still writes the list's slot
}

// No FakeAdClient is made here, so InterstitialAd::load goes through the built-in client. Each
// result is shared with the callback, so it outlives the lambda that starts the load.
void TestInterstitials::desktopClient()
{
    // The built-in client answers later than the call returns, on the main thread.
    struct Result
    {
        bool done = false;
        AdRef ad;
        std::optional<ads::AdError> error;
        bool onMain = false;
    };
    auto loadWith = [](const QString &unit) {
        auto result = std::make_shared<Result>();
        ads::InterstitialAd::load(unit, ads::AdRequest(), [result](AdRef ad, std::optional<ads::AdError> error) {
            result->done = true;
            result->ad = std::move(ad);
            result->error = std::move(error);
            result->onMain = QThread::currentThread() == qApp->thread();
        });
        return result;
    };
    auto ok = loadWith(QStringLiteral("unit"));
    // Checking that the result is not done right after the call shows that the completion is
    // delivered later, not inside load().
    QVERIFY(!ok->done);
    QTRY_VERIFY(ok->done);
    QVERIFY(ok->ad && !ok->error && ok->onMain);

    // An empty unit must fail with an error whose text mentions the ad unit.
    auto empty = loadWith(QString());
    QTRY_VERIFY(empty->done);
    QVERIFY(!empty->ad && empty->error && empty->error->localizedDescription.contains(QLatin1String("ad unit")));

    // ZELMORA_ADS_FAIL forces the built-in client to fail a valid unit. It is unset once the
    // answer arrives, so later loads in the process are not affected.
    qputenv("ZELMORA_ADS_FAIL", "1");
    auto failing = loadWith(QStringLiteral("unit"));
    QTRY_VERIFY(failing->done);
    qunsetenv("ZELMORA_ADS_FAIL");
    QVERIFY(!failing->ad && failing->error && !failing->error->localizedDescription.isEmpty());
}

ZELMORA_TEST_MAIN(TestInterstitials)
#include "test_interstitials.moc"
