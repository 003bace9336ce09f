#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "catalogue/modeldata.h"
#include "fixturebundle.h"
#include "platform/bundle/bundle.h"
#include "platform/webview/webview.h"
#include "support/fakes.h"
#include "support/pixels.h"
#include "support/screentest.h"
#include "support/scriptresult.h"

#include <QFontMetricsF>
#include <QJSEngine>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

namespace {

// Counts the changes of a property.
class ChangeCounter : public QObject
{
    Q_OBJECT
public:
    int changes = 0;
public slots:
    void changed() { ++changes; }
};

const QString trackingLine = QStringLiteral("Yeah, we got permission :)");

// Whether a pixel is a text's black ink (anti-aliased edges aside).
bool dark(QRgb pixel)
{
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// A one-line text in the title 3 style (20 pixels, black) drawn by QPainter on white,
// aligned to the trailing edge of a box: the box of its ink, relative to that edge (so
// its right is the ink's distance from the edge, minus one).
QRect referenceTitleInk(const QString &text)
{
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPixelSize(20);
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, text);
    QImage image(size.toSize() + QSize(20, 20), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF box(QPointF(10, 10), size);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.end();
    return boxWhere(image, image.rect(), dark).translated(-int(box.right()), 0);
}

} // namespace

class TestCatalogueScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void chapterScreenReadsEveryFileOnFirstBuildOnly();
    void chapterButtonsOpenTheirRecords_data();
    void chapterButtonsOpenTheirRecords();
    void longTitleWrapsAtTrailingEdge();
    void recordRowsAreDrawnWithTitlesAndSeparators();
    void readerLoadsPageWithPictures();
    void tappedLinkLeavesPage();
    void leavingReaderIsNotLoadedAgain();

private:
    QQuickItem *navigation() const { return findItem(m_window->rootObject(), QStringLiteral("navigationView")); }
    QQuickItem *topScreen() const { return navigation()->property("topScreen").value<QQuickItem *>(); }
    void pop() { QMetaObject::invokeMethod(navigation(), "pop"); }
    // Lets the window lay out and draw a frame (list rows are made while laying out).
    void settle()
    {
        QSignalSpy frame(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        frame.wait(20000);
    }
    void popToChapterScreen();
    QQuickItem *openChapter(int button);
    QQuickItem *openRecord(int row);
    QVariant runScript(QQuickItem *webView, const QString &script);
    bool waitForScript(QQuickItem *webView, const QString &script, const QVariant &expected);

    QTemporaryDir m_bundle;
    QStringList m_reads;
    std::unique_ptr<FakeTracking> m_tracking;
    // Interstitial loads stay pending, so no ad covers the screens under test.
    std::unique_ptr<FakeAdClient> m_ads;
    std::unique_ptr<ConsoleCapture> m_console;
    std::unique_ptr<ZelmoraApp> m_app;
    QQuickView *m_window = nullptr;
};

void TestCatalogueScreens::initTestCase()
{
    QVERIFY(layOutCatalogueBundle(m_bundle.path()));
    platform::Bundle::setMainBundlePath(m_bundle.path());
    setTopicFileReadObserver([this](const QString &name) { m_reads << name; });
    m_tracking = std::make_unique<FakeTracking>();
    m_ads = std::make_unique<FakeAdClient>();
    m_console = std::make_unique<ConsoleCapture>();
    m_app = std::make_unique<ZelmoraApp>();
    m_window = m_app->openWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The home screen's work after its first frame is done, and starts no web engine.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_window->rootObject()->property("mainRecordList").value<QQmlComponent *>()
            ? m_window->rootObject()->property("mainRecordList").value<QQmlComponent *>()->status()
            : QQmlComponent::Null,
        QQmlComponent::Ready, 20000);
    QTest::qWait(300); // the point is that nothing starts the engine meanwhile
    QVERIFY(!platform::webEngineRequested());
}

void TestCatalogueScreens::cleanupTestCase()
{
    m_app.reset();
    setTopicFileReadObserver({});
    platform::Bundle::setMainBundlePath({});
}

void TestCatalogueScreens::popToChapterScreen()
{
    while (topScreen() && topScreen()->objectName() != QLatin1String("mainRecordList") &&
           navigation()->property("depth").toInt() > 1)
        pop();
}

QQuickItem *TestCatalogueScreens::openChapter(int button)
{
    popToChapterScreen();
    if (topScreen()->objectName() != QLatin1String("mainRecordList"))
        click(findItem(topScreen(), QStringLiteral("topicListButton")));
    click(findItem(topScreen(), QStringLiteral("chapterButton%1").arg(button)));
    settle();
    return topScreen();
}

QQuickItem *TestCatalogueScreens::openRecord(int row)
{
    QQuickItem *list = openChapter(1);
    const auto links = findItems(list, QStringLiteral("recordLink"));
    if (links.size() <= row)
        return nullptr;
    click(links[row]);
    return topScreen();
}

