// Start-up as a user meets it, each measure against a separate minimal program in the same
// run, on the platform the runner chose (a display where there is one):
//   - the home screen's first frame, from starting the process, against startup_baseline,
//     a minimal Qt Quick program that shows one Arabic text in a window of the same size;
//   - a tap on the chapter-list button at the first frame, to the chapter screen opened
//     (its push transition over and drawn), against the same tap in a process left to
//     settle first, with the app's animations on; a tap that opens nothing is lost;
//   - the main thread's longest stall in the two seconds after the first frame, against
//     the longest a frame may take (33 ms);
//   - memory at home (proportional set size of the app and any helper process it started),
//     settled, against the baseline program's.
// Every figure is the median over fresh child processes, app and baseline alternating.
//
// The app side runs the app's own entry, `ZelmoraApp::main`, unchanged; a pre-routine of
// the application object watches for the first Qt Quick window shown and does the child's
// measure from there.
#include "app/zelmoraapp.h"
#include "probes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZelmoraPlugin)

using namespace zelmora;

namespace {

constexpr int runs = 9;
// How long the app is left after its first frame before the settled tap and the memory
// reading; the stall probe covers this span.
constexpr int settleMs = 2000;
constexpr double frameBudgetMs = 33;

enum class Mode { FirstFrame, TapAtFirstFrame, TapSettled, Memory };
Mode s_mode = Mode::FirstFrame;

void report(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

QQuickItem *findItem(QObject *root, const char *name)
{
    return root ? root->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
}

// Taps the chapter-list button and reports "tap MS" once the chapter screen is on top,
// its transition over and a frame of it swapped, or "lost" when after three seconds the
// tap has pushed nothing.
void tapChapterList(QQuickWindow *window)
{
    QObject *root = window->contentItem();
    QQuickItem *button = findItem(root, "topicListButton");
    QQuickItem *navigation = findItem(root, "navigationView");
    QQuickItem *stack = findItem(root, "navigationStack");
    if (!button || !navigation || !stack)
        qFatal("the home screen has no chapter-list button");
    auto *clock = new QElapsedTimer;
    auto opened = [=] {
        auto *top = navigation->property("topScreen").value<QQuickItem *>();
        return top && top->objectName() == QLatin1String("mainRecordList") && !stack->property("busy").toBool();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        if (opened()) {
            std::printf("tap %.2f\n", double(clock->nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            std::_Exit(0);
        }
    });
    QTimer::singleShot(3000, window, [] {
        report("lost");
        std::_Exit(0);
    });
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    clock->start();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    window->update();
}

void measureFrom(QQuickWindow *window)
{
    switch (s_mode) {
    case Mode::FirstFrame:
        // The frame's end is taken as soon as the scene graph has submitted it, on the
        // render thread, before anything the app attaches to the frame's swap runs.
        QObject::connect(
            window, &QQuickWindow::afterFrameEnd, window,
            [window] {
                const auto api = window->rendererInterface()->graphicsApi();
                std::printf("api %s\n", api == QSGRendererInterface::OpenGL     ? "OpenGL"
                                        : api == QSGRendererInterface::Software ? "software"
                                                                                : "another graphics API");
                report("first-frame");
                std::_Exit(0);
            },
            Qt::DirectConnection);
        break;
    case Mode::TapAtFirstFrame:
        QObject::connect(
            window, &QQuickWindow::afterFrameEnd, window,
            [window] {
                QMetaObject::invokeMethod(
                    window, [window] { tapChapterList(window); }, Qt::QueuedConnection);
            },
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
        break;
    case Mode::TapSettled:
    case Mode::Memory:
        QObject::connect(
            window, &QQuickWindow::afterFrameEnd, window,
            [window] {
                QMetaObject::invokeMethod(
                    window,
                    [window] {
                        auto *probe = new bench::StallProbe(window);
                        probe->start();
                        QTimer::singleShot(settleMs, window, [window, probe] {
                            probe->stop();
                            if (s_mode == Mode::Memory) {
                                std::printf("memory %.2f\n", bench::treeMegabytes());
                                std::fflush(stdout);
                                std::_Exit(0);
                            }
                            std::printf("stall %.2f\n", probe->longestMs());
                            tapChapterList(window);
                        });
                    },
                    Qt::QueuedConnection);
            },
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
        break;
    }
}

// Starts the child's measure at the first Qt Quick window that is shown.
class FirstWindowWatcher : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_watching) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                m_watching = true;
                measureFrom(window);
            }
        }
        return false;
    }

private:
    bool m_watching = false;
};

