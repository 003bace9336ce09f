#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <optional>

class QQuickItem;

namespace zelmora {

// The meme maker's save: the canvas cut out of the first window and written to the
// photo album.
class MemeMaker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The canvas's frame in window points (its origin mapped to the window, its size)
    // taken out of a snapshot of the first window. Runs on the main thread.
    static std::optional<QImage> snapshot(const QQuickItem *canvas);

    // The save button's action: the snapshot, handed to the photo album, whose encoding
    // and write run off the main thread.
    Q_INVOKABLE void saveMeme(QQuickItem *canvas) const;

    // Makes each `clicked` of the button run saveMeme(canvas), through a connection
    // that calls it directly, for as long as both exist.
    Q_INVOKABLE void connectSaveButton(QObject *button, QQuickItem *canvas) const;
};

} // namespace zelmora
