#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QString>

namespace zelmora::testing {

// Finds a descendant item (visual children first, then QObject children) by objectName.
QQuickItem *findItem(QQuickItem *root, const QString &objectName);
// All descendant items of that name, in tree order.
QList<QQuickItem *> findItems(QQuickItem *root, const QString &objectName);

// Clicks an item in the middle.
void click(QQuickItem *item);

// Saves a PNG of the window under build/screenshots/NAME.png; returns the image.
QImage saveScreenshot(QQuickWindow *window, const QString &name);

// Prepares a test process that shows screens: font, style, no animations.
void prepareScreenTests();

} // namespace zelmora::testing

// The main function of a test that shows screens: the web view is set up before the
// application object, as in the app.
#include <QGuiApplication>
#include <QtTest/QTest>
#include <QtWebView/QtWebView>
#include "platform/webview/webview.h"
#define ZELMORA_TEST_MAIN(TestObject)                                                    \
    int main(int argc, char *argv[])                                                     \
    {                                                                                    \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); zelmora::platform::registerWebViewScheme(); QtWebView::initialize();                                                       \
        QGuiApplication app(argc, argv);                                                 \
        zelmora::testing::prepareScreenTests();                                          \
        TestObject tc;                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                       \
        return QTest::qExec(&tc, argc, argv);                                            \
    }
