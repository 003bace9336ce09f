// Starts the app, shows the home screen and opens the chapter screen, printing each
// chapter file the loader reads. Run as a child process by the tests of the loader's
// fatal errors, so that the stop can be observed.
#include "app/zelmoraapp.h"
#include "catalogue/modeldata.h"
#include "platform/console/console.h"
#include "support/screentest.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QTest>

int main(int argc, char *argv[])
{
    zelmora::prepareProcess();
    QGuiApplication application(argc, argv);
    zelmora::testing::prepareScreenTests();
    zelmora::setTopicFileReadObserver(
        [](const QString &name) { zelmora::platform::printLine(QStringLiteral("read ") + name); });

    zelmora::ZelmoraApp app;
    QQuickView *window = app.openWindow();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 2;
    QQuickItem *button = zelmora::testing::findItem(window->rootObject(), QStringLiteral("topicListButton"));
    if (!button)
        return 3;
    zelmora::platform::printLine(QStringLiteral("home screen shown"));
    zelmora::testing::click(button);
    if (!zelmora::testing::findItem(window->rootObject(), QStringLiteral("mainRecordList")))
        return 4;
    zelmora::platform::printLine(QStringLiteral("chapter screen shown"));
    return 0;
}
