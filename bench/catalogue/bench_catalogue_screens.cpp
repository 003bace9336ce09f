// The catalogue's screens: the first frame of a record list of 100,000 records against
// one of 10, and opening a text page until its load finishes against a bare web view
// loading the same page.
#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "catalogue/detailpage.h"
#include "catalogue/topicrecords.h"
#include "timing.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtWebView/QtWebView>

using namespace zelmora;

namespace {

TopicRecords syntheticRecords(int count)
{
    auto records = std::make_shared<std::vector<TopicRecord>>();
    records->reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        records->push_back({i, "\xd9\x86\xd9\x83\xd8\xaa\xd8\xa9 " + std::to_string(i), "<p>x</p>", std::nullopt, i});
    return TopicRecords(std::move(records));
}

class Screens
{
public:
    Screens() : m_window(&m_app.engine(), nullptr)
    {
        m_window.resize(390, 844);
        m_window.setColor(Qt::white);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("the window was not shown");
        m_root.setParentItem(m_window.contentItem());
        m_root.setSize(m_window.size());
    }

    // Milliseconds from making the screen to the end of its first frame.
    double firstFrame(const QString &qml, const QVariantMap &properties)
    {
        return showAndWait(qml, properties, [](QQuickItem *) { return false; });
    }

    // Milliseconds from making the item until its web view (the item itself or its child
    // "webView") has finished loading; `load` starts the load where the item does not.
    double loadFinished(const QString &qml, const QVariantMap &properties, const std::function<void(QQuickItem *)> &load)
    {
        return showAndWait(qml, properties, [&](QQuickItem *item) {
            QQuickItem *webView = item->objectName() == QLatin1String("webView") ? item : item->findChild<QQuickItem *>(QStringLiteral("webView"));
            if (load) {
                load(webView);
            }
            return QTest::qWaitFor([&] {
                return webView->property("loadProgress").toInt() == 100 && !webView->property("loading").toBool();
            }, 20000);
        });
    }

    QQmlEngine &engine() { return m_app.engine(); }

private:
    double showAndWait(const QString &qml, const QVariantMap &properties, const std::function<bool(QQuickItem *)> &wait)
    {
        QQmlComponent component(&m_app.engine(), QUrl(qml));
        QSignalSpy frame(&m_window, &QQuickWindow::frameSwapped);
        QQuickItem *item = nullptr;
        const double ms = bench::timeMs([&] {
            item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
            if (!item)
                qFatal("%s", qPrintable(component.errorString()));
            item->setParentItem(&m_root);
            item->setSize(m_root.size());
            if (!wait(item))
                frame.wait(5000);
        });
        delete item;
        QTest::qWait(20);
        return ms;
    }

    ZelmoraApp m_app;
    QQuickView m_window;
    QQuickItem m_root;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication application(argc, argv);
    configureGuiApplication();
    Screens screens;
    GlobalVariables globalVariables;
    bool met = true;

    const QString list = QStringLiteral("qrc:/qt/qml/Zelmora/catalogue/RecordList.qml");
    const TopicRecords many = syntheticRecords(100000), few = syntheticRecords(10);
    auto listOf = [&](const TopicRecords &records) {
        return QVariantMap{{QStringLiteral("globalVariables"), QVariant::fromValue(&globalVariables)},
                           {QStringLiteral("recordList"), QVariant::fromValue(records)}};
    };
    met &= bench::compare("record list of 100,000 records first frame vs 10 records", 15,
                          [&] { return screens.firstFrame(list, listOf(many)); },
                          [&] { return screens.firstFrame(list, listOf(few)); }, 2.0);

    const QString title = QStringLiteral("\xd9\x86\xd9\x83\xd8\xaa\xd8\xa9");
    QString html;
    for (int i = 0; i < 40; ++i)
        html += QStringLiteral("<p>\xd9\x81\xd9\x82\xd8\xb1\xd8\xa9 %1</p>").arg(i);
    html += QStringLiteral("<table><tr><th>a</th><td>b</td></tr></table>");
    const QString reader = QStringLiteral("qrc:/qt/qml/Zelmora/catalogue/HTMLDetailView.qml");
    const QVariantMap page{{QStringLiteral("titleString"), title}, {QStringLiteral("htmlString"), html}};
    const QString bareQml = QStringLiteral("data:text/plain,import QtQuick\nimport QtWebView\nWebView { objectName: \"webView\" }");
    met &= bench::compare("open text page until loaded vs bare WebView loading the same page", 9,
                          [&] { return screens.loadFinished(reader, page, nullptr); },
                          [&] {
                              return screens.loadFinished(bareQml, {}, [&](QQuickItem *webView) {
                                  QMetaObject::invokeMethod(webView, "loadHtml",
                                                            Q_ARG(QString, assembleDetailPage(webView->width(), title, html)),
                                                            Q_ARG(QUrl, detailPageBaseURL()));
                              });
                          },
                          1.2);
    return met ? 0 : 1;
}
