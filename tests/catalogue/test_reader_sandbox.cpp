// The reader is as closed as a phone's web view: a hostile page (a fixture) shown in the
// real reader reads no file outside the package's pictures, reaches no network of any kind
// and navigates nowhere after its load, showing no error page; and a page of several MB is
// shown, its bytes as built.
#include "catalogue/detailpage.h"
#include "fixturebundle.h"
#include "platform/bundle/bundle.h"
#include "platform/webview/webview.h"
#include "support/screentest.h"
#include "support/scriptresult.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

using namespace zelmora;
using namespace zelmora::testing;

class TestReaderSandbox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void hostilePageGetsNowhere();
    void pageOfSeveralMegabytes();

private:
    // Shows the reader for a record in the window and waits until its page has loaded.
    QQuickItem *showReader(const QString &title, const QString &html);
    QVariant runScript(const QString &script);

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickView> m_window;
    QQuickItem *m_reader = nullptr;
    QQuickItem *m_webView = nullptr;
};

void TestReaderSandbox::initTestCase()
{
    platform::Bundle::setMainBundlePath(catalogueFixtureBundle());
    // The reader is made here directly, not from a record list: the web engine library is
    // loaded first, as the list does.
    QVERIFY(platform::loadWebEngine());
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_window = std::make_unique<QQuickView>(m_engine, nullptr);
    m_window->setColor(Qt::white);
    m_window->resize(390, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestReaderSandbox::cleanupTestCase()
{
    delete m_reader;
    m_window.reset();
    platform::Bundle::setMainBundlePath({});
}

QQuickItem *TestReaderSandbox::showReader(const QString &title, const QString &html)
{
    delete m_reader;
    m_reader = nullptr;
    m_reader = makeReader(m_engine, m_window.get(), title, html);
    if (!m_reader)
        return nullptr;
    m_webView = findItem(m_reader, QStringLiteral("webView"));
    const bool loaded = QTest::qWaitFor(
        [&] {
            return !m_webView->property("loading").toBool() && m_webView->property("loadProgress").toInt() == 100 &&
                   runScript(QStringLiteral("document.readyState")).toString() == QLatin1String("complete");
        },
        90000);
    if (!loaded)
        qWarning() << "not loaded:" << m_webView->property("url") << m_webView->property("loading")
                   << m_webView->property("loadProgress") << runScript(QStringLiteral("document.readyState"));
    return loaded ? m_webView : nullptr;
}

QVariant TestReaderSandbox::runScript(const QString &script)
{
    ScriptResult result;
    QQmlEngine::setObjectOwnership(&result, QQmlEngine::CppOwnership);
    QJSValue callback = m_engine->evaluate(QStringLiteral("(function(sink) { return function(r) { sink.set(r); }; })"))
                            .call({m_engine->newQObject(&result)});
    QMetaObject::invokeMethod(m_webView, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
    return QTest::qWaitFor([&] { return result.done; }, 20000) ? result.value : QVariant();
}

void TestReaderSandbox::hostilePageGetsNowhere()
{
    // Where the page would send what it read: a TCP server (HTTP, WebSocket, preconnect,
    // prefetch, beacons, links, forms) and a UDP one (WebRTC's STUN requests).
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QStringList connections;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connections.append(QStringLiteral("connection"));
            // Whatever was asked gets an empty answer at once, so that a load that got out
            // ends and the page goes on.
            connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                connections.append(QString::fromLatin1(socket->readAll().left(80)));
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nAccess-Control-Allow-Origin: *\r\n"
                              "Connection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    });
    QUdpSocket stun;
    QVERIFY(stun.bind(QHostAddress::LocalHost, 0));
    int datagrams = 0;
    connect(&stun, &QUdpSocket::readyRead, this, [&] {
        while (stun.hasPendingDatagrams()) {
            stun.receiveDatagram();
            ++datagrams;
        }
    });

    QFile fixture(QStringLiteral(ZELMORA_TEST_SOURCE_DIR "/catalogue/fixtures/hostile_record.html"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QString html = QString::fromUtf8(fixture.readAll());
    html.replace(QStringLiteral("@PORT@"), QString::number(server.serverPort()));
    html.replace(QStringLiteral("@UDPPORT@"), QString::number(stun.localPort()));
    html.replace(QStringLiteral("@SECRET@"), QStringLiteral("secret"));
    // Even the picture's own file URL: the page reads its pictures through its own origin.
    html.replace(
        QStringLiteral("@PICTURE_FILE_URL@"),
        QUrl::fromLocalFile(QDir(detailPageBaseURL().toLocalFile()).filePath(QStringLiteral("cup.svg"))).toString());
    QVERIFY(showReader(QStringLiteral("عنوان"), html));
    const QUrl pageUrl = m_webView->property("url").toUrl();

    QVERIFY(QTest::qWaitFor([&] { return runScript(QStringLiteral("window.attemptsDone")).toBool(); }, 30000));
    const QVariantMap results = runScript(QStringLiteral("window.results")).toMap();
    // The page's own pictures are read, from the pictures folder.
    QCOMPARE(results.value(QStringLiteral("picture")).toString(), QStringLiteral("ok"));
    QVERIFY(runScript(QStringLiteral("document.getElementById('cup').naturalWidth")).toInt() > 0);
    for (const char *name :
         {"fileFetch", "fileXhr", "outsidePics", "fileUnderPics", "remoteFetch", "remoteXhr", "webSocket", "webRtc"})
        QVERIFY2(results.value(QLatin1String(name)).toString() == QLatin1String("failed"),
                 qPrintable(
                     QStringLiteral("%1: %2").arg(QLatin1String(name), results.value(QLatin1String(name)).toString())));
    // No picture from elsewhere either.
    QCOMPARE(runScript(QStringLiteral("document.getElementById('remoteImage').naturalWidth")).toInt(), 0);

    // Navigations after the load: the link present at load, a link added later, a script
    // navigation, a form, a new window; the page's refresh falls due meanwhile.
    const QString port = QString::number(server.serverPort());
    runScript(QStringLiteral("document.getElementById('present').click(); 1"));
    runScript(
        QStringLiteral("const a = document.createElement('a'); a.id = 'later'; a.href = 'http://127.0.0.1:%1/later';"
                       " document.body.appendChild(a); a.click(); 1")
            .arg(port));
    runScript(QStringLiteral(
                  "const b = document.createElement('a'); b.href = 'http://127.0.0.1:%1/blank'; b.target = '_blank';"
                  " document.body.appendChild(b); b.click(); 1")
                  .arg(port));
    runScript(QStringLiteral("document.getElementById('form').submit(); 1"));
    runScript(QStringLiteral("window.open('http://127.0.0.1:%1/open'); 1").arg(port));
    runScript(QStringLiteral("location.href = 'http://127.0.0.1:%1/script'; 1").arg(port));
    runScript(QStringLiteral("setTimeout(() => location.replace('cup.svg'), 0); 1"));
    // The point is that nothing happens: give every attempt, and the refresh due one
    // second after the load, time to have happened.
    QTest::qWait(3000);

    QCOMPARE(m_webView->property("url").toUrl(), pageUrl);
    QVERIFY(!m_webView->property("loading").toBool());
    // Still the page itself, not another one and not an error page.
    QCOMPARE(runScript(QStringLiteral("document.getElementById('marker').textContent")).toString(),
             QStringLiteral("صفحة عدائية"));
    QCOMPARE(runScript(QStringLiteral("location.href")).toUrl(), pageUrl);
    QVERIFY2(connections.isEmpty(), qPrintable(connections.join(QLatin1Char('|'))));
    QCOMPARE(datagrams, 0);
}

void TestReaderSandbox::pageOfSeveralMegabytes()
{
    // About 4 MB of text as UTF-8 (twice what the engine takes as a string), ending in a
    // marker.
    QString html;
    const QString paragraph = QStringLiteral("<p>زلمورا تضحك كثيرا في الصباح والمساء ونحن نضحك معها.</p>\n");
    while (html.toUtf8().size() < 4'000'000)
        html += paragraph.repeated(1000);
    html += QStringLiteral("<p id=\"end\">النهاية</p>");
    QVERIFY(showReader(QStringLiteral("صفحة كبيرة"), html));
    QCOMPARE(runScript(QStringLiteral("document.getElementById('end').textContent")).toString(),
             QStringLiteral("النهاية"));
    QCOMPARE(runScript(QStringLiteral("document.querySelectorAll('p').length")).toInt(),
             html.count(QStringLiteral("<p")));

    // The page's bytes are the ones built for the view's width at the reader's update (as
    // its table rule says), unchanged.
    const QString style = runScript(QStringLiteral("document.querySelector('style').textContent")).toString();
    const auto width =
        QRegularExpression(QStringLiteral("table\\{.*width:([0-9.e+-]+)px;font-size: 10pt;\\}")).match(style);
    QVERIFY2(width.hasMatch(), qPrintable(style));
    const QByteArray built =
        assembleDetailPage(width.captured(1).toDouble(), QStringLiteral("صفحة كبيرة"), html).toUtf8();
    runScript(
        QStringLiteral("window.digest = null; const r = new XMLHttpRequest(); r.open('GET', location.href);"
                       " r.responseType = 'arraybuffer'; r.onload = () => crypto.subtle.digest('SHA-256', r.response)"
                       ".then(d => { window.digest = Array.from(new Uint8Array(d))"
                       ".map(x => x.toString(16).padStart(2, '0')).join(''); });"
                       " r.onerror = () => { window.digest = 'failed'; }; r.send(); 1"));
    QVERIFY(QTest::qWaitFor([&] { return !runScript(QStringLiteral("window.digest")).isNull(); }, 30000));
    QCOMPARE(runScript(QStringLiteral("window.digest")).toString(),
             QString::fromLatin1(QCryptographicHash::hash(built, QCryptographicHash::Sha256).toHex()));

    // And it is drawn: the heading's dark brown text shows in the view.
    QImage image;
    QVERIFY(QTest::qWaitFor(
        [&] {
            image = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qRed(image.pixel(x, y)) < 0x80 && qBlue(image.pixel(x, y)) < 0x40)
                        return true;
            return false;
        },
        30000));
    saveScreenshot(m_window.get(), QStringLiteral("reader_large_page"));
}

ZELMORA_TEST_MAIN(TestReaderSandbox)
#include "test_reader_sandbox.moc"
