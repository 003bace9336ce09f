/*
 * Bridges a QML item to the platform image picker. When the component completes, ImagePicker makes
 * a coordinator, then a picker controller delegated to it, and loads the controller's view into
 * itself. The coordinator turns the picker's callbacks into writes on the item's state bindings.
 * It holds those bindings through QPointer, so it skips any binding that has already been
 * destroyed.
 */
#include "memes/imagepicker.h"

namespace zelmora {

using platform::ImagePickerController;

// The QObject gets no parent, because the ImagePicker's unique_ptr owns the coordinator.
ImagePickerCordinator::ImagePickerCordinator(platform::StateBinding *isShown, platform::StateBinding *image,
                                             ImagePicker *parent)
    : QObject(), m_isShown(isShown), m_image(image), m_parent(parent)
{
}

void ImagePickerCordinator::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController *,
                                                                               const QVariantMap &info)
{
    // Only a QImage value is written; a missing key gives an invalid QVariant, and then image is
    // left unwritten.
    const QVariant original = info.value(platform::UIImagePickerControllerOriginalImage);
    if (original.metaType() == QMetaType::fromType<QImage>() && m_image)
        m_image->write(original);
    if (m_isShown)
        m_isShown->write(false);
}

void ImagePickerCordinator::imagePickerControllerDidCancel(ImagePickerController *)
{
    if (m_isShown)
        m_isShown->write(false);
}

ImagePicker::ImagePicker(QQuickItem *parent) : QQuickItem(parent) {}

// The picker goes before its delegate, which it refers to.
ImagePicker::~ImagePicker()
{
    m_controller.reset();
    m_coordinator.reset();
}

ImagePickerCordinator *ImagePicker::makeCoordinator()
{
    return new ImagePickerCordinator(m_isShown, m_image, this);
}

ImagePickerController *ImagePicker::makeUIViewController(const Context &context)
{
    auto *picker = new ImagePickerController;
    picker->setDelegate(context.coordinator);
    // Without a sourceType binding the photo library is used, and any value other than Camera
    // falls back to it as well.
    const int source = m_sourceType ? m_sourceType->read().toInt() : ImagePickerController::PhotoLibrary;
    picker->setSourceType(source == ImagePickerController::Camera ? ImagePickerController::Camera
                                                                  : ImagePickerController::PhotoLibrary);
    return picker;
}

// Empty, so the update step in componentComplete changes nothing.
void ImagePicker::updateUIViewController(ImagePickerController *, const Context &) {}

void ImagePicker::componentComplete()
{
    // Runs after QML has set the required properties, so the bindings read below are in place.
    QQuickItem::componentComplete();
    // What the toolkit does with a view-controller bridge: the coordinator first, then
    // the controller with it, then an update, then the controller's view in place.
    m_coordinator.reset(makeCoordinator());
    const Context context{m_coordinator.get()};
    m_controller.reset(makeUIViewController(context));
    updateUIViewController(m_controller.get(), context);
    // Places the controller's view under this item.
    m_controller->loadView(this);
}

} // namespace zelmora
