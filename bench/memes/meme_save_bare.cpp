// The baseline of the meme save benchmark, a program of its own: the app's window with
// the meme maker open, and for each save only a bare grabWindow(), the canvas's pixels
// copied out of it, and that copy written as a PNG file and flushed to the disk, all on
// the main thread. Driven by bench_meme_save through standard input.
#include "memesavebench.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cmath>
#include <cstdio>
#include <unistd.h>

using namespace zelmora::bench;

int main(int argc, char *argv[])
{
    prepareProcess();
    QGuiApplication application(argc, argv);
    configureApplication();
    MemeMakerWindow screen;
    if (!openMemeMaker(screen))
        return 1;
    const QString path = QDir::home().filePath(QStringLiteral("bare.png"));

    return serveSaves([&] {
        const auto start = std::chrono::steady_clock::now();
        const QImage window = screen.window->grabWindow();
        const double blocked = msSince(start);

        // The whole pixels under the canvas, at the window's pixel ratio.
        const qreal scale = screen.window->effectiveDevicePixelRatio();
        const QPointF origin = screen.canvas->mapToScene(QPointF(0, 0));
        const QPoint topLeft(int(std::floor(origin.x() * scale)), int(std::floor(origin.y() * scale)));
        const QPoint end(int(std::ceil((origin.x() + screen.canvas->width()) * scale)),
                         int(std::ceil((origin.y() + screen.canvas->height()) * scale)));
        const QImage picture = window.copy(QRect(topLeft, end - QPoint(1, 1)));
        QFile file(path);
        bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QImageWriter writer(&file, "png");
        written = written && writer.write(picture) && file.flush() && ::fsync(file.handle()) == 0;
        file.close();
        SaveTimes times{msSince(start), blocked, QFileInfo(path).size()};
        if (!written)
            std::fprintf(stderr, "meme_save_bare: the picture was not written\n");
        QFile::remove(path);
        return times;
    });
}
