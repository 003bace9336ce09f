// The save button's work on the main thread (window snapshot and crop of the canvas)
// against a bare grabWindow() of the same window. Encoding and writing the PNG run off
// the main thread and are not timed.
#include "app/zelmoraapp.h"
#include "memes/mememaker.h"
#include "platform/toolkit/toolkit.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtWebView/QtWebView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Depth-first search by objectName, checking a parent before its children and returning the first
// match; a null root or no match gives null.
QQuickItem *find(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = find(child, name))
            return found;
    return nullptr;
}

// Times each of `runs` calls on the steady clock and returns the middle time; nth_element only
// partly orders the times, which is enough for the one element read, so with 41 runs it is the
// 21st fastest.
template<typename F>
double medianMs(int runs, F &&work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web view module is initialised before the application object is made, which it requires.
    QtWebView::initialize();
    QGuiApplication application(argc, argv);
    zelmora::platform::Toolkit::setAnimationsDisabled(true);
    zelmora::configureGuiApplication();

    zelmora::ZelmoraApp app;
    QQuickView *window = app.openWindow();
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "bench_meme_snapshot: the window was not shown\n");
        return 1;
    }
    // The home screen's meme maker button is tapped at its centre to open the meme maker.
    QQuickItem *button = find(window->rootObject(), QStringLiteral("memeMakerButton"));
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    // Polls until an item named canvas exists with a height above zero, so the snapshot has an
    // area to crop.
    QQuickItem *canvas = nullptr;
    (void)QTest::qWaitFor([&] { return (canvas = find(window->contentItem(), QStringLiteral("canvas"))) && canvas->height() > 0; });
    if (!canvas) {
        std::fprintf(stderr, "bench_meme_snapshot: the meme maker did not open\n");
        return 1;
    }
    // The canvas's grandparent carries the topText and bottomText properties; Arabic captions set
    // there put text into every snapshot, and the short wait lets a frame draw them.
    QQuickItem *view = canvas->parentItem()->parentItem();
    view->setProperty("topText", QStringLiteral("النص العلوي"));
    view->setProperty("bottomText", QStringLiteral("النص السفلي"));
    QTest::qWait(50);

    constexpr int runs = 41;
    constexpr int rounds = 5;
    std::vector<double> ratios, saves, grabs;
    // Each result's byte size is added to sink, so neither side's work can be dropped, and a zero
    // total makes the program exit with 1.
    size_t sink = 0;
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, so that both see the same machine load.
        const double grab = medianMs(runs, [&] { sink += window->grabWindow().sizeInBytes(); });
        const double save = medianMs(runs, [&] { sink += zelmora::MemeMaker::snapshot(canvas)->sizeInBytes(); });
        grabs.push_back(grab);
        saves.push_back(save);
    }
    // Each side's figure is the median of the five round medians, the third after sorting.
    std::sort(grabs.begin(), grabs.end());
    std::sort(saves.begin(), saves.end());
    const double grab = grabs[rounds / 2];
    const double save = saves[rounds / 2];
    std::printf("meme save button main-thread work (snapshot + crop) vs bare grabWindow(): %.2fx "
                "(median %.2f ms vs %.2f ms, target <= 1.3x)\n",
                save / grab, save, grab);
    return sink == 0 ? 1 : 0;
}
