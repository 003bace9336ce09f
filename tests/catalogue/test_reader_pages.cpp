// The reader's pages as the web view lays them out and draws them: every shipped text fits
// the view across at phone and desktop widths, pictures and tables lie inside the view,
// and the page head's colours reach the screen.
#include "app/zelmoraapp.h"
#include "catalogue/detailpage.h"
#include "catalogue/modeldata.h"
#include "platform/bundle/bundle.h"
#include "platform/webview/webview.h"
#include "support/screentest.h"
#include "support/scriptresult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

namespace {

// Geometry of the loaded page, in CSS px of its layout.
const QString measureScript = QStringLiteral(R"((function() {
    const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
    const d = document.documentElement;
    return JSON.stringify({
        loaded: document.readyState === 'complete' && Array.from(document.images).every(i => i.complete),
        scrollWidth: d.scrollWidth, clientWidth: d.clientWidth, innerWidth: window.innerWidth,
        bodyFont: parseFloat(getComputedStyle(document.body).fontSize),
        images: Array.from(document.images).map(i => box(i).concat([i.naturalWidth])),
        tables: Array.from(document.querySelectorAll('table')).map(box),
        h2: document.querySelector('h2') ? box(document.querySelector('h2')) : null,
        h3: document.querySelector('h3') ? box(document.querySelector('h3')) : null,
        h4: document.querySelector('h4') ? box(document.querySelector('h4')) : null,
        p: document.querySelector('p') ? box(document.querySelector('p')) : null
    });
})())");

struct Record
{
    QString file;
    qint64 id;
    QString title;
    QString html;
};

QList<Record> shippedRecords()
{
    QList<Record> records;
    for (int chapter = 1; chapter <= 5; ++chapter) {
        const QString file = QStringLiteral("topics%1.json").arg(chapter);
        for (const TopicRecord &r : loadTopicRecords(file))
            records.append({file, qint64(r.id), QString::fromStdString(r.title), QString::fromStdString(r.detail)});
    }
    return records;
}

// Runs the event loop until `done` holds or the time is up. The web engine does its work
// in the main thread's event loop, which this keeps running without sleeping in between.
bool waitUntil(const std::function<bool()> &done, int milliseconds)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    deadline.start(milliseconds);
    poll.start(2);
    loop.exec();
    return done();
}

bool near(QRgb pixel, QRgb expected, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

} // namespace

class TestReaderPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyShippedTextFitsTheView_data();
    void everyShippedTextFitsTheView();
    void pictureDrawnWhollyInsideTheView_data();
    void pictureDrawnWhollyInsideTheView();
    void headColoursReachTheScreen();

private:
    // Shows the reader for that record in a window of that width and waits until its page
    // and pictures have loaded; returns the reader's web view.
    QQuickItem *showReader(int width, const QString &title, const QString &html);
    // Loads the reader's page for that record into one web view kept for the window, as
    // the reader builds it for the view's width.
    QQuickItem *showPage(int width, const QString &title, const QString &html);
    bool openWindow(int width);
    bool waitForPage();
    QVariant runScript(const QString &script);
    QJsonObject measure();
    // A rectangle of the page (CSS px of its layout, [left, top, right, bottom]) as drawn
    // in the window.
    QRectF drawn(const QJsonValue &box) const;
    double zoom() const { return m_zoom; }

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickView> m_window;
    QQuickItem *m_reader = nullptr;
    QQuickItem *m_webView = nullptr;
    QQuickItem *m_pageView = nullptr;
    double m_zoom = 1;
};

