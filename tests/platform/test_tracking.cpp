// The desktop tracking service: the kept answer (corrupt, unwritable, preset), and its
// prompt shown over the app's window, modal to it and centred on it, in the user's language.
#include "app/zelmoraapp.h"
#include "platform/adclient/adclient.h"
#include "platform/tracking/tracking.h"
#include "support/screentest.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickView>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace zelmora;
using namespace zelmora::platform;
using zelmora::testing::findItem;

namespace {

// The visible prompt window, if one is up.
QQuickWindow *promptWindow()
{
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (auto *q = qobject_cast<QQuickWindow *>(w);
            q && q->isVisible() && findItem(q->contentItem(), QStringLiteral("allowTracking")))
            return q;
    return nullptr;
}

// Installs a desktop service keeping its answer in a file of the test's choosing.
struct DesktopService
{
    explicit DesktopService(const QString &file) : backend(TrackingManager::makeDesktopBackend(file))
    {
        TrackingManager::setBackend(backend.get());
    }
    ~DesktopService() { TrackingManager::setBackend(nullptr); }
    std::unique_ptr<TrackingBackend> backend;
};

// Requests and collects the answers, which arrive on another thread.
struct Answers
{
    std::atomic<int> count{0};
    std::atomic<unsigned> last{999};
    void request()
    {
        TrackingManager::requestTrackingAuthorization([this](unsigned s) {
            last = s;
            ++count;
        });
    }
};

// Warnings that reach the message handler while it is installed.
struct WarningCapture
{
    static inline QStringList lines;
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            lines << text;
    }
    WarningCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler(handler);
    }
    ~WarningCapture() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

bool centredOn(const QRect &box, const QRect &area)
{
    return qAbs(box.center().x() - area.center().x()) <= 1 && qAbs(box.center().y() - area.center().y()) <= 1;
}

QString settingsValue(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestTracking : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("ZELMORA_TRACKING_STATUS");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void keptAnswer_data();
    void keptAnswer();
    void unwritableSettingsAskOncePerRun();
    void unreadablePresetSaysSoOnce();
    void adsFailSwitch_data();
    void adsFailSwitch();
    void promptOverAppWindow_data();
    void promptOverAppWindow();
    void promptWaitsForAppWindow();
    void promptAnswersFromKeyboard_data();
    void promptAnswersFromKeyboard();
    void closingPromptAnswersNotDetermined();
    void quittingWithPromptUpKeepsNothing();
    void settingsFileFoundWithoutOpeningIt();
    void settingsFileNotRegular_data();
    void settingsFileNotRegular();
};

// A kept 1, 2 or 3 answers at once; anything else is no answer: the prompt asks again,
// once, and its answer replaces what was there.
void TestTracking::keptAnswer_data()
{
    QTest::addColumn<QByteArray>("stored"); // the settings file's text; empty: no file
    QTest::addColumn<int>("answer");        // -1: asks
    QTest::newRow("no file") << QByteArray() << -1;
    QTest::newRow("restricted") << QByteArray("[General]\nstatus=1\n") << 1;
    QTest::newRow("denied") << QByteArray("[General]\nstatus=2\n") << 2;
    QTest::newRow("authorized") << QByteArray("[General]\nstatus=3\n") << 3;
    QTest::newRow("word") << QByteArray("[General]\nstatus=banana\n") << -1;
    QTest::newRow("beyond 32 bits") << QByteArray("[General]\nstatus=99999999999\n") << -1;
    QTest::newRow("out of range") << QByteArray("[General]\nstatus=4\n") << -1;
    QTest::newRow("negative") << QByteArray("[General]\nstatus=-1\n") << -1;
    QTest::newRow("not determined") << QByteArray("[General]\nstatus=0\n") << -1;
    QTest::newRow("empty value") << QByteArray("[General]\nstatus=\n") << -1;
    QTest::newRow("not a settings file") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << -1;
}

