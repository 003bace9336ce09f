// The app scene and the home screen: one shared state object, the root view's appear
// actions, the banner row and the two menu buttons.
#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "platform/toolkit/toolkit.h"
#include "support/fakes.h"
#include "support/pixels.h"
#include "support/screentest.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QQmlComponent>
#include <QtTest>
#include <cmath>

using namespace zelmora;
using namespace zelmora::testing;

namespace {

// The platform's standard orange and white, written out.
const QColor orange(0xff, 0x95, 0x00);
const QColor white(0xff, 0xff, 0xff);

// The box of a picture's ink when it is drawn on white at `size`.
QRect inkOnWhite(const QString &svg, QSize size, int threshold = 40)
{
    QImageReader reader(svg);
    reader.setScaledSize(size);
    QImage onWhite(size, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, reader.read());
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return differingBox(onWhite, blank, threshold);
}

// Pixels of a text drawn in the title style at 28 pixels, white, counted on orange.
int inkOfLabel(const QString &text, bool bold)
{
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPixelSize(28);
    font.setBold(bold);
    const QSizeF size = QFontMetricsF(font).size(0, text);
    QImage image(size.toSize() + QSize(8, 8), QImage::Format_RGB32);
    image.fill(orange);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(4, 4), size), Qt::AlignCenter, text);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += channelDistance(image.pixel(x, y), white) < channelDistance(image.pixel(x, y), orange);
    return ink;
}

QRectF sceneRect(QQuickItem *item, const QRectF &local)
{
    return item->mapRectToScene(local);
}

} // namespace

class TestHome : public QObject
{
    Q_OBJECT
private slots:
    void sharedStateAndRebuild();
    void startServicesOncePerWindow();
    void memeMakerActionsAlternate();
    void bannerRowSpansWindow();
    void menuButtonWidths_data();
    void menuButtonWidths();
    void chapterScreenBackButtonNamesHome();
    void homeItemsDrawnInPlace_data();
    void homeItemsDrawnInPlace();
    void menuButtonLook();
    void logoLook();
    void chapterScreenBanner();
    void startUpWorkWaitsForFirstFrame();
    void tapAtFirstFrameOpensChapterScreen();
    void screenshots_data();
    void screenshots();

private:
    static QQuickView *showWindow(ZelmoraApp &app, int width = 390)
    {
        QQuickView *window = app.openWindow(QSize(width, 844));
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }
};

void TestHome::sharedStateAndRebuild()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ConsoleCapture console;
    ZelmoraApp app;
    GlobalVariables *shared = app.globalVariables();
    QCOMPARE(shared->usage(), 0);
    QCOMPARE(shared->interstitialADUnitID(), QStringLiteral("zelmora-test/interstitial"));

    QQuickView *window = showWindow(app);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QCOMPARE(root->property("globalVariables").value<GlobalVariables *>(), shared);
    QTRY_COMPARE(tracking.requests, 1);
    QTRY_COMPARE(console.lines(), QStringList{QStringLiteral("Yeah, we got permission :)")});

    // The chapter screen is handed the same object.
    click(findItem(root, QStringLiteral("topicListButton")));
    QQuickItem *chapters = findItem(root, QStringLiteral("mainRecordList"));
    QVERIFY(chapters);
    QCOMPARE(chapters->property("globalVariables").value<GlobalVariables *>(), shared);

    // A change of `usage` announces before it stores, rebuilds the home screen (a fresh
    // adaptive size) and makes no new tracking request from the home screen.
    qint64 seenAtAnnouncement = -1;
    connect(shared, &GlobalVariables::objectWillChange, this, [&] { seenAtAnnouncement = shared->usage(); });
    const int requestsBefore = tracking.requests;
    const qsizetype sizeCallsBefore = ads.adaptiveSizeWidths.size();
    shared->setUsage(shared->usage() + 1);
    QCOMPARE(seenAtAnnouncement, 0);
    QCOMPARE(shared->usage(), 1);
    QCOMPARE(ads.adaptiveSizeWidths.size(), sizeCallsBefore + 1);
    QCOMPARE(tracking.requests, requestsBefore);
    QCOMPARE(app.windows().size(), size_t(1));
}

