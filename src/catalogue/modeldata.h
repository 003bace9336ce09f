#pragma once

#include "catalogue/topicrecords.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zelmora {

using TopicRecordArray = std::shared_ptr<const std::vector<TopicRecord>>;

// Reads a chapter file (name with extension) from the main bundle and decodes it. Does
// not return on failure: a missing, unreadable or undecodable file is a fatal error.
std::vector<TopicRecord> loadTopicRecords(const QString &fileName);

// The five chapter arrays, each loaded from its file on its first read (also when
// several threads read it first at once) and kept for the life of the process.
const TopicRecordArray &chapter1Records(); // "topics5.json"
const TopicRecordArray &chapter2Records(); // "topics1.json"
const TopicRecordArray &chapter3Records(); // "topics2.json"
const TopicRecordArray &chapter4Records(); // "topics3.json"
const TopicRecordArray &chapter5Records(); // "topics4.json"

// Called with the file name each time loadTopicRecords reads a file (diagnostics and
// tests). Pass an empty function to remove it.
void setTopicFileReadObserver(std::function<void(const QString &fileName)> observer);

// Ends the process: "ModelData:LINE: Fatal error: MESSAGE" on standard error, then abort.
[[noreturn]] void modelDataFatalError(int line, const QString &message);

// The chapter arrays as QML reads them: each call returns the array as a value, read
// at the call (a property would hand QML a reference that reads only when used).
class ModelData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE zelmora::TopicRecords chapter1Records() const { return TopicRecords(zelmora::chapter1Records()); }
    Q_INVOKABLE zelmora::TopicRecords chapter2Records() const { return TopicRecords(zelmora::chapter2Records()); }
    Q_INVOKABLE zelmora::TopicRecords chapter3Records() const { return TopicRecords(zelmora::chapter3Records()); }
    Q_INVOKABLE zelmora::TopicRecords chapter4Records() const { return TopicRecords(zelmora::chapter4Records()); }
    Q_INVOKABLE zelmora::TopicRecords chapter5Records() const { return TopicRecords(zelmora::chapter5Records()); }
};

} // namespace zelmora