void TestTracking::keptAnswer()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, answer);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tracking.ini"));
    if (!stored.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stored);
    }
    DesktopService service(file);
    Answers answers;
    answers.request();
    if (answer >= 0) {
        QTRY_COMPARE(answers.count.load(), 1);
        QCOMPARE(answers.last.load(), unsigned(answer));
        QVERIFY(!promptWindow());
        return;
    }
    QTRY_VERIFY(promptWindow());
    QCOMPARE(answers.count.load(), 0);
    zelmora::testing::click(findItem(promptWindow()->contentItem(), QStringLiteral("askNotToTrack")));
    QTRY_COMPARE(answers.count.load(), 1);
    QCOMPARE(answers.last.load(), 2u);
    QTRY_VERIFY(!promptWindow());
    QVERIFY2(settingsValue(file).contains(QLatin1String("status=2")), qPrintable(settingsValue(file)));

    // Asked once: the next requests answer at once.
    answers.request();
    answers.request();
    QTRY_COMPARE(answers.count.load(), 3);
    QCOMPARE(answers.last.load(), 2u);
    QVERIFY(!promptWindow());
}

// Where the settings file cannot be written, the answer holds for the rest of the run.
void TestTracking::unwritableSettingsAskOncePerRun()
{
    QTemporaryDir dir;
    // A folder where the file should be: no writing it (also as root).
    const QString file = dir.filePath(QStringLiteral("tracking.ini"));
    QVERIFY(QDir().mkpath(file));
    WarningCapture warnings;
    DesktopService service(file);
    Answers answers;
    answers.request();
    QTRY_VERIFY(promptWindow());
    zelmora::testing::click(findItem(promptWindow()->contentItem(), QStringLiteral("allowTracking")));
    QTRY_COMPARE(answers.count.load(), 1);
    QCOMPARE(answers.last.load(), 3u);
    QTRY_VERIFY(!promptWindow());
    // Said once, naming the file (the offscreen platform adds warnings of its own).
    const QStringList said = warnings.lines.filter(QStringLiteral("tracking answer"));
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(file), qPrintable(said.first()));

    for (int i = 0; i < 3; ++i)
        answers.request();
    QTRY_COMPARE(answers.count.load(), 4);
    QCOMPARE(answers.last.load(), 3u);
    QTest::qWait(50);
    QVERIFY(!promptWindow());

    // A new run has no memory of it: it asks again.
    DesktopService nextRun(file);
    answers.request();
    QTRY_VERIFY(promptWindow());
    zelmora::testing::click(findItem(promptWindow()->contentItem(), QStringLiteral("askNotToTrack")));
    QTRY_COMPARE(answers.count.load(), 5);
    QCOMPARE(answers.last.load(), 2u);
}

// A preset that cannot be read says so on standard error, in one line, once per run, and
// the service goes on as if there were none.
void TestTracking::unreadablePresetSaysSoOnce()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tracking.ini"));
    QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("status"), 1);
    DesktopService service(file);
    WarningCapture warnings;
    Answers answers;

    qputenv("ZELMORA_TRACKING_STATUS", "banana");
    answers.request();
    QTRY_COMPARE(answers.count.load(), 1);
    QCOMPARE(answers.last.load(), 1u); // the kept answer
    QCOMPARE(warnings.lines,
             QStringList{QStringLiteral("ZELMORA_TRACKING_STATUS=\"banana\" is not a tracking status (authorized, "
                                        "denied, restricted, notDetermined or a number); it is ignored")});

    qputenv("ZELMORA_TRACKING_STATUS", "99999999999");
    answers.request();
    QTRY_COMPARE(answers.count.load(), 2);
    QCOMPARE(answers.last.load(), 1u);
    QCOMPARE(warnings.lines.size(), 1);

    // A readable preset still wins over the kept answer, with nothing said.
    qputenv("ZELMORA_TRACKING_STATUS", "denied");
    answers.request();
    QTRY_COMPARE(answers.count.load(), 3);
    QCOMPARE(answers.last.load(), 2u);
    QCOMPARE(warnings.lines.size(), 1);
}

void TestTracking::adsFailSwitch_data()
{
    QTest::addColumn<QByteArray>("value"); // "-": not set
    QTest::addColumn<bool>("fails");
    QTest::newRow("not set") << QByteArray("-") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("yes") << QByteArray("yes") << true;
}