void TestHome::startServicesOncePerWindow()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *first = showWindow(app);
    QVERIFY(first);
    QTRY_COMPARE(ads.starts, 1);

    auto *nav = findItem(first->rootObject(), QStringLiteral("navigationView"));
    for (int i = 0; i < 3; ++i) {
        click(findItem(first->rootObject(), QStringLiteral("memeMakerButton")));
        QTRY_COMPARE(nav->property("depth").toInt(), 2);
        QMetaObject::invokeMethod(nav, "pop");
        QTRY_COMPARE(nav->property("depth").toInt(), 1);
        click(findItem(first->rootObject(), QStringLiteral("topicListButton")));
        QTRY_COMPARE(nav->property("depth").toInt(), 2);
        QMetaObject::invokeMethod(nav, "pop");
        QTRY_COMPARE(nav->property("depth").toInt(), 1);
    }
    QCOMPARE(ads.starts, 1);
    QCOMPARE(tracking.requests, 1 + 3); // the chapter screen asks on each appearance

    // A second window: its own home screen, the same shared object, one more start.
    QQuickView *second = showWindow(app);
    QVERIFY(second);
    QVERIFY(second->rootObject() != first->rootObject());
    QCOMPARE(second->rootObject()->property("globalVariables").value<GlobalVariables *>(), app.globalVariables());
    QTRY_COMPARE(ads.starts, 2);
}

void TestHome::memeMakerActionsAlternate()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app);
    QVERIFY(window);
    QQuickItem *nav = findItem(window->rootObject(), QStringLiteral("navigationView"));
    ConsoleCapture console;
    const auto ad = std::make_shared<zelmora::platform::ads::InterstitialAd>(QStringLiteral("home"));
    for (int visit = 1; visit <= 3; ++visit) {
        click(findItem(window->rootObject(), QStringLiteral("memeMakerButton")));
        QTRY_COMPARE(nav->property("depth").toInt(), 2);
        QCOMPARE(ads.interstitialLoads.size(), visit); // appeared: one load per visit
        QCOMPARE(ads.presentations.size(), std::max(0, visit - 2));
        if (visit == 2)
            ads.complete(0, ad); // from here on the home screen's slot holds an ad
        QMetaObject::invokeMethod(nav, "pop");
        QTRY_COMPARE(nav->property("depth").toInt(), 1);
        // disappeared: the first visit finds the slot empty, later ones present its ad
        QCOMPARE(console.lines().count(QStringLiteral("Ad wasn't ready")), 1);
        QCOMPARE(ads.presentations.size(), visit - 1);
    }
    QCOMPARE(ads.presentations.last().ad, ad);
    QCOMPARE(ads.presentations.last().root, window->contentItem());
}

void TestHome::bannerRowSpansWindow()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app, 390);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    const QSizeF expected = root->property("bannerSize").toSizeF();
    // The adaptive size for the root view's width (no insets on the desktop).
    QCOMPARE(expected, QSizeF(390, 61));
    QQuickItem *row = findItem(root, QStringLiteral("bannerRow"));
    QQuickItem *bridge = findItem(root, QStringLiteral("bannerBridge"));
    QCOMPARE(row->width(), window->width());
    QCOMPARE(row->height(), expected.height());
    QCOMPARE(bridge->size(), expected);
    const QPointF bridgeCentre = bridge->mapToScene(QPointF(bridge->width() / 2, bridge->height() / 2));
    QCOMPARE(bridgeCentre.x(), window->width() / 2.0);
    // The row stays along the bottom of the window while a screen is pushed.
    QCOMPARE(row->mapToScene(QPointF(0, row->height())).y(), qreal(window->height()));
    click(findItem(root, QStringLiteral("topicListButton")));
    QVERIFY(findItem(root, QStringLiteral("mainRecordList")));
    QVERIFY(row->isVisible());
    QCOMPARE(row->mapToScene(QPointF(0, row->height())).y(), qreal(window->height()));
}

