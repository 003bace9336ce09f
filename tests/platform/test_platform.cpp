// Platform stand-ins: whole console lines across threads, the bundle, and the desktop
// tracking service (preset status, the one-time prompt and its kept answer).
#include "platform/bundle/bundle.h"
#include "platform/console/console.h"
#include "platform/tracking/tracking.h"
#include "support/screentest.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace zelmora::platform;

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void consoleLinesStayWhole();
    void bundleFindsResourcesByName();
    void parseStatus_data();
    void parseStatus();
    void presetStatusAnswersOnAnotherThread();
    void promptAskedOnceAndKept();
};

// Sends stdout to a file while two threads print long lines at once. Any line that one thread's
// output split or broke into would then match neither string.
void TestPlatform::consoleLinesStayWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // Flushes first, so output already buffered goes to the real stdout and not into the file.
    std::fflush(stdout);
    // Keeps a copy of the original descriptor, because freopen points stdout at the file and the
    // copy is what puts it back.
    const int saved = dup(fileno(stdout));
    QVERIFY(std::freopen(path.toLocal8Bit().constData(), "w", stdout));
    const QString a = QString(3000, QLatin1Char('a'));
    // U+0628 takes two bytes in UTF-8, so each of these lines is 6000 bytes, long enough to need
    // more than one low-level write.
    const QString b = QString(3000, QChar(0x0628)); // Arabic letters, several bytes each
    std::thread t1([&] {
        for (int i = 0; i < 200; ++i)
            printLine(a);
    });
    std::thread t2([&] {
        for (int i = 0; i < 200; ++i)
            printLine(b);
    });
    t1.join();
    t2.join();
    // Must run before dup2, or lines still buffered would go to the terminal instead of the file.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 401); // 400 lines and the empty rest after the last line feed
    // A line pieced together from both threads would equal neither a nor b, so these counts would
    // drop below 200.
    QCOMPARE(lines.count(a), 200);
    QCOMPARE(lines.count(b), 200);
}

void TestPlatform::bundleFindsResourcesByName()
{
    QTemporaryDir dir;
    // Each temporary QFile creates an empty file and closes it at the end of its statement.
    QFile(dir.filePath(QStringLiteral("topics1.json"))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkpath(QStringLiteral("images"));
    QFile(dir.filePath(QStringLiteral("images/logo.png"))).open(QIODevice::WriteOnly);
    Bundle::setMainBundlePath(dir.path());
    QCOMPARE(Bundle::main().pathForResource(QStringLiteral("topics1.json")),
             dir.filePath(QStringLiteral("topics1.json")));
    QCOMPARE(Bundle::main().pathForResource(QStringLiteral("topics2.json")), std::nullopt);
    // A name that reaches above the bundle folder with ".." gives no path.
    QCOMPARE(Bundle::main().pathForResource(QStringLiteral("../topics1.json")), std::nullopt);
    // The image is asked for without its extension, and logo resolves to images/logo.png as a file
    // URL.
    QCOMPARE(Bundle::main().imageURL(QStringLiteral("logo")),
             QUrl::fromLocalFile(dir.filePath(QStringLiteral("images/logo.png"))));
    QVERIFY(Bundle::main().imageURL(QStringLiteral("missing")).isEmpty());
    // An empty path undoes the temporary bundle, so the check below sees the default bundle again.
    Bundle::setMainBundlePath({});
    // The build tree's bundle has the app's named images.
    QVERIFY(QFileInfo::exists(Bundle::main().imageURL(QStringLiteral("banner")).toLocalFile()));
}

void TestPlatform::parseStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status"); // -1: unreadable
    // Names match regardless of case ("Denied" gives 2), and a bare number is taken as the status
    // itself, as 7 shows.
    QTest::newRow("authorized") << "authorized" << 3;
    QTest::newRow("denied") << "Denied" << 2;
    QTest::newRow("restricted") << "restricted" << 1;
    QTest::newRow("notDetermined") << "notDetermined" << 0;
    QTest::newRow("number") << "7" << 7;
    QTest::newRow("junk") << "maybe" << -1;
}

void TestPlatform::parseStatus()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    const auto parsed = TrackingManager::parseStatus(text);
    QCOMPARE(parsed.has_value(), status >= 0);
    if (parsed)
        QCOMPARE(int(*parsed), status);
}

void TestPlatform::presetStatusAnswersOnAnotherThread()
{
    // With a preset status the answer comes straight from the variable, with no prompt; restricted
    // is 1.
    qputenv("ZELMORA_TRACKING_STATUS", "restricted");
    // 99 is no status the test expects, so the comparison below passes only once the callback has
    // stored its value.
    std::atomic<unsigned> got{99};
    std::atomic<bool> onMain{true};
    TrackingManager::requestTrackingAuthorization([&](unsigned s) {
        onMain = QThread::currentThread() == qApp->thread();
        got = s;
    });
    QTRY_COMPARE(got.load(), 1u);
    QVERIFY(!onMain.load());
    qunsetenv("ZELMORA_TRACKING_STATUS");
}

void TestPlatform::promptAskedOnceAndKept()
{
    QTemporaryDir config;
    // A fresh config folder holds no kept answer, and unsetting the preset makes the request show
    // the prompt.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qunsetenv("ZELMORA_TRACKING_STATUS");
    auto promptWindow = [] {
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (auto *q = qobject_cast<QQuickWindow *>(w);
                q && q->isVisible() && zelmora::testing::findItem(q->contentItem(), QStringLiteral("allowTracking")))
                return q;
        // The cast gives both returns of the lambda one pointer type.
        return static_cast<QQuickWindow *>(nullptr);
    };

    std::atomic<int> answers{0};
    std::atomic<unsigned> got{99};
    TrackingManager::requestTrackingAuthorization([&](unsigned s) {
        got = s;
        ++answers;
    });
    QTRY_VERIFY(promptWindow());
    QCOMPARE(answers.load(), 0); // nothing until the user answers
    QQuickWindow *prompt = promptWindow();
    // Waits until the window is exposed, so the click reaches the button.
    QVERIFY(QTest::qWaitForWindowExposed(prompt));
    zelmora::testing::click(zelmora::testing::findItem(prompt->contentItem(), QStringLiteral("allowTracking")));
    QTRY_COMPARE(answers.load(), 1);
    // Allowing gives 3, the authorized status.
    QCOMPARE(got.load(), 3u);

    // Asked once: the kept answer comes back at once, with no prompt.
    TrackingManager::requestTrackingAuthorization([&](unsigned s) {
        // Adding 10 tells this answer apart from the first: the kept 3 turns into 13.
        got = s + 10;
        ++answers;
    });
    QTRY_COMPARE(answers.load(), 2);
    QCOMPARE(got.load(), 13u);
    // Waits until the prompt is no longer shown, so no second prompt is left up.
    QTRY_VERIFY(!promptWindow());
}

ZELMORA_TEST_MAIN(TestPlatform)
#include "test_platform.moc"
