#pragma once

#include "platform/picker/picker.h"
#include "platform/toolkit/statebinding.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

namespace zelmora {

class ImagePicker;

// The picker's delegate: a finished pick with a picture writes the picture, then closes
// the sheet; a pick without one, or a cancel, only closes it. It prints nothing.
class ImagePickerCordinator : public QObject, public platform::ImagePickerControllerDelegate
{
    Q_OBJECT
public:
    ImagePickerCordinator(platform::StateBinding *isShown, platform::StateBinding *image, ImagePicker *parent);

    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController *picker,
                                                            const QVariantMap &info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController *picker) override;

private:
    QPointer<platform::StateBinding> m_isShown;
    QPointer<platform::StateBinding> m_image;
    // The bridge that made this coordinator; kept for the coordinator's life only.
    QPointer<ImagePicker> m_parent;
};

// The bridge to the system image picker: when it is made it makes its coordinator, then
// the picker on the source that `sourceType` holds at that moment, and shows the
// picker's view. Later changes of the source do not reach the picker.
class ImagePicker : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelmora::platform::StateBinding *isShown MEMBER m_isShown REQUIRED)
    Q_PROPERTY(zelmora::platform::StateBinding *image MEMBER m_image REQUIRED)
    Q_PROPERTY(zelmora::platform::StateBinding *sourceType MEMBER m_sourceType REQUIRED)
    Q_PROPERTY(zelmora::platform::ImagePickerController *controller READ controller CONSTANT)
public:
    // What the toolkit hands the bridge's operations.
    struct Context
    {
        ImagePickerCordinator *coordinator = nullptr;
    };

    explicit ImagePicker(QQuickItem *parent = nullptr);
    ~ImagePicker() override;

    ImagePickerCordinator *makeCoordinator();
    platform::ImagePickerController *makeUIViewController(const Context &context);
    void updateUIViewController(platform::ImagePickerController *picker, const Context &context);

    platform::ImagePickerController *controller() const { return m_controller.get(); }

protected:
    void componentComplete() override;

private:
    platform::StateBinding *m_isShown = nullptr;
    platform::StateBinding *m_image = nullptr;
    platform::StateBinding *m_sourceType = nullptr;
    std::unique_ptr<ImagePickerCordinator> m_coordinator;
    std::unique_ptr<platform::ImagePickerController> m_controller;
};

} // namespace zelmora
