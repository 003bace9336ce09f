#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

namespace zelmora::platform {

// A picture file's own size, read from its header with the format its name gives, so
// that no other image plugin is probed.
QSize imageFileSize(const QString &path);

// Toolkit services for QML: named images from the app package's catalogue, system
// symbols, and whether transitions run (they don't under tests).
class Toolkit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool animationsDisabled READ animationsDisabled CONSTANT)
public:
    using QObject::QObject;

    bool animationsDisabled() const;
    // The named image from the app package's asset catalogue.
    Q_INVOKABLE QUrl namedImage(const QString &name) const;
    // The named image's own size in points.
    Q_INVOKABLE QSizeF namedImageSize(const QString &name) const;
    // A system symbol, by its name ("photo", "camera", ...).
    Q_INVOKABLE QUrl systemSymbol(const QString &name) const;

    static void setAnimationsDisabled(bool disabled);
    // Return and Enter press the button that has the keyboard's focus, as Space does, in
    // every window of the app. Installed once; later calls do nothing.
    static void installButtonKeys();
};

} // namespace zelmora::platform
