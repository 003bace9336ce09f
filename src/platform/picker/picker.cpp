/*
 * Drives the image picker. loadView creates the QML view once inside a host item, and the view
 * reports back through finishPickingFile, finishPickingImage or cancel. Each of these ends at the
 * delegate, if one is set. Files are decoded on a worker thread and shrunk to maximumPictureSide,
 * while m_busy makes further files wait out the current read.
 */
#include "platform/picker/picker.h"

#include <QDir>
#include <QFutureWatcher>
#include <QImageReader>
#include <QQmlComponent>
#include <QQuickItem>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformtheme.h>

namespace zelmora::platform {

ImagePickerController::ImagePickerController(QObject *parent) : QObject(parent) {}

ImagePickerController::~ImagePickerController()
{
    // The view's parent item is the host, not this controller, so it is deleted here; once the
    // view is destroyed elsewhere the guarded pointer is null and this does nothing.
    delete m_view.data();
}

bool ImagePickerController::desktopFileDialog()
{
    // False when there is no platform theme.
    const QPlatformTheme *theme = QGuiApplicationPrivate::platformTheme();
    return theme && theme->usePlatformNativeDialog(QPlatformTheme::FileDialog);
}

QUrl ImagePickerController::picturesFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A folder that is configured but missing on disk also falls back to home.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QStringList ImagePickerController::nameFilters()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return {QStringLiteral("الصور (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

QQuickItem *ImagePickerController::loadView(QQuickItem *host)
{
    QQmlEngine *engine = qmlEngine(host);
    // A second call returns the existing view; a host with no QML engine gets the current view,
    // possibly null, and nothing is created.
    if (!engine || m_view)
        return m_view;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/picker/ImagePickerView.qml")));
    // Placed in the host before it completes, so that the view starts inside its window.
    QObject *made = component.beginCreate(qmlContext(host));
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        qWarning().noquote() << "ImagePickerController:" << component.errorString();
        delete made;
        return nullptr;
    }
    // Set between beginCreate and completeCreate, so the controller is present when the view's
    // bindings first evaluate.
    component.setInitialProperties(item, {{QStringLiteral("controller"), QVariant::fromValue(this)}});
    item->setParentItem(host);
    component.completeCreate();
    item->setSize(host->size());
    connect(host, &QQuickItem::widthChanged, item, [item, host] { item->setWidth(host->width()); });
    connect(host, &QQuickItem::heightChanged, item, [item, host] { item->setHeight(host->height()); });
    m_view = item;
    return item;
}

QImage ImagePickerController::scaledForScreen(const QImage &image)
{
    // For example, with a side limit of 1000, a 4000×3000 picture becomes 1000×750.
    if (image.width() <= maximumPictureSide && image.height() <= maximumPictureSide)
        return image;
    return image.scaled(maximumPictureSide, maximumPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage ImagePickerController::readPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // Formats that decode at a smaller size (JPEG) never hold the full picture in memory.
    if (size.isValid() && (size.width() > maximumPictureSide || size.height() > maximumPictureSide))
        reader.setScaledSize(size.scaled(maximumPictureSide, maximumPictureSide, Qt::KeepAspectRatio));
    // A failed read gives a null image, which scaledForScreen passes on unchanged.
    return scaledForScreen(reader.read());
}

void ImagePickerController::finishPickingFile(const QUrl &file)
{
    // While a read is under way, further files are ignored, not queued.
    if (m_busy)
        return;
    m_busy = true;
    emit busyChanged();
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        m_busy = false;
        emit busyChanged();
        QVariantMap info;
        // A file that failed to load leaves the info empty, so the delegate sees a finish without
        // a picture rather than a cancel.
        if (!image.isNull())
            info.insert(UIImagePickerControllerOriginalImage, image);
        finishPicking(info);
    });
    // readPicture is static and gets its own copy of the path, so the worker reads no state of
    // this controller.
    watcher->setFuture(QtConcurrent::run(&ImagePickerController::readPicture, file.toLocalFile()));
}

void ImagePickerController::finishPickingImage(const QImage &image)
{
    QVariantMap info;
    // Images handed over directly get the same size limit as picked files.
    if (!image.isNull())
        info.insert(UIImagePickerControllerOriginalImage, scaledForScreen(image));
    finishPicking(info);
}

void ImagePickerController::finishPicking(const QVariantMap &info)
{
    if (m_delegate)
        m_delegate->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
}

void ImagePickerController::cancel()
{
    if (m_delegate)
        m_delegate->imagePickerControllerDidCancel(this);
}

} // namespace zelmora::platform
