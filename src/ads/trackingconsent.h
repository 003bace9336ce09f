#pragma once

#include <QString>

namespace zelmora {

// The console line for a tracking-authorization status.
QString trackingStatusLine(unsigned status);
void logTrackingStatus(unsigned status);

// Asks the platform for tracking authorization; `completed` runs once with the status,
// possibly on another thread. Returns at once.
void requestTrackingAuthorization(void (*completed)(unsigned status));

} // namespace zelmora
