#pragma once

#include <QColor>
#include <QImage>

namespace zelmora::testing {

// A small picture that tells which writer made it and which of its pictures it is: the
// writer's number in red and the picture's in green and blue.
inline QImage numberedPicture(int writer, int picture)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(writer, picture % 256, picture / 256));
    return image;
}

} // namespace zelmora::testing