QVariant TestCatalogueScreens::runScript(QQuickItem *webView, const QString &script)
{
    ScriptResult result;
    QQmlEngine::setObjectOwnership(&result, QQmlEngine::CppOwnership);
    QJSEngine &engine = m_app->engine();
    QJSValue callback = engine.evaluate(QStringLiteral("(function(sink) { return function(r) { sink.set(r); }; })"))
                            .call({engine.newQObject(&result)});
    QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
    if (!QTest::qWaitFor([&] { return result.done; }, 10000))
        return {};
    return result.value;
}

bool TestCatalogueScreens::waitForScript(QQuickItem *webView, const QString &script, const QVariant &expected)
{
    return QTest::qWaitFor([&] { return runScript(webView, script) == expected; }, 20000);
}

void TestCatalogueScreens::chapterScreenReadsEveryFileOnFirstBuildOnly()
{
    QVERIFY(m_reads.isEmpty()); // launch reads no chapter file
    const int homeRequests = m_console->lines().count(trackingLine);
    // The home screen never starts the web engine; the chapter screen starts it once it is
    // on screen, before any text is opened.
    QVERIFY(!platform::webEngineRequested());
    click(findItem(topScreen(), QStringLiteral("topicListButton")));
    QQuickItem *chapters = topScreen();
    QCOMPARE(chapters->objectName(), QStringLiteral("mainRecordList"));
    QCOMPARE(m_reads, QStringList({"topics5.json", "topics1.json", "topics2.json", "topics3.json", "topics4.json"}));
    QTRY_VERIFY_WITH_TIMEOUT(platform::webEngineStarted(), 20000);
    QCOMPARE(chapters->property("navigationTitle").toString(), QStringLiteral("الفصول"));
    const QStringList labels{"الفصل الأول", "الفصل الثاني", "الفصل الثالث", "الفصل الرابع", "الفصل الخامس"};
    qreal previousY = -1;
    for (int i = 0; i < 5; ++i) {
        QQuickItem *button = findItem(chapters, QStringLiteral("chapterButton%1").arg(i + 1));
        QVERIFY(button);
        QCOMPARE(button->width(), 300.0);
        QCOMPARE(button->childItems().first()->property("text").toString(), labels[i]);
        QVERIFY(button->mapToScene({}).y() > previousY);
        previousY = button->mapToScene({}).y();
    }
    QTRY_COMPARE(m_console->lines().count(trackingLine), homeRequests + 1);
    saveScreenshot(m_window, QStringLiteral("catalogue-chapter-screen"));

    // A change of the shared object rebuilds the content but reads no file.
    m_app->globalVariables()->setUsage(m_app->globalVariables()->usage() + 1);
    QCOMPARE(m_reads.size(), 5);
    // Leaving and opening it again reads nothing and asks for tracking again.
    pop();
    click(findItem(topScreen(), QStringLiteral("topicListButton")));
    QCOMPARE(topScreen()->objectName(), QStringLiteral("mainRecordList"));
    QCOMPARE(m_reads.size(), 5);
    QTRY_COMPARE(m_console->lines().count(trackingLine), homeRequests + 2);
}

void TestCatalogueScreens::chapterButtonsOpenTheirRecords_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("first chapter: topics5.json, file order")
        << 1
        << QStringList{"ليلة الامتحان",
                       "عنوان طويل جداً لحكاية الجار الذي اشترى دراجة هوائية ثم قرر أن يعلم الحي كله ركوبها في يوم واحد",
                       "القط والمكيف"};
    QTest::newRow("second chapter: topics1.json") << 2 << QStringList{"الحافلة الأخيرة", "المنبه العنيد"};
    QTest::newRow("third chapter: topics2.json") << 3 << QStringList{"وصفة جدتي"};
    QTest::newRow("fourth chapter: empty topics3.json") << 4 << QStringList{};
    QTest::newRow("fifth chapter: topics4.json") << 5 << QStringList{"اجتماع كان يمكن أن يكون رسالة"};
}