// ZELMORA_ADS_FAIL turns the test-ad client's interstitials off; 0 means off.
void TestTracking::adsFailSwitch()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, fails);
    if (value == "-")
        qunsetenv("ZELMORA_ADS_FAIL");
    else
        qputenv("ZELMORA_ADS_FAIL", value);
    bool done = false;
    bool gotAd = false;
    std::optional<ads::AdError> error;
    ads::MobileAds::shared().backend().loadInterstitial(
        QStringLiteral("unit"), ads::AdRequest(),
        [&](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> e) {
            gotAd = ad != nullptr;
            error = e;
            done = true;
        });
    QTRY_VERIFY(done);
    qunsetenv("ZELMORA_ADS_FAIL");
    QCOMPARE(gotAd, !fails);
    QCOMPARE(error.has_value(), fails);
}

void TestTracking::promptOverAppWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("askNotToTrack");
    QTest::addColumn<QString>("allow");
    const QString arQuestion =
        QStringLiteral("هل تريد السماح لـ «زلمورا» بتتبع نشاطك عبر تطبيقات ومواقع الشركات الأخرى؟");
    const QString enQuestion =
        QStringLiteral("Allow “زلمورا” to track your activity across other companies’ apps and websites?");
    QTest::newRow("390, Arabic") << 390 << true << arQuestion << QStringLiteral("اطلب من التطبيق عدم التتبع")
                                 << QStringLiteral("السماح");
    QTest::newRow("320, Arabic") << 320 << true << arQuestion << QStringLiteral("اطلب من التطبيق عدم التتبع")
                                 << QStringLiteral("السماح");
    QTest::newRow("390, English") << 390 << false << enQuestion << QStringLiteral("Ask App Not to Track")
                                  << QStringLiteral("Allow");
    QTest::newRow("320, English") << 320 << false << enQuestion << QStringLiteral("Ask App Not to Track")
                                  << QStringLiteral("Allow");
}

