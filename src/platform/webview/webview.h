#pragma once

class QQmlEngine;

namespace zelmora::platform {

// Starts the web engine behind NativeWebView ahead of its first use: makes one web view
// outside any window, loads an empty page into it and drops it once the load is over, so
// that the first page a screen shows finds the engine running. Runs once per process;
// later calls do nothing.
void startWebEngine(QQmlEngine &engine);

// Closes the web views of the process as a phone's are closed: registers the URL scheme
// that pages given to NativeWebView.loadPage are served from, and turns off what the web
// engine would reach outside any request it makes (WebRTC's own sockets, host names looked
// up ahead, connections opened ahead). Call before the application object is made.
void registerWebViewScheme();

// Whether the web view started by startWebEngine has finished its load.
bool webEngineStarted();

} // namespace zelmora::platform
