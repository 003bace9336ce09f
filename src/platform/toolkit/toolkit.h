#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

class QQuickItem;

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

    // A sheet or a full-window presentation over `presented`'s window covers the window's
    // root view, as the platform takes a covered view off screen: while any cover stands,
    // the root view's content is hidden (so neither the keyboard nor assistive technology
    // reaches it), and when the last cover goes the content comes back and the keyboard's
    // focus returns to the item that had it when the first cover came.
    // `cover` returns the root view it covers (none when `presented` is in it or the window
    // has none), which `uncover` takes back; a cover also goes when its item is destroyed.
    Q_INVOKABLE QQuickItem *cover(QQuickItem *presented);
    // Whether `item` has the keyboard's focus from the keyboard (a control that shows its
    // focus ring).
    Q_INVOKABLE bool hasKeyboardFocus(QQuickItem *item) const;
    // The root view of the window `item` stands in, or none.
    Q_INVOKABLE QQuickItem *rootView(QQuickItem *item) const;
    Q_INVOKABLE void uncover(QQuickItem *rootView, QQuickItem *presented);
    static QQuickItem *coverRootView(QQuickItem *presented);
    static void uncoverRootView(QQuickItem *rootView, QQuickItem *presented);

    static void setAnimationsDisabled(bool disabled);
    // Return and Enter press the button that has the keyboard's focus, as Space does, in
    // every window of the app. Installed once; later calls do nothing.
    static void installButtonKeys();
};

} // namespace zelmora::platform