void TestHome::menuButtonWidths_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<qreal>("topicListWidth");
    QTest::addColumn<qreal>("memeMakerWidth");
    QTest::newRow("less than 300 offered") << 280 << 300.0 << 280.0;
    QTest::newRow("exactly 300 offered") << 300 << 300.0 << 300.0;
    QTest::newRow("more than 300 offered") << 390 << 300.0 << 300.0;
}

void TestHome::menuButtonWidths()
{
    QFETCH(int, windowWidth);
    QFETCH(qreal, topicListWidth);
    QFETCH(qreal, memeMakerWidth);
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app, windowWidth);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QQuickItem *topicList = findItem(root, QStringLiteral("topicListButton"));
    QQuickItem *memeMaker = findItem(root, QStringLiteral("memeMakerButton"));
    QTRY_COMPARE(topicList->width(), topicListWidth);
    QCOMPARE(memeMaker->width(), memeMakerWidth);
    // Both are centred in the home stack.
    const qreal centre = windowWidth / 2.0;
    QCOMPARE(topicList->mapToScene(QPointF(topicList->width() / 2, 0)).x(), centre);
    QCOMPARE(memeMaker->mapToScene(QPointF(memeMaker->width() / 2, 0)).x(), centre);
}

void TestHome::chapterScreenBackButtonNamesHome()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app);
    QVERIFY(window);
    QQuickItem *root = window->rootObject();
    QQuickItem *bar = findItem(root, QStringLiteral("navigationBar"));
    QVERIFY(!bar->isVisible()); // the home screen hides its bar, and so its title
    click(findItem(root, QStringLiteral("topicListButton")));
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(findItem(root, QStringLiteral("backButtonTitle"))->property("text").toString(),
             QStringLiteral("الرئيسية"));
}

void TestHome::homeItemsDrawnInPlace_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("390 by 844") << QSize(390, 844);
    QTest::newRow("320 by 568") << QSize(320, 568);
}

