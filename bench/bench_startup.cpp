// Time from process start to the home screen's first frame, beside a bare Qt Quick window
// showing one Arabic text. The parent runs each as a child process, alternating, and
// times from the start of the process to the child's "first-frame" line.
#include "app/zelmoraapp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebView/QtWebView>
#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZelmoraPlugin)

namespace {

void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::puts("first-frame");
        std::fflush(stdout);
        std::_Exit(0);
    });
}

int runApp(int argc, char *argv[])
{

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication application(argc, argv);
    zelmora::configureGuiApplication();
    zelmora::ZelmoraApp app;
    QQuickView *window = app.openWindow();

    reportFirstFrame(window);
    window->show();
    return application.exec();
}

int runBaseline(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(390, 844);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: \"white\"; Text { anchors.centerIn: parent; "
                      "font.family: \"Noto Sans Arabic\"; font.pixelSize: 28; text: \"مرحبا بالقراء\" } }",
                      QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    root->setParentItem(view.contentItem());
    root->setSize(view.size());
    reportFirstFrame(&view);
    view.show();
    return application.exec();
}

double timeChild(const QString &program, const QString &mode)
{
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    child.start(program, {mode});
    while (child.state() != QProcess::NotRunning || child.bytesAvailable()) {
        child.waitForReadyRead(50);
        if (child.readAll().contains("first-frame")) {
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
    if (argc > 1 && std::string_view(argv[1]) == "--app")
        return runApp(argc, argv);
    if (argc > 1 && std::string_view(argv[1]) == "--baseline")
        return runBaseline(argc, argv);

    QCoreApplication core(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    constexpr int runs = 11;
    std::vector<double> app, baseline;
    timeChild(self, QStringLiteral("--app")); // warm the file cache
    timeChild(self, QStringLiteral("--baseline"));
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(timeChild(self, QStringLiteral("--baseline")));
        app.push_back(timeChild(self, QStringLiteral("--app")));
    }
    if (std::count(app.begin(), app.end(), -1.0) || std::count(baseline.begin(), baseline.end(), -1.0)) {
        std::puts("startup to home screen first frame: failed (a child never drew its first frame)");
        return 1;
    }
    const double a = median(app), b = median(baseline);
    std::printf("startup to home screen first frame vs bare Arabic text window: %.2fx (median %.1f ms vs %.1f ms over %d runs, target <= 2.0x)\n",
                a / b, a, b, runs);
    return 0;
}