void TestReaderPages::initTestCase()
{
    platform::Bundle::setMainBundlePath(QStringLiteral(ZELMORA_BUILD_BUNDLE_DIR));
    // The reader is made here directly, not from a record list: the web engine library is
    // loaded first, as the list does.
    QVERIFY(platform::loadWebEngine());
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void TestReaderPages::cleanupTestCase()
{
    delete m_reader;
    delete m_pageView;
    m_window.reset();
    platform::Bundle::setMainBundlePath({});
}

bool TestReaderPages::openWindow(int width)
{
    if (m_window && m_window->width() == width)
        return true;
    delete m_reader;
    delete m_pageView;
    m_reader = m_webView = m_pageView = nullptr;
    m_window = std::make_unique<QQuickView>(m_engine, nullptr);
    m_window->setColor(Qt::white);
    m_window->resize(width, 700);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

QQuickItem *TestReaderPages::showReader(int width, const QString &title, const QString &html)
{
    if (!openWindow(width))
        return nullptr;
    delete m_reader;
    m_reader = nullptr;
    m_reader = makeReader(m_engine, m_window.get(), title, html);
    if (!m_reader)
        return nullptr;
    m_webView = findItem(m_reader, QStringLiteral("webView"));
    return waitForPage() ? m_webView : nullptr;
}

QQuickItem *TestReaderPages::showPage(int width, const QString &title, const QString &html)
{
    if (!openWindow(width))
        return nullptr;
    if (!m_pageView) {
        QQmlComponent component(m_engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/platform/webview/NativeWebView.qml")));
        m_pageView = qobject_cast<QQuickItem *>(component.create());
        if (!m_pageView) {
            qWarning() << component.errorString();
            return nullptr;
        }
        m_pageView->setParentItem(m_window->contentItem());
        m_pageView->setSize(m_window->size());
    }
    m_webView = m_pageView;
    runScript(QStringLiteral("document.title = 'old page'; 1"));
    QMetaObject::invokeMethod(m_pageView, "loadPage",
                              Q_ARG(QString, assembleDetailPage(m_pageView->width(), title, html)),
                              Q_ARG(QUrl, detailPageBaseURL()));
    return waitUntil(
               [&] { return runScript(QStringLiteral("document.title")).toString() != QLatin1String("old page"); },
               20000) &&
                   waitForPage()
               ? m_webView
               : nullptr;
}

bool TestReaderPages::waitForPage()
{

    const bool loaded = waitUntil(
        [&] {
            return !m_webView->property("loading").toBool() && m_webView->property("loadProgress").toInt() == 100 &&
                   measure().value(QStringLiteral("loaded")).toBool();
        },
        20000);
    if (!loaded)
        return false;
    // The layout may widen once after the load to hold a page wider than it; wait until
    // the zoom settles.
    double previous = -1;
    waitUntil(
        [&] {
            const double now = measure().value(QStringLiteral("innerWidth")).toDouble();
            const bool settled = now == previous;
            previous = now;
            return settled;
        },
        3000);
    m_zoom = m_webView->width() / measure().value(QStringLiteral("innerWidth")).toDouble();
    return true;
}

QVariant TestReaderPages::runScript(const QString &script)
{
    ScriptResult result;
    QQmlEngine::setObjectOwnership(&result, QQmlEngine::CppOwnership);
    QJSValue callback = m_engine->evaluate(QStringLiteral("(function(sink) { return function(r) { sink.set(r); }; })"))
                            .call({m_engine->newQObject(&result)});
    QMetaObject::invokeMethod(m_webView, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
    return waitUntil([&] { return result.done; }, 10000) ? result.value : QVariant();
}

QJsonObject TestReaderPages::measure()
{
    return QJsonDocument::fromJson(runScript(measureScript).toString().toUtf8()).object();
}

QRectF TestReaderPages::drawn(const QJsonValue &box) const
{
    const QJsonArray b = box.toArray();
    const QPointF origin = m_webView->mapToScene(QPointF(0, 0));
    return QRectF(QPointF(b[0].toDouble(), b[1].toDouble()) * m_zoom + origin,
                  QPointF(b[2].toDouble(), b[3].toDouble()) * m_zoom + origin);
}

void TestReaderPages::everyShippedTextFitsTheView_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("320") << 320;
    QTest::newRow("390") << 390;
    QTest::newRow("1000") << 1000;
}

void TestReaderPages::everyShippedTextFitsTheView()
{
    QFETCH(int, width);
    const QList<Record> records = shippedRecords();
    QVERIFY(records.size() > 30);
    QStringList wrong;
    int pictures = 0, tables = 0;
    bool pictureShot = false, tableShot = false;
    for (const Record &record : records) {
        const QString name = QStringLiteral("%1 record %2").arg(record.file).arg(record.id);
        QVERIFY2(showPage(width, record.title, record.html), qPrintable(name + QStringLiteral(": not loaded")));
        const QJsonObject page = measure();
        const double clientWidth = page.value(QStringLiteral("clientWidth")).toDouble();
        // No sideways scrolling: the document is no wider than the view.
        if (page.value(QStringLiteral("scrollWidth")).toDouble() > clientWidth)
            wrong << QStringLiteral("%1: scrolls sideways (%2 CSS px in %3)")
                         .arg(name)
                         .arg(page.value(QStringLiteral("scrollWidth")).toDouble())
                         .arg(clientWidth);
        // Every picture and table lies wholly inside the window across.
        for (const QString &kind : {QStringLiteral("images"), QStringLiteral("tables")}) {
            for (const QJsonValue &box : page.value(kind).toArray()) {
                const QRectF rect = drawn(box);
                if (rect.left() < -0.5 || rect.right() > width + 0.5)
                    wrong << QStringLiteral("%1: %2 drawn from x %3 to %4 in a window %5 wide")
                                 .arg(name, kind)
                                 .arg(rect.left())
                                 .arg(rect.right())
                                 .arg(width);
                if (kind == QLatin1String("images") && box.toArray()[4].toInt() <= 0)
                    wrong << QStringLiteral("%1: a picture did not load").arg(name);
            }
        }
        // The body text reads at a phone's size on a phone-sized window.
        const double textPixels = page.value(QStringLiteral("bodyFont")).toDouble() * zoom();
        if (width == 390 && (textPixels < 14 || textPixels > 20))
            wrong << QStringLiteral("%1: body text %2 px on screen").arg(name).arg(textPixels);

        const bool hasPicture = !page.value(QStringLiteral("images")).toArray().isEmpty();
        const bool hasTable = !page.value(QStringLiteral("tables")).toArray().isEmpty();
        pictures += hasPicture;
        tables += hasTable;
        if (width != 1000 && hasPicture && !pictureShot) {
            pictureShot = true;
            waitUntil([] { return false; }, 300);
            saveScreenshot(m_window.get(), QStringLiteral("reader-picture-%1").arg(width));
        }
        if (width != 1000 && hasTable && !tableShot) {
            tableShot = true;
            runScript(QStringLiteral("document.querySelector('table').scrollIntoView({block: 'center'}); 1"));
            waitUntil([] { return false; }, 300);
            saveScreenshot(m_window.get(), QStringLiteral("reader-table-%1").arg(width));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QVERIFY(pictures >= 20);
    QVERIFY(tables >= 5);
}

void TestReaderPages::pictureDrawnWhollyInsideTheView_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("320") << 320;
    QTest::newRow("390") << 390;
}

void TestReaderPages::pictureDrawnWhollyInsideTheView()
{
    QFETCH(int, width);
    // coffee.svg is 400 by 300 on a flat #fdf1e4 ground; the page head draws it 500 CSS px
    // wide.
    QVERIFY(showReader(width, QStringLiteral("قهوة"), QStringLiteral("<p><img src=\"coffee.svg\"></p>")));
    const QJsonObject page = measure();
    const QJsonArray images = page.value(QStringLiteral("images")).toArray();
    QCOMPARE(images.size(), 1);
    const QRectF rect = drawn(images[0]);
    // 500 CSS px of a 980 CSS px layout, right-aligned inside the body's 8 px margin.
    QCOMPARE(qRound(rect.width()), qRound(500.0 * width / 980));
    QCOMPARE(qRound(rect.right()), qRound((980.0 - 8) * width / 980));
    waitUntil([] { return false; }, 300);
    const QImage shot = saveScreenshot(m_window.get(), QStringLiteral("reader-fixture-picture-%1").arg(width));
    const qreal dpr = shot.devicePixelRatio();
    auto pixel = [&](qreal x, qreal y) { return shot.pixel(qRound(x * dpr), qRound(y * dpr)); };
    const QRgb ground = qRgb(0xfd, 0xf1, 0xe4);
    const qreal y = rect.top() + 3;
    // The picture's ground at both inner edges, white paper just outside them.
    QVERIFY2(near(pixel(rect.left() + 2, y), ground, 6), qPrintable(QString::number(pixel(rect.left() + 2, y), 16)));
    QVERIFY2(near(pixel(rect.right() - 2, y), ground, 6), qPrintable(QString::number(pixel(rect.right() - 2, y), 16)));
    QVERIFY(near(pixel(rect.left() - 2, y), qRgb(255, 255, 255), 3));
    QVERIFY(near(pixel(rect.right() + 2, y), qRgb(255, 255, 255), 3));
    // Drawn whole across: the ground's run along that line starts and ends inside the window.
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
        if (near(pixel(x, y), ground, 6)) {
            last = x;
            if (first < 0)
                first = x;
        }
    }
    QVERIFY(first > 0);
    QVERIFY(last < width - 1);
    QVERIFY(std::abs(first - rect.left()) <= 2);
    QVERIFY(std::abs(last - rect.right()) <= 2);
}

void TestReaderPages::headColoursReachTheScreen()
{
    // Large runs of one letter, so that whole glyph strokes reach their full colour.
    const QString heavy = QStringLiteral("ـــــــــــــــــــ");
    QVERIFY(showReader(390, heavy, QStringLiteral("<h3>%1</h3><h4>%1</h4><p>%1</p>").arg(heavy)));
    waitUntil([] { return false; }, 300);
    const QImage shot = saveScreenshot(m_window.get(), QStringLiteral("reader-head-colours"));
    const QJsonObject page = measure();
    const qreal dpr = shot.devicePixelRatio();
    // The colours drawn inside a block of the page, counted by how close each is to `colour`.
    auto countNear = [&](const QString &block, QRgb colour, int tolerance) {
        const QRect r = drawn(page.value(block)).toAlignedRect();
        int count = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = std::max(0, r.left()); x < std::min(390, r.right()); ++x)
                count += near(shot.pixel(qRound(x * dpr), qRound(y * dpr)), colour, tolerance);
        return count;
    };
    const QRgb red = qRgb(255, 0, 0), text = qRgb(0x42, 0x26, 0x04);
    for (const QString &heading : {QStringLiteral("h3"), QStringLiteral("h4")}) {
        QVERIFY2(countNear(heading, red, 40) > 20, qPrintable(heading));
        QCOMPARE(countNear(heading, text, 40), 0);
    }
    // The title and the body text take the body's colour; the title has no rule of its own.
    for (const QString &block : {QStringLiteral("h2"), QStringLiteral("p")}) {
        QVERIFY2(countNear(block, text, 30) > 20, qPrintable(block));
        QCOMPARE(countNear(block, red, 60), 0);
    }
    // White paper around the text.
    QVERIFY(
        near(shot.pixel(2, qRound(drawn(page.value(QStringLiteral("p"))).bottom() * dpr + 4)), qRgb(255, 255, 255), 2));
}

ZELMORA_TEST_MAIN(TestReaderPages)
#include "test_reader_pages.moc"
