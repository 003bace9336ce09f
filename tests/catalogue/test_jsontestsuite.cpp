#include "catalogue/topicrecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace zelmora;

// The decoder against the JSONTestSuite parsing corpus, read from beside the repository
// or from $ZELMORA_CORPORA_DIR. Without the corpus the test is skipped, and fails
// instead where CI=true.
class TestJsonTestSuite : public QObject
{
    Q_OBJECT
private slots:
    void jsonTestSuite();
};

// Every file that is not JSON fails as not JSON; every JSON text is judged as records
// (never as not JSON); nothing crashes or hangs; every description is one line, and a
// text that is not JSON is told where it breaks.
void TestJsonTestSuite::jsonTestSuite()
{
    const QString corpora = qEnvironmentVariable("ZELMORA_CORPORA_DIR", QStringLiteral(ZELMORA_CORPORA_DIR));
    const QString dir = corpora + QStringLiteral("/JSONTestSuite/test_parsing");
    if (!QFileInfo(dir).isDir()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(QStringLiteral("the JSONTestSuite corpus is missing from ") + dir));
        QSKIP("the JSONTestSuite corpus is not beside the repository");
    }
    int files = 0;
    QStringList wrong;
    QDirIterator it(dir, {QStringLiteral("*.json")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto result = decodeTopicRecords(std::string_view(bytes.constData(), size_t(bytes.size())));
        ++files;
        const bool notJson = !result.ok() && result.error->starts_with("not valid JSON: ");
        if (!result.ok() && result.error->find('\n') != std::string::npos)
            wrong << name + QStringLiteral(": description spans lines");
        // Whatever the parser rejects, the description says where.
        static const QRegularExpression where(QStringLiteral(" around line [1-9][0-9]*, column [1-9][0-9]*\\.$"));
        if (notJson && !QString::fromStdString(*result.error).contains(where))
            wrong << name + QStringLiteral(": says not where: ") + QString::fromStdString(*result.error);
        if (name.startsWith(QLatin1String("n_")) && !notJson)
            wrong << name + QStringLiteral(": accepted as JSON");
        if (name.startsWith(QLatin1String("y_")) && notJson)
            wrong << name + QStringLiteral(": rejected as not JSON: ") + QString::fromStdString(*result.error);
    }
    QVERIFY(files > 300);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestJsonTestSuite)
#include "test_jsontestsuite.moc"
