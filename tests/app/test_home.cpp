#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "support/fakes.h"
#include "support/screentest.h"

#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

class TestHome : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareScreenTests(); }
    void homeScreenShows();
};

void TestHome::homeScreenShows()
{
    FakeTracking tracking;
    ZelmoraApp app;
    QQuickView *window = app.openWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(300);
    saveScreenshot(window, QStringLiteral("home-390"));
    QVERIFY(findItem(window->rootObject(), QStringLiteral("topicListButton")));
    auto *row = findItem(window->rootObject(), QStringLiteral("bannerRow"));
    auto *bridge = findItem(window->rootObject(), QStringLiteral("bannerBridge"));
    auto *bv = findItem(window->rootObject(), QStringLiteral("bannerView"));
    qDebug() << row->position() << row->size() << bridge->position() << bridge->size() << (bv ? bv->size() : QSizeF()) << (bv ? bv->property("loaded") : QVariant());
}

ZELMORA_TEST_MAIN(TestHome)
#include "test_home.moc"
