/*
 * Damages one file of a freshly laid-out fixture bundle, runs the chapter screen driver as a
 * separate process on that bundle, and judges it from its standard output and standard error. The
 * data rows say which damage is done to which file. They also give the files the driver reports
 * reading, in order, and the expected start of the fatal report. Every row expects the home screen
 * to appear first. A damaged bundle must then abort with one report and no chapter screen, while
 * the sound bundle must exit normally.
 */
#include "fixturebundle.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmora::testing;

// Each fatal error of the loader, raised in the app itself while the chapter screen is
// first built, observed from outside.
class TestModelDataFatal : public QObject
{
    Q_OBJECT
private slots:
    void chapterScreenStops_data();
    void chapterScreenStops();
};

void TestModelDataFatal::chapterScreenStops_data()
{
    QTest::addColumn<QString>("fault");     // what is done to the bundle
    QTest::addColumn<QString>("file");      // to which file
    QTest::addColumn<QStringList>("reads"); // the files read before the stop
    QTest::addColumn<QString>("report");    // the start of the report on standard error

    QTest::newRow("topics5.json missing")
        << "remove"
        << "topics5.json" << QStringList{} << "ModelData:23: Fatal error: Couldn't find topics5.json in main bundle.\n";
    // The driver reads topics5.json first and then topics1.json onward, so the missing
    // topics3.json is the fourth read attempted and is never listed.
    QTest::newRow("topics3.json missing, three chapters loaded")
        << "remove"
        << "topics3.json" << QStringList{"topics5.json", "topics1.json", "topics2.json"}
        << "ModelData:23: Fatal error: Couldn't find topics3.json in main bundle.\n";
    // The garbled file is listed among the reads because it is read whole and only fails when
    // parsed.
    QTest::newRow("topics2.json not JSON, two chapters loaded")
        << "garble"
        << "topics2.json" << QStringList{"topics5.json", "topics1.json", "topics2.json"}
        << "ModelData:36: Fatal error: Couldn't parse topics2.json as Array<TopicRecord>:\n"
           "not valid JSON: Unexpected end of file around line 1, column 26.\n";
    QTest::newRow("topics4.json a record short of a member")
        << "unorder"
        << "topics4.json" << QStringList{"topics5.json", "topics1.json", "topics2.json", "topics3.json", "topics4.json"}
        << "ModelData:36: Fatal error: Couldn't parse topics4.json as Array<TopicRecord>:\n"
           "element 0, member \"order\": required member is missing\n";
    // Only the text up to the colon is compared, so whatever the loader appends after it is not
    // checked.
    QTest::newRow("topics5.json unreadable")
        << "folder"
        << "topics5.json" << QStringList{"topics5.json"}
        << "ModelData:29: Fatal error: Couldn't load topics5.json from main bundle:\n";
    // An empty fault takes neither branch below, so the bundle stays as laid out.
    QTest::newRow("sound bundle") << ""
                                  << ""
                                  << QStringList{"topics5.json", "topics1.json", "topics2.json", "topics3.json",
                                                 "topics4.json"}
                                  << "";
}

void TestModelDataFatal::chapterScreenStops()
{
    QFETCH(QString, fault);
    QFETCH(QString, file);
    QFETCH(QStringList, reads);
    QFETCH(QString, report);

    QTemporaryDir bundle;
    QVERIFY(layOutCatalogueBundle(bundle.path()));
    const QString path = bundle.filePath(file);
    if (fault == QLatin1String("remove") || fault == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path));
        // A directory with the file's name keeps the path present but unreadable as a file, giving
        // the load error rather than the find error.
        if (fault == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
    } else if (fault == QLatin1String("garble") || fault == QLatin1String("unorder")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The garble text stops inside an object, so the parser hits the end of the input. The
        // unorder text is a complete array whose one record lacks "order".
        f.write(fault == QLatin1String("garble") ? "[{\"id\": 1, \"title\": \"\xd8\xa3\", "
                                                 : "[{\"id\":1,\"title\":\"a\",\"detail\":\"b\"}]");
    }

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELMORA_BUNDLE_DIR"), bundle.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZELMORA_TRACKING_STATUS"), QStringLiteral("authorized"));
    env.insert(QStringLiteral("ZELMORA_NO_ANIMATIONS"), QStringLiteral("1"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZELMORA_CHAPTER_SCREEN_DRIVER), {});
    // A driver that hangs fails here after 60 seconds rather than blocking the run.
    QVERIFY(app.waitForFinished(60000));
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    const QString err = QString::fromUtf8(app.readAllStandardError());

    QStringList read;
    // Lines of the form "read <name>" are gathered in output order, so the comparison below also
    // checks the order of the reads.
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("read ")))
            read << line.mid(5);
    }
    QVERIFY2(out.contains(QLatin1String("home screen shown\n")), qPrintable(out + err));
    QCOMPARE(read, reads);
    if (report.isEmpty()) {
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(out.contains(QLatin1String("chapter screen shown\n")));
        QVERIFY(!err.contains(QLatin1String("Fatal error")));
        return;
    }
    // A fatal error aborts, so the process ends with a crash exit and no exit code is checked.
    QCOMPARE(app.exitStatus(), QProcess::CrashExit); // aborted
    QVERIFY(!out.contains(QLatin1String("chapter screen shown")));
    // Standard error may hold other text before the report, so the comparison starts at the
    // report's prefix.
    const qsizetype at = err.indexOf(QLatin1String("ModelData:"));
    QVERIFY2(at >= 0, qPrintable(err));
    QCOMPARE(err.mid(at, report.size()), report);
    QCOMPARE(err.count(QLatin1String("Fatal error")), 1);
}

QTEST_GUILESS_MAIN(TestModelDataFatal)
#include "test_modeldata_fatal.moc"
