/*
 * Helpers for the processes on either side of the meme save benchmark. Call prepareProcess before
 * the QGuiApplication exists and configureApplication after it. openMemeMaker then builds the
 * app's window, taps through to the meme maker, writes both captions and settles. serveSaves then
 * hands control to the driving process, running one supplied save per "save" line. The
 * MemeMakerWindow filled by openMemeMaker owns the app and points at the items each save needs.
 */
#include "memesavebench.h"

#include "platform/toolkit/toolkit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <cstdio>
#include <iostream>
#include <string>

namespace zelmora::bench {
namespace {

// Depth-first search that checks a parent before its children and returns the first item with that
// object name, or nullptr when none matches or the root is null.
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

// Returns false so that callers can write return fail(...) and report the failure in one step.
bool fail(const char *what)
{
    std::fprintf(stderr, "meme save benchmark: %s\n", what);
    return false;
}

} // namespace

void prepareProcess()
{
    zelmora::prepareProcess();
}

void configureApplication()
{
    // Animations are disabled in the toolkit before the app's own configuration runs.
    platform::Toolkit::setAnimationsDisabled(true);
    configureGuiApplication();
}

bool openMemeMaker(MemeMakerWindow &screen)
{
    screen.app = std::make_unique<ZelmoraApp>();
    screen.window = screen.app->openWindow();
    screen.window->show();
    if (!QTest::qWaitForWindowExposed(screen.window))
        return fail("the window was not shown");
    QQuickItem *button = find(screen.window->rootObject(), QStringLiteral("memeMakerButton"));
    if (!button)
        return fail("no meme maker button");
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    // The lookups are repeated on every poll because the meme maker's items exist only after the
    // pushed screen is built. A height above zero means the canvas has been laid out. On QTest's
    // default timeout this fails.
    if (!QTest::qWaitFor([&] {
            screen.canvas = find(screen.window->contentItem(), QStringLiteral("canvas"));
            screen.saveButton = find(screen.window->contentItem(), QStringLiteral("saveButton"));
            return screen.canvas && screen.saveButton && screen.canvas->height() > 0;
        }))
        return fail("the meme maker did not open");
    // Climbs from the canvas to its memeView ancestor, which holds the caption properties.
    QQuickItem *view = screen.canvas;
    while (view && view->objectName() != QLatin1String("memeView"))
        view = view->parentItem();
    if (!view)
        return fail("no meme view");
    view->setProperty("topText", QStringLiteral("النص العلوي"));
    view->setProperty("bottomText", QStringLiteral("النص السفلي"));
    // The pointer rests where the save button is tapped.
    QTest::mouseMove(
        screen.window,
        screen.saveButton->mapToScene(QPointF(screen.saveButton->width() / 2, screen.saveButton->height() / 2))
            .toPoint());
    // Settled: the banner and the captions drawn.
    QTest::qWait(500);
    return true;
}

int serveSaves(const std::function<SaveTimes()> &save)
{
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    // Lines other than "save" are ignored. Ending standard input stops the loop just as "quit"
    // does, and both return 0.
    while (std::getline(std::cin, line) && line != "quit") {
        if (line != "save")
            continue;
        // Pending events are handled here, before the save's clock starts. An example output line
        // is "result 12.3456 3.2100 40960".
        QTest::qWait(30);
        const SaveTimes times = save();
        std::printf("result %.4f %.4f %lld\n", times.totalMs, times.blockedMs, static_cast<long long>(times.bytes));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace zelmora::bench