// The home screen's request shows the prompt over the app's window: its transient child,
// modal to it (clicks on the app go nowhere until it is answered), centred on it, inside
// it, with every line of its words shown.
void TestTracking::promptOverAppWindow()
{
    QFETCH(int, width);
    QFETCH(bool, arabic);
    QFETCH(QString, question);
    QFETCH(QString, askNotToTrack);
    QFETCH(QString, allow);
    if (arabic)
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));

    QTemporaryDir dir;
    DesktopService service(dir.filePath(QStringLiteral("tracking.ini")));
    ZelmoraApp app;
    QQuickView *window = app.openWindow(QSize(width, 844));
    window->setPosition(120, 60);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(promptWindow());
    QQuickWindow *prompt = promptWindow();
    QVERIFY(QTest::qWaitForWindowExposed(prompt));

    // Stacking: a transient child of the app's window, modal to it.
    QCOMPARE(prompt->transientParent(), window);
    QCOMPARE(prompt->modality(), Qt::WindowModal);
    QCOMPARE(QGuiApplication::modalWindow(), prompt);

    // Centred on the app's window and inside it, 16 points clear on each side at least.
    const QRect appBox = window->geometry();
    const QRect box = prompt->geometry();
    QVERIFY2(centredOn(box, appBox), qPrintable(QStringLiteral("prompt %1,%2 %3x%4 over app %5,%6 %7x%8")
                                                    .arg(box.x())
                                                    .arg(box.y())
                                                    .arg(box.width())
                                                    .arg(box.height())
                                                    .arg(appBox.x())
                                                    .arg(appBox.y())
                                                    .arg(appBox.width())
                                                    .arg(appBox.height())));
    QVERIFY(box.left() >= appBox.left() + 16 && box.right() <= appBox.right() - 16);
    QVERIFY(box.height() < appBox.height());

    // Words: the question and the choices in the user's language, the app's reason from
    // its package.
    QFile settings(QStringLiteral(ZELMORA_TEST_SOURCE_DIR "/../resources/settings.json"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString reason = QJsonDocument::fromJson(settings.readAll())
                               .object()
                               .value(QStringLiteral("trackingUsageDescription"))
                               .toString();
    QVERIFY(reason.size() > 20);
    auto *questionText = findItem(prompt->contentItem(), QStringLiteral("trackingQuestion"));
    auto *reasonText = findItem(prompt->contentItem(), QStringLiteral("trackingExplanation"));
    auto *denyButton = findItem(prompt->contentItem(), QStringLiteral("askNotToTrack"));
    auto *allowButton = findItem(prompt->contentItem(), QStringLiteral("allowTracking"));
    QVERIFY(questionText && reasonText && denyButton && allowButton);
    QCOMPARE(questionText->property("text").toString(), question);
    QVERIFY(reasonText->property("text").toString().contains(reason));
    QCOMPARE(denyButton->property("text").toString(), askNotToTrack);
    QCOMPARE(allowButton->property("text").toString(), allow);

    // Every line is drawn inside the prompt: no text cut, the last choice at its foot.
    for (QQuickItem *text : {questionText, reasonText}) {
        const QRectF drawn = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        QVERIFY(text->height() >= text->property("contentHeight").toReal());
        QVERIFY(text->property("lineCount").toInt() >= 2);
        QVERIFY2(QRectF(0, 0, prompt->width(), prompt->height()).contains(drawn), qPrintable(text->objectName()));
    }
    const QRectF lastChoice = allowButton->mapRectToScene(QRectF(0, 0, allowButton->width(), allowButton->height()));
    QCOMPARE(lastChoice.bottom(), qreal(prompt->height()));
    QVERIFY(denyButton->mapRectToScene(QRectF(0, 0, denyButton->width(), denyButton->height())).bottom() <=
            lastChoice.top());

    // The picture a user sees: the prompt drawn over the app's window where it stands.
    const QImage appImage = window->grabWindow();
    const QImage promptImage = prompt->grabWindow();
    QImage seen = appImage.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&seen);
        painter.drawImage(box.topLeft() - appBox.topLeft(), promptImage);
    }
    const QString dirName = QStringLiteral(ZELMORA_SCREENSHOT_DIR);
    QDir().mkpath(dirName);
    seen.save(QStringLiteral("%1/tracking_prompt_%2_%3.png").arg(dirName).arg(width).arg(arabic ? "ar" : "en"));
    // The choices' blue text is drawn in the prompt.
    bool blue = false;
    const QRect choicePixels = lastChoice.toRect();
    for (int y = choicePixels.top(); y <= choicePixels.bottom() && !blue; ++y)
        for (int x = choicePixels.left(); x <= choicePixels.right() && !blue; ++x) {
            const QColor c = promptImage.pixelColor(x, y);
            blue = c.blue() > 200 && c.red() < 80;
        }
    QVERIFY(blue);

    // Modal: a click on the app's window outside the prompt reaches nothing.
    QQmlComponent catcher(&app.engine());
    catcher.setData("import QtQuick\nMouseArea { property int clicks: 0; onClicked: clicks++ }", QUrl());
    auto *area = qobject_cast<QQuickItem *>(catcher.create());
    QVERIFY(area);
    area->setParentItem(window->contentItem());
    area->setSize(window->contentItem()->size());
    area->setZ(1e7);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QTest::qWait(20);
    QCOMPARE(area->property("clicks").toInt(), 0);

    zelmora::testing::click(allowButton);
    QTRY_VERIFY(!promptWindow());
    QTRY_VERIFY(!QGuiApplication::modalWindow());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QTRY_COMPARE(area->property("clicks").toInt(), 1);
    delete area;
}

