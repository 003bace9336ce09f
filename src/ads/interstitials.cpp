#include "ads/interstitials.h"

#include "platform/application/application.h"
#include "platform/console/console.h"

namespace zelmora {

namespace ads = platform::ads;
using platform::Application;

namespace interstitials {

void load(const InterstitialSlotRef &slot, const GlobalVariables *globalVariables, LoadHandler handler)
{
    ads::AdRequest request;
    Application &app = Application::shared();
    request.setScene(app.windowScene(app.firstWindow()));
    ads::MobileAds::shared().requestConfiguration().testDeviceIdentifiers = {QString::fromLatin1(ads::kSimulatorTestDeviceID)};
    const QString adUnitID = globalVariables ? globalVariables->interstitialADUnitID() : QString();
    ads::InterstitialAd::load(adUnitID, request,
                              [slot, handler](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
                                  handler(slot, std::move(ad), error);
                              });
}

void handleLoad(const InterstitialSlotRef &slot, std::shared_ptr<ads::InterstitialAd> ad,
                const std::optional<ads::AdError> &error)
{
    if (error) {
        platform::printLine(QStringLiteral("Failed to load interstitial ad with error: ") + error->localizedDescription);
        return;
    }
    slot->ad = std::move(ad);
}

void present(const InterstitialSlotRef &slot)
{
    Application &app = Application::shared();
    QQuickItem *root = app.rootViewController(app.firstWindow());
    if (!slot->ad) {
        platform::printLine(QStringLiteral("Ad wasn't ready"));
        return;
    }
    if (root)
        slot->ad->presentFromRootViewController(root);
}

} // namespace interstitials

void ContentViewActions::memeMakerAppeared()
{
    loadInterstitial();
}

void ContentViewActions::memeMakerDisappeared()
{
    showInterstitial();
}

void ContentViewActions::loadInterstitial()
{
    interstitials::load(m_interstitial, m_globalVariables, &ContentViewActions::handleInterstitialLoad);
}

void ContentViewActions::showInterstitial()
{
    interstitials::present(m_interstitial);
}

void ContentViewActions::handleInterstitialLoad(const InterstitialSlotRef &slot, std::shared_ptr<ads::InterstitialAd> ad,
                                                const std::optional<ads::AdError> &error)
{
    interstitials::handleLoad(slot, std::move(ad), error);
}

void RecordListActions::listAppeared()
{
    platform::printLine(QStringLiteral("interstitial init!"));
    const qint64 usage = m_globalVariables ? m_globalVariables->usage() : 0;
    platform::printLine(QStringLiteral("usage = ") + QString::number(usage));
    if (usage < 1)
        return;
    m_globalVariables->setUsage(0);
    interstitials::present(m_interstitial);
}

void RecordListActions::detailAppeared()
{
    if (m_globalVariables)
        m_globalVariables->setUsage(m_globalVariables->usage() + 1);
    loadInterstitial();
}

void RecordListActions::loadInterstitial()
{
    interstitials::load(m_interstitial, m_globalVariables, &RecordListActions::handleInterstitialLoad);
}

void RecordListActions::handleInterstitialLoad(const InterstitialSlotRef &slot, std::shared_ptr<ads::InterstitialAd> ad,
                                               const std::optional<ads::AdError> &error)
{
    interstitials::handleLoad(slot, std::move(ad), error);
}

} // namespace zelmora
