#pragma once

#include "app/globalvariables.h"
#include "platform/adclient/adclient.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <memory>

namespace zelmora {

// A view's interstitial slot: nothing, or one loaded ad. A pending load holds its own
// reference to the slot, so its completion can still write it after the view is gone.
struct InterstitialSlot
{
    std::shared_ptr<platform::ads::InterstitialAd> ad;
};
using InterstitialSlotRef = std::shared_ptr<InterstitialSlot>;

// A view that owns an interstitial slot and reads the shared state object.
class InterstitialSlotOwner : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(zelmora::GlobalVariables *globalVariables MEMBER m_globalVariables NOTIFY globalVariablesChanged)
public:
    using QObject::QObject;

    const InterstitialSlotRef &interstitial() const { return m_interstitial; }

    // Starts a load into the slot: a new request bound to the first window's scene (or
    // none), the simulator as the only test device, the shared object's ad unit. Returns
    // at once; the pending load holds the slot until its completion.
    void loadInterstitial();
    // A load completion: with no error the ad is stored as received (nothing empties
    // the slot); an error is logged and leaves the slot as it was.
    static void handleInterstitialLoad(const InterstitialSlotRef &slot,
                                       std::shared_ptr<platform::ads::InterstitialAd> ad,
                                       const std::optional<platform::ads::AdError> &error);
    // Presents the slot's ad from the first window's root item, or logs that none is
    // ready. The slot keeps its ad.
    void presentInterstitial() const;

signals:
    void globalVariablesChanged();

protected:
    QPointer<GlobalVariables> m_globalVariables;
    InterstitialSlotRef m_interstitial = std::make_shared<InterstitialSlot>();
};

// The home screen's interstitial slot and the meme maker's appear and disappear actions.
class ContentViewActions : public zelmora::InterstitialSlotOwner
{
    Q_OBJECT
    QML_ELEMENT
public:
    using InterstitialSlotOwner::InterstitialSlotOwner;

    Q_INVOKABLE void memeMakerAppeared();
    Q_INVOKABLE void memeMakerDisappeared();
    void showInterstitial();
};

// A chapter list's interstitial slot and the pacing of its presentations by the text
// pages opened from it.
class RecordListActions : public zelmora::InterstitialSlotOwner
{
    Q_OBJECT
    QML_ELEMENT
public:
    using InterstitialSlotOwner::InterstitialSlotOwner;

    // The list's appear action: logs the counter, and at 1 or more sets it back to 0 and
    // presents the slot.
    Q_INVOKABLE void listAppeared();
    // A text page's appear action: counts it and starts a fresh load.
    Q_INVOKABLE void detailAppeared();
};

} // namespace zelmora
