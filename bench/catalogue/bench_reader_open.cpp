// Opening a text in the app as a user does, against a bare web view loading the same page
// warm in the same process:
//   - the first text of a run, from the tap on its row to its page loaded, in a fresh
//     process whose home screen appeared a user's few taps earlier;
//   - a later text of the same run, from the tap to the page loaded.
// Each run is a child process (this program with --run), so that every first text is the
// first of its process.
#include "app/zelmoraapp.h"
#include "catalogue/detailpage.h"
#include "catalogue/modeldata.h"
#include "platform/webview/webview.h"
#include "timing.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QtWebView/QtWebView>
#include <cstdio>

using namespace zelmora;

namespace {

// How long a quick user looks at each screen before the next tap.
constexpr int userPaceMs = 600;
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

bool pageLoaded(QQuickItem *webView)
{
    return webView && !webView->property("loading").toBool() && webView->property("loadProgress").toInt() == 100;
}

// One run: prints "first LATER... bare BARE..." in milliseconds.
int runOnce(int argc, char *argv[])
{
    qputenv("ZELMORA_ADS_FAIL", "1"); // no interstitial covers the list between texts
    QGuiApplication application(argc, argv);
    configureGuiApplication();
    ZelmoraApp app;
    QQuickView *window = app.openWindow();
    bool shown = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { shown = true; }, Qt::SingleShotConnection);
    window->show();
    if (!waitUntil([&] { return shown; }))
        qFatal("the home screen was not shown");
    QQuickItem *navigation = itemNamed(window->rootObject(), QStringLiteral("navigationView"));
    auto top = [&] { return navigation->property("topScreen").value<QQuickItem *>(); };

    pause(userPaceMs);
    tap(itemNamed(top(), QStringLiteral("topicListButton")));
    pause(userPaceMs);
    tap(itemNamed(top(), QStringLiteral("chapterButton1")));
    pause(userPaceMs);
    QQuickItem *list = top();

    // From the tap on a row to the reader's page loaded.
    auto openText = [&] {
        QQuickItem *row = itemsNamed(list, QStringLiteral("recordLink")).first();
        QQuickItem *webView = nullptr;
        const double ms = bench::timeMs([&] {
            tap(row);
            if (top()->objectName() != QLatin1String("htmlDetailView"))
                qFatal("the tap opened %s, not a text", qPrintable(top()->objectName()));
            webView = itemNamed(top(), QStringLiteral("webView"));
            if (!waitUntil([&] { return pageLoaded(webView); }))
                qFatal("the text did not load");
        });
        QMetaObject::invokeMethod(navigation, "pop");
        pause(userPaceMs);
        return ms;
    };
    std::printf("first %.2f\n", openText());
    for (int i = 0; i < laterTexts; ++i)
        std::printf("later %.2f\n", openText());

    // The bare web view: the platform's own web view item, loading the same page.
    const TopicRecord record = loadTopicRecords(QStringLiteral("topics5.json")).front();
    const QString page = assembleDetailPage(window->width(), QString::fromStdString(record.title),
                                            QString::fromStdString(record.detail));
    QQmlComponent bare(&app.engine());
    bare.setData("import QtQuick\nimport QtWebView\nWebView {}", QUrl());
    for (int i = 0; i < laterTexts; ++i) {
        QQuickItem *webView = nullptr;
        const double ms = bench::timeMs([&] {
            webView = qobject_cast<QQuickItem *>(bare.create());
            if (!webView)
                qFatal("%s", qPrintable(bare.errorString()));
            webView->setParentItem(window->contentItem());
            webView->setSize(window->size());
            QMetaObject::invokeMethod(webView, "loadPage", Q_ARG(QString, page), Q_ARG(QUrl, detailPageBaseURL()));
            if (!waitUntil([&] { return pageLoaded(webView) && webView->property("url").isValid(); }))
                qFatal("the bare web view did not load");
        });
        delete webView;
        pause(100);
        std::printf("bare %.2f\n", ms);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--run") {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        zelmora::platform::registerWebViewScheme();
        QtWebView::initialize();
        return runOnce(argc, argv);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication core(argc, argv);
    std::vector<double> first, later, bare;
    for (int i = 0; i < runs; ++i) {
        QProcess run;
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run")});
        if (!run.waitForFinished(120000) || run.exitCode() != 0) {
            std::fprintf(stderr, "%s", run.readAllStandardError().constData());
            std::printf("MISSED: opening a text: a run failed\n");
            return 1;
        }
        std::vector<double> runLater, runBare;
        for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 2)
                continue;
            const double ms = parts[1].toDouble();
            if (parts[0] == "first")
                first.push_back(ms);
            else if (parts[0] == "later")
                runLater.push_back(ms);
            else if (parts[0] == "bare")
                runBare.push_back(ms);
        }
        if (runLater.empty() || runBare.empty()) {
            std::printf("MISSED: opening a text: a run printed no times\n");
            return 1;
        }
        later.push_back(bench::median(runLater));
        bare.push_back(bench::median(runBare));
    }
    const double firstMs = bench::median(first), laterMs = bench::median(later), bareMs = bench::median(bare);
    bool met = true;
    auto report = [&](const char *name, double ms, double target) {
        const double ratio = ms / bareMs;
        std::printf("%s: %.2fx (median %.1f ms vs %.1f ms, target <= %.1fx)\n", name, ratio, ms, bareMs, target);
        if (ratio > target) {
            std::printf("MISSED: %s %.2fx, target <= %.1fx\n", name, ratio, target);
            met = false;
        }
    };
    report("opening the first text of a run vs warm bare web view load", firstMs, 1.5);
    report("opening a later text vs warm bare web view load", laterMs, 1.2);
    std::fflush(stdout);
    return met ? 0 : 1;
}
