#pragma once

#include <QQmlEngine>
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

// Makes the reader screen (HTMLDetailView) for `html` under `title`, filling `window`;
// nullptr, with the component's errors on the log, when it cannot be made.
QQuickItem *makeReader(QQmlEngine *engine, QQuickWindow *window, const QString &title, const QString &html);

// Prepares a test process that shows screens, once its application object is made: the
// app's set-up of it (names, font, style), and no animations.
void prepareScreenTests();

} // namespace zelmora::testing

// The main function of a test that shows screens: the process is set up as the app's is.
#include "app/zelmoraapp.h"
#include <QGuiApplication>
#include <QtTest/QTest>
#define ZELMORA_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        zelmora::prepareProcess();                                                                                     \
        QGuiApplication app(argc, argv);                                                                               \
        zelmora::testing::prepareScreenTests();                                                                        \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
