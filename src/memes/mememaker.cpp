#include "memes/mememaker.h"

#include "memes/snapshot.h"
#include "platform/album/album.h"

#include <QQuickItem>

namespace zelmora {

std::optional<QImage> MemeMaker::snapshot(const QQuickItem *canvas)
{
    if (!canvas)
        return std::nullopt;
    const QPointF origin = canvas->mapToScene(QPointF(0, 0));
    const QSizeF size(canvas->width(), canvas->height());
    return memes::takeScreenshot(origin, size);
}

void MemeMaker::saveMeme(QQuickItem *canvas) const
{
    if (const auto image = snapshot(canvas))
        platform::imageWriteToSavedPhotosAlbum(*image);
}

} // namespace zelmora
