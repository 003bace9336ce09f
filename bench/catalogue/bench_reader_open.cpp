// Opening a text in the app as a user does, animations on, against a bare web view
// showing the same page warm in the same process; each from the tap (or the bare view's
// load call) to the page painted: its text, and its first picture:
//   - the first text of a run, in a fresh process whose home screen appeared a user's few
//     taps earlier, its row tapped half a second after the chapter's list appeared;
//   - a later text of the same run.
// "Painted" is the first frame the window swaps after the page has drawn it: the page
// reports, two animation frames after its heading exists (or its first picture has
// loaded), that it has produced a frame with it.
// Each run is a child process (this program with --run), so that every first text is the
// first of its process.
#include "app/zelmoraapp.h"
#include "catalogue/detailpage.h"
#include "catalogue/modeldata.h"
#include "timing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJSValue>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace zelmora;

namespace {

// How long a quick user looks at each screen before the next tap.
constexpr int userPaceMs = 600;
// How long after a chapter's list appears its first row is tapped.
constexpr int listPaceMs = 500;
constexpr int laterTexts = 5;
constexpr int runs = 7;

// Runs the event loop until `done` holds; the web engine works in this loop, so it is
// never put to sleep.
bool waitUntil(const std::function<bool()> &done, int milliseconds = 20000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline, poll;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    deadline.start(milliseconds);
    poll.start(1);
    loop.exec();
    return done();
}

void pause(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (root->objectName() == name)
        found << root;
    for (QQuickItem *child : root->childItems())
        found << itemsNamed(child, name);
    return found;
}

QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    const auto found = itemsNamed(root, name);
    if (found.isEmpty())
        qFatal("no item %s", qPrintable(name));
    return found.first();
}

void tap(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Receives what the page's paint probe returns.
class ProbeResult : public QObject
{
    Q_OBJECT
public:
    bool pending = false;
    int state = 0;
    Q_INVOKABLE void set(const QVariant &result)
    {
        state = result.toInt();
        pending = false;
    }
};

// Bit 1: the heading has been in a frame the page produced; bit 2: the first picture has.
const QString paintProbe =
    QStringLiteral("(function () {"
                   " var p = window.zelmoraPaint || (window.zelmoraPaint = {});"
                   " function later(key) { requestAnimationFrame(function () { requestAnimationFrame(function () { "
                   "p[key] = true; }); }); }"
                   " if (!p.t && document.querySelector('h2')) { p.t = true; later('text'); }"
                   " var img = document.images[0];"
                   " if (!p.i && img && img.complete && img.naturalWidth > 0) { p.i = true; later('picture'); }"
                   " return (p.text ? 1 : 0) + (p.picture ? 2 : 0);"
                   "})()");

struct PaintTimes
{
    double text = -1;
    double picture = -1;
};

// Times from `clock`'s start to the window's first frame after the web view's page painted
// its text and its first picture.
PaintTimes waitForPaint(QQmlEngine &engine, QQuickItem *webView, QQuickWindow *window, const QElapsedTimer &clock)
{
    ProbeResult result;
    QQmlEngine::setObjectOwnership(&result, QQmlEngine::CppOwnership);
    const QJSValue callback =
        engine.evaluate(QStringLiteral("(function(sink) { return function(r) { sink.set(r); }; })"))
            .call({engine.newQObject(&result)});
    PaintTimes times;
    int seen = 0;       // bits whose paint has been reported by the page
    int swappedFor = 0; // bits whose following window frame has been swapped
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if ((seen & 1) && !(swappedFor & 1))
            times.text = now;
        if ((seen & 2) && !(swappedFor & 2))
            times.picture = now;
        swappedFor = seen;
    });
    const bool done = waitUntil([&] {
        if (!result.pending) {
            if ((result.state & ~seen) != 0) {
                seen |= result.state;
                window->update();
            }
            if (seen != 3) {
                result.pending = true;
                QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, paintProbe),
                                          Q_ARG(QJSValue, callback));
            }
        }
        return swappedFor == 3;
    });
    QObject::disconnect(connection);
    // A reply still on its way must not reach the gone receiver.
    waitUntil([&] { return !result.pending; }, 5000);
    if (!done)
        qFatal("the page was not painted");
    return times;
}

