// Every screen's content is wholly visible in the smallest phone window (320 by 568) and in
// the usual one (390 by 844): between the navigation bar and the banner row, with the text
// styles' line heights as the phone's and their glyphs drawn whole. Captions draw emoji in
// colour, a skin-tone modifier joined to its emoji.
#include "app/zelmoraapp.h"
#include "support/fakes.h"
#include "support/pixels.h"
#include "support/screentest.h"

#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

class TestScreensFit : public QObject
{
    Q_OBJECT
private slots:
    void contentBetweenBarAndBanner_data();
    void contentBetweenBarAndBanner();
    void textStyleLineHeights();
    void captionEmojiInColour();

private:
    static QRectF sceneRect(QQuickItem *item) { return QRectF(item->mapToScene(QPointF(0, 0)), item->size()); }
};

namespace {

struct Screen
{
    FakeTracking tracking;
    FakeAdClient ads;
    ZelmoraApp app;
    QQuickView *window = nullptr;
    QQuickItem *root = nullptr;

    bool open(QSize size)
    {
        window = app.openWindow(size);
        window->show();
        root = window->rootObject();
        return QTest::qWaitForWindowExposed(window) && root;
    }
    QQuickItem *item(const QString &name) const { return findItem(root, name); }
    // The one screen of that name on top of the navigation stack, once it is there.
    QQuickItem *top(const QString &name) const
    {
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                found = item(name);
                return found && found->isVisible() && found->opacity() == 1;
            },
            10000);
        return found;
    }
    void back() const { click(item(QStringLiteral("backButton"))); }
};

// The rows of `rect` in which some pixel is near `ink` and the columns likewise.
QRect inkBox(const QImage &image, const QRect &rect, const QColor &ink, int tolerance = 60)
{
    QRect box;
    for (int y = qMax(0, rect.top()); y <= qMin(image.height() - 1, rect.bottom()); ++y)
        for (int x = qMax(0, rect.left()); x <= qMin(image.width() - 1, rect.right()); ++x)
            if (channelDistance(image.pixel(x, y), ink) <= tolerance)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

void TestScreensFit::contentBetweenBarAndBanner_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("320x568") << QSize(320, 568);
    QTest::newRow("390x844") << QSize(390, 844);
}