void TestHome::homeItemsDrawnInPlace()
{
    QFETCH(QSize, windowSize);
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = app.openWindow(windowSize);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->minimumSize(), QSize(320, 568));
    QQuickItem *root = window->rootObject();
    QQuickItem *home = findItem(root, QStringLiteral("homeScreen"));
    QQuickItem *topicList = findItem(root, QStringLiteral("topicListButton"));
    QQuickItem *memeMaker = findItem(root, QStringLiteral("memeMakerButton"));
    QQuickItem *banner = findItem(root, QStringLiteral("homeBannerPicture"));
    QQuickItem *logo = findItem(root, QStringLiteral("circleLogoPainter"));
    QQuickItem *title = findItem(root, QStringLiteral("titlePicture"));
    QVERIFY(home && topicList && memeMaker && banner && logo && title);

    // The home stack's five items, 8 apart, centred on the page. Their layout heights:
    // the banner's frame 50, the logo's frame 260 less its top padding of 10, the title's
    // frame 100 less its top padding of 350 (no height left), and the two buttons.
    const QRectF page = sceneRect(home, QRectF(0, 0, home->width(), home->height()));
    const qreal buttonHeight = topicList->height();
    QVERIFY(buttonHeight > 30);
    const qreal top = page.center().y() - (4 * 8 + 50 + 250 + 0 + 2 * buttonHeight) / 2;
    const qreal centreX = page.center().x();
    const qreal memeWidth = std::min<qreal>(page.width(), 300);
    // Centring puts the stack on whole points: allow half a point.

    COMPARE_RECT(sceneRect(topicList, QRectF(0, 0, topicList->width(), buttonHeight)),
                 QRectF(centreX - 150, top + 324, 300, buttonHeight), 0.5);
    COMPARE_RECT(sceneRect(memeMaker, QRectF(0, 0, memeMaker->width(), memeMaker->height())),
                 QRectF(centreX - memeWidth / 2, top + 324 + buttonHeight + 8, memeWidth, buttonHeight), 0.5);
    // The banner (1200 by 200) at half its size about the centre of its 50-high frame.
    COMPARE_RECT(sceneRect(banner, QRectF(0, 0, 1200, 200)), QRectF(centreX - 300, top + 25 - 50, 600, 100), 0.5);
    // The logo (800 by 800) at a quarter of its size, its centre moved by (10, 10) from
    // the centre of its 200 by 260 frame, whose top is 10 above its place.
    const qreal margin = logo->property("margin").toReal();
    COMPARE_RECT(sceneRect(logo, QRectF(margin, margin, 800, 800)),
                 QRectF(centreX + 10 - 100, top + 58 - 10 + 130 + 10 - 100, 200, 200), 0.5);
    // The title (1600 by 400): its frame's top 350 above its place, the offset (10, 20)
    // scaled with it to (2.5, 5), drawn at 400 by 100 about the frame's centre.
    const QRectF titleRect(centreX + 2.5 - 200, top + 316 - 350 + 50 + 5 - 50, 400, 100);
    COMPARE_RECT(sceneRect(title, QRectF(0, 0, 1600, 400)), titleRect, 0.5);

    // The title's ink on the screen, seen on white: with and without the title.
    banner->setVisible(false);
    const QImage withTitle = drawn(window);
    title->setVisible(false);
    const QImage withoutTitle = drawn(window);
    banner->setVisible(true);
    title->setVisible(true);
    const QRect ink = differingBox(withTitle, withoutTitle);
    const QRect expectedInk =
        inkOnWhite(QStringLiteral(ZELMORA_TEST_SOURCE_DIR "/../resources/images/title.svg"), QSize(400, 100))
            .translated(titleRect.topLeft().toPoint())
            .intersected(page.toRect());
    QVERIFY(!ink.isEmpty());
    COMPARE_RECT(QRectF(ink), QRectF(expectedInk), 2.0);
    saveScreenshot(window, QStringLiteral("home-%1x%2").arg(windowSize.width()).arg(windowSize.height()));
}

void TestHome::menuButtonLook()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app);
    QVERIFY(window);
    const QImage screen = drawn(window);
    for (const char *name : {"topicListButton", "memeMakerButton"}) {
        QQuickItem *button = findItem(window->rootObject(), QString::fromLatin1(name));
        QVERIFY(button);
        const QString text = button->childItems().first()->property("text").toString();
        const QRectF r = sceneRect(button, QRectF(0, 0, button->width(), button->height()));
        const int left = int(std::ceil(r.left())), top = int(std::ceil(r.top()));
        const int right = int(std::floor(r.right())) - 1, bottom = int(std::floor(r.bottom())) - 1;
        // Orange inside the padding, along the straight edges ...
        for (const QPoint p : {QPoint(left + 8, top + 8), QPoint(left + 5, top), QPoint(right - 5, bottom),
                               QPoint(left, top + 5), QPoint(right, bottom - 5)})
            QVERIFY2(channelDistance(screen.pixel(p), orange) <= 8,
                     qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                    .arg(name)
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(QColor(screen.pixel(p)).name())));
        // ... and rounded corners of radius 4: each corner pixel lies outside the arc.
        for (const QPoint p : {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)})
            QVERIFY2(channelDistance(screen.pixel(p), orange) > 60,
                     qPrintable(QStringLiteral("%1 corner %2,%3: %4")
                                    .arg(name)
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(QColor(screen.pixel(p)).name())));
        // The label: white ink as much as the text takes in bold, not in the regular weight.
        int ink = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                ink += channelDistance(screen.pixel(x, y), white) < channelDistance(screen.pixel(x, y), orange);
        const int boldInk = inkOfLabel(text, true);
        const int regularInk = inkOfLabel(text, false);
        QVERIFY2(boldInk > regularInk * 1.15, qPrintable(QStringLiteral("%1 vs %2").arg(boldInk).arg(regularInk)));
        QVERIFY2(
            std::abs(ink - boldInk) < std::abs(ink - regularInk),
            qPrintable(
                QStringLiteral("%1: ink %2, bold %3, regular %4").arg(name).arg(ink).arg(boldInk).arg(regularInk)));
    }
}

