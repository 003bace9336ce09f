#pragma once

class QQmlEngine;

namespace zelmora::platform {

// Starts the web engine behind NativeWebView ahead of its first use: makes one web view
// outside any window, loads an empty page into it and drops it once the load is over, so
// that the first page a screen shows finds the engine running. Runs once per process;
// later calls do nothing.
void startWebEngine(QQmlEngine &engine);

// Whether the web view started by startWebEngine has finished its load.
bool webEngineStarted();

} // namespace zelmora::platform
