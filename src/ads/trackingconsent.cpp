/*
 * Turns a platform tracking-authorization status into one console line, and passes an
 * authorization request with a plain function callback straight to the platform.
 */
#include "ads/trackingconsent.h"

#include "platform/console/console.h"
#include "platform/tracking/tracking.h"

namespace zelmora {

QString trackingStatusLine(unsigned status)
{
    switch (status) {
    case platform::TrackingNotDetermined:
        return QStringLiteral("Hmm, the user has not yet received an authorization request");
    case platform::TrackingRestricted:
        return QStringLiteral("Hmm, the permissions we got are restricted");
    case platform::TrackingDenied:
        return QStringLiteral("Oh no, we didn't get the permission :(");
    case platform::TrackingAuthorized:
        return QStringLiteral("Yeah, we got permission :)");
    // Any status outside the four known values gets the same wording as a refusal.
    default:
        return QStringLiteral("Looks like we didn't get permission");
    }
}

void logTrackingStatus(unsigned status)
{
    platform::printLine(trackingStatusLine(status));
}

void requestTrackingAuthorization(void (*completed)(unsigned status))
{
    platform::TrackingManager::requestTrackingAuthorization(completed);
}

} // namespace zelmora
