/*
 * Paints a picture as a ringed, shadowed circle, decoded only at the resolution it will be shown
 * at. A static prefetch can start that decode on a worker thread before the item exists. decode
 * runs at componentComplete or on a later source or scale change, and claims the prefetched result
 * when path and scale match; otherwise it decodes on the main thread. The texture size follows
 * item size, render scale and device pixel ratio.
 */
#include "app/circlelogopainter.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtConcurrent/QtConcurrentRun>
#include <mutex>
#include <optional>

namespace zelmora {
namespace {

QImage decodePicture(const QString &path, QSize logoSize, qreal scale)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // The logo is drawn at a fraction of its size: decode it at that size only.
    const QSize decoded = (QSizeF(logoSize) * scale).toSize();
    // For example, a 400 by 400 picture at scale 0.25 is read at 100 by 100. At scale 1, or when
    // the size is unknown (invalid), it is read at full size.
    if (decoded.isValid() && decoded.width() < logoSize.width())
        reader.setScaledSize(decoded);
    return reader.read();
}

struct Prefetched
{
    QString path;
    qreal scale = 0;
    QFuture<QImage> image;
};

// There is one prefetch slot for the process: a later prefetch replaces the earlier one, and
// decode empties it whether or not it matched.
std::mutex prefetchMutex;
std::optional<Prefetched> prefetched;

} // namespace

void CircleLogoPainter::prefetch(const QString &path, qreal scale)
{
    const QSize logoSize = QImageReader(path, QFileInfo(path).suffix().toLatin1()).size();
    std::lock_guard lock(prefetchMutex);
    prefetched = Prefetched{path, scale, QtConcurrent::run([=] { return decodePicture(path, logoSize, scale); })};
}

CircleLogoPainter::CircleLogoPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // No mipmaps: the texture is painted at the size it is shown (see updateTextureSize),
    // and generating them costs a shader compile in software GL drivers at every start.
    connect(this, &CircleLogoPainter::styleChanged, this, [this] { update(); });
}

void CircleLogoPainter::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    const QString path = source.isLocalFile() ? source.toLocalFile() : source.toString();
    m_logoSize = QImageReader(path, QFileInfo(path).suffix().toLatin1()).size();
    m_image = QImage();
    emit decodedSizeChanged();
    if (isComponentComplete())
        decode();
    emit sourceChanged();
}

void CircleLogoPainter::decode()
{
    const QString path = m_source.isLocalFile() ? m_source.toLocalFile() : m_source.toString();
    std::optional<QFuture<QImage>> ahead;
    {
        std::lock_guard lock(prefetchMutex);
        if (prefetched && prefetched->path == path && qFuzzyCompare(prefetched->scale, m_renderScale))
            ahead = prefetched->image;
        prefetched.reset();
    }
    // result() blocks until the worker has finished decoding.
    m_image = ahead ? ahead->result() : decodePicture(path, m_logoSize, m_renderScale);
    // When the header gave no size, the picture was decoded unscaled and its size is used instead;
    // sourceChanged is emitted because it is also logoSize's notify signal.
    if (!m_logoSize.isValid() && !m_image.isNull()) {
        m_logoSize = m_image.size();
        emit sourceChanged();
    }
    updateTextureSize();
    update();
    emit decodedSizeChanged();
}

void CircleLogoPainter::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (!m_source.isEmpty())
        decode();
}

void CircleLogoPainter::setRenderScale(qreal scale)
{
    // Zero or negative scales are ignored. Before completion only the texture size is updated,
    // because decoding waits for componentComplete.
    if (qFuzzyCompare(scale, m_renderScale) || scale <= 0)
        return;
    m_renderScale = scale;
    if (isComponentComplete() && !m_source.isEmpty())
        decode();
    else
        updateTextureSize();
    emit renderScaleChanged();
}

void CircleLogoPainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    updateTextureSize();
}

void CircleLogoPainter::updateTextureSize()
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // For example, a 200 by 200 item at render scale 0.25 in a window with ratio 2 gets a 100 by
    // 100 texture. An empty result leaves the texture size as it was.
    const QSize texture = (size() * m_renderScale * dpr).toSize();
    if (!texture.isEmpty())
        setTextureSize(texture);
}

void CircleLogoPainter::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal m = margin();
    // drawImage stretches the possibly smaller decoded image into this full-size rectangle, offset
    // by the margin.
    const QRectF logo(m, m, m_logoSize.width(), m_logoSize.height());
    const QPointF centre = logo.center();
    const qreal radius = std::min(logo.width(), logo.height()) / 2;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    // The shadow of the picture and its ring: a soft falloff from the ring's outer edge.
    if (m_shadowRadius > 0 && m_shadowOpacity > 0) {
        const qreal outer = radius + m_ringWidth / 2;
        const qreal reach = outer + m_shadowRadius;
        QRadialGradient gradient(centre, reach);
        QColor shadow(0, 0, 0);
        // With the defaults (ring 25, shadow 30) and radius 100: outer is 112.5 and reach is
        // 142.5. The shadow is fully opaque up to about 0.68, at 45% at the ring's outer edge
        // (about 0.79), and clear at the rim.
        const qreal inner = std::max<qreal>(0, outer - m_shadowRadius / 2) / reach;
        shadow.setAlphaF(float(m_shadowOpacity));
        gradient.setColorAt(0, shadow);
        gradient.setColorAt(inner, shadow);
        shadow.setAlphaF(float(m_shadowOpacity * 0.45));
        gradient.setColorAt(outer / reach, shadow);
        shadow.setAlphaF(0);
        gradient.setColorAt(1, shadow);
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawEllipse(centre, reach, reach);
    }

    QPainterPath clip;
    clip.addEllipse(circle);
    // save and restore confine the circular clip to the picture, so the half of the ring that lies
    // outside the circle is not clipped.
    painter->save();
    painter->setClipPath(clip);
    painter->drawImage(logo, m_image);
    painter->restore();

    QPen ring(m_ringColor, m_ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    ring.setMiterLimit(10);
    painter->setPen(ring);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
}

} // namespace zelmora
