// What a normal run prints: standard output carries only the app's own console lines and
// standard error stays quiet, over a walk through every screen. The app runs as a child
// process (walk_driver: the app's own entry, driven through its screens).
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestConsole : public QObject
{
    Q_OBJECT
private slots:
    void walkPrintsOnlyTheAppsLines();
    void loggingRulesTurnLibraryLinesBackOn();

private:
    struct Run
    {
        int exitCode = -1;
        QStringList out;
        QByteArray err;
    };
    // Runs the walk in a clean environment like a user's: offscreen, a home and runtime
    // folder of its own, tracking answered, and nothing that quiets the libraries.
    static Run walk(const QString &loggingRules = {});
};

TestConsole::Run TestConsole::walk(const QString &loggingRules)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"QT_LOGGING_RULES", "QT_QUICK_BACKEND", "ZELMORA_NO_ANIMATIONS", "QTWEBENGINE_DISABLE_SANDBOX",
          "QTWEBENGINE_CHROMIUM_FLAGS", "ZELMORA_ADS_FAIL", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("ZELMORA_TRACKING_STATUS"), QStringLiteral("authorized"));
    if (!loggingRules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);

    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZELMORA_WALK_DRIVER), {});
    Run run;
    if (!app.waitForFinished(180000)) {
        app.kill();
        app.waitForFinished();
        return run;
    }
    run.exitCode = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    run.out = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = app.readAllStandardError();
    return run;
}

void TestConsole::walkPrintsOnlyTheAppsLines()
{
    const Run run = walk();
    QCOMPARE(run.exitCode, 0);

    // The app's own console lines, and nothing else.
    const QList<QRegularExpression> ownLines = {
        QRegularExpression(QStringLiteral("^Yeah, we got permission :\\)$")),
        QRegularExpression(QStringLiteral("^interstitial init!$")),
        QRegularExpression(QStringLiteral("^usage = \\d+$")),
        QRegularExpression(QStringLiteral("^Ad wasn't ready$")),
        QRegularExpression(QStringLiteral("^Failed to load interstitial ad with error: .+$")),
    };
    for (const QString &line : run.out) {
        const bool own = std::any_of(ownLines.begin(), ownLines.end(),
                                     [&](const QRegularExpression &pattern) { return pattern.match(line).hasMatch(); });
        QVERIFY2(own, qPrintable(QStringLiteral("not one of the app's lines: \"%1\"").arg(line)));
    }
    // The walk reached the lines it should print: the answer at start and at the chapter
    // screen, and the text page's interstitial load and count.
    QVERIFY2(run.out.count(QStringLiteral("Yeah, we got permission :)")) >= 2,
             qPrintable(run.out.join(QLatin1Char('|'))));
    QVERIFY(run.out.contains(QStringLiteral("interstitial init!")));
    QVERIFY(run.out.contains(QStringLiteral("usage = 1")));

    QVERIFY2(run.err.isEmpty(), run.err.constData());
}

void TestConsole::loggingRulesTurnLibraryLinesBackOn()
{
    // The web engine's report of its set-up and its own notices are on informational
    // categories that a user's rules bring back.
    const Run run = walk(QStringLiteral("qt.webenginecontext.info=true;zelmora.webengine.notices.info=true"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("Init Parameters:"), run.err.constData());
    QVERIFY2(run.err.contains("QWebEngineLoadingInfo is neither a QObject"), run.err.constData());
}

QTEST_GUILESS_MAIN(TestConsole)
#include "test_console.moc"