// One run: prints "first-text MS", "first-picture MS", then "later-text MS",
// "later-picture MS" per later text, then "bare-text MS", "bare-picture MS" per bare view.
int runOnce(int argc, char *argv[])
{
    qputenv("ZELMORA_ADS_FAIL", "1");   // no interstitial covers the list between texts
    qunsetenv("ZELMORA_NO_ANIMATIONS"); // screens move as a user sees them
    QGuiApplication application(argc, argv);
    configureGuiApplication();
    ZelmoraApp app;
    QQuickView *window = app.openWindow();
    bool shown = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&] { shown = true; }, Qt::SingleShotConnection);
    window->show();
    if (!waitUntil([&] { return shown; }))
        qFatal("the home screen was not shown");
    QQuickItem *navigation = itemNamed(window->rootObject(), QStringLiteral("navigationView"));
    auto top = [&] { return navigation->property("topScreen").value<QQuickItem *>(); };

    pause(userPaceMs);
    tap(itemNamed(top(), QStringLiteral("topicListButton")));
    pause(userPaceMs);
    tap(itemNamed(top(), QStringLiteral("chapterButton1")));
    // The list appears as the tap pushes it; its first row is tapped half a second later.
    pause(listPaceMs);
    QQuickItem *list = top();

    // From the tap on a row to the reader's page painted.
    auto openText = [&](const char *name) {
        QQuickItem *row = itemsNamed(list, QStringLiteral("recordLink")).first();
        QElapsedTimer clock;
        clock.start();
        tap(row);
        if (top()->objectName() != QLatin1String("htmlDetailView"))
            qFatal("the tap opened %s, not a text", qPrintable(top()->objectName()));
        const PaintTimes times = waitForPaint(app.engine(), itemNamed(top(), QStringLiteral("webView")), window, clock);
        std::printf("%s-text %.2f\n%s-picture %.2f\n", name, times.text, name, times.picture);
        QMetaObject::invokeMethod(navigation, "pop");
        pause(userPaceMs);
    };
    openText("first");
    for (int i = 0; i < laterTexts; ++i)
        openText("later");

    // The bare web view: the web engine's own view item, loading the same page as a string
    // with the picture folder as its base. It has a profile of its own, outside the app's
    // closed one, so that nothing of the app's sandbox is in its way.
    const TopicRecord record = loadTopicRecords(QStringLiteral("topics5.json")).front();
    const QString page = assembleDetailPage(window->width(), QString::fromStdString(record.title),
                                            QString::fromStdString(record.detail));
    QQmlComponent bareProfile(&app.engine());
    bareProfile.setData("import QtWebEngine\nWebEngineProfile {}", QUrl());
    std::unique_ptr<QObject> profile(bareProfile.create());
    if (!profile)
        qFatal("%s", qPrintable(bareProfile.errorString()));
    QQmlComponent bare(&app.engine());
    bare.setData("import QtQuick\nimport QtWebEngine\nWebEngineView {}", QUrl());
    for (int i = 0; i < laterTexts; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto *webView = qobject_cast<QQuickItem *>(
            bare.createWithInitialProperties({{QStringLiteral("profile"), QVariant::fromValue(profile.get())}}));
        if (!webView)
            qFatal("%s", qPrintable(bare.errorString()));
        webView->setParentItem(window->contentItem());
        webView->setSize(window->size());
        webView->setZ(1000);
        QMetaObject::invokeMethod(webView, "loadHtml", Q_ARG(QString, page), Q_ARG(QUrl, detailPageBaseURL()));
        const PaintTimes times = waitForPaint(app.engine(), webView, window, clock);
        delete webView;
        pause(100);
        std::printf("bare-text %.2f\nbare-picture %.2f\n", times.text, times.picture);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--run") {
        zelmora::prepareProcess();
        return runOnce(argc, argv);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication core(argc, argv);
    std::map<std::string, std::vector<double>> medians; // per measure, one median per run
    for (int i = 0; i < runs; ++i) {
        QProcess run;
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run")});
        if (!run.waitForFinished(120000) || run.exitCode() != 0) {
            std::fprintf(stderr, "%s", run.readAllStandardError().constData());
            std::printf("MISSED: opening a text: a run failed\n");
            return 1;
        }
        std::map<std::string, std::vector<double>> values;
        for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2)
                values[parts[0].toStdString()].push_back(parts[1].toDouble());
        }
        for (const char *key :
             {"first-text", "first-picture", "later-text", "later-picture", "bare-text", "bare-picture"}) {
            if (values[key].empty()) {
                std::printf("MISSED: opening a text: a run printed no %s time\n", key);
                return 1;
            }
            medians[key].push_back(bench::median(values[key]));
        }
    }
    bool met = true;
    auto report = [&](const char *name, const char *key, const char *bareKey, double target) {
        const double ms = bench::median(medians[key]), bareMs = bench::median(medians[bareKey]);
        const double ratio = ms / bareMs;
        std::printf("%s: %.2fx (median %.1f ms vs %.1f ms over %d runs, target <= %.1fx)\n", name, ratio, ms, bareMs,
                    runs, target);
        if (ratio > target) {
            std::printf("MISSED: %s %.2fx, target <= %.1fx\n", name, ratio, target);
            met = false;
        }
    };
    report("first text of a run, tap to text painted vs warm bare web view (animations on)", "first-text", "bare-text",
           1.5);
    report("first text of a run, tap to first picture painted vs warm bare web view (animations on)", "first-picture",
           "bare-picture", 1.5);
    report("later text, tap to text painted vs warm bare web view (animations on)", "later-text", "bare-text", 1.2);
    report("later text, tap to first picture painted vs warm bare web view (animations on)", "later-picture",
           "bare-picture", 1.2);
    std::fflush(stdout);
    return met ? 0 : 1;
}

#include "bench_reader_open.moc"