void TestHome::logoLook()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = showWindow(app);
    QVERIFY(window);
    QQuickItem *logo = findItem(window->rootObject(), QStringLiteral("circleLogoPainter"));
    const qreal margin = logo->property("margin").toReal();
    const QPointF centre = sceneRect(logo, QRectF(margin, margin, 800, 800)).center();
    const QImage screen = drawn(window);
    for (int degrees = 0; degrees < 360; degrees += 45) {
        const qreal a = qDegreesToRadians(qreal(degrees));
        const auto at = [&](qreal radius) {
            return screen.pixel(
                QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a)).toPoint());
        };
        // The ring, 25 wide along the picture's outline, at a quarter: 6.25 wide at radius 100.
        QVERIFY2(channelDistance(at(100), orange) <= 20,
                 qPrintable(QStringLiteral("ring at %1 degrees: %2").arg(degrees).arg(QColor(at(100)).name())));
        // Outside it only the soft shadow on white: a light neutral grey.
        const QColor outside(at(107));
        QVERIFY2(outside.lightness() > 180 && std::abs(outside.red() - outside.blue()) <= 6,
                 qPrintable(QStringLiteral("outside the ring at %1 degrees: %2").arg(degrees).arg(outside.name())));
    }
}

void TestHome::chapterScreenBanner()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    // Tall enough for the banner, 600 above its place, to be on screen below the bar.
    QQuickView *window = app.openWindow(QSize(390, 2200));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    click(findItem(window->rootObject(), QStringLiteral("topicListButton")));
    QQuickItem *chapters = nullptr;
    QTRY_VERIFY((chapters = findItem(window->rootObject(), QStringLiteral("mainRecordList"))));
    QQuickItem *frame = findItem(chapters, QStringLiteral("chapterBannerFrame"));
    QQuickItem *picture = findItem(chapters, QStringLiteral("chapterBanner"));
    QQuickItem *firstButton = findItem(chapters, QStringLiteral("chapterButton1"));
    QVERIFY(frame && picture && firstButton);
    // The frame is 50 high; its top padding of -600 leaves it no layout height, so the
    // first button follows the stack's spacing of 8 and the frame stands 600 above that.
    const qreal buttonTop = firstButton->mapToScene(QPointF(0, 0)).y();
    const qreal centreX = window->width() / 2.0;
    const QRectF expectedFrame(centreX - 600, buttonTop - 8 - 600, 1200, 50);
    COMPARE_RECT(sceneRect(frame, QRectF(0, 0, frame->width(), frame->height())), expectedFrame, 0.01);
    // The picture (1200 by 200) at its own size, centred on the frame.
    const QRectF expectedPicture(centreX - 600, expectedFrame.center().y() - 100, 1200, 200);
    COMPARE_RECT(sceneRect(picture, QRectF(0, 0, 1200, 200)), expectedPicture, 0.01);

    // On the screen: its ink, seen with and without it, fills that place across the window.
    const QImage with = drawn(window);
    picture->setVisible(false);
    const QImage without = drawn(window);
    picture->setVisible(true);
    const QRect ink = differingBox(with, without);
    const QRect expectedInk =
        inkOnWhite(QStringLiteral(ZELMORA_TEST_SOURCE_DIR "/../resources/images/banner.svg"), QSize(1200, 200))
            .translated(expectedPicture.topLeft().toPoint())
            .intersected(QRect(0, 0, window->width(), window->height()));
    QVERIFY(!ink.isEmpty());
    COMPARE_RECT(QRectF(ink), QRectF(expectedInk), 1.0);
    saveScreenshot(window, QStringLiteral("catalogue-chapter-screen-tall"));
}

