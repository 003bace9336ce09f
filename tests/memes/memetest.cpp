/*
 * Test helpers that point HOME and XDG_CONFIG_HOME at a temporary folder while a TemporaryPictures
 * exists, list the PNG files the photo album writes there, and drive the app's window to the meme
 * maker screen. MemeScreen::open builds the app, shows its window and calls push, which taps the
 * home screen's button and waits until the navigation view's top screen is the memeView. item then
 * looks in that view before the rest of the window. The other MemeScreen helpers change a property
 * or the window, then wait up to 20 seconds for the screen to catch up.
 */
#include "memes/memetest.h"

#include "platform/album/album.h"
#include "support/screentest.h"

#include <QtTest>

namespace zelmora::testing {

// The old values are read in the initializer list, before the body overwrites them, so the
// destructor can put them back.
TemporaryPictures::TemporaryPictures() : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
}

TemporaryPictures::~TemporaryPictures()
{
    // This runs before HOME is restored, so the album's pending writes are waited for while the
    // temporary home is still in place.
    platform::PhotoAlbum::shared().waitForWrites();
    qputenv("HOME", m_oldHome);
    // An empty old value is treated as unset, so the variable is removed rather than set to an
    // empty string.
    if (m_oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TemporaryPictures::albumFolder() const
{
    return platform::PhotoAlbum::folder();
}

QStringList TemporaryPictures::savedPictures() const
{
    QStringList paths;
    const QDir dir(albumFolder());
    // Only PNG files count, sorted by name, and each is returned as a full path.
    for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

bool MemeScreen::open()
{
    app = std::make_unique<ZelmoraApp>();
    window = app->openWindow();
    window->show();
    // Fails when the window is not exposed within QTest's default wait.
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    return push();
}

QQuickItem *MemeScreen::navigationView() const
{
    return findItem(window->rootObject(), QStringLiteral("navigationView"));
}

bool MemeScreen::push()
{
    QQuickItem *button = findItem(window->rootObject(), QStringLiteral("memeMakerButton"));
    if (!button)
        return false;
    click(button);
    // The navigation view's topScreen is read again on each call, so the wait below sees the new
    // screen once the push ends.
    const auto top = [this] { return navigationView()->property("topScreen").value<QQuickItem *>(); };
    if (!QTest::qWaitFor([&] { return top() && top()->objectName() == QLatin1String("memeView"); }, 20000))
        return false;
    // memeView is set only after the wait succeeds, and item searches it first from then on.
    memeView = top();
    // Laid out and drawn once before the test looks at it.
    return QTest::qWaitFor([this] { return item(QStringLiteral("canvas"))->height() > 0; }, 20000);
}

QQuickItem *MemeScreen::item(const QString &objectName) const
{
    // Items inside the meme view win over items of the same name elsewhere in the window. Toolbar
    // items outside the view are found through the window's content item.
    if (QQuickItem *found = findItem(memeView, objectName))
        return found;
    return findItem(window->contentItem(), objectName);
}

bool MemeScreen::setCanvasHeight(qreal height)
{
    QQuickItem *canvas = item(QStringLiteral("canvas"));
    // The window grows or shrinks by the gap between the wanted and the current canvas height. For
    // example, a 555-point canvas wanted at 500 takes 55 points off the window.
    window->resize(window->width(), window->height() + int(height - canvas->height()));
    return QTest::qWaitFor([&] { return qFuzzyCompare(canvas->height(), height); }, 20000);
}

QQuickItem *MemeScreen::openMenu(const QString &menuItem) const
{
    click(item(QStringLiteral("imageSourceMenu")));
    QQuickItem *choice = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The item is looked up again on each poll, because the menu's items may only appear
            // once it opens.
            choice = item(menuItem);
            const auto *menu = choice ? choice->property("menu").value<QObject *>() : nullptr;
            // The menu must be open, and the item visible and with a height, before a click on it
            // can land.
            return menu && menu->property("opened").toBool() && choice->isVisible() && choice->height() > 0;
        },
        20000);
    return shown ? choice : nullptr;
}

bool MemeScreen::setCaptions(const QString &top, const QString &bottom) const
{
    memeView->setProperty("topText", top);
    memeView->setProperty("bottomText", bottom);
    const auto laidOut = [this](const char *name, const QString &text) {
        QQuickItem *caption = item(QString::fromLatin1(name));
        // A width above zero shows that the caption has been laid out with the new text.
        return caption && caption->property("text").toString() == text && caption->width() > 0;
    };
    return QTest::qWaitFor([&] { return laidOut("topCaption", top) && laidOut("bottomCaption", bottom); }, 20000);
}

} // namespace zelmora::testing
