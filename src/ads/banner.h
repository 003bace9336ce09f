#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QSizeF>

#include "platform/adclient/adclient.h"

namespace zelmora {

// The banner row's size: the advertising service's adaptive banner size for the width
// of the first window's root view inside its safe area, or 320 by 50 when there is no
// window or root view.
QSizeF adaptiveBannerSize();

// Hosts the banner. The banner is set up and loaded once, when the bridge is made
// (componentComplete); updates change nothing.
class KivBannerViewController : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit KivBannerViewController(QQuickItem *parent = nullptr);

    // The host view controller's view, and the banner view inside it.
    QQuickItem *host() const { return m_host; }
    platform::ads::BannerView *bannerView() const { return m_banner; }

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QQuickItem *makeUIViewController();
    QPointer<QQuickItem> m_host;
    QPointer<platform::ads::BannerView> m_banner;
};

} // namespace zelmora
