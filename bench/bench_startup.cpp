// Time from process start to the home screen's first frame, beside a separate minimal Qt
// Quick program (startup_baseline, linking Qt Quick only) that shows one Arabic text in a
// window of the same size. The parent runs each as a fresh child process, alternating, and
// times from starting the process to the child's "first-frame" line.
//
// The app side runs the app's own entry, `ZelmoraApp::main`, unchanged; a pre-routine of
// the application object watches for the first Qt Quick window shown and ends the process
// as soon as that window's first frame is swapped, so nothing the app does after its first
// frame is counted.
#include "app/zelmoraapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZelmoraPlugin)

namespace {

constexpr const char *measureName = "startup to home screen first frame vs bare Arabic text window";
constexpr double target = 2.0;
constexpr int runs = 11;

// Reports the first frame of the first Qt Quick window that is shown, then ends the process
// at once (from the render thread when there is one). The frame's end is taken as soon as
// the scene graph has submitted it, before anything the app attaches to the frame's swap
// runs, so that work the app starts after its first frame is never counted.
class FirstFrameReporter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_watching) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                m_watching = true;
                connect(window, &QQuickWindow::afterFrameEnd, window, [] {
                    std::puts("first-frame");
                    std::fflush(stdout);
                    std::_Exit(0);
                }, Qt::DirectConnection);
            }
        }
        return false;
    }

private:
    bool m_watching = false;
};

void watchFirstFrame()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameReporter);
}

// Milliseconds from starting `program` to its "first-frame" line, or -1 when it ends
// without one.
double timeChild(const QString &program, const QStringList &arguments)
{
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    QByteArray output;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable()) {
        child.waitForReadyRead(50);
        output += child.readAll();
        if (output.contains("first-frame\n")) {
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            child.waitForFinished(5000);
            return ms;
        }
    }
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::string_view(argv[1]) == "--app") {
        // The app sees its usual command line: the program name alone.
        qAddPreRoutine(watchFirstFrame);
        int appArgc = 1;
        return zelmora::ZelmoraApp::main(appArgc, argv);
    }

    QCoreApplication core(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString baselineProgram = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_baseline"));
    if (!QFileInfo(baselineProgram).isExecutable()) {
        std::printf("MISSED: %s (the baseline program %s is missing)\n", measureName, qPrintable(baselineProgram));
        return 1;
    }
    const QStringList appArguments{QStringLiteral("--app")};
    std::vector<double> app, baseline;
    timeChild(self, appArguments); // warm the file cache
    timeChild(baselineProgram, {});
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(timeChild(baselineProgram, {}));
        app.push_back(timeChild(self, appArguments));
    }
    if (std::count(app.begin(), app.end(), -1.0) || std::count(baseline.begin(), baseline.end(), -1.0)) {
        std::printf("MISSED: %s (a child never drew its first frame)\n", measureName);
        return 1;
    }
    const double a = median(app), b = median(baseline);
    const double ratio = a / b;
    std::printf("%s: %.2fx (median %.1f ms vs %.1f ms over %d runs each, target <= %.1fx)\n", measureName, ratio, a, b,
                runs, target);
    if (ratio > target) {
        std::printf("MISSED: %s: %.2fx, target <= %.1fx\n", measureName, ratio, target);
        return 1;
    }
    return 0;
}
