// Runs the app's own entry, `ZelmoraApp::main`, and walks it as a user would: home, the
// chapter screen, the first chapter's list, its first text (until the page has loaded),
// back to the list, the chapter screen and home, the meme maker and back home; then it
// quits. Interstitials that come up on the way are closed by their close button. The
// driver writes nothing itself: what the process prints is the app's. It exits with 0
// after a complete walk, or with the number of the step that failed.
#include "app/zelmoraapp.h"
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

QQuickItem *waitFor(const QString &name)
{
    QQuickItem *item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = visibleItem(name)) != nullptr; }, 20000);
    return item;
}

// Closes an interstitial that is showing, or that comes up within a short while.
void closeInterstitial()
{
    QQuickItem *close = nullptr;
    (void)QTest::qWaitFor([&] { return (close = visibleItem(QStringLiteral("interstitialCloseButton"))) != nullptr; }, 1500);
    if (close) {
        click(close);
        (void)QTest::qWaitFor([] { return !visibleItem(QStringLiteral("interstitialOverlay")); }, 5000);
    }
}

// Taps the item named `name` until the item named `shown` is on screen, or an ad that
// covers it (a tap during a screen's transition is not taken).
bool tapUntil(const QString &name, const QString &shown)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QQuickItem *item = waitFor(name);
        if (!item)
            return false;
        click(item);
        if (QTest::qWaitFor([&] { return visibleItem(shown) || visibleItem(QStringLiteral("interstitialOverlay")); }, 3000))
            return true;
    }
    return false;
}

bool back(const QString &shown)
{
    closeInterstitial();
    return tapUntil(QStringLiteral("backButton"), shown);
}

int walk()
{
    if (!tapUntil(QStringLiteral("topicListButton"), QStringLiteral("mainRecordList")))
        return 10;
    if (!tapUntil(QStringLiteral("chapterButton1"), QStringLiteral("recordList")))
        return 11;
    closeInterstitial();
    if (!tapUntil(QStringLiteral("recordRow"), QStringLiteral("webView")))
        return 12;
    QQuickItem *webView = waitFor(QStringLiteral("webView"));
    if (!QTest::qWaitFor([&] { return webView->property("loadProgress").toInt() == 100 && !webView->property("loading").toBool(); },
                         60000))
        return 13;
    if (!back(QStringLiteral("recordList")))
        return 14;
    if (!back(QStringLiteral("mainRecordList")))
        return 15;
    if (!back(QStringLiteral("memeMakerButton")))
        return 16;
    if (!tapUntil(QStringLiteral("memeMakerButton"), QStringLiteral("memeView")))
        return 17;
    if (!back(QStringLiteral("memeMakerButton")))
        return 18;
    closeInterstitial();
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
    QCoreApplication::instance()->installEventFilter(new WalkStarter);
}

} // namespace

int main(int argc, char *argv[])
{
    qAddPreRoutine(startWalk);
    return zelmora::ZelmoraApp::main(argc, argv);
}
