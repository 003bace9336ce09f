/*
 * Holds the usage counter and the ad unit ID, which is read once from the build settings, and
 * sends tracking requests whose outcome is logged.
 */
#include "app/globalvariables.h"

#include "ads/trackingconsent.h"
#include "zelmora_settings.h"

namespace zelmora {

GlobalVariables::GlobalVariables(QObject *parent)
    : QObject(parent), m_interstitialADUnitID(QString::fromUtf8(settings::interstitialAdUnitID))
{
}

void GlobalVariables::setUsage(qint64 usage)
{
    emit objectWillChange();
    m_usage = usage;
    emit usageChanged();
}

void GlobalVariables::requestTrackingPermission()
{
    // A static function is passed because the platform takes a plain function pointer.
    requestTrackingAuthorization(&GlobalVariables::trackingAuthorizationCompleted);
}

void GlobalVariables::trackingAuthorizationCompleted(unsigned status)
{
    logTrackingStatus(status);
}

} // namespace zelmora
