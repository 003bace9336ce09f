/*
 * Draws a picture fitted inside the item with its proportions kept and placed by alignment: either
 * a QImage given directly or a local image file. setImage clears all derived state and, for a
 * file, reads only its header size through imageFileSize. paint takes paintedRect, converts it to
 * device pixels, and pictureAt decodes the file at exactly that size, keeping the result until
 * another size is asked for. paintedRectChanged follows every change of image, alignment or item
 * size.
 */
#include "platform/toolkit/imageview.h"

#include "platform/toolkit/toolkit.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

namespace zelmora::platform {

ImageView::ImageView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ImageView::setImage(const QVariant &image)
{
    m_image = image;
    m_bitmap = QImage();
    m_url = QUrl();
    m_urlNaturalSize = QSize();
    m_cache = QImage();
    // A string goes through toUrl too; only the local-file part of the URL is ever read.
    if (image.metaType() == QMetaType::fromType<QImage>()) {
        m_bitmap = image.value<QImage>();
    } else if (image.metaType() == QMetaType::fromType<QUrl>() || image.metaType() == QMetaType::fromType<QString>()) {
        m_url = image.toUrl();
        m_urlNaturalSize = imageFileSize(m_url.toLocalFile());
    }
    emit imageChanged();
    emit paintedRectChanged();
    update();
}

void ImageView::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    emit alignmentChanged();
    emit paintedRectChanged();
    update();
}

QSize ImageView::naturalSize() const
{
    // A QImage, when set, wins over the file's size.
    return m_bitmap.isNull() ? m_urlNaturalSize : m_bitmap.size();
}

QRectF ImageView::paintedRect() const
{
    const QSize natural = naturalSize();
    if (natural.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    // Example: a 400x200 picture in a 100x100 item fits as 100x50, leaving spareY 50, so centred
    // it sits at y 25.
    const QSizeF fitted = QSizeF(natural).scaled(size(), Qt::KeepAspectRatio);
    const qreal spareX = width() - fitted.width();
    const qreal spareY = height() - fitted.height();
    // Left is tested before Right, so both set acts as left; neither set centres.
    const qreal x = (m_alignment & Qt::AlignLeft) ? 0 : (m_alignment & Qt::AlignRight) ? spareX : spareX / 2;
    const qreal y = (m_alignment & Qt::AlignTop) ? 0 : (m_alignment & Qt::AlignBottom) ? spareY : spareY / 2;
    return QRectF(QPointF(x, y), fitted);
}

void ImageView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        emit paintedRectChanged();
}

QImage ImageView::pictureAt(QSize pixels)
{
    if (!m_bitmap.isNull())
        return m_bitmap;
    if (m_url.isEmpty() || pixels.isEmpty())
        return {};
    // Decoded again only when the pixel size asked for changes; setImage empties the cache.
    if (m_cache.size() != pixels) {
        QImageReader reader(m_url.toLocalFile());
        reader.setScaledSize(pixels);
        m_cache = reader.read();
    }
    return m_cache;
}

void ImageView::paint(QPainter *painter)
{
    const QRectF target = paintedRect();
    if (target.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Example: a 100x50 target at device pixel ratio 2 decodes the file at 200x100.
    const QImage picture = pictureAt((target.size() * dpr).toSize());
    if (picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
}

} // namespace zelmora::platform