void TestScreensFit::contentBetweenBarAndBanner()
{
    QFETCH(QSize, size);
    Screen screen;
    QVERIFY(screen.open(size));
    const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
    QQuickItem *row = screen.item(QStringLiteral("bannerRow"));
    QVERIFY(row);
    const qreal bannerTop = sceneRect(row).top();
    QCOMPARE(sceneRect(row).bottom(), qreal(size.height()));
    const QRectF window(QPointF(0, 0), QSizeF(size));
    const auto between = [&](QQuickItem *item, qreal barBottom) {
        const QRectF r = sceneRect(item);
        return window.contains(r) && r.top() >= barBottom && r.bottom() <= bannerTop && r.height() > 0;
    };

    // Home: no bar; both buttons above the banner row, each as high as the title style's
    // line (34) and its padding (15 above and below).
    QQuickItem *topicList = screen.item(QStringLiteral("topicListButton"));
    QQuickItem *memeMaker = screen.item(QStringLiteral("memeMakerButton"));
    QVERIFY(topicList && memeMaker);
    QImage image = drawn(screen.window);
    saveScreenshot(screen.window, QStringLiteral("fit_home") + suffix);
    for (QQuickItem *button : {topicList, memeMaker}) {
        QVERIFY2(between(button, 0), qPrintable(button->objectName() + describe(sceneRect(button))));
        QCOMPARE(button->height(), 64.0);
        // The white label lies wholly inside the orange button, clear of its edges.
        const QRect r = sceneRect(button).toAlignedRect();
        // (Inside the rounded corners, where the window's white shows.)
        const QRect ink = inkBox(image, r.adjusted(6, 0, -6, 0), Qt::white);
        QVERIFY2(!ink.isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(ink.top() > r.top() + 3 && ink.bottom() < r.bottom() - 3,
                 qPrintable(button->objectName() + QStringLiteral(" ink ") + describe(ink) + QStringLiteral(" in ") +
                            describe(r)));
        // The orange shows above and below the label.
        QVERIFY(channelDistance(image.pixel(r.center().x(), r.top() + 2), QColor(0xff, 0x95, 0x00)) < 20);
        QVERIFY(channelDistance(image.pixel(r.center().x(), r.bottom() - 2), QColor(0xff, 0x95, 0x00)) < 20);
    }

    // The chapter screen: the five chapter buttons between the bar and the banner row.
    click(topicList);
    QQuickItem *chapters = screen.top(QStringLiteral("mainRecordList"));
    QVERIFY(chapters);
    QQuickItem *bar = screen.item(QStringLiteral("navigationBar"));
    QVERIFY(bar && bar->isVisible());
    drawn(screen.window);
    const qreal barBottom = sceneRect(bar).bottom();
    for (int chapter = 1; chapter <= 5; ++chapter) {
        QQuickItem *button = findItem(chapters, QStringLiteral("chapterButton%1").arg(chapter));
        QVERIFY(button);
        QVERIFY2(between(button, barBottom), qPrintable(QStringLiteral("chapter %1 at %2, bar to %3, banner from %4")
                                                            .arg(chapter)
                                                            .arg(describe(sceneRect(button)))
                                                            .arg(barBottom)
                                                            .arg(bannerTop)));
    }
    saveScreenshot(screen.window, QStringLiteral("fit_chapters") + suffix);

    // The meme maker: both caption rows and the canvas.
    screen.back();
    QTRY_VERIFY_WITH_TIMEOUT(screen.item(QStringLiteral("mainRecordList")) == nullptr ||
                                 !screen.item(QStringLiteral("mainRecordList"))->isVisible(),
                             10000);
    click(memeMaker);
    QQuickItem *meme = screen.top(QStringLiteral("memeView"));
    QVERIFY(meme);
    drawn(screen.window);
    const qreal memeBarBottom = sceneRect(bar).bottom();
    for (const QString &name :
         {QStringLiteral("topTextRow"), QStringLiteral("bottomTextRow"), QStringLiteral("canvas")}) {
        QQuickItem *item = findItem(meme, name);
        QVERIFY(item);
        QVERIFY2(between(item, memeBarBottom), qPrintable(name + describe(sceneRect(item))));
    }
    QVERIFY(findItem(meme, QStringLiteral("canvas"))->height() >= 100);
    meme->setProperty("topText", QStringLiteral("زلمورا 👍🏽"));
    meme->setProperty("bottomText", QStringLiteral("😂😂"));
    saveScreenshot(screen.window, QStringLiteral("fit_meme_emoji") + suffix);
}

void TestScreensFit::textStyleLineHeights()
{
    // Each style's lines are as high as the phone's, one line and several alike.
    Screen screen;
    QVERIFY(screen.open(QSize(390, 844)));
    QQmlComponent component(screen.window->engine());
    component.setData(
        "import QtQuick\nimport Zelmora\nItem {\n"
        "  Text { font: Theme.largeTitle; lineHeightMode: Text.FixedHeight; lineHeight: Theme.largeTitleLineHeight; "
        "topPadding: Theme.largeTitleTopPadding; bottomPadding: Theme.largeTitleBottomPadding }\n"
        "  Text { font: Theme.title; lineHeightMode: Text.FixedHeight; lineHeight: Theme.titleLineHeight; topPadding: "
        "Theme.titleTopPadding; bottomPadding: Theme.titleBottomPadding }\n"
        "  Text { font: Theme.title3; lineHeightMode: Text.FixedHeight; lineHeight: Theme.title3LineHeight; "
        "topPadding: Theme.title3TopPadding; bottomPadding: Theme.title3BottomPadding }\n"
        "  Text { font: Theme.headline; lineHeightMode: Text.FixedHeight; lineHeight: Theme.headlineLineHeight; "
        "topPadding: Theme.headlineTopPadding; bottomPadding: Theme.headlineBottomPadding }\n"
        "  Text { font: Theme.body; lineHeightMode: Text.FixedHeight; lineHeight: Theme.bodyLineHeight; topPadding: "
        "Theme.bodyTopPadding; bottomPadding: Theme.bodyBottomPadding }\n"
        "}\n",
        QUrl());
    std::unique_ptr<QObject> made(component.create());
    QVERIFY2(made, qPrintable(component.errorString()));
    const QList<QPair<int, int>> styles = {{34, 41}, {28, 34}, {20, 25}, {17, 22}, {17, 22}};
    const QList<QQuickItem *> texts = qobject_cast<QQuickItem *>(made.get())->childItems();
    QCOMPARE(texts.size(), styles.size());
    for (int i = 0; i < styles.size(); ++i) {
        QQuickItem *text = texts.at(i);
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), styles.at(i).first);
        text->setProperty("text", QStringLiteral("الفصل الأول"));
        QCOMPARE(text->implicitHeight(), qreal(styles.at(i).second));
        text->setProperty("text", QStringLiteral("الفصل\nالثاني\nالثالث"));
        QCOMPARE(text->implicitHeight(), qreal(3 * styles.at(i).second));
    }

    // Drawn, a line's glyphs sit in the middle of its line: their ink is centred on it
    // (within a fifth of the line) and spills past it by no more than a fifth.
    auto *box = qobject_cast<QQuickItem *>(made.get());
    screen.root->setVisible(false);
    box->setParentItem(screen.window->contentItem());
    qreal y = 10;
    for (QQuickItem *text : texts) {
        text->setProperty("text", QStringLiteral("قائمة الزلمورا"));
        text->setPosition(QPointF(10, y));
        y += text->height() + 20;
    }
    const QImage image = drawn(screen.window);
    for (int i = 0; i < styles.size(); ++i) {
        const QRectF line = sceneRect(texts.at(i));
        const QRect ink = inkBox(image, line.adjusted(0, -20, 0, 20).toAlignedRect(), Qt::black, 100);
        const qreal lineHeight = styles.at(i).second;
        QVERIFY2(!ink.isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(qAbs((ink.top() + ink.bottom() + 1) / 2.0 - line.center().y()) <= lineHeight / 5,
                 qPrintable(QStringLiteral("style %1: ink %2 in line %3").arg(i).arg(describe(ink), describe(line))));
        QVERIFY2(ink.top() >= line.top() - lineHeight / 5 && ink.bottom() <= line.bottom() + lineHeight / 5,
                 qPrintable(QStringLiteral("style %1: ink %2 in line %3").arg(i).arg(describe(ink), describe(line))));
    }
    saveScreenshot(screen.window, QStringLiteral("fit_text_styles"));
}

