#include "memes/snapshot.h"

#include "platform/application/application.h"
#include "platform/console/console.h"

#include <QQuickWindow>
#include <cmath>

namespace zelmora::memes {

std::optional<QImage> takeScreenshot(QPointF origin, QSizeF size)
{
    auto &application = platform::Application::shared();
    QQuickWindow *window = application.firstWindow();
    if (!window) {
        platform::printLine(QStringLiteral("View.takeScreenshot: No main window found"));
        return std::nullopt;
    }
    const QImage rendered = application.drawViewHierarchy(window);
    const qreal scale = application.mainScreenScale();
    return cropped(rendered, QRectF(origin, size), scale);
}

std::optional<QImage> cropped(const QImage &image, const QRectF &rect, qreal scale)
{
    const auto fail = [] {
        platform::printLine(QStringLiteral("UIImage.cropped: Couldn't create cropped image"));
        return std::nullopt;
    };
    if (image.isNull())
        return fail();
    // The size never counts as negative; the origin is taken as it is.
    const qreal x = rect.x() * scale;
    const qreal y = rect.y() * scale;
    const qreal width = std::abs(rect.width()) * scale;
    const qreal height = std::abs(rect.height()) * scale;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
        return fail();
    // The smallest rectangle of whole pixels that holds the one asked for, clipped to
    // the bitmap.
    const qreal left = std::floor(x);
    const qreal top = std::floor(y);
    const qreal right = std::ceil(x + width);
    const qreal bottom = std::ceil(y + height);
    const QRectF bounds(QPointF(0, 0), QSizeF(image.size()));
    const QRectF pixels = QRectF(QPointF(left, top), QPointF(right, bottom)).intersected(bounds);
    if (pixels.isEmpty())
        return fail();
    const QRect area = pixels.toRect();
    QImage result;
    if (image.depth() % 8 == 0) {
        // The cut shares the rendered bitmap's pixels, as a bitmap crop does, instead of
        // copying them: the new image keeps its own reference to the bitmap, so whoever
        // draws into the original again gets a copy of its own first.
        auto *source = new QImage(image);
        const uchar *first = source->constBits() + qsizetype(area.y()) * source->bytesPerLine() +
                             qsizetype(area.x()) * (source->depth() / 8);
        result = QImage(
            first, area.width(), area.height(), source->bytesPerLine(), source->format(),
            [](void *kept) { delete static_cast<QImage *>(kept); }, source);
        result.setColorTable(source->colorTable());
    } else {
        result = image.copy(area);
    }
    if (result.isNull())
        return fail();
    // A new image of the cut bitmap at one pixel per point, as the platform makes it.
    result.setDevicePixelRatio(1.0);
    return result;
}

} // namespace zelmora::memes
