/*
 * Loads and presents full-screen ads for two screens. Each owner keeps a shared slot:
 * loadInterstitial fills it asynchronously through handleInterstitialLoad, and presentInterstitial
 * shows what the slot holds. The home screen loads when the meme maker appears and presents when
 * it disappears. The chapter list presents only once the usage counter, raised by each text page
 * that appears, has reached 1.
 */
#include "ads/interstitials.h"

#include "platform/application/application.h"
#include "platform/console/console.h"

namespace zelmora {

namespace ads = platform::ads;
using platform::Application;

void InterstitialSlotOwner::loadInterstitial()
{
    ads::AdRequest request;
    Application &app = Application::shared();
    request.setScene(app.windowScene(app.firstWindow()));
    ads::MobileAds::shared().requestConfiguration().testDeviceIdentifiers = {
        QString::fromLatin1(ads::kSimulatorTestDeviceID)};
    // Without a shared state object, the request goes out with an empty ad unit ID.
    const QString adUnitID = m_globalVariables ? m_globalVariables->interstitialADUnitID() : QString();
    ads::InterstitialAd::load(
        adUnitID, request,
        [slot = m_interstitial](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
            handleInterstitialLoad(slot, std::move(ad), error);
        });
}

void InterstitialSlotOwner::handleInterstitialLoad(const InterstitialSlotRef &slot,
                                                   std::shared_ptr<ads::InterstitialAd> ad,
                                                   const std::optional<ads::AdError> &error)
{
    if (error) {
        platform::printLine(QStringLiteral("Failed to load interstitial ad with error: ") +
                            error->localizedDescription);
        return;
    }
    slot->ad = std::move(ad);
}

void InterstitialSlotOwner::presentInterstitial() const
{
    Application &app = Application::shared();
    QQuickItem *root = app.rootViewController(app.firstWindow());
    // The ad is checked before the root item, so when there is an ad but no root item, nothing is
    // presented and nothing is logged.
    if (!m_interstitial->ad) {
        platform::printLine(QStringLiteral("Ad wasn't ready"));
        return;
    }
    if (root)
        m_interstitial->ad->presentFromRootViewController(root);
}

void ContentViewActions::memeMakerAppeared()
{
    loadInterstitial();
}

void ContentViewActions::memeMakerDisappeared()
{
    showInterstitial();
}

void ContentViewActions::showInterstitial()
{
    presentInterstitial();
}

void RecordListActions::listAppeared()
{
    platform::printLine(QStringLiteral("interstitial init!"));
    const qint64 usage = m_globalVariables ? m_globalVariables->usage() : 0;
    platform::printLine(QStringLiteral("usage = ") + QString::number(usage));
    // A missing state object reads as 0 and returns here, so the reset below runs only when the
    // object exists.
    if (usage < 1)
        return;
    m_globalVariables->setUsage(0);
    presentInterstitial();
}

void RecordListActions::detailAppeared()
{
    if (m_globalVariables)
        m_globalVariables->setUsage(m_globalVariables->usage() + 1);
    loadInterstitial();
}

} // namespace zelmora