// With no window manager the window mapped last is on top: the prompt waits for the
// app's window to be on screen before it shows, and then follows it when it moves.
void TestTracking::promptWaitsForAppWindow()
{
    QTemporaryDir dir;
    DesktopService service(dir.filePath(QStringLiteral("tracking.ini")));
    ZelmoraApp app;
    QQuickView *window = app.openWindow(QSize(390, 844));
    Answers answers;
    answers.request();
    QTest::qWait(100);
    QVERIFY(!promptWindow());

    window->setPosition(0, 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(promptWindow());
    QQuickWindow *prompt = promptWindow();
    QCOMPARE(prompt->transientParent(), window);
    window->setPosition(300, 100);
    QTRY_VERIFY(centredOn(prompt->geometry(), window->geometry()));
    window->resize(320, 700);
    QTRY_VERIFY(centredOn(prompt->geometry(), window->geometry()));
    QVERIFY(prompt->geometry().left() >= 300 + 16);

    // A narrower window makes a narrower, taller prompt, still fixed at its new size and
    // showing every word.
    const int shortHeight = prompt->height();
    window->resize(260, 700);
    QTRY_COMPARE(prompt->width(), 228);
    QVERIFY(prompt->height() > shortHeight);
    QCOMPARE(prompt->minimumSize(), prompt->size());
    QCOMPARE(prompt->maximumSize(), prompt->size());
    QTRY_VERIFY(centredOn(prompt->geometry(), window->geometry()));
    QQuickItem *allow = findItem(prompt->contentItem(), QStringLiteral("allowTracking"));
    QCOMPARE(allow->mapRectToScene(QRectF(0, 0, allow->width(), allow->height())).bottom(), qreal(prompt->height()));

    // Answered, the waiting request completes.
    zelmora::testing::click(findItem(prompt->contentItem(), QStringLiteral("askNotToTrack")));
    QTRY_COMPARE(answers.count.load(), 1);
    QCOMPARE(answers.last.load(), 2u);
}

void TestTracking::promptAnswersFromKeyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<unsigned>("status");
    QTest::newRow("Return") << QList<int>{Qt::Key_Return} << 2u;
    QTest::newRow("Tab, Return") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << 3u;
    QTest::newRow("Tab, Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter} << 2u;
}

// The focused choice answers with Return; Tab moves between the two.
void TestTracking::promptAnswersFromKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(unsigned, status);
    QTemporaryDir dir;
    DesktopService service(dir.filePath(QStringLiteral("tracking.ini")));
    Answers answers;
    answers.request();
    QTRY_VERIFY(promptWindow());
    QQuickWindow *prompt = promptWindow();
    QVERIFY(QTest::qWaitForWindowExposed(prompt));
    for (int key : keys)
        QTest::keyClick(prompt, Qt::Key(key));
    QTRY_COMPARE(answers.count.load(), 1);
    QCOMPARE(answers.last.load(), status);
}

// Closed with the window manager's close button, no choice made: the request ends as not
// determined, nothing is kept, and the next request asks again.
void TestTracking::closingPromptAnswersNotDetermined()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tracking.ini"));
    DesktopService service(file);
    Answers answers;
    answers.request();
    answers.request();
    QTRY_VERIFY(promptWindow());
    QVERIFY(promptWindow()->close());
    QTRY_COMPARE(answers.count.load(), 2);
    QCOMPARE(answers.last.load(), unsigned(TrackingNotDetermined));
    QTRY_VERIFY(!promptWindow());
    QVERIFY(!QFileInfo::exists(file));

    answers.request();
    QTRY_VERIFY(promptWindow());
    QCOMPARE(answers.count.load(), 2);
    zelmora::testing::click(findItem(promptWindow()->contentItem(), QStringLiteral("allowTracking")));
    QTRY_COMPARE(answers.count.load(), 3);
    QCOMPARE(answers.last.load(), 3u);
    QVERIFY2(settingsValue(file).contains(QLatin1String("status=3")), qPrintable(settingsValue(file)));
}

// The quit key pressed while the prompt is up ends the app: no answer is kept and none is
// given.
void TestTracking::quittingWithPromptUpKeepsNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tracking.ini"));
    DesktopService service(file);
    ZelmoraApp app;
    QQuickView *window = app.openWindow(QSize(390, 844));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(promptWindow());
    QQuickWindow *prompt = promptWindow();
    QVERIFY(QTest::qWaitForWindowExposed(prompt));
    Answers answers;
    answers.request(); // waits for the prompt too

    // The press alone: the prompt is gone before a release could reach it.
    QTimer::singleShot(0, prompt, [prompt] { QTest::keyPress(prompt, Qt::Key_Q, Qt::ControlModifier); });
    // Should the quit key not end the loop, this does, with another code.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(3); });
    QCOMPARE(QCoreApplication::exec(), 0);

    QTest::qWait(200); // an answer would be delivered by now
    QCOMPARE(answers.count.load(), 0);
    QVERIFY(!QFileInfo::exists(file));
}

