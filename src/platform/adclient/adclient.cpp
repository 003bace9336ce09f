#include "platform/adclient/adclient.h"

#include <QQmlComponent>
#include <QQmlEngine>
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
    void start() override { m_started = true; }
    AdSize adaptiveBannerSize(qreal width) override { return anchoredAdaptiveBannerSize(width); }
    void loadBanner(BannerView *banner, const AdRequest &) override
    {
        QPointer<BannerView> target(banner);
        QTimer::singleShot(150, banner, [target] {
            if (!target)
                return;
            QQmlEngine *engine = qmlEngine(target->rootViewController());
            if (!engine && target->parentItem())
                engine = qmlEngine(target->parentItem()->parentItem());
            if (!engine)
                return; // nothing to draw with: the banner stays empty
            QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/adclient/TestBannerCreative.qml")));
            auto *creative = qobject_cast<QQuickItem *>(component.create());
            if (!creative)
                return;
            target->showCreative(creative);
        });
    }

private:
    bool m_started = false;
};

} // namespace

AdSize anchoredAdaptiveBannerSize(qreal width)
{
    const qreal w = std::max<qreal>(0.0, std::round(width));
    const qreal h = std::clamp<qreal>(std::round(w / 6.4), 50.0, 90.0);
    return AdSize{w, h, 0};
}

MobileAds::MobileAds() : m_desktop(std::make_unique<DesktopAdClient>()) {}

MobileAds &MobileAds::shared()
{
    static MobileAds instance;
    return instance;
}

AdClientBackend &MobileAds::backend()
{
    return m_override ? *m_override : *m_desktop;
}

void MobileAds::setBackend(AdClientBackend *backend)
{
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

BannerView::BannerView(AdSize size, QQuickItem *parent) : QQuickItem(parent), m_size(size)
{
    setObjectName(QStringLiteral("bannerView"));
    setSize(QSizeF(size.width, size.height));
    setClip(true);
}

void BannerView::load(const AdRequest &request)
{
    m_request = request;
    ++m_loadCount;
    MobileAds::shared().backend().loadBanner(this, request);
}

void BannerView::showCreative(QQuickItem *creative)
{
    if (m_creative)
        m_creative->deleteLater();
    m_creative = creative;
    creative->setParent(this);
    creative->setParentItem(this);
    creative->setSize(size());
    emit loadedChanged();
}

} // namespace zelmora::platform::ads
