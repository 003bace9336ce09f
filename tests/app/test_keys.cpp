// The keyboard and the screen reader: back and quit keys, the focus ring and Return on a
// focused button, the names that controls read out, and the interstitial keeping keys
// and the wheel from the screen under it.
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
    bool openRecordList() { return push(QStringLiteral("topicListButton"), QStringLiteral("mainRecordList"))
                                   && push(QStringLiteral("chapterButton1"), QStringLiteral("recordList")); }
    // Presents the desktop client's test interstitial over the window.
    QQuickItem *presentInterstitial()
    {
        std::make_shared<platform::ads::InterstitialAd>(QStringLiteral("test"))->presentFromRootViewController(window->contentItem());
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
    void interstitialKeepsKeysAndWheel();
    void quitKey();
    void focusRingAndReturn();
    void pictureMenuByKeyboard();
    void accessibleNames();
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
    QTest::qWait(50);
    QCOMPARE(screens.depth(), 1);
    QCOMPARE(screens.top()->objectName(), QStringLiteral("homeScreen"));
    // Plain Left is no back key.
    QVERIFY(screens.openRecordList());
    QTest::keyClick(screens.window, Qt::Key_Left);
    QTest::qWait(50);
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
    QTest::qWait(50);
    QCOMPARE(screens.depth(), 2);
    QVERIFY(sheet->property("opened").toBool());
    // Escape closes the sheet alone.
    QTest::keyClick(screens.window, Qt::Key_Escape);
    QTRY_VERIFY(!meme->property("showImagePicker").toBool());
    QCOMPARE(screens.depth(), 2);
    QCOMPARE(screens.top(), meme);
}

void TestKeys::interstitialKeepsKeysAndWheel()
{
    // The desktop client's own test interstitial.
    Screens screens;
    QVERIFY(screens.open(QSize(390, 420)));
    QVERIFY(screens.openRecordList());
    QQuickItem *list = screens.item(QStringLiteral("recordLinks"));
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 100);
    QCOMPARE(list->property("contentY").toReal(), 0.0);

    QQuickItem *overlay = screens.presentInterstitial();
    QVERIFY(overlay);
    QVERIFY(overlay->hasActiveFocus());
    screens.wheel(list, -240);
    QTest::qWait(100);
    QCOMPARE(list->property("contentY").toReal(), 0.0);
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_Left, Qt::AltModifier},
                                         std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Return, Qt::NoModifier}}) {
        QTest::keyClick(screens.window, key, modifiers);
        QTest::qWait(30);
        QCOMPARE(screens.depth(), 3);
        QVERIFY(screens.item(QStringLiteral("interstitialOverlay")));
    }

    click(screens.item(QStringLiteral("interstitialCloseButton")));
    QTRY_VERIFY(!screens.item(QStringLiteral("interstitialOverlay")));
    // With the ad gone the same turn of the wheel scrolls the list, and Escape goes back.
    screens.wheel(list, -240);
    QTRY_VERIFY(list->property("contentY").toReal() > 0);
    QTest::keyClick(screens.window, Qt::Key_Escape);
    QTRY_COMPARE(screens.depth(), 2);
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
    QTest::qWait(50);
    const QImage focused = saveScreenshot(screens.window, QStringLiteral("app-focus-ring"));
    const qreal ratio = focused.devicePixelRatio();
    const QPoint onRing = (QPointF(buttonRect.left() - 2, buttonRect.center().y()) * ratio).toPoint();
    QCOMPARE(QColor(focused.pixel(onRing)), QColor(0x00, 0x7a, 0xff));
    QVERIFY(QColor(before.pixel(onRing)) != QColor(0x00, 0x7a, 0xff));

    // Return presses the focused button.
    QTest::keyClick(screens.window, Qt::Key_Return);
    QTRY_COMPARE(screens.depth(), 2);
    QCOMPARE(screens.top()->objectName(), QStringLiteral("mainRecordList"));
    // Return with no button focused does nothing.
    screens.window->contentItem()->forceActiveFocus();
    QTest::keyClick(screens.window, Qt::Key_Return);
    QTest::qWait(50);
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
    check({{"chapterButton1", "الفصل الأول"}, {"chapterButton2", "الفصل الثاني"}, {"chapterButton3", "الفصل الثالث"},
           {"chapterButton4", "الفصل الرابع"}, {"chapterButton5", "الفصل الخامس"}, {"backButton", "الرئيسية"}});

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
    for (const auto &[objectName, name] : Expected{{"photoLibraryButton", "مكتبة الصور"}, {"cameraButton", "التقاط صورة"}})
        QCOMPARE(accessibleName(screens.window->contentItem()->findChild<QQuickItem *>(objectName)), name);
    const auto fields = findItems(meme, QStringLiteral("captionField"));
    QCOMPARE(fields.size(), 2);
    QCOMPARE(accessibleName(fields[0]), QStringLiteral("النص العلوي"));
    QCOMPARE(accessibleName(fields[1]), QStringLiteral("النص السفلي"));

    // The tracking prompt's two choices read out what they show.
    QQmlComponent promptComponent(qmlEngine(screens.window->rootObject()),
                                  QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/tracking/TrackingPrompt.qml")));
    std::unique_ptr<QObject> prompt(promptComponent.createWithInitialProperties({
        {QStringLiteral("question"), QStringLiteral("?")},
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

ZELMORA_TEST_MAIN(TestKeys)
#include "test_keys.moc"