void watchFirstWindow()
{
    QCoreApplication::instance()->installEventFilter(new FirstWindowWatcher);
}

// Starts `program` with the runner's environment, the app's animations on when `animated`,
// and its standard error discarded.
void startChild(QProcess &child, const QString &program, const QStringList &arguments, bool animated)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (animated)
        environment.remove(QStringLiteral("ZELMORA_NO_ANIMATIONS"));
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(program, arguments);
}

// Runs a child and returns the value of its first line starting with `key` (a key alone
// on its line reads as the milliseconds from starting the child to that line), or -1
// when it ends without one.
double runChild(const QString &program, const QStringList &arguments, const QByteArray &key, bool animated)
{
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    startChild(child, program, arguments, animated);
    QByteArray output;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable()) {
        child.waitForReadyRead(20);
        output += child.readAll();
        for (const QByteArray &line : output.split('\n')) {
            if (line == key) {
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                child.waitForFinished(5000);
                return ms;
            }
            if (line.startsWith(key + ' ') && output.contains(line + '\n')) {
                child.waitForFinished(5000);
                return line.mid(key.size() + 1).toDouble();
            }
        }
    }
    return -1;
}

// Runs a child to its end and returns the values of its "key value" lines.
QMap<QByteArray, double> childValues(const QString &program, const QStringList &arguments, bool animated)
{
    QProcess child;
    startChild(child, program, arguments, animated);
    QMap<QByteArray, double> values;
    if (!child.waitForFinished(30000))
        child.kill();
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        values[parts[0]] = parts.size() > 1 ? parts[1].toDouble() : 0;
    }
    return values;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool s_met = true;

void print(const QString &name, double ratio, const QString &detail, double target)
{
    std::printf("%s: %.2fx (%s, target <= %.1fx)\n", qPrintable(name), ratio, qPrintable(detail), target);
    if (ratio > target) {
        std::printf("MISSED: %s: %.2fx, target <= %.1fx\n", qPrintable(name), ratio, target);
        s_met = false;
    }
    std::fflush(stdout);
}