void TestCatalogueScreens::chapterButtonsOpenTheirRecords()
{
    QFETCH(int, button);
    QFETCH(QStringList, titles);
    const int requestsBefore = m_console->lines().count(trackingLine);
    QQuickItem *list = openChapter(button);
    QCOMPARE(list->objectName(), QStringLiteral("recordList"));
    QCOMPARE(list->property("navigationTitle").toString(), QStringLiteral("الزلمورا"));
    QCOMPARE(list->property("titleDisplayMode").toString(), QStringLiteral("inline"));
    auto *inlineTitle = findItem(m_window->rootObject(), QStringLiteral("inlineTitle"));
    QVERIFY(inlineTitle->isVisible());
    QCOMPARE(inlineTitle->property("text").toString(), QStringLiteral("الزلمورا"));

    QStringList shown;
    for (QQuickItem *title : findItems(list, QStringLiteral("recordTitle")))
        shown << title->property("text").toString();
    QCOMPARE(shown, titles);
    if (button == 1)
        saveScreenshot(m_window, QStringLiteral("catalogue-record-list"));

    // Coming back to the chapter screen asks for tracking again.
    pop();
    QCOMPARE(topScreen()->objectName(), QStringLiteral("mainRecordList"));
    QTRY_COMPARE(m_console->lines().count(trackingLine), requestsBefore + 1);
}

