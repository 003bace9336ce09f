// The tracking prompt of the real app on a bare X server with no window manager (what
// `make run` gives on a machine with no display): the window mapped last is on top, so the
// prompt must come up after the app's window, over it and centred on it.
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A top-level window of the app, as the X server stacks them.
struct XWindow
{
    QString id;
    QString title;
    QRect geometry;
};

QString xwininfo(const QString &display, const QStringList &arguments)
{
    QProcess query;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    query.setProcessEnvironment(env);
    query.start(QStringLiteral("xwininfo"), arguments);
    query.waitForFinished(30000);
    return QString::fromUtf8(query.readAllStandardOutput());
}

// Whether the window is mapped and shown on the screen.
bool viewable(const QString &display, const XWindow &window)
{
    return xwininfo(display, {QStringLiteral("-id"), window.id}).contains(QLatin1String("Map State: IsViewable"));
}

// The app's top-level windows, top-most first.
QList<XWindow> appWindows(const QString &display)
{
    // 0x20001f "title": ("zelmora" "Zelmora")  270x360+60+242  +60+242
    static const QRegularExpression line(QStringLiteral(
        "^\\s*(0x[0-9a-f]+) \"(.*)\": \\(\"zelmora\" \"Zelmora\"\\)\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"));
    QList<XWindow> windows;
    const QString listing = xwininfo(display, {QStringLiteral("-root"), QStringLiteral("-children")});
    for (const QString &text : listing.split(QLatin1Char('\n'))) {
        const auto match = line.match(text);
        if (match.hasMatch())
            windows.append({match.captured(1), match.captured(2),
                            QRect(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(3).toInt(),
                                  match.captured(4).toInt())});
    }
    return windows;
}

} // namespace

class TestPromptX11 : public QObject
{
    Q_OBJECT
private slots:
    void promptOverAppWindowWithoutWindowManager();
};

void TestPromptX11::promptOverAppWindowWithoutWindowManager()
{
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY2(server.waitForStarted(10000), "Xvfb is needed (scripts/setup installs it)");
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();

    QTemporaryDir config;
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    env.remove(QStringLiteral("ZELMORA_TRACKING_STATUS"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZELMORA_APP_BINARY), {});
    QVERIFY(app.waitForStarted(10000));

    // The app's window and its prompt, both on the screen. With no window manager nothing
    // restacks them after that, so their order then is the order the user sees. The prompt
    // sizes itself to its words once they are laid out, and is placed again at each size:
    // on a busy machine that may take a while after it is first mapped.
    const auto settled = [&](const QList<XWindow> &list) {
        return list.size() == 2 && qAbs(list.at(0).geometry.center().x() - list.at(1).geometry.center().x()) <= 1 &&
               qAbs(list.at(0).geometry.center().y() - list.at(1).geometry.center().y()) <= 1 &&
               viewable(display, list.at(0)) && viewable(display, list.at(1));
    };
    QList<XWindow> windows;
    (void)QTest::qWaitFor([&] { return settled(windows = appWindows(display)) || app.state() == QProcess::NotRunning; },
                          90000);
    QVERIFY2(windows.size() == 2, qPrintable(QString::fromUtf8(app.readAllStandardError())));
    const XWindow prompt = windows.at(0);
    const XWindow main = windows.at(1);
    QVERIFY2(prompt.title.startsWith(QLatin1String("Allow ")), qPrintable(prompt.title));
    QCOMPARE(main.title, QStringLiteral("زلمورا"));
    QCOMPARE(main.geometry.size(), QSize(390, 844));
    QVERIFY(main.geometry.contains(prompt.geometry));
    QVERIFY(qAbs(prompt.geometry.center().x() - main.geometry.center().x()) <= 1);
    QVERIFY(qAbs(prompt.geometry.center().y() - main.geometry.center().y()) <= 1);

    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
    app.waitForFinished();
    server.terminate();
    server.waitForFinished(10000);
}

QTEST_GUILESS_MAIN(TestPromptX11)
#include "test_prompt_x11.moc"
