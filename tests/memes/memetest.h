#pragma once

#include "app/zelmoraapp.h"
#include "support/fakes.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <memory>

namespace zelmora::testing {

// Points the user's pictures folder at a temporary folder for the life of the object.
class TemporaryPictures
{
public:
    TemporaryPictures();
    ~TemporaryPictures();
    // The album's folder.
    QString albumFolder() const;
    // The pictures saved to the album so far, oldest name first.
    QStringList savedPictures() const;

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

// The app with its window shown and the meme maker pushed from the home screen.
struct MemeScreen
{
    FakeTracking tracking;
    std::unique_ptr<ZelmoraApp> app;
    QQuickView *window = nullptr;
    QQuickItem *memeView = nullptr;

    // Opens the window, pushes the meme maker; false when either fails.
    bool open();
    // Pushes the meme maker again from the home screen.
    bool push();
    QQuickItem *item(const QString &objectName) const;
    QQuickItem *navigationView() const;
    // Resizes the window so that the canvas is `height` points high.
    bool setCanvasHeight(qreal height);
    // Opens the picture source menu and returns its item of that name once the menu is
    // open and takes a tap; nullptr when it does not open.
    QQuickItem *openMenu(const QString &menuItem) const;
    // Sets the two captions and waits until they are laid out; false when they are not.
    bool setCaptions(const QString &top, const QString &bottom) const;
};

} // namespace zelmora::testing
