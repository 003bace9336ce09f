// Starts the app with a large window, opens the meme maker, taps save a few times and
// closes the window at once, ending the app as a user would. Prints the canvas size in
// pixels first. Run as a child process by the meme save tests, which then look for the
// pictures.
#include "memes/memetest.h"
#include "platform/webview/webview.h"
#include "support/screentest.h"

#include <QGuiApplication>
#include <QTimer>
#include <QtWebView/QtWebView>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    zelmora::platform::registerWebViewScheme();
    QtWebView::initialize();
    QGuiApplication application(argc, argv);
    zelmora::testing::prepareScreenTests();
    const int saves = argc > 1 ? std::atoi(argv[1]) : 5;

    zelmora::testing::MemeScreen screen;
    if (!screen.open())
        return 2;
    screen.window->resize(1200, 1600);
    if (!QTest::qWaitFor([&] { return screen.item(QStringLiteral("canvas"))->width() > 1000; }))
        return 3;
    QQuickItem *canvas = screen.item(QStringLiteral("canvas"));
    // The whole pixels under the canvas's frame.
    const qreal scale = screen.window->effectiveDevicePixelRatio();
    const QPointF origin = canvas->mapToScene(QPointF(0, 0));
    const int width = int(std::ceil((origin.x() + canvas->width()) * scale) - std::floor(origin.x() * scale));
    const int height = int(std::ceil((origin.y() + canvas->height()) * scale) - std::floor(origin.y() * scale));
    std::printf("canvas %dx%d\n", width, height);
    std::fflush(stdout);

    QTimer::singleShot(0, [&] {
        for (int i = 0; i < saves; ++i)
            zelmora::testing::click(screen.item(QStringLiteral("saveButton")));
        screen.window->close();
    });
    return application.exec();
}