// The user's settings file is found without being opened: a pipe in its place holds
// nothing up, and counts as no answer.
void TestTracking::settingsFileFoundWithoutOpeningIt()
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString expected = config.filePath(QStringLiteral("zelmora-platform/tracking.ini"));
    // Where QSettings itself puts it (no file there yet).
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zelmora-platform"),
                       QStringLiteral("tracking"))
                 .fileName(),
             expected);
    QVERIFY(QDir().mkpath(QFileInfo(expected).path()));
    QCOMPARE(::mkfifo(QFile::encodeName(expected).constData(), 0600), 0);
    QCOMPARE(TrackingManager::defaultSettingsFile(), expected);

    {
        DesktopService service{QString()}; // the user's own file
        Answers answers;
        answers.request();
        QTRY_VERIFY(promptWindow());
        zelmora::testing::click(findItem(promptWindow()->contentItem(), QStringLiteral("askNotToTrack")));
        QTRY_COMPARE(answers.count.load(), 1);
        QCOMPARE(answers.last.load(), 2u);
    }
    struct stat info
    {
    };
    QCOMPARE(::lstat(QFile::encodeName(expected).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

void TestTracking::settingsFileNotRegular_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << QStringLiteral("fifo");
    QTest::newRow("link to a pipe") << QStringLiteral("link to fifo");
    QTest::newRow("link to a device") << QStringLiteral("link to device");
    QTest::newRow("socket") << QStringLiteral("socket");
    QTest::newRow("link to nowhere") << QStringLiteral("dangling link");
}

// Something other than a regular file where the answer is kept is read as no answer, at
// once, and never written to or replaced: the answer holds for the run, as for a file
// that cannot be written.
void TestTracking::settingsFileNotRegular()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tracking.ini"));
    const QByteArray path = QFile::encodeName(file);
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    const QByteArray nowhere = QFile::encodeName(dir.filePath(QStringLiteral("missing/tracking.ini")));
    int reader = -1; // the pipe's reading end, held open so that a writer would not wait
    int socketFd = -1;
    if (kind.contains(QLatin1String("fifo"))) {
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::rename(fifo.constData(), path.constData()), 0);
        else
            QCOMPARE(::symlink(fifo.constData(), path.constData()), 0);
    } else if (kind == QLatin1String("link to device")) {
        QCOMPARE(::symlink("/dev/null", path.constData()), 0);
    } else if (kind == QLatin1String("socket")) {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    } else {
        QCOMPARE(::symlink(nowhere.constData(), path.constData()), 0);
    }
    struct stat before
    {
    };
    QCOMPARE(::lstat(path.constData(), &before), 0);

    WarningCapture warnings;
    {
        DesktopService service(file);
        Answers answers;
        answers.request();
        QTRY_VERIFY(promptWindow());
        zelmora::testing::click(findItem(promptWindow()->contentItem(), QStringLiteral("allowTracking")));
        QTRY_COMPARE(answers.count.load(), 1);
        QCOMPARE(answers.last.load(), 3u);
        QTRY_VERIFY(!promptWindow());
        // Kept for the run: the next request answers at once.
        answers.request();
        QTRY_COMPARE(answers.count.load(), 2);
        QCOMPARE(answers.last.load(), 3u);
        QVERIFY(!promptWindow());
    }
    QCOMPARE(warnings.lines.filter(QStringLiteral("tracking answer")).size(), 1);

    // The thing in its place is as it was, and nothing was written through it.
    struct stat after
    {
    };
    QCOMPARE(::lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (reader >= 0) {
        char byte;
        QCOMPARE(::read(reader, &byte, 1), ssize_t(0)); // no writer ever came: end of file
        ::close(reader);
    }
    if (socketFd >= 0)
        ::close(socketFd);
    QVERIFY(!QFileInfo::exists(QFile::decodeName(nowhere)));
    QVERIFY(!QFileInfo::exists(QFileInfo(QFile::decodeName(nowhere)).path()));
}

ZELMORA_TEST_MAIN(TestTracking)
#include "test_tracking.moc"
