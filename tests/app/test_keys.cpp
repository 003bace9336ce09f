// The keyboard and the screen reader: back and quit keys, the focus ring and Return on a
// focused button, the names that controls read out, and the interstitial keeping keys
// and the wheel from the screen under it.
#include "ads/interstitials.h"
#include "app/zelmoraapp.h"
#include "platform/adclient/adclient.h"
#include "support/fakes.h"
#include "support/screentest.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

namespace {

QString accessibleName(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("<no item>");
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(item);
    return interface ? interface->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

struct Screens
{
    FakeTracking tracking;
    ZelmoraApp app;
    QQuickView *window = nullptr;

    bool open(QSize size = QSize(390, 844))
    {
        window = app.openWindow(size);
        window->show();
        window->requestActivate();
        return QTest::qWaitForWindowActive(window);
    }
    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }
    QQuickItem *navigationView() const { return item(QStringLiteral("navigationView")); }
    int depth() const { return navigationView()->property("depth").toInt(); }
    QQuickItem *top() const { return navigationView()->property("topScreen").value<QQuickItem *>(); }
    // Taps a link and waits for the screen it pushes.
    bool push(const QString &link, const QString &screen)
    {
        QQuickItem *button = nullptr;
        if (!QTest::qWaitFor([&] { return (button = item(link)) && button->isVisible() && button->height() > 0; }))
            return false;
        click(button);
        return QTest::qWaitFor([&] { return top() && top()->objectName() == screen; });
    }
    bool openRecordList()
    {
        return push(QStringLiteral("topicListButton"), QStringLiteral("mainRecordList")) &&
               push(QStringLiteral("chapterButton1"), QStringLiteral("recordList"));
    }
    // Presents the desktop client's test interstitial over the window.
    QQuickItem *presentInterstitial()
    {
        std::make_shared<platform::ads::InterstitialAd>(QStringLiteral("test"))
            ->presentFromRootViewController(window->contentItem());
        QQuickItem *overlay = nullptr;
        (void)QTest::qWaitFor([&] { return (overlay = item(QStringLiteral("interstitialOverlay"))) != nullptr; });
        return overlay;
    }
    void wheel(QQuickItem *over, int angle)
    {
        const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &event);
    }
};

} // namespace

class TestKeys : public QObject
{
    Q_OBJECT
private slots:
    void backKeys_data();
    void backKeys();
    void backKeysLeaveOpenSheet();
    void interstitialKeys_data();
    void interstitialKeys();
    void keyboardWalk();
    void quitKey();
    void focusRingAndReturn();
    void pictureMenuByKeyboard();
    void accessibleNames();
    void trackingPromptFocusRing();
};

void TestKeys::backKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
}

void TestKeys::backKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FakeAdClient ads;
    Screens screens;
    QVERIFY(screens.open());
    QVERIFY(screens.openRecordList());
    QCOMPARE(screens.depth(), 3);
    const auto press = [&] { QTest::keyClick(screens.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
    press();
    QTRY_COMPARE(screens.depth(), 2);
    QCOMPARE(screens.top()->objectName(), QStringLiteral("mainRecordList"));
    press();
    QTRY_COMPARE(screens.depth(), 1);
    // On the home screen there is nowhere to go back to.
    press();
    QTest::qWait(50); // the point is that nothing happens
    QCOMPARE(screens.depth(), 1);
    QCOMPARE(screens.top()->objectName(), QStringLiteral("homeScreen"));
    // Plain Left is no back key.
    QVERIFY(screens.openRecordList());
    QTest::keyClick(screens.window, Qt::Key_Left);
    QTest::qWait(50); // the point is that nothing happens
    QCOMPARE(screens.depth(), 3);
}

void TestKeys::backKeysLeaveOpenSheet()
{
    FakeAdClient ads;
    Screens screens;
    QVERIFY(screens.open());
    QVERIFY(screens.push(QStringLiteral("memeMakerButton"), QStringLiteral("memeView")));
    QQuickItem *meme = screens.top();
    meme->setProperty("showImagePicker", true);
    QObject *sheet = meme->findChild<QObject *>(QStringLiteral("pickerSheet"));
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTest::keyClick(screens.window, Qt::Key_Left, Qt::AltModifier);
    QTest::qWait(50); // the point is that nothing happens
    QCOMPARE(screens.depth(), 2);
    QVERIFY(sheet->property("opened").toBool());
    // Escape closes the sheet alone.
    QTest::keyClick(screens.window, Qt::Key_Escape);
    QTRY_VERIFY(!meme->property("showImagePicker").toBool());
    QCOMPARE(screens.depth(), 2);
    QCOMPARE(screens.top(), meme);
}

void TestKeys::interstitialKeys_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("Return") << QStringLiteral("Return");
    QTest::newRow("Space") << QStringLiteral("Space");
    QTest::newRow("press action") << QStringLiteral("press action");
}

