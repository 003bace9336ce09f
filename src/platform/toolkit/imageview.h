#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariant>

namespace zelmora::platform {

// An image of the toolkit, made resizable and fitted: its picture keeps its proportions,
// fits inside the item and is placed by `alignment` (centred unless told otherwise), as a
// layered stack places a child smaller than itself. The picture is either a named image's URL
// (drawn at the size shown, so vector pictures stay sharp) or a QImage; anything else
// draws nothing.
class ImageView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QRectF paintedRect READ paintedRect NOTIFY paintedRectChanged)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
public:
    explicit ImageView(QQuickItem *parent = nullptr);

    QVariant image() const { return m_image; }
    void setImage(const QVariant &image);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Where the picture is drawn, in item coordinates; empty when there is none.
    QRectF paintedRect() const;

    void paint(QPainter *painter) override;

signals:
    void imageChanged();
    void paintedRectChanged();
    void alignmentChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QSize naturalSize() const;
    QImage pictureAt(QSize pixels);

    QVariant m_image;
    QImage m_bitmap;
    QUrl m_url;
    QSize m_urlNaturalSize;
    QImage m_cache;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

} // namespace zelmora::platform
