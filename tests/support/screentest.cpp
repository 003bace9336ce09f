/*
 * Helpers for tests that show screens: finding items by objectName, clicking them, grabbing
 * screenshots, building the reader screen from its QML component, and preparing the process before
 * tests run.
 */
#include "support/screentest.h"

#include "app/zelmoraapp.h"
#include "platform/toolkit/toolkit.h"

#include <QDir>
#include <QQmlComponent>
#include <QTest>

namespace zelmora::testing {

// Pre-order recursion lists the item before its children, giving tree order; a null root yields an
// empty list.
QList<QQuickItem *> findItems(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == objectName)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found.append(findItems(child, objectName));
    return found;
}

QQuickItem *makeReader(QQmlEngine *engine, QQuickWindow *window, const QString &title, const QString &html)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelmora/catalogue/HTMLDetailView.qml")));
    // Both properties are set at creation, so the view's bindings see the html and title from the
    // start.
    auto *reader = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("htmlString"), html}, {QStringLiteral("titleString"), title}}));
    if (!reader) {
        qWarning() << component.errorString();
        return nullptr;
    }
    // Parenting to the content item makes the reader draw in the window; its size is copied once,
    // not bound.
    reader->setParentItem(window->contentItem());
    reader->setSize(window->size());
    return reader;
}

QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    const auto all = findItems(root, objectName);
    if (!all.isEmpty())
        return all.first();
    // The fallback over QObject children finds items that are not in the visual tree.
    return root ? root->findChild<QQuickItem *>(objectName) : nullptr;
}

void click(QQuickItem *item)
{
    Q_ASSERT(item && item->window());
    // Clicks the centre in scene coordinates, rounded to whole pixels: a 100x40 item at scene (10,
    // 20) is clicked at (60, 40).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QImage saveScreenshot(QQuickWindow *window, const QString &name)
{
    const QString dir = QStringLiteral(ZELMORA_SCREENSHOT_DIR);
    // The save result is not checked; the grab is returned either way.
    QDir().mkpath(dir);
    QImage image = window->grabWindow();
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

void prepareScreenTests()
{
    // Animations go off first, so grabs show screens in their final state rather than
    // mid-transition.
    platform::Toolkit::setAnimationsDisabled(true);
    configureGuiApplication();
}

} // namespace zelmora::testing
