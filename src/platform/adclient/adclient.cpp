/*
 * Implements the advertising front on a backend that can be swapped. MobileAds owns a desktop
 * backend and forwards every call to it, or to a backend installed with setBackend. The desktop
 * backend imitates the service with timers and bundled QML creatives. It delivers banner and
 * interstitial loads later on the event loop and presents interstitials as an overlay on the given
 * root item. BannerView and InterstitialAd reach the backend through MobileAds::shared(), so a
 * swap takes effect on their next call.
 */
#include "platform/adclient/adclient.h"

#include "platform/toolkit/toolkit.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace zelmora::platform::ads {
namespace {

// Serves local test creatives after a short delay, as a real client would after a
// round trip. Reaches no network.
class DesktopAdClient final : public AdClientBackend
{
public:
    void start() override {}
    AdSize adaptiveBannerSize(qreal width) override { return anchoredAdaptiveBannerSize(width); }
    void loadBanner(BannerView *banner, const AdRequest &) override
    {
        QPointer<BannerView> target(banner);
        // With the banner as the timer's context, the callback is dropped if the banner is
        // destroyed first.
        QTimer::singleShot(150, banner, [target] {
            if (!target)
                return;
            // The engine comes from the root item first, then from the item two levels above the
            // banner.
            QQmlEngine *engine = qmlEngine(target->rootViewController());
            if (!engine && target->parentItem())
                engine = qmlEngine(target->parentItem()->parentItem());
            if (!engine)
                return; // nothing to draw with: the banner stays empty
            QQmlComponent component(
                engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/adclient/TestBannerCreative.qml")));
            // create() yields null when the component fails to load, and then no creative is
            // shown.
            auto *creative = qobject_cast<QQuickItem *>(component.create());
            if (!creative)
                return;
            target->showCreative(creative);
        });
    }

    void loadInterstitial(const QString &adUnitID, const AdRequest &, InterstitialLoadCompletion completion) override
    {
        // Captures by value; the completion runs 400 ms later on the application object's thread,
        // after load has returned.
        QTimer::singleShot(400, QCoreApplication::instance(), [adUnitID, completion = std::move(completion)] {
            // The empty-unit check comes before the serving switch, so an empty id reports the
            // request error even when serving is off.
            if (adUnitID.isEmpty()) {
                completion(nullptr, AdError{QStringLiteral("Invalid request: the ad unit identifier is empty.")});
                return;
            }
            if (adServingTurnedOff()) {
                completion(nullptr,
                           AdError{QStringLiteral("No ad to show: ad serving is turned off (ZELMORA_ADS_FAIL).")});
                return;
            }
            // Each successful load gives a new InterstitialAd owned by a shared_ptr, which
            // presentFromRootViewController needs for shared_from_this.
            completion(std::make_shared<InterstitialAd>(adUnitID), std::nullopt);
        });
    }

    void presentInterstitial(const std::shared_ptr<InterstitialAd> &, QQuickItem *root) override
    {
        if (!root)
            return;
        QQuickWindow *window = root->window();
        QQmlEngine *engine = qmlEngine(root);
        // For a root not made by QML, the engine comes from the first QML-made item under the
        // window's content item.
        if (!engine && window)
            engine = qmlEngine(firstQmlItem(window->contentItem()));
        if (!engine)
            return;
        // Only a direct child named interstitialOverlay counts, so a second present while one is
        // up does nothing.
        if (root->findChild<QQuickItem *>(QStringLiteral("interstitialOverlay"), Qt::FindDirectChildrenOnly))
            return; // already showing
        QQmlComponent component(
            engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/adclient/TestInterstitialCreative.qml")));
        auto *overlay = qobject_cast<QQuickItem *>(component.create());
        if (!overlay)
            return;
        // Both the QObject parent and the visual parent are the root, so the overlay draws over
        // the root's content.
        overlay->setParent(root);
        overlay->setParentItem(root);
        // A z far above any sibling's keeps the overlay on top of the root's other children.
        overlay->setZ(1e6);
        // The ad covers the screen under it while it shows, and takes the keyboard: its
        // close button has the focus, with its ring.
        Toolkit::coverRootView(overlay);
        // Called by name, so the method lives in the QML creative, and the call does nothing if
        // the creative lacks it.
        QMetaObject::invokeMethod(overlay, "takeFocus");
        // Its close button takes it down.
        QQmlEngine::setObjectOwnership(overlay, QQmlEngine::JavaScriptOwnership);
    }

private:
    // ZELMORA_ADS_FAIL turns ad serving off: any value but empty and "0".
    static bool adServingTurnedOff()
    {
        // Trimmed, so "0" with spaces around it still leaves serving on; "1" or "yes" turn it off.
        const QByteArray value = qgetenv("ZELMORA_ADS_FAIL").trimmed();
        return !value.isEmpty() && value != "0";
    }

    // Searches depth-first, an item before its children.
    static QQuickItem *firstQmlItem(QQuickItem *item)
    {
        if (!item)
            return nullptr;
        if (qmlEngine(item))
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = firstQmlItem(child))
                return found;
        return nullptr;
    }
};

} // namespace

AdSize anchoredAdaptiveBannerSize(qreal width)
{
    // Examples: 400 gives 400 / 6.4 = 62.5, rounded to 63; 728 gives 113.75, rounded to 114 and
    // clamped to 90; a negative width gives 0 by 50.
    const qreal w = std::max<qreal>(0.0, std::round(width));
    const qreal h = std::clamp<qreal>(std::round(w / 6.4), 50.0, 90.0);
    return AdSize{w, h, 0};
}

MobileAds::MobileAds() : m_desktop(std::make_unique<DesktopAdClient>()) {}

MobileAds &MobileAds::shared()
{
    // Made on first use and kept until exit; the constructor is private, so this is the only
    // instance.
    static MobileAds instance;
    return instance;
}

AdClientBackend &MobileAds::backend()
{
    // An installed backend takes precedence; the desktop one stays alive for when the override is
    // cleared.
    return m_override ? *m_override : *m_desktop;
}

void MobileAds::setBackend(AdClientBackend *backend)
{
    // Not owned, so the caller must keep the backend alive until it is removed again.
    m_override = backend;
}

void MobileAds::start()
{
    backend().start();
}

AdSize MobileAds::currentOrientationAnchoredAdaptiveBannerAdSize(qreal width)
{
    return backend().adaptiveBannerSize(width);
}

void InterstitialAd::load(const QString &adUnitID, const AdRequest &request, InterstitialLoadCompletion completion)
{
    MobileAds::shared().backend().loadInterstitial(adUnitID, request, std::move(completion));
}

void InterstitialAd::presentFromRootViewController(QQuickItem *rootViewController)
{
    // shared_from_this needs the ad to be owned by a shared_ptr, as the ones passed to load
    // completions are.
    MobileAds::shared().backend().presentInterstitial(shared_from_this(), rootViewController);
}

BannerView::BannerView(AdSize size, QQuickItem *parent) : QQuickItem(parent), m_size(size)
{
    setObjectName(QStringLiteral("bannerView"));
    setSize(QSizeF(size.width, size.height));
    // Clipping keeps the creative's drawing inside the banner's bounds.
    setClip(true);
}

void BannerView::load(const AdRequest &request)
{
    // Kept so that lastRequest reports the most recent request.
    m_request = request;
    MobileAds::shared().backend().loadBanner(this, request);
}

void BannerView::showCreative(QQuickItem *creative)
{
    // A previous creative is deleted on a later event-loop pass, and the new one takes its place
    // in the pointer.
    if (m_creative)
        m_creative->deleteLater();
    m_creative = creative;
    creative->setParent(this);
    creative->setParentItem(this);
    // Sized once, to the banner's size at this moment; later resizes of the banner do not reach
    // the creative.
    creative->setSize(size());
    emit loadedChanged();
}

} // namespace zelmora::platform::ads
