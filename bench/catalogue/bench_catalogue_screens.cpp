// The catalogue's screens: the first frame of a record list of 100,000 records against
// one of 10. Opening a text is measured by bench_reader_open.
#include "app/globalvariables.h"
#include "app/zelmoraapp.h"
#include "catalogue/topicrecords.h"
#include "platform/webview/webview.h"
#include "timing.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace zelmora;

namespace {

// Fills a shared vector with count records numbered from 0, each titled with a fixed prefix and
// its number and given a one-paragraph detail, then wraps it in TopicRecords.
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
    // m_app is declared before m_window, so its engine exists when the view is built on it; the
    // window is shown and exposed before any measure.
    Screens() : m_window(&m_app.engine(), nullptr)
    {
        m_window.resize(390, 844);
        m_window.setColor(Qt::white);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("the window was not shown");
        // m_root, sized to the window, is the parent that every measured screen is put under.
        m_root.setParentItem(m_window.contentItem());
        m_root.setSize(m_window.size());
    }

    // Milliseconds from making the screen to the end of its first frame.
    double firstFrame(const QString &qml, const QVariantMap &properties)
    {
        return showAndWait(qml, properties, [](QQuickItem *) { return false; });
    }

    QQmlEngine &engine() { return m_app.engine(); }

private:
    // The spy is set up before the item is made; when wait returns false, as firstFrame's always
    // does, the timed span ends at a frameSwapped caught by the spy's wait, or after five seconds.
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
        // The item is deleted after the timing, and 20 ms of events run, so its teardown falls
        // outside the next run's span.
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
    zelmora::prepareProcess();
    QGuiApplication application(argc, argv);
    configureGuiApplication();
    Screens screens;
    GlobalVariables globalVariables;
    bool met = true;

    const QString list = QStringLiteral("qrc:/qt/qml/Zelmora/catalogue/RecordList.qml");
    const TopicRecords many = syntheticRecords(100000), few = syntheticRecords(10);
    // Both lists get the same properties and differ only in record count, so the ratio reflects
    // the cost of the list's size.
    auto listOf = [&](const TopicRecords &records) {
        return QVariantMap{{QStringLiteral("globalVariables"), QVariant::fromValue(&globalVariables)},
                           {QStringLiteral("recordList"), QVariant::fromValue(records)}};
    };
    // 2.0 is the target ratio given to compare: the 100,000-record list's first frame against the
    // 10-record list's.
    met &= bench::compare(
        "record list of 100,000 records first frame vs 10 records", 15,
        [&] { return screens.firstFrame(list, listOf(many)); }, [&] { return screens.firstFrame(list, listOf(few)); },
        2.0);

    return met ? 0 : 1;
}
