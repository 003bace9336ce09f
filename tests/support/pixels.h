#pragma once

// Reading the drawn screen: grabbed pixels and mapped rectangles.

#include <QColor>
#include <QImage>
#include <QQuickWindow>
#include <QRect>
#include <QString>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace zelmora::testing {

// The largest difference of one colour channel.
inline int channelDistance(QRgb pixel, const QColor &colour)
{
    return std::max({std::abs(qRed(pixel) - colour.red()), std::abs(qGreen(pixel) - colour.green()),
                     std::abs(qBlue(pixel) - colour.blue())});
}

// The window as drawn, one pixel per point.
inline QImage drawn(QQuickWindow *window)
{
    return window->grabWindow().convertToFormat(QImage::Format_RGB32);
}

// The box of the pixels that differ by more than `threshold` between two grabs.
inline QRect differingBox(const QImage &a, const QImage &b, int threshold = 40)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (channelDistance(a.pixel(x, y), QColor(b.pixel(x, y))) > threshold)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box of the pixels of `area` that `inside` takes.
template <typename Predicate> QRect boxWhere(const QImage &image, const QRect &area, Predicate inside)
{
    QRect box;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (inside(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace zelmora::testing

// Checks that each edge of a drawn rectangle is where it is expected, within `tolerance`.
#define COMPARE_RECT(actual, expected, tolerance)                                                                      \
    do {                                                                                                               \
        const QRectF a_ = (actual), e_ = (expected);                                                                   \
        QVERIFY2(std::abs(a_.left() - e_.left()) <= (tolerance) && std::abs(a_.top() - e_.top()) <= (tolerance) &&     \
                     std::abs(a_.right() - e_.right()) <= (tolerance) &&                                               \
                     std::abs(a_.bottom() - e_.bottom()) <= (tolerance),                                               \
                 qPrintable(QStringLiteral("drawn %1, expected %2")                                                    \
                                .arg(zelmora::testing::describe(a_), zelmora::testing::describe(e_))));                \
    } while (false)
