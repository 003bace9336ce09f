#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace zelmora::memes {

// The first window drawn into a bitmap of its bounds, cut to the rectangle (origin and
// size in window points) at the main screen's scale. Without a window it prints
// "View.takeScreenshot: No main window found" and yields nothing.
std::optional<QImage> takeScreenshot(QPointF origin, QSizeF size);

// A new image of the part of `image` under `rect` (points) times `scale` (pixels per
// point). The pixel rectangle is widened to whole pixels and clipped to the image; when
// nothing is left, or the image is empty, it prints
// "UIImage.cropped: Couldn't create cropped image" and yields nothing.
std::optional<QImage> cropped(const QImage &image, const QRectF &rect, qreal scale);

} // namespace zelmora::memes
