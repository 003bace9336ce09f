// The real app's window on X servers the size of a laptop screen (1366 by 768, with a
// window manager and its frames) and of the smallest phone (320 by 568, no window
// manager): the whole window, frame included, is on the screen, at the phone's width.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The app's top-level window as the X server has it, in root coordinates, and the
// rectangle of the window manager's frame around it (the window itself without one).
struct AppWindow
{
    QRect geometry;
    QRect frame;
};

QProcessEnvironment displayEnvironment(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// Reads the tree of windows: a line per window, indented by its depth, with its size and
// its absolute place ("0x400003 "title": ("zelmora" "Zelmora")  390x743+0+0  +0+25").
std::optional<AppWindow> appWindow(const QString &display)
{
    QProcess query;
    query.setProcessEnvironment(displayEnvironment(display));
    query.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    query.waitForFinished(10000);
    static const QRegularExpression line(
        QStringLiteral("^(\\s*)0x[0-9a-f]+ (.*?)\\s+(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)\\s*$"));
    struct Node
    {
        int depth;
        QRect rect;
    };
    QList<Node> ancestors;
    for (const QString &text : QString::fromUtf8(query.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const auto match = line.match(text);
        if (!match.hasMatch())
            continue;
        const int depth = match.capturedLength(1);
        const QRect rect(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(3).toInt(),
                         match.captured(4).toInt());
        while (!ancestors.isEmpty() && ancestors.last().depth >= depth)
            ancestors.removeLast();
        if (match.captured(2).contains(QLatin1String("(\"zelmora\" \"Zelmora\")")) &&
            match.captured(2).contains(QStringLiteral("زلمورا"))) {
            // The outermost window below the root holding it is the frame (or the window).
            const QRect frame = ancestors.isEmpty() ? rect : ancestors.first().rect;
            return AppWindow{rect, frame};
        }
        ancestors.append({depth, rect});
    }
    return std::nullopt;
}

} // namespace

class TestWindowX11 : public QObject
{
    Q_OBJECT
private slots:
    void windowFitsScreen_data();
    void windowFitsScreen();
};

void TestWindowX11::windowFitsScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("laptop 1366x768, window manager") << QSize(1366, 768) << true;
    QTest::newRow("phone 320x568, bare server") << QSize(320, 568) << false;
}

void TestWindowX11::windowFitsScreen()
{
    QFETCH(QSize, screen);
    QFETCH(bool, windowManager);
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    QVERIFY2(server.waitForStarted(10000), "Xvfb is needed (scripts/setup installs it)");
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
    const auto stopServer = qScopeGuard([&] {
        server.terminate();
        server.waitForFinished(10000);
    });

    QProcess manager;
    QTemporaryDir config;
    if (windowManager) {
        manager.setProcessEnvironment(displayEnvironment(display));
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY2(manager.waitForStarted(10000), "openbox is needed (scripts/setup installs it)");
        // The window manager has taken the screen once it names itself on the root window.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QProcess prop;
                prop.setProcessEnvironment(displayEnvironment(display));
                prop.start(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                prop.waitForFinished(10000);
                return prop.readAllStandardOutput().contains("window id");
            }(),
            20000);
    }
    const auto stopManager = qScopeGuard([&] {
        manager.terminate();
        manager.waitForFinished(10000);
    });

    QProcess app;
    QProcessEnvironment env = displayEnvironment(display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("ZELMORA_TRACKING_STATUS"), QStringLiteral("denied"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZELMORA_APP_BINARY), {});
    QVERIFY(app.waitForStarted(10000));
    const auto stopApp = qScopeGuard([&] {
        app.terminate();
        if (!app.waitForFinished(10000))
            app.kill();
        app.waitForFinished();
    });

    std::optional<AppWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT((window = appWindow(display)) || app.state() == QProcess::NotRunning, 60000);
    QVERIFY2(window, qPrintable(QString::fromUtf8(app.readAllStandardError())));
    // The window manager frames the window after it is shown, and the app fits it again
    // then: wait until the frame is on the screen.
    const QRect screenRect(QPoint(0, 0), screen);
    // The checks below say what was seen when the wait ran out.
    (void)QTest::qWaitFor([&] { return (window = appWindow(display)) && screenRect.contains(window->frame); }, 20000);
    QVERIFY(window);
    QVERIFY2(screenRect.contains(window->frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                                .arg(window->frame.x())
                                                                .arg(window->frame.y())
                                                                .arg(window->frame.width())
                                                                .arg(window->frame.height())));
    QVERIFY(window->frame.contains(window->geometry));
    QCOMPARE(window->geometry.width(), qMin(390, screen.width()));
    if (windowManager) {
        // The frame's title bar takes some of the height: as much of 844 as is left.
        QVERIFY(window->frame.height() > window->geometry.height());
        QCOMPARE(window->geometry.height(),
                 qMin(844, screen.height() - (window->frame.height() - window->geometry.height())));
    } else {
        QCOMPARE(window->geometry.size(), screen);
    }

    // The screen as drawn, once the home screen shows in the window (its white background
    // at the window's leading edge, half-way down).
    const QString shots = QStringLiteral(ZELMORA_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    const QString shot = QStringLiteral("%1/app_on_x11_%2x%3.png").arg(shots).arg(screen.width()).arg(screen.height());
    const QPoint probe(window->geometry.left() + 4, window->geometry.center().y());
    const bool drawn = QTest::qWaitFor(
        [&] {
            QProcess grab;
            grab.setProcessEnvironment(displayEnvironment(display));
            grab.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
            if (!grab.waitForFinished(30000) || grab.exitCode() != 0)
                return false;
            const QImage image(shot);
            return !image.isNull() && image.pixelColor(probe).lightness() > 240;
        },
        30000);
    QVERIFY2(drawn, "import (ImageMagick) is needed: scripts/setup installs it");
}

QTEST_GUILESS_MAIN(TestWindowX11)
#include "test_window_x11.moc"
