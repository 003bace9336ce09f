// Runs the app's own entry, `ZelmoraApp::main`, and walks it as a user would: home, the
// chapter screen, the first chapter's list, its first text (until the page has loaded),
// back to the list, the chapter screen and home, the meme maker and back home; then it
// quits. The two interstitials that come up on the way (back at the list, and leaving the
// meme maker) are closed by their close button. Each step waits for what it needs, never
// for a fixed time. The driver writes nothing itself: what the process prints is the
// app's. It exits with 0 after a complete walk, or with the number of the step that failed.
#include "app/zelmoraapp.h"
#include "support/fakes.h"
#include "support/screentest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(ZelmoraPlugin)

using zelmora::testing::click;
using zelmora::testing::findItem;

namespace {

QQuickWindow *shownWindow = nullptr;

QQuickItem *visibleItem(const QString &name)
{
    const auto items = zelmora::testing::findItems(shownWindow->contentItem(), name);
    for (QQuickItem *item : items) {
        if (item->isVisible() && item->width() > 0)
            return item;
    }
    return nullptr;
}

// A step waits this long for what it expects: far more than any step takes, so that only
// a step that cannot happen fails, however loaded the machine is.
constexpr int kStepTimeout = 60000;

QQuickItem *waitFor(const QString &name)
{
    QQuickItem *item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = visibleItem(name)) != nullptr; }, kStepTimeout);
    return item;
}

// Whether the navigation stack has finished its transition, so that it takes a tap.
bool settled()
{
    QQuickItem *stack = visibleItem(QStringLiteral("navigationStack"));
    return stack && !stack->property("busy").toBool();
}

// Closes the interstitial that the step before brought up.
bool closeInterstitial()
{
    QQuickItem *close = waitFor(QStringLiteral("interstitialCloseButton"));
    if (!close)
        return false;
    click(close);
    return QTest::qWaitFor([] { return !visibleItem(QStringLiteral("interstitialOverlay")); }, kStepTimeout);
}

// Taps the item named `name` once the screen has settled, and waits until the item named
// `shown` is on screen, or an ad that covers it.
bool tap(const QString &name, const QString &shown)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = visibleItem(name)) && settled(); }, kStepTimeout))
        return false;
    click(item);
    return QTest::qWaitFor([&] { return visibleItem(shown) || visibleItem(QStringLiteral("interstitialOverlay")); },
                           kStepTimeout);
}

bool back(const QString &shown)
{
    return tap(QStringLiteral("backButton"), shown);
}

// Waits until the test-ad client has answered `count` interstitial loads, so that the next
// departure finds the ad loaded.
bool adsAnswered(const zelmora::testing::AdClientWatch &ads, int count)
{
    return QTest::qWaitFor([&] { return ads.interstitialAnswers() >= count; }, kStepTimeout);
}

int walk()
{
    static zelmora::testing::AdClientWatch ads;
    if (!tap(QStringLiteral("topicListButton"), QStringLiteral("mainRecordList")))
        return 10;
    if (!tap(QStringLiteral("chapterButton1"), QStringLiteral("recordList")))
        return 11;
    if (!tap(QStringLiteral("recordRow"), QStringLiteral("webView")))
        return 12;
    QQuickItem *webView = waitFor(QStringLiteral("webView"));
    if (!QTest::qWaitFor(
            [&] { return webView->property("loadProgress").toInt() == 100 && !webView->property("loading").toBool(); },
            kStepTimeout))
        return 13;
    // The text page loaded an interstitial, which the list shows when it comes back.
    if (!adsAnswered(ads, 1) || !back(QStringLiteral("recordList")) || !closeInterstitial())
        return 14;
    if (!back(QStringLiteral("mainRecordList")))
        return 15;
    if (!back(QStringLiteral("memeMakerButton")))
        return 16;
    if (!tap(QStringLiteral("memeMakerButton"), QStringLiteral("memeView")))
        return 17;
    // So did the meme maker, shown when it goes.
    if (!adsAnswered(ads, 2) || !back(QStringLiteral("memeMakerButton")) || !closeInterstitial())
        return 18;
    return 0;
}

class WalkStarter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !shownWindow) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                shownWindow = window;
                QTimer::singleShot(0, window, [] {
                    if (!QTest::qWaitForWindowExposed(shownWindow)) {
                        QCoreApplication::exit(2);
                        return;
                    }
                    QCoreApplication::exit(walk());
                });
            }
        }
        return false;
    }
};

void startWalk()
{
    // Owned by the application object, which it watches.
    auto *starter = new WalkStarter;
    starter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(starter);
}

} // namespace

int main(int argc, char *argv[])
{
    qAddPreRoutine(startWalk);
    return zelmora::ZelmoraApp::main(argc, argv);
}
