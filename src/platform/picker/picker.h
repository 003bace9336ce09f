#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

class QQuickItem;

namespace zelmora::platform {

class ImagePickerController;

// The key under which a finished pick's info holds the original picture, a QImage.
inline const QString UIImagePickerControllerOriginalImage = QStringLiteral("UIImagePickerControllerOriginalImage");

// Told of the outcome of a pick, on the main thread.
class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController *picker,
                                                                    const QVariantMap &info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController *picker) = 0;
};

// The system image picker: a file dialog for pictures (the photo library) or a camera
// capture view. Its source is read once, when its view is made.
class ImagePickerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the image picker bridge")
    Q_PROPERTY(SourceType sourceType READ sourceType CONSTANT)
    Q_PROPERTY(bool desktopFileDialog READ desktopFileDialog CONSTANT)
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    enum SourceType { PhotoLibrary = 0, Camera = 1 };
    Q_ENUM(SourceType)

    // The longest side, in pixels, that a picked picture keeps; larger ones are scaled
    // down to it before they reach the delegate.
    static constexpr int maximumPictureSide = 2048;

    explicit ImagePickerController(QObject *parent = nullptr);
    ~ImagePickerController() override;

    void setDelegate(ImagePickerControllerDelegate *delegate) { m_delegate = delegate; }
    void setSourceType(SourceType type) { m_sourceType = type; }
    SourceType sourceType() const { return m_sourceType; }

    // Whether the desktop offers its own file dialog (through its platform theme or the
    // desktop portal); where it does not, the photo library is a picture picker of ours.
    static bool desktopFileDialog();
    static QUrl picturesFolder();
    static QStringList nameFilters();
    bool busy() const { return m_busy; }

    // Makes the picker's view inside `host`, filling it, for the source set now.
    QQuickItem *loadView(QQuickItem *host);
    QQuickItem *view() const { return m_view; }

    // Reads a picture file off the main thread, then finishes the pick with it, or with
    // no picture when the file cannot be read as one.
    Q_INVOKABLE void finishPickingFile(const QUrl &file);
    // Finishes the pick with a captured picture.
    Q_INVOKABLE void finishPickingImage(const QImage &image);
    // Finishes the pick with the given info, as it stands.
    Q_INVOKABLE void finishPicking(const QVariantMap &info);
    Q_INVOKABLE void cancel();

    // A picture file read and scaled down to maximumPictureSide; a null image when the
    // file is not a picture Qt reads.
    static QImage readPicture(const QString &path);
    static QImage scaledForScreen(const QImage &image);

signals:
    void busyChanged();

private:
    ImagePickerControllerDelegate *m_delegate = nullptr;
    SourceType m_sourceType = PhotoLibrary;
    QPointer<QQuickItem> m_view;
    bool m_busy = false;
};

} // namespace zelmora::platform
