/*
 * Computes the anchored adaptive banner size from the safe-area width of the first window's root.
 * KivBannerViewController is an item that builds a host item holding a BannerView when its
 * component completes. It loads an ad request into that banner and keeps the host sized to its own
 * geometry.
 */
#include "ads/banner.h"

#include "platform/adclient/adclient.h"
#include "platform/application/application.h"
#include "zelmora_settings.h"

#include <cmath>

namespace zelmora {

using platform::Application;
namespace ads = platform::ads;

QSizeF adaptiveBannerSize()
{
    Application &app = Application::shared();
    QQuickWindow *window = app.firstWindow();
    // Without a window or root view, a fixed 320 by 50 size is returned.
    if (!window)
        return QSizeF(320, 50);
    QQuickItem *root = app.rootViewController(window);
    if (!root)
        return QSizeF(320, 50);
    const QRectF frame = app.viewFrame(root);
    const QMarginsF insets = app.safeAreaInsets(root);
    // The safe rectangle is the frame less its insets. For example, a 390-wide frame with 44 on
    // each side gives a width of 302.
    const QRectF safe(frame.x() + insets.left(), frame.y() + insets.top(),
                      frame.width() - (insets.left() + insets.right()),
                      frame.height() - (insets.top() + insets.bottom()));
    // The absolute value keeps the width positive if the insets exceed the frame.
    const qreal width = std::abs(safe.width());
    const ads::AdSize size = ads::MobileAds::shared().currentOrientationAnchoredAdaptiveBannerAdSize(width);
    return QSizeF(size.width, size.height);
}

KivBannerViewController::KivBannerViewController(QQuickItem *parent) : QQuickItem(parent)
{
    setObjectName(QStringLiteral("bannerBridge"));
    setClip(true);
}

void KivBannerViewController::componentComplete()
{
    QQuickItem::componentComplete();
    m_host = makeUIViewController();
    // The toolkit sizes the hosted view to the bridge's frame.
    m_host->setParentItem(this);
    m_host->setSize(size());
}

void KivBannerViewController::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // m_host is null until componentComplete, so earlier geometry changes are skipped and
    // componentComplete applies the size.
    if (m_host)
        m_host->setSize(newGeometry.size());
}

QQuickItem *KivBannerViewController::makeUIViewController()
{
    Application &app = Application::shared();
    ads::MobileAds &service = ads::MobileAds::shared();

    // The test device identifiers are set on the shared configuration before the banner is made
    // and loaded.
    service.requestConfiguration().testDeviceIdentifiers = {QString::fromUtf8(settings::testDeviceID1),
                                                            QString::fromUtf8(settings::testDeviceID2)};
    const ads::AdSize bannerSize = service.currentOrientationAnchoredAdaptiveBannerAdSize(app.mainScreenWidth());
    auto *banner = new ads::BannerView(bannerSize);
    auto *host = new QQuickItem(this);
    host->setObjectName(QStringLiteral("bannerHost"));
    banner->setAdUnitID(QString::fromUtf8(settings::bannerAdUnitID));
    banner->setRootViewController(host);

    ads::AdRequest request;
    const QList<platform::Scene> scenes = app.connectedScenes();
    // A scene is attached only when the first connected scene is a window scene.
    if (!scenes.isEmpty() && scenes.first().isWindowScene)
        request.setScene(scenes.first().object);
    m_banner = banner;
    // As both QObject child and item child of the host, the banner is destroyed with the host and
    // drawn inside it.
    banner->setParent(host);
    banner->setParentItem(host);
    banner->load(request);

    // componentComplete later overrides this size with the bridge's own size.
    const ads::AdSize hostSize = service.currentOrientationAnchoredAdaptiveBannerAdSize(app.mainScreenWidth());
    host->setPosition(QPointF(0, 0));
    host->setSize(QSizeF(hostSize.width, hostSize.height));
    return host;
}

} // namespace zelmora
