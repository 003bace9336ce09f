/*
 * Loads the chapter files of topic records from the main bundle, each one once and on first use,
 * and keeps them for the process's life. A chapter accessor makes its static array through
 * makeChapter and loadTopicRecords. loadTopicRecords tells the optional read observer, reads the
 * file into a padded buffer and decodes it. Any failure on that path ends the process through
 * modelDataFatalError, so callers only ever see a complete array.
 */
#include "catalogue/modeldata.h"

#include "platform/bundle/bundle.h"

#include <QFile>
#include <QMutex>
#include <cstdio>
#include <cstdlib>

namespace zelmora {
namespace {

std::function<void(const QString &)> &readObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

QMutex &observerMutex()
{
    static QMutex mutex;
    return mutex;
}

void notifyRead(const QString &fileName)
{
    // The observer runs while the mutex is held, so it must not call setTopicFileReadObserver
    // itself.
    QMutexLocker lock(&observerMutex());
    if (readObserver())
        readObserver()(fileName);
}

// The whole file in one read, followed by the parser's padding.
bool readWholeFile(const QString &path, std::vector<char> &bytes, std::size_t &length, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    // The padding follows the file's bytes. resize fills the new bytes of this empty vector with
    // zeros.
    bytes.resize(std::size_t(size) + topicRecordsPadding());
    // An empty file skips the read and gives a length of 0.
    const qint64 read = size > 0 ? file.read(bytes.data(), size) : 0;
    if (read != size) {
        error =
            read < 0 ? file.errorString() : QStringLiteral("the file ended after %1 of %2 bytes").arg(read).arg(size);
        return false;
    }
    // length excludes the padding and is the byte count the decoder is given.
    length = std::size_t(size);
    return true;
}

TopicRecordArray makeChapter(const char *fileName)
{
    return std::make_shared<const std::vector<TopicRecord>>(loadTopicRecords(QString::fromLatin1(fileName)));
}

} // namespace

void modelDataFatalError(int line, const QString &message)
{
    // Flushes standard output first, so that earlier output comes out before the fatal message.
    std::fflush(stdout);
    const QByteArray text = QStringLiteral("ModelData:%1: Fatal error: %2\n").arg(line).arg(message).toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    std::fflush(stderr);
    std::abort();
}

std::vector<TopicRecord> loadTopicRecords(const QString &fileName)
{
    const std::optional<QString> path = platform::Bundle::main().pathForResource(fileName);
    if (!path)
        modelDataFatalError(23, QStringLiteral("Couldn't find ") + fileName + QStringLiteral(" in main bundle."));

    // The observer is told before the read, so it also hears of files that then fail to load.
    notifyRead(fileName);
    std::vector<char> bytes;
    std::size_t length = 0;
    QString readError;
    if (!readWholeFile(*path, bytes, length, readError))
        modelDataFatalError(29, QStringLiteral("Couldn't load ") + fileName + QStringLiteral(" from main bundle:\n") +
                                    readError);

    TopicDecodeResult decoded = decodeTopicRecordsPadded(bytes.data(), length);
    if (!decoded.ok())
        modelDataFatalError(36, QStringLiteral("Couldn't parse ") + fileName +
                                    QStringLiteral(" as Array<TopicRecord>:\n") +
                                    QString::fromStdString(*decoded.error));
    // Moves the records out, so the decode result's vector is not copied.
    return std::move(decoded.records);
}

// The chapter files, in chapter order: the first chapter reads the fifth file.
constexpr const char *chapterFiles[] = {"topics5.json", "topics1.json", "topics2.json", "topics3.json", "topics4.json"};

// A function-local static: made once, on first read, with concurrent first readers
// waiting for the one that makes it.
template <std::size_t Chapter> const TopicRecordArray &chapterArray()
{
    static const TopicRecordArray records = makeChapter(chapterFiles[Chapter]);
    return records;
}

const TopicRecordArray &chapter1Records()
{
    return chapterArray<0>();
}
const TopicRecordArray &chapter2Records()
{
    return chapterArray<1>();
}
const TopicRecordArray &chapter3Records()
{
    return chapterArray<2>();
}
const TopicRecordArray &chapter4Records()
{
    return chapterArray<3>();
}
const TopicRecordArray &chapter5Records()
{
    return chapterArray<4>();
}

// Takes the same lock as notifyRead, so a replacement never overlaps a call to the observer.
void setTopicFileReadObserver(std::function<void(const QString &)> observer)
{
    QMutexLocker lock(&observerMutex());
    readObserver() = std::move(observer);
}

} // namespace zelmora
