/*
 * Routes the Ads singleton's calls. The banner size comes from the banner code. The tracking
 * request goes through MainRecordList, which asks for authorization and logs the status handed
 * back.
 */
#include "ads/adsservice.h"

#include "ads/banner.h"
#include "ads/trackingconsent.h"
#include "app/globalvariables.h"

namespace zelmora {

QSizeF Ads::adaptiveBannerSize() const
{
    return zelmora::adaptiveBannerSize();
}

void Ads::requestChapterScreenTrackingPermission(GlobalVariables *globalVariables) const
{
    MainRecordList::requestTrackingPermission(globalVariables);
}

void MainRecordList::requestTrackingPermission(GlobalVariables *)
{
    requestTrackingAuthorization(&MainRecordList::trackingAuthorizationCompleted);
}

void MainRecordList::trackingAuthorizationCompleted(unsigned status)
{
    logTrackingStatus(status);
}

} // namespace zelmora