void TestHome::startUpWorkWaitsForFirstFrame()
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = app.openWindow(QSize(390, 844));
    QQuickItem *root = window->rootObject();
    // Before the first frame: the screens behind the two buttons are not compiled yet, and
    // the logo is decoded at the size it is drawn (a quarter), not at its full size.
    QVERIFY(!root->property("mainRecordList").value<QQmlComponent *>());
    QVERIFY(!root->property("memeView").value<QQmlComponent *>());
    QQuickItem *logo = findItem(root, QStringLiteral("circleLogoPainter"));
    QVERIFY(logo);
    const QSizeF logoSize = logo->property("logoSize").toSizeF();
    QVERIFY(!logoSize.isEmpty());
    QCOMPARE(logo->property("decodedSize").toSize(), (logoSize * 0.25).toSize());

    QVERIFY(window->icon().isNull());

    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(frames.count() >= 1);
    // After it they are compiled on the loader's thread.
    auto statusOf = [root](const char *name) {
        auto *component = root->property(name).value<QQmlComponent *>();
        return component ? component->status() : QQmlComponent::Null;
    };
    QTRY_COMPARE_WITH_TIMEOUT(statusOf("mainRecordList"), QQmlComponent::Ready, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf("memeView"), QQmlComponent::Ready, 20000);
    // The icon, drawn off the main thread, reaches the window at the sizes it is shown at.
    QTRY_VERIFY_WITH_TIMEOUT(!window->icon().isNull(), 20000);
    const QList<QSize> iconSizes = window->icon().availableSizes();
    for (int size : {16, 32, 48, 64, 128})
        QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
}

void TestHome::tapAtFirstFrameOpensChapterScreen()
{
    // Animations on, as a user has them: the root screen stands from the first frame, so
    // the stack is not busy with it and a tap at once is not swallowed.
    platform::Toolkit::setAnimationsDisabled(false);
    auto restore = qScopeGuard([] { platform::Toolkit::setAnimationsDisabled(true); });
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = app.openWindow(QSize(390, 844));
    QQuickItem *navigation = findItem(window->rootObject(), QStringLiteral("navigationView"));
    QQuickItem *stack = findItem(window->rootObject(), QStringLiteral("navigationStack"));
    QVERIFY(navigation && stack);
    QVERIFY(navigation->property("animated").toBool());
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->show();
    QVERIFY(frames.wait(20000));
    QVERIFY(!stack->property("busy").toBool());
    click(findItem(window->rootObject(), QStringLiteral("topicListButton")));
    auto top = [navigation] { return navigation->property("topScreen").value<QQuickItem *>(); };
    QTRY_VERIFY_WITH_TIMEOUT(top() && top()->objectName() == QLatin1String("mainRecordList"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 5000);
}

void TestHome::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("390") << 390;
    QTest::newRow("320") << 320;
}

void TestHome::screenshots()
{
    QFETCH(int, width);
    qputenv("ZELMORA_TRACKING_STATUS", "authorized");
    ZelmoraApp app;
    QQuickView *window = showWindow(app, width);
    QVERIFY(window);
    QQuickItem *banner = findItem(window->rootObject(), QStringLiteral("bannerView"));
    QVERIFY(banner);
    QTRY_VERIFY(banner->property("loaded").toBool()); // the desktop client's test creative
    const QImage shot = saveScreenshot(window, QStringLiteral("home-%1").arg(width));
    QCOMPARE(shot.width(), width);
}

ZELMORA_TEST_MAIN(TestHome)
#include "test_home.moc"