bool anyFailed(const std::vector<double> &values)
{
    return std::count(values.begin(), values.end(), -1.0) > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::string_view(argv[1]).starts_with("--app")) {
        const std::string_view mode(argv[1]);
        s_mode = mode == "--app-tap-first-frame" ? Mode::TapAtFirstFrame
                 : mode == "--app-tap-settled"   ? Mode::TapSettled
                 : mode == "--app-memory"        ? Mode::Memory
                                                 : Mode::FirstFrame;
        // The app sees its usual command line: the program name alone.
        qAddPreRoutine(watchFirstWindow);
        int appArgc = 1;
        return zelmora::ZelmoraApp::main(appArgc, argv);
    }

    QCoreApplication core(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString baselineProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_baseline"));
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("the default platform"));
    // The graphics API the app drew with, from a first run that also fills the file cache.
    QString api = QStringLiteral("unknown graphics API");
    {
        QProcess child;
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(self, {QStringLiteral("--app")});
        child.waitForFinished(30000);
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("api "))
                api = QString::fromUtf8(line.mid(4));
    }
    const QString firstFrameName =
        QStringLiteral("startup to home screen first frame vs bare Arabic text window (%1, %2)").arg(platform, api);
    if (!QFileInfo(baselineProgram).isExecutable()) {
        std::printf("MISSED: %s (the baseline program %s is missing)\n", qPrintable(firstFrameName),
                    qPrintable(baselineProgram));
        return 1;
    }

    // 1. First frame, after a warm-up of the baseline too.
    const QStringList appArguments{QStringLiteral("--app")};
    runChild(baselineProgram, {}, "first-frame", false);
    std::vector<double> app, baseline;
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(runChild(baselineProgram, {}, "first-frame", false));
        app.push_back(runChild(self, appArguments, "first-frame", false));
    }
    if (anyFailed(app) || anyFailed(baseline)) {
        std::printf("MISSED: %s (a child never drew its first frame)\n", qPrintable(firstFrameName));
        return 1;
    }
    print(firstFrameName, median(app) / median(baseline),
          QStringLiteral("median %1 ms vs %2 ms over %3 runs each")
              .arg(median(app), 0, 'f', 1)
              .arg(median(baseline), 0, 'f', 1)
              .arg(runs),
          1.5);

    // 2. The tap at the first frame, and 3. the main thread while the app settles.
    const QString tapName =
        QStringLiteral("tap on the chapter list at first frame to chapter screen vs same tap settled (animations on)");
    const QString stallName =
        QStringLiteral("longest main-thread stall in the %1 s after first frame vs one frame's %2 ms")
            .arg(settleMs / 1000)
            .arg(frameBudgetMs);
    std::vector<double> tapFirst, tapSettled, stalls;
    int lostTaps = 0;
    for (int i = 0; i < runs; ++i) {
        const auto first = childValues(self, {QStringLiteral("--app-tap-first-frame")}, true);
        if (first.contains("lost"))
            ++lostTaps;
        else
            tapFirst.push_back(first.value("tap", -1));
        const auto settled = childValues(self, {QStringLiteral("--app-tap-settled")}, true);
        stalls.push_back(settled.value("stall", -1));
        tapSettled.push_back(settled.value("tap", -1));
    }
    if (lostTaps > 0) {
        std::printf("MISSED: %s: %d of %d taps at the first frame opened nothing\n", qPrintable(tapName), lostTaps,
                    runs);
        s_met = false;
    } else if (anyFailed(tapFirst) || anyFailed(tapSettled) || anyFailed(stalls)) {
        std::printf("MISSED: %s (a child ended before its measure)\n", qPrintable(tapName));
        return 1;
    } else {
        print(tapName, median(tapFirst) / median(tapSettled),
              QStringLiteral("median %1 ms vs %2 ms over %3 runs each, no tap lost")
                  .arg(median(tapFirst), 0, 'f', 1)
                  .arg(median(tapSettled), 0, 'f', 1)
                  .arg(runs),
              1.5);
    }
    print(stallName, median(stalls) / frameBudgetMs,
          QStringLiteral("median of each run's longest %1 ms, longest of all %2 ms, over %3 runs")
              .arg(median(stalls), 0, 'f', 1)
              .arg(*std::max_element(stalls.begin(), stalls.end()), 0, 'f', 1)
              .arg(runs),
          1.0);

    // 4. Memory at home, settled.
    const QString memoryName = QStringLiteral("memory at home (app and helper processes) vs bare Arabic text window");
    std::vector<double> appMemory, baselineMemory;
    for (int i = 0; i < 5; ++i) {
        baselineMemory.push_back(runChild(baselineProgram, {QStringLiteral("--memory")}, "memory", false));
        appMemory.push_back(runChild(self, {QStringLiteral("--app-memory")}, "memory", true));
    }
    if (anyFailed(appMemory) || anyFailed(baselineMemory)) {
        std::printf("MISSED: %s (a child ended before its measure)\n", qPrintable(memoryName));
        return 1;
    }
    print(memoryName, median(appMemory) / median(baselineMemory),
          QStringLiteral("median %1 MB vs %2 MB proportional set size over 5 runs each")
              .arg(median(appMemory), 0, 'f', 1)
              .arg(median(baselineMemory), 0, 'f', 1),
          1.5);
    return s_met ? 0 : 1;
}
