// `cmake --install` to a prefix: the program, its app package, the desktop entry and the
// icon in the freedesktop places; the installed program finds its package from the prefix.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZELMORA_BUNDLE_DIR"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::rootPath());
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not finish normally: ") + QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The desktop entry's keys of its one group.
QMap<QString, QString> desktopEntry(const QString &path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void installsLikeADesktopApp();
    void copiedProgramHasNoPackage();
};

void TestInstall::installsLikeADesktopApp()
{
    QTemporaryDir work;
    const QString prefix = work.filePath(QStringLiteral("prefix"));
    const Run install =
        run(QStringLiteral(ZELMORA_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(ZELMORA_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));

    // The freedesktop places.
    const QFileInfo program(prefix + QStringLiteral("/bin/zelmora"));
    QVERIFY(program.isFile() && program.isExecutable());
    for (const char *file : {"topics1.json", "topics2.json", "topics3.json", "topics4.json", "topics5.json",
                             "settings.json", "images/logo.svg", "images/app_icon.svg"})
        QVERIFY2(QFileInfo(prefix + QStringLiteral("/share/zelmora/") + QLatin1String(file)).isFile(), file);
    QVERIFY(!QDir(prefix + QStringLiteral("/share/zelmora/pics")).isEmpty());
    const QString icon = prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/zelmora.svg");
    QVERIFY(QSvgRenderer(icon).isValid());

    // The desktop entry starts the installed program by its path (so the menu entry does not
    // depend on PATH), with the icon of the program's name, and passes the freedesktop
    // validator.
    const QString entryPath = prefix + QStringLiteral("/share/applications/zelmora.desktop");
    const auto entry = desktopEntry(entryPath);
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Exec")), prefix + QStringLiteral("/bin/zelmora"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("zelmora"));
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Zelmora"));
    QCOMPARE(entry.value(QStringLiteral("Name[ar]")), QStringLiteral("زلمورا"));
    const Run validate = run(QStringLiteral("desktop-file-validate"), {entryPath});
    QVERIFY2(validate.exitCode == 0 && validate.out.isEmpty(), qPrintable(validate.out + validate.err));

    // The web engine library, which the program loads at run time, beside the program's
    // folder; the program itself does not link the web engine.
    const QString library = QStringLiteral("/" ZELMORA_INSTALL_LIBDIR "/zelmora/libzelmora_webengine.so");
    QVERIFY(QFileInfo(prefix + library).isFile());
    const Run ldd = run(QStringLiteral("ldd"), {program.filePath()});
    QVERIFY2(ldd.exitCode == 0 && ldd.out.contains(QStringLiteral("libQt6Core")), qPrintable(ldd.out + ldd.err));
    QVERIFY2(!ldd.out.contains(QStringLiteral("WebEngine")), qPrintable(ldd.out));

    // The installed program finds its package and its web engine library in the prefix, also
    // once the prefix moves.
    const QString moved = work.filePath(QStringLiteral("elsewhere"));
    for (const QString &at : {prefix, moved}) {
        if (at == moved)
            QVERIFY(QDir().rename(prefix, moved));
        const Run check = run(at + QStringLiteral("/bin/zelmora"), {QStringLiteral("--check-package")});
        QVERIFY2(check.exitCode == 0 && check.err.isEmpty(), qPrintable(check.err));
        const QStringList lines = check.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(), QStringLiteral("app package: ") + at + QStringLiteral("/share/zelmora"));
        for (int n = 1; n <= 5; ++n) {
            static const QRegularExpression countLine(QStringLiteral("^topics(\\d)\\.json: ([1-9]\\d*) records$"));
            const auto match = countLine.match(lines.at(n));
            QVERIFY2(match.hasMatch() && match.captured(1).toInt() == n, qPrintable(lines.at(n)));
        }
        QCOMPARE(lines.last(), QStringLiteral("web engine library: ") + at + library);
    }

    // Without its web engine library the program says so in one line, and fails the check.
    QVERIFY(QFile::rename(moved + library, moved + library + QStringLiteral(".away")));
    const Run noLibrary = run(moved + QStringLiteral("/bin/zelmora"), {QStringLiteral("--check-package")});
    QCOMPARE(noLibrary.exitCode, 1);
    const QStringList errors = noLibrary.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(
                 QStringLiteral("zelmora: the web engine library could not be loaded, no page will show: ")),
             qPrintable(noLibrary.err));
    QVERIFY2(errors.first().contains(moved + library), qPrintable(noLibrary.err));
    QVERIFY(QFile::rename(moved + library + QStringLiteral(".away"), moved + library));

    // A package without a chapter file is not made up from elsewhere: the program says so.
    QVERIFY(QFile::remove(moved + QStringLiteral("/share/zelmora/topics3.json")));
    const Run broken = run(moved + QStringLiteral("/bin/zelmora"), {QStringLiteral("--check-package")});
    QVERIFY(broken.exitCode != 0);
    QVERIFY2(
        broken.err.contains(QStringLiteral("ModelData:23: Fatal error: Couldn't find topics3.json in main bundle.")),
        qPrintable(broken.err));
}

// The program copied out of the build tree, with no package beside it, reads nothing from
// the tree it was built in: it finds no package and says so.
void TestInstall::copiedProgramHasNoPackage()
{
    QTemporaryDir work;
    QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("bin"))));
    const QString copy = work.filePath(QStringLiteral("bin/zelmora"));
    QVERIFY(QFile::copy(QStringLiteral(ZELMORA_BUILD_DIR "/bin/zelmora"), copy));
    const Run check = run(copy, {QStringLiteral("--check-package")});
    QVERIFY(check.exitCode != 0);
    QVERIFY2(
        check.err.contains(QStringLiteral("ModelData:23: Fatal error: Couldn't find topics1.json in main bundle.")),
        qPrintable(check.err));
    QVERIFY2(!check.err.contains(QStringLiteral(ZELMORA_BUILD_DIR)), qPrintable(check.err));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