void TestCatalogueScreens::longTitleWrapsAtTrailingEdge()
{
    QQuickItem *list = openChapter(1);
    const auto rows = findItems(list, QStringLiteral("recordRow"));
    QVERIFY2(rows.size() >= 2, qPrintable(list->objectName() + QString::number(rows.size())));
    for (QQuickItem *row : rows) {
        QQuickItem *title = findItem(row, QStringLiteral("recordTitle"));
        // The title's right edge is the row's right edge.
        QCOMPARE(title->mapToScene({title->width(), 0}).x(), row->mapToScene({row->width(), 0}).x());
        QVERIFY(title->property("truncated").toBool() == false);
    }
    QQuickItem *longTitle = findItem(rows[1], QStringLiteral("recordTitle"));
    QVERIFY(longTitle->property("lineCount").toInt() > 1);
    // Each line as high as the title 3 style's line.
    QCOMPARE(longTitle->height(), longTitle->property("lineCount").toInt() * 25.0);
    QVERIFY(longTitle->width() <= rows[1]->width());
    QCOMPARE(longTitle->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
}

void TestCatalogueScreens::recordRowsAreDrawnWithTitlesAndSeparators()
{
    QQuickItem *list = openChapter(1);
    const auto links = findItems(list, QStringLiteral("recordLink"));
    QCOMPARE(links.size(), 3);
    const QImage shot = drawn(m_window);
    QCOMPARE(shot.size(), QSize(390, 844));
    for (int row : {0, 2}) { // the one-line titles
        QQuickItem *link = links[row];
        const QRectF rowRect(link->mapToScene(QPointF(0, 0)), link->size());
        const QString text = findItem(link, QStringLiteral("recordTitle"))->property("text").toString();

        // The title in black at the title 3 size, ending at the row's trailing inset
        // (16 points from the window's right edge), centred in the row.
        const QRect ink = boxWhere(shot, rowRect.toAlignedRect().adjusted(0, 0, 0, -2), dark);
        const QRect expected = referenceTitleInk(text);
        QVERIFY2(!ink.isEmpty(), qPrintable(text));
        QVERIFY2(std::abs(ink.width() - expected.width()) <= 2 && std::abs(ink.height() - expected.height()) <= 2,
                 qPrintable(QStringLiteral("%1: ink %2 x %3, expected %4 x %5")
                                .arg(text)
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(expected.width())
                                .arg(expected.height())));
        QVERIFY2(std::abs(ink.right() - (390 - 16 + expected.right())) <= 2,
                 qPrintable(QStringLiteral("%1: ink ends at x %2").arg(text).arg(ink.right())));
        QVERIFY(std::abs(ink.center().y() - rowRect.center().y()) <= 3);
    }
    // Each row ends in a one-point separator line, inset 20 points from the leading (left)
    // edge and running to the window's right edge.
    const QColor separator(0xc6, 0xc6, 0xc8);
    for (QQuickItem *link : links) {
        const int bottom = qRound(link->mapToScene(QPointF(0, link->height())).y());
        const QRect line = boxWhere(shot, QRect(0, bottom - 3, 390, 6),
                                    [&](QRgb pixel) { return channelDistance(pixel, separator) <= 12; });
        COMPARE_RECT(QRectF(line), QRectF(20, bottom - 1, 370, 1), 0);
    }
}

void TestCatalogueScreens::readerLoadsPageWithPictures()
{
    QQuickItem *reader = openRecord(0);
    QVERIFY(reader);
    QCOMPARE(reader->objectName(), QStringLiteral("htmlDetailView"));
    QQuickItem *webView = findItem(reader, QStringLiteral("webView"));
    QVERIFY(webView);
    QVERIFY(waitForScript(
        webView, QStringLiteral("document.querySelector('h2') ? document.querySelector('h2').textContent : ''"),
        QStringLiteral("ليلة الامتحان")));

    // An update of the reader (the list is built again when the shared object changes)
    // builds the page anew for the web view's current width and loads it.
    QVERIFY(runScript(webView, QStringLiteral("window.loadedBefore = true; 1")).isValid());
    m_app->globalVariables()->setUsage(m_app->globalVariables()->usage() + 1);
    const QString tableWidth = QStringLiteral(
        "(function() { if (window.loadedBefore) return 'old page';"
        " for (const r of document.styleSheets[0].cssRules) if (r.selectorText === 'table') return r.style.width;"
        " return 'no rule'; })()");
    QVERIFY(webView->width() > 0);
    QVERIFY(waitForScript(webView, tableWidth, QStringLiteral("%1px").arg(webView->width())));

    // A bare picture name loads from the bundle's pics folder, which the page reads through
    // its own origin.
    const QString picture = QStringLiteral(
        "(function() { const i = document.images[0]; return i && i.complete && i.naturalWidth > 0 ? i.src : ''; })()");
    QVERIFY(waitForScript(webView, picture,
                          webView->property("url").toUrl().resolved(QUrl(QStringLiteral("cup.svg"))).toString()));
    QCOMPARE(runScript(webView, QStringLiteral("getComputedStyle(document.body).direction")).toString(),
             QStringLiteral("rtl"));
    // Saved once the page is drawn: its title's black ink shows in the view.
    const QRect inView = QRectF(webView->mapToScene(QPointF(0, 0)), webView->size()).toAlignedRect();
    QTRY_VERIFY_WITH_TIMEOUT(!boxWhere(drawn(m_window), inView, dark).isEmpty(), 20000);
    saveScreenshot(m_window, QStringLiteral("catalogue-text-page"));
}

void TestCatalogueScreens::tappedLinkLeavesPage()
{
    QQuickItem *reader = openRecord(1);
    QVERIFY(reader);
    QQuickItem *webView = findItem(reader, QStringLiteral("webView"));
    QVERIFY(waitForScript(
        webView, QStringLiteral("document.readyState === 'complete' && !!document.getElementById('link')"), true));
    const QString before = runScript(webView, QStringLiteral("location.href")).toString();
    QVERIFY(!before.isEmpty());
    QVERIFY(runScript(webView,
                      QStringLiteral("window.clicks = 0; document.addEventListener('click', () => ++window.clicks); 1"))
                .isValid());
    const QVariantList rect =
        runScript(webView, QStringLiteral("(function() { const a = document.getElementById('link'); a.scrollIntoView();"
                                          " const r = a.getBoundingClientRect();"
                                          " return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
            .toList();
    QCOMPARE(rect.size(), 2);
    // The page is drawn scaled to the view: CSS px times the view's width over the layout's.
    const double zoom = webView->width() / runScript(webView, QStringLiteral("window.innerWidth")).toDouble();
    const QPointF inView(rect[0].toReal() * zoom, rect[1].toReal() * zoom);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, webView->mapToScene(inView).toPoint());
    // The tap reached the page, and the page stayed where it was.
    QVERIFY(waitForScript(webView, QStringLiteral("window.clicks"), 1));
    QTest::qWait(500);
    QCOMPARE(runScript(webView, QStringLiteral("location.href")).toString(), before);
    QCOMPARE(runScript(webView, QStringLiteral("window.clicks")).toInt(), 1);
    QCOMPARE(webView->property("url").toUrl().toString(), before);
}

void TestCatalogueScreens::leavingReaderIsNotLoadedAgain()
{
    QQuickItem *reader = openRecord(0);
    QVERIFY(reader);
    QPointer<QQuickItem> webView = findItem(reader, QStringLiteral("webView"));
    // The reader's appear action updates it once more, for its width on screen; wait
    // for that page.
    QVERIFY(waitForScript(
        webView,
        QStringLiteral("document.readyState === 'complete' && document.styleSheets[0].cssRules[4].style.width"),
        QStringLiteral("%1px").arg(webView->width())));
    QTRY_VERIFY(!webView->property("loading").toBool());
    ChangeCounter loading;
    QVERIFY(QQmlProperty(webView, QStringLiteral("loading")).connectNotifySignal(&loading, SLOT(changed())));
    const int usageBefore = m_app->globalVariables()->usage();
    // The popped reader is kept here, so that a load started in it would be seen.
    QPointer<QQuickItem> leaving = reader;
    QQmlEngine::setObjectOwnership(reader, QQmlEngine::CppOwnership);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("indestructible")));
    // Going back shows the list, whose appear action changes the shared object; the
    // reader on its way out starts no load.
    pop();
    QCOMPARE(topScreen()->objectName(), QStringLiteral("recordList"));
    QVERIFY(m_app->globalVariables()->usage() != usageBefore);
    QTest::qWait(1500);
    QVERIFY(webView);
    QCOMPARE(loading.changes, 0);
    QVERIFY(!webView->property("loading").toBool());
    delete leaving.data();
}

ZELMORA_TEST_MAIN(TestCatalogueScreens)
#include "test_catalogue_screens.moc"