void TestKeys::interstitialKeys()
{
    QFETCH(QString, closeBy);
    // The desktop client's own test interstitial.
    Screens screens;
    QVERIFY(screens.open(QSize(390, 420)));
    QVERIFY(screens.openRecordList());
    QQuickItem *list = screens.item(QStringLiteral("recordLinks"));
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 100);
    QCOMPARE(list->property("contentY").toReal(), 0.0);

    QQuickItem *overlay = screens.presentInterstitial();
    QVERIFY(overlay);
    QQuickItem *close = findItem(overlay, QStringLiteral("interstitialCloseButton"));
    // The close button has the focus, with its ring, as soon as the ad shows.
    QTRY_COMPARE(screens.window->activeFocusItem(), close);
    QVERIFY(close->property("visualFocus").toBool());
    QQuickItem *ring = findItem(close, QStringLiteral("focusRing"));
    QVERIFY(ring->isVisible());
    if (closeBy == QLatin1String("Return")) {
        // The ring is drawn in the platform's blue just outside the button, on the ad's
        // dark ground.
        const QImage shot = saveScreenshot(screens.window, QStringLiteral("keys-ad-close-focus-ring"));
        const QRectF closeRect = close->mapRectToScene(QRectF(0, 0, close->width(), close->height()));
        const qreal ratio = shot.devicePixelRatio();
        const QPoint onRing = (QPointF(closeRect.left() - 2, closeRect.center().y()) * ratio).toPoint();
        const QPoint outside = (QPointF(closeRect.left() - 8, closeRect.center().y()) * ratio).toPoint();
        QCOMPARE(QColor(shot.pixel(onRing)), QColor(0x00, 0x7a, 0xff));
        QCOMPARE(QColor(shot.pixel(outside)), QColor(0x10, 0x18, 0x20));
    }
    // The screen under the ad is off screen: nothing of it can be reached.
    QVERIFY(!list->isVisible());
    screens.wheel(list, -240);
    QTest::qWait(100);
    QCOMPARE(list->property("contentY").toReal(), 0.0);
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_Left, Qt::AltModifier},
          std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier},
          std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::NoModifier}}) {
        QTest::keyClick(screens.window, key, modifiers);
        QCOMPARE(screens.depth(), 3);
        QVERIFY(screens.item(QStringLiteral("interstitialOverlay")));
        // Tab and Shift+Tab keep the focus on the ad's one control.
        QCOMPARE(screens.window->activeFocusItem(), close);
        QVERIFY(ring->isVisible());
    }

    if (closeBy == QLatin1String("Return")) {
        QTest::keyClick(screens.window, Qt::Key_Return);
    } else if (closeBy == QLatin1String("Space")) {
        QTest::keyClick(screens.window, Qt::Key_Space);
    } else {
        QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(close);
        QVERIFY(interface && interface->actionInterface());
        QVERIFY(interface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        interface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QTRY_VERIFY(!screens.item(QStringLiteral("interstitialOverlay")));
    // With the ad gone the screen is back: the same turn of the wheel scrolls the list,
    // and Escape goes back.
    QTRY_VERIFY(list->isVisible());
    screens.wheel(list, -240);
    QTRY_VERIFY(list->property("contentY").toReal() > 0);
    QTest::keyClick(screens.window, Qt::Key_Escape);
    QTRY_COMPARE(screens.depth(), 2);
}

// The whole app by keyboard alone: home, the chapter screen, a list (to a row that has to
// be scrolled into view), a text, back through its ad, the meme maker with a caption typed
// and Escape pressed, the picture menu, the picker, and back home through its ad. Focus
// lands on each new screen's first control, and comes back where the user was.
void TestKeys::keyboardWalk()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0xa0, 0x40));
    QVERIFY(picture.save(home.filePath(QStringLiteral("Pictures/green.png"))));
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });

    Screens screens;
    QVERIFY(screens.open(QSize(390, 600)));
    QQuickWindow *window = screens.window;
    const auto focused = [&] { return window->activeFocusItem(); };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, k, modifiers);
    };
    // The focused item has the focus from the keyboard, and shows its ring.
    const auto ringShown = [&](QQuickItem *item) {
        QQuickItem *ring = item ? findItem(item, QStringLiteral("focusRing")) : nullptr;
        return item && item->property("visualFocus").toBool() && ring && ring->isVisible();
    };
    const auto topIs = [&](const char *name) {
        return screens.top() && screens.top()->objectName() == QLatin1String(name);
    };

    // Home: the first Tab reaches the chapter-list button.
    QTRY_VERIFY(screens.item(QStringLiteral("topicListButton")) &&
                screens.item(QStringLiteral("topicListButton"))->height() > 0);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), screens.item(QStringLiteral("topicListButton")));
    key(Qt::Key_Return);
    QTRY_VERIFY(topIs("mainRecordList"));
    // The new screen's first control has the focus, with its ring.
    QTRY_COMPARE(focused(), findItem(screens.top(), QStringLiteral("chapterButton1")));
    QVERIFY(ringShown(focused()));
    key(Qt::Key_Return);
    QTRY_VERIFY(topIs("recordList"));
    QQuickItem *list = screens.top();
    QQuickItem *listView = findItem(list, QStringLiteral("recordLinks"));
    QTRY_VERIFY(focused() && focused()->objectName() == QLatin1String("recordLink"));
    QCOMPARE(focused()->property("index").toInt(), 0);

    // Down the list by Tab: each focused row is scrolled into view, whole.
    const int rows = listView->property("count").toInt();
    QVERIFY(rows > 10);
    for (int i = 1; i < rows; ++i) {
        key(Qt::Key_Tab);
        QQuickItem *row = focused();
        QVERIFY(row && row->objectName() == QLatin1String("recordLink"));
        QCOMPARE(row->property("index").toInt(), i);
        QTRY_VERIFY(listView->mapRectToScene(QRectF(0, 0, listView->width(), listView->height()))
                        .contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height()))));
        QVERIFY(ringShown(row));
    }
    QVERIFY(listView->property("contentY").toReal() > 0);
    QQuickItem *readRow = focused();
    const QString readTitle = findItem(readRow, QStringLiteral("recordTitle"))->property("text").toString();
    QVERIFY(!readTitle.isEmpty());
    {
        // The row's ring is drawn inside the row, so the list's clip does not cut it.
        const QImage shot = saveScreenshot(window, QStringLiteral("keys-list-row-scrolled-into-view"));
        const QRectF rowRect = readRow->mapRectToScene(QRectF(0, 0, readRow->width(), readRow->height()));
        const qreal ratio = shot.devicePixelRatio();
        for (const QPointF at :
             {QPointF(rowRect.left() + 3, rowRect.center().y()), QPointF(rowRect.right() - 3, rowRect.center().y()),
              QPointF(rowRect.center().x(), rowRect.top() + 3), QPointF(rowRect.center().x(), rowRect.bottom() - 3)})
            QCOMPARE(QColor(shot.pixel((at * ratio).toPoint())), QColor(0x00, 0x7a, 0xff));
    }

    // A text, and back through the ad that its list loaded meanwhile.
    key(Qt::Key_Return);
    QTRY_VERIFY(topIs("htmlDetailView"));
    QCOMPARE(screens.top()->property("titleString").toString(), readTitle);
    auto *listAds = list->property("interstitial").value<RecordListActions *>();
    QVERIFY(listAds);
    QTRY_VERIFY_WITH_TIMEOUT(listAds->interstitial()->ad != nullptr, 10000);
    key(Qt::Key_Escape);
    QQuickItem *overlay = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((overlay = screens.item(QStringLiteral("interstitialOverlay"))) != nullptr, 20000);
    QCOMPARE(screens.depth(), 3);
    QQuickItem *close = findItem(overlay, QStringLiteral("interstitialCloseButton"));
    QTRY_COMPARE(focused(), close);
    QVERIFY(ringShown(close));
    key(Qt::Key_Tab);
    QCOMPARE(focused(), close);
    key(Qt::Key_Return);
    QTRY_VERIFY(!screens.item(QStringLiteral("interstitialOverlay")));
    // The focus is back on the row just read.
    QTRY_COMPARE(focused(), readRow);
    QVERIFY(ringShown(readRow));

    // Back to the chapter screen and home: the focus comes back to the button pressed there.
    key(Qt::Key_Escape);
    QTRY_VERIFY(topIs("mainRecordList"));
    QTRY_COMPARE(focused(), findItem(screens.top(), QStringLiteral("chapterButton1")));
    key(Qt::Key_Escape);
    QTRY_VERIFY(topIs("homeScreen"));
    QTRY_COMPARE(focused(), screens.item(QStringLiteral("topicListButton")));
    QVERIFY(ringShown(focused()));

    // The meme maker: its first control is the top caption field.
    key(Qt::Key_Tab);
    QCOMPARE(focused(), screens.item(QStringLiteral("memeMakerButton")));
    key(Qt::Key_Return);
    QTRY_VERIFY(topIs("memeView"));
    QQuickItem *meme = screens.top();
    const auto fields = findItems(meme, QStringLiteral("captionField"));
    QCOMPARE(fields.size(), 2);
    QTRY_COMPARE(focused(), fields[0]);
    QTest::keyClick(window, 'H', Qt::ShiftModifier);
    QTest::keyClick(window, 'i');
    QCOMPARE(meme->property("topText").toString(), QStringLiteral("Hi"));
    // Escape leaves the field and stays on the screen, with the caption and the picture.
    const QVariant templatePicture = meme->property("image");
    key(Qt::Key_Escape);
    QTRY_VERIFY(!fields[0]->hasActiveFocus());
    QTest::qWait(50); // the point is that nothing happens
    QCOMPARE(screens.top(), meme);
    QCOMPARE(meme->property("topText").toString(), QStringLiteral("Hi"));
    QVERIFY(!screens.item(QStringLiteral("interstitialOverlay")));

    // Tab round to the picture menu in the bar; Return opens it and Down focuses a choice.
    QQuickItem *menuButton = screens.item(QStringLiteral("imageSourceMenu"));
    for (int i = 0; i < 8 && focused() != menuButton; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(focused(), menuButton);
    QVERIFY(ringShown(menuButton));
    key(Qt::Key_Return);
    QObject *menu = window->contentItem()->findChild<QObject *>(QStringLiteral("imageSourceMenuItems"));
    QTRY_VERIFY(menu->property("opened").toBool());
    key(Qt::Key_Down);
    auto *libraryChoice = window->contentItem()->findChild<QQuickItem *>(QStringLiteral("photoLibraryButton"));
    QTRY_VERIFY(libraryChoice->property("highlighted").toBool());
    {
        // The focused choice is ringed in the platform's blue, which stands out from the
        // menu's white at 4:1.
        const QImage shot = saveScreenshot(window, QStringLiteral("keys-menu-focused-item"));
        const QRectF itemRect =
            libraryChoice->mapRectToScene(QRectF(0, 0, libraryChoice->width(), libraryChoice->height()));
        const qreal ratio = shot.devicePixelRatio();
        QCOMPARE(QColor(shot.pixel((QPointF(itemRect.left() + 2, itemRect.center().y()) * ratio).toPoint())),
                 QColor(0x00, 0x7a, 0xff));
        auto *cameraChoice = window->contentItem()->findChild<QQuickItem *>(QStringLiteral("cameraButton"));
        const QRectF otherRect =
            cameraChoice->mapRectToScene(QRectF(0, 0, cameraChoice->width(), cameraChoice->height()));
        QCOMPARE(QColor(shot.pixel((QPointF(otherRect.left() + 2, otherRect.center().y()) * ratio).toPoint())),
                 QColor(Qt::white));
    }
    key(Qt::Key_Return);
    QTRY_VERIFY(meme->property("showImagePicker").toBool());
    QQuickItem *picker = nullptr;
    QTRY_VERIFY((picker = findItem(window->contentItem(), QStringLiteral("picturePicker"))) != nullptr);
    // The screen under the sheet is off screen; Tab reaches the picker's picture.
    QTRY_VERIFY(!menuButton->isVisible());
    {
        // What showed of the screen above the sheet still shows there, as a picture taken
        // as the sheet opened: the back button's blue title, dimmed.
        QQuickItem *backdrop = findItem(window->contentItem(), QStringLiteral("sheetBackdrop"));
        QVERIFY(backdrop);
        QTRY_COMPARE(backdrop->property("status").toInt(), 1); // Image.Ready
        QVERIFY(backdrop->isVisible());
        const QImage shot = saveScreenshot(window, QStringLiteral("keys-sheet-over-covered-screen"));
        QQuickItem *backTitle = screens.item(QStringLiteral("backButtonTitle"));
        const QRectF titleRect = backTitle->mapRectToScene(QRectF(0, 0, backTitle->width(), backTitle->height()));
        const qreal ratio = shot.devicePixelRatio();
        int bluish = 0;
        for (int x = int(titleRect.left()); x < int(titleRect.right()); ++x) {
            const QColor c(shot.pixel((QPointF(x, titleRect.center().y()) * ratio).toPoint()));
            if (c.blue() > c.red() + 40)
                ++bluish;
        }
        QVERIFY2(bluish > 3, "the covered screen's back button shows under the dimming");
    }
    QQuickItem *cell = nullptr;
    QTRY_VERIFY((cell = findItem(picker, QStringLiteral("pictureCell"))) != nullptr);
    for (int i = 0; i < 6 && focused() != cell; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(focused(), cell);
    key(Qt::Key_Return);
    QTRY_VERIFY(!meme->property("showImagePicker").toBool());
    QTRY_VERIFY(meme->property("image") != templatePicture);
    // The focus is back on the menu that opened the sheet.
    QTRY_COMPARE(focused(), menuButton);
    QVERIFY(ringShown(menuButton));

    // Home again, through the meme maker's ad.
    auto *homeAds = screens.window->rootObject()->property("interstitial").value<ContentViewActions *>();
    QVERIFY(homeAds);
    QTRY_VERIFY_WITH_TIMEOUT(homeAds->interstitial()->ad != nullptr, 10000);
    key(Qt::Key_Escape);
    QTRY_VERIFY(topIs("homeScreen"));
    QTRY_VERIFY_WITH_TIMEOUT((overlay = screens.item(QStringLiteral("interstitialOverlay"))) != nullptr, 20000);
    close = findItem(overlay, QStringLiteral("interstitialCloseButton"));
    QTRY_COMPARE(focused(), close);
    key(Qt::Key_Space);
    QTRY_VERIFY(!screens.item(QStringLiteral("interstitialOverlay")));
    QTRY_COMPARE(focused(), screens.item(QStringLiteral("memeMakerButton")));
    QVERIFY(ringShown(focused()));
}

void TestKeys::quitKey()
{
    FakeAdClient ads;
    Screens screens;
    QVERIFY(screens.open());
    QSignalSpy quits(qmlEngine(screens.window->rootObject()), &QQmlEngine::quit);
    QTest::keyClick(screens.window, Qt::Key_Q);
    QCOMPARE(quits.size(), 0);
    QTest::keyClick(screens.window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(quits.size(), 1);
    // Quitting passes an ad and an open sheet.
    QVERIFY(screens.push(QStringLiteral("memeMakerButton"), QStringLiteral("memeView")));
    screens.top()->setProperty("showImagePicker", true);
    QTRY_VERIFY(screens.top()->findChild<QObject *>(QStringLiteral("pickerSheet"))->property("opened").toBool());
    QTest::keyClick(screens.window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(quits.size(), 2);
}

void TestKeys::focusRingAndReturn()
{
    FakeAdClient ads;
    Screens screens;
    QVERIFY(screens.open());
    QQuickItem *button = nullptr;
    QTRY_VERIFY((button = screens.item(QStringLiteral("topicListButton"))) && button->height() > 0);
    QQuickItem *ring = findItem(button, QStringLiteral("focusRing"));
    QVERIFY(ring);
    QVERIFY(!ring->isVisible());
    const QImage before = saveScreenshot(screens.window, QStringLiteral("app-focus-none"));

    // Focus from the keyboard: Tab until the chapter-list button has it.
    for (int i = 0; i < 8 && !button->hasActiveFocus(); ++i)
        QTest::keyClick(screens.window, Qt::Key_Tab);
    QVERIFY(button->hasActiveFocus());
    QTRY_VERIFY(ring->isVisible());
    // The ring stands 3 points outside the button all round, and is drawn there.
    const QRectF buttonRect = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    QCOMPARE(ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height())), buttonRect.adjusted(-3, -3, 3, 3));
    // The button's size does not grow with the ring.
    QCOMPARE(button->width(), 300.0);
    const QImage focused = saveScreenshot(screens.window, QStringLiteral("app-focus-ring"));
    const qreal ratio = focused.devicePixelRatio();
    const QPoint onRing = (QPointF(buttonRect.left() - 2, buttonRect.center().y()) * ratio).toPoint();
    QCOMPARE(QColor(focused.pixel(onRing)), QColor(0x00, 0x7a, 0xff));
    QVERIFY(QColor(before.pixel(onRing)) != QColor(0x00, 0x7a, 0xff));

    // Return presses the focused button.
    QTest::keyClick(screens.window, Qt::Key_Return);
    QTRY_COMPARE(screens.depth(), 2);
    QCOMPARE(screens.top()->objectName(), QStringLiteral("mainRecordList"));
    // The chapter screen's first button has the focus now, with its ring: the keyboard
    // user goes on from there.
    QQuickItem *first = screens.item(QStringLiteral("chapterButton1"));
    QTRY_COMPARE(screens.window->activeFocusItem(), first);
    QVERIFY(findItem(first, QStringLiteral("focusRing"))->isVisible());
    // Return with no button focused does nothing.
    screens.top()->forceActiveFocus();
    QVERIFY(!screens.window->activeFocusItem()->inherits("QQuickAbstractButton"));
    QTest::keyClick(screens.window, Qt::Key_Return);
    QTest::qWait(50); // the point is that nothing happens
    QCOMPARE(screens.depth(), 2);
}

void TestKeys::pictureMenuByKeyboard()
{
    FakeAdClient ads;
    Screens screens;
    QVERIFY(screens.open());
    QVERIFY(screens.push(QStringLiteral("memeMakerButton"), QStringLiteral("memeView")));
    QQuickItem *meme = screens.top();
    QQuickItem *menuButton = screens.item(QStringLiteral("imageSourceMenu"));
    menuButton->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(findItem(menuButton, QStringLiteral("focusRing"))->isVisible());
    QTest::keyClick(screens.window, Qt::Key_Return);
    QObject *menu = screens.window->contentItem()->findChild<QObject *>(QStringLiteral("imageSourceMenuItems"));
    QTRY_VERIFY(menu->property("opened").toBool());
    // Escape closes the open menu and stays on the screen.
    QTest::keyClick(screens.window, Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
    QCOMPARE(screens.depth(), 2);
    menuButton->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(screens.window, Qt::Key_Return);
    QTRY_VERIFY(menu->property("opened").toBool());
    // Down to the first choice, the photo library, and Return picks it.
    QTest::keyClick(screens.window, Qt::Key_Down);
    QTest::keyClick(screens.window, Qt::Key_Return);
    QTRY_VERIFY(meme->property("showImagePicker").toBool());
    QCOMPARE(meme->property("sourceType").toInt(), 0);
    QTRY_VERIFY(findItem(screens.window->contentItem(), QStringLiteral("picturePicker")));
}

void TestKeys::accessibleNames()
{
    FakeAdClient ads;
    Screens screens;
    QVERIFY(screens.open());
    using Expected = QList<std::pair<QString, QString>>;
    const auto check = [&](const Expected &expected) {
        for (const auto &[objectName, name] : expected) {
            QQuickItem *item = screens.item(objectName);
            QVERIFY2(item, qPrintable(objectName));
            QCOMPARE(accessibleName(item), name);
        }
    };
    QTRY_VERIFY(screens.item(QStringLiteral("memeMakerButton")));
    check({{"topicListButton", "قائمة الزلمورا"}, {"memeMakerButton", "صانع الميمز"}});

    QVERIFY(screens.push(QStringLiteral("topicListButton"), QStringLiteral("mainRecordList")));
    check({{"chapterButton1", "الفصل الأول"},
           {"chapterButton2", "الفصل الثاني"},
           {"chapterButton3", "الفصل الثالث"},
           {"chapterButton4", "الفصل الرابع"},
           {"chapterButton5", "الفصل الخامس"},
           {"backButton", "الرئيسية"}});

    QVERIFY(screens.push(QStringLiteral("chapterButton1"), QStringLiteral("recordList")));
    check({{"backButton", "الفصول"}});
    QList<QQuickItem *> links;
    QTRY_VERIFY((links = findItems(screens.top(), QStringLiteral("recordLink"))).size() > 3);
    for (QQuickItem *link : links) {
        const QString shown = findItem(link, QStringLiteral("recordTitle"))->property("text").toString();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(accessibleName(link), shown);
    }

    screens.navigationView()->metaObject()->invokeMethod(screens.navigationView(), "pop");
    screens.navigationView()->metaObject()->invokeMethod(screens.navigationView(), "pop");
    QTRY_COMPARE(screens.depth(), 1);
    QVERIFY(screens.push(QStringLiteral("memeMakerButton"), QStringLiteral("memeView")));
    check({{"saveButton", "حفظ"}, {"imageSourceMenu", "تعيين الصورة"}, {"backButton", "الرئيسية"}});
    QQuickItem *meme = screens.top();
    for (const auto &[objectName, name] :
         Expected{{"photoLibraryButton", "مكتبة الصور"}, {"cameraButton", "التقاط صورة"}})
        QCOMPARE(accessibleName(screens.window->contentItem()->findChild<QQuickItem *>(objectName)), name);
    const auto fields = findItems(meme, QStringLiteral("captionField"));
    QCOMPARE(fields.size(), 2);
    QCOMPARE(accessibleName(fields[0]), QStringLiteral("النص العلوي"));
    QCOMPARE(accessibleName(fields[1]), QStringLiteral("النص السفلي"));

    // The tracking prompt's two choices read out what they show.
    QQmlComponent promptComponent(qmlEngine(screens.window->rootObject()),
                                  QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/tracking/TrackingPrompt.qml")));
    std::unique_ptr<QObject> prompt(promptComponent.createWithInitialProperties(
        {{QStringLiteral("question"), QStringLiteral("?")},
         {QStringLiteral("explanation"), QString()},
         {QStringLiteral("askNotToTrackText"), QStringLiteral("اطلب من التطبيق عدم التتبع")},
         {QStringLiteral("allowText"), QStringLiteral("السماح")},
         {QStringLiteral("rightToLeft"), true}}));
    QVERIFY2(prompt, qPrintable(promptComponent.errorString()));
    for (const char *choice : {"askNotToTrack", "allowTracking"}) {
        auto *button = prompt->findChild<QQuickItem *>(QString::fromLatin1(choice));
        QVERIFY2(button, choice);
        QVERIFY(!button->property("text").toString().isEmpty());
        QCOMPARE(accessibleName(button), button->property("text").toString());
    }

    // The desktop client's own test interstitial.
    platform::ads::MobileAds::shared().setBackend(nullptr);
    QQuickItem *overlay = screens.presentInterstitial();
    QVERIFY(overlay);
    QCOMPARE(accessibleName(findItem(overlay, QStringLiteral("interstitialCloseButton"))), QStringLiteral("Close"));
}

// The tracking prompt shows its ring on the choice that Return would press, from the
// moment it opens, and the ring follows Tab.
void TestKeys::trackingPromptFocusRing()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/tracking/TrackingPrompt.qml")));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("question"), QStringLiteral("Allow tracking?")},
         {QStringLiteral("explanation"), QStringLiteral("سبب")},
         {QStringLiteral("askNotToTrackText"), QStringLiteral("Ask App Not to Track")},
         {QStringLiteral("allowText"), QStringLiteral("Allow")},
         {QStringLiteral("rightToLeft"), false}}));
    auto *prompt = qobject_cast<QQuickWindow *>(object.get());
    QVERIFY2(prompt, qPrintable(component.errorString()));
    prompt->show();
    prompt->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(prompt));
    auto *ask = prompt->findChild<QQuickItem *>(QStringLiteral("askNotToTrack"));
    auto *allow = prompt->findChild<QQuickItem *>(QStringLiteral("allowTracking"));
    QVERIFY(ask && allow);
    QTRY_COMPARE(prompt->activeFocusItem(), ask);
    const auto ringAt = [&](QQuickItem *choice) {
        const QImage shot = prompt->grabWindow();
        const QPointF at = choice->mapToScene(QPointF(choice->width() / 2, 0.5));
        return QColor(shot.pixel((at * shot.devicePixelRatio()).toPoint())) == QColor(0x00, 0x7a, 0xff);
    };
    QTRY_VERIFY(ringAt(ask));
    QVERIFY(!ringAt(allow));
    QTest::keyClick(prompt, Qt::Key_Tab);
    QTRY_COMPARE(prompt->activeFocusItem(), allow);
    QTRY_VERIFY(ringAt(allow));
    QVERIFY(!ringAt(ask));
    // Return presses the ringed choice.
    QSignalSpy answered(prompt, SIGNAL(answered(int)));
    QTest::keyClick(prompt, Qt::Key_Return);
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().first().toInt(), 3);
}

ZELMORA_TEST_MAIN(TestKeys)
#include "test_keys.moc"
