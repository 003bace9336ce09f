/*
 * Saves the meme canvas. The canvas's scene rectangle is cut out of a snapshot of the window and
 * handed to the photo album. This is called from QML directly or from a save button wired up by
 * connectSaveButton.
 */
#include "memes/mememaker.h"

#include "memes/snapshot.h"
#include "platform/album/album.h"

#include <QPointer>
#include <QQuickItem>

namespace zelmora {

std::optional<QImage> MemeMaker::snapshot(const QQuickItem *canvas)
{
    // A null canvas saves nothing, and a failed snapshot also skips the album write.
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

namespace {

// The save button's action, owned by the button.
class SaveAction : public QObject
{
    Q_OBJECT
public:
    // Parented to the button, so the action is deleted with it; the canvas is held in a QPointer,
    // so a deleted canvas reaches saveMeme as null.
    SaveAction(QObject *button, QQuickItem *canvas) : QObject(button), m_canvas(canvas) {}

public slots:
    void run() const { MemeMaker().saveMeme(m_canvas.data()); }

private:
    QPointer<QQuickItem> m_canvas;
};

} // namespace

void MemeMaker::connectSaveButton(QObject *button, QQuickItem *canvas) const
{
    if (!button || !canvas)
        return;
    auto *action = new SaveAction(button, canvas);
    // The string-based connect fails at run time when the button has no clicked() signal, and the
    // unused action is then deleted.
    if (!connect(button, SIGNAL(clicked()), action, SLOT(run())))
        delete action;
}

} // namespace zelmora

#include "mememaker.moc"
