#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QUrl>

namespace zelmora {

// Draws the logo picture clipped to a circle, the ring stroked along the circle's outline
// (half inside, half outside) and the shadow around both. The item is larger than the
// picture by `margin` on every side, so that ring and shadow fit.
class CircleLogoPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QSizeF logoSize READ logoSize NOTIFY sourceChanged)
    Q_PROPERTY(QColor ringColor MEMBER m_ringColor NOTIFY styleChanged)
    Q_PROPERTY(qreal ringWidth MEMBER m_ringWidth NOTIFY styleChanged)
    Q_PROPERTY(qreal shadowRadius MEMBER m_shadowRadius NOTIFY styleChanged)
    Q_PROPERTY(qreal shadowOpacity MEMBER m_shadowOpacity NOTIFY styleChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY styleChanged)
    // The scale at which the item is finally shown; the picture is decoded and painted
    // at that resolution only.
    Q_PROPERTY(qreal renderScale READ renderScale WRITE setRenderScale NOTIFY renderScaleChanged)
    // The size the picture was decoded at.
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY decodedSizeChanged)
public:
    explicit CircleLogoPainter(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QSizeF logoSize() const { return m_logoSize; }
    qreal renderScale() const { return m_renderScale; }
    void setRenderScale(qreal scale);
    qreal margin() const { return m_ringWidth / 2 + m_shadowRadius; }
    QSize decodedSize() const { return m_image.size(); }

    void paint(QPainter *painter) override;

    // Starts decoding the picture at `path` at `scale` of its size on a worker thread, for
    // the item that will show it at that scale: its decode then takes the result instead
    // of decoding on the main thread.
    static void prefetch(const QString &path, qreal scale);

signals:
    void sourceChanged();
    void styleChanged();
    void renderScaleChanged();
    void decodedSizeChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    // Decodes the picture at the render scale. Waits for the item's properties to be set,
    // so that a scale set after the source does not cost a decode at full size.
    void decode();

    QUrl m_source;
    QImage m_image;
    QSize m_logoSize;
    qreal m_renderScale = 1;

    void updateTextureSize();
    QColor m_ringColor = QColor(0xff, 0x95, 0x00);
    qreal m_ringWidth = 25;
    qreal m_shadowRadius = 30;
    qreal m_shadowOpacity = 0.33;
};

} // namespace zelmora