void TestScreensFit::captionEmojiInColour()
{
    Screen screen;
    QVERIFY(screen.open(QSize(390, 844)));
    click(screen.item(QStringLiteral("memeMakerButton")));
    QQuickItem *meme = screen.top(QStringLiteral("memeView"));
    QVERIFY(meme);
    QQuickItem *caption = findItem(meme, QStringLiteral("bottomCaption"));
    QVERIFY(caption);
    // The picture is left out, so that only the caption draws on the white canvas.
    findItem(meme, QStringLiteral("picture"))->setVisible(false);

    const QImage before = drawn(screen.window);
    meme->setProperty("bottomText", QStringLiteral("👍"));
    QTRY_VERIFY(caption->implicitWidth() > 0);
    const qreal single = caption->implicitWidth();
    meme->setProperty("bottomText", QStringLiteral("👍🏽"));
    // The modifier joins the emoji into one glyph: no second glyph, no box beside it.
    QVERIFY2(qAbs(caption->implicitWidth() - single) <= 1,
             qPrintable(QStringLiteral("%1 wide, a lone emoji %2").arg(caption->implicitWidth()).arg(single)));
    const QImage after = drawn(screen.window);
    // On the canvas (the caption field above shows the text as well).
    const QRect canvas = sceneRect(findItem(meme, QStringLiteral("canvas"))).toAlignedRect();
    QRect changed = differingBox(before.copy(canvas), after.copy(canvas)).translated(canvas.topLeft());
    QVERIFY(!changed.isEmpty());
    QVERIFY2(sceneRect(caption).adjusted(-8, -8, 8, 8).contains(QRectF(changed)),
             qPrintable(describe(changed) + QStringLiteral(" outside ") + describe(sceneRect(caption))));
    // Coloured pixels: the hand in the medium skin tone, not white letters with a black
    // shadow, nor a monochrome outline.
    int coloured = 0, skin = 0;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x) {
            const QColor c(after.pixel(x, y));
            if (c.hsvSaturation() > 80 && c.value() > 80)
                ++coloured;
            // The medium skin tone is a light brown: red over green over blue.
            if (c.red() > 150 && c.red() - c.green() > 30 && c.green() - c.blue() > 20)
                ++skin;
        }
    QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));
    QVERIFY2(skin > 50, qPrintable(QString::number(skin)));
    saveScreenshot(screen.window, QStringLiteral("fit_caption_emoji"));
}

ZELMORA_TEST_MAIN(TestScreensFit)
#include "test_screens_fit.moc"
