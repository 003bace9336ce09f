// The start-up benchmark's baseline: the least a Qt Quick program does to show one line
// of Arabic text in a window of the app's size. It links Qt Quick only and prints
// "first-frame" on standard output as soon as its window has submitted its first frame.
// With --memory it stays up, settles as long as the app is given, and prints
// "memory MB", its proportional set size, instead.
#include "probes.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool memory = argc > 1 && std::strcmp(argv[1], "--memory") == 0;
    // The same graphics API as the app.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
    QGuiApplication application(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(390, 844);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\n"
                      "Rectangle { color: \"white\"; Text { anchors.centerIn: parent; "
                      "font.family: \"Noto Sans Arabic\"; font.pixelSize: 28; text: \"مرحبا بالقراء\" } }",
                      QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root)
        return 1;
    root->setParentItem(view.contentItem());
    root->setSize(view.size());
    if (memory) {
        QObject::connect(
            &view, &QQuickWindow::frameSwapped, &view,
            [] {
                QTimer::singleShot(3000, [] {
                    std::printf("memory %.2f\n", zelmora::bench::treeMegabytes());
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            },
            Qt::SingleShotConnection);
    } else {
        QObject::connect(
            &view, &QQuickWindow::afterFrameEnd, &view,
            [] {
                std::puts("first-frame");
                std::fflush(stdout);
                std::_Exit(0);
            },
            Qt::DirectConnection);
    }
    view.show();
    return application.exec();
}
