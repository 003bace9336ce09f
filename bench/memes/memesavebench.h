#pragma once

// What the two sides of the meme save benchmark share: the app's window with the meme
// maker open, and the line protocol by which the benchmark drives each side's process.
#include "app/zelmoraapp.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <chrono>
#include <functional>
#include <memory>

namespace zelmora::bench {

struct MemeMakerWindow
{
    std::unique_ptr<ZelmoraApp> app;
    QQuickView *window = nullptr;
    QQuickItem *canvas = nullptr;
    QQuickItem *saveButton = nullptr;
};

// Sets up the process as the app does (before and after the application object is made).
void prepareProcess();
void configureApplication();

// Opens the app's window, pushes the meme maker and writes both captions; false on
// failure, with a line on standard error.
bool openMemeMaker(MemeMakerWindow &screen);

struct SaveTimes
{
    double totalMs = 0;   // from the start of the save to the picture complete on disk
    double blockedMs = 0; // how long the main thread was held
    qint64 bytes = 0;     // the size of the PNG file written
};

// Prints "ready", then for each line "save" on standard input runs one save and prints
// "result TOTAL BLOCKED BYTES" (milliseconds, file size); ends at "quit" or the end of input. Pending
// events are handled between saves, outside the times.
int serveSaves(const std::function<SaveTimes()> &save);

inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace zelmora::bench
