#pragma once

namespace zelmora::platform {

// Makes SIGTERM, SIGINT and SIGHUP end the application the way its quit key does: the
// event loop is asked to quit, so its windows close and what runs at the end of the loop
// (pictures still being written) finishes. A second signal of a kind ends the process at
// once, as if nothing had been installed (each kind for itself). Call once the
// application object exists.
void quitOnTerminationSignals();

} // namespace zelmora::platform
