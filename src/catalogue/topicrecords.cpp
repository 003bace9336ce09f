/*
 * Puts decoded records in front of QML. TopicRecords holds a shared, immutable array that is never
 * null, and TopicRecordModel shows one list row per record, resetting the whole model when it is
 * given a different array. Text fields reach QML as QString, converted from UTF-8 each time a role
 * is read.
 */
#include "catalogue/topicrecords.h"

namespace zelmora {
namespace {
QString text(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// One empty array serves every TopicRecords made without records, so two empty values count as
// sharing.
const std::shared_ptr<const std::vector<TopicRecord>> &emptyArray()
{
    static const auto empty = std::make_shared<const std::vector<TopicRecord>>();
    return empty;
}
} // namespace

TopicRecords::TopicRecords() : m_records(emptyArray()) {}

// A null pointer is replaced by the shared empty array, so records() and count() can dereference
// without a check.
TopicRecords::TopicRecords(std::shared_ptr<const std::vector<TopicRecord>> records)
    : m_records(records ? std::move(records) : emptyArray())
{
}

void TopicRecordModel::setRecords(const TopicRecords &records)
{
    // The array is immutable, so the same array means the same contents: there is no reset and no
    // recordsChanged, including for two empty values.
    if (records.sharesArrayWith(m_records))
        return;
    beginResetModel();
    m_records = records;
    endResetModel();
    emit recordsChanged();
}

int TopicRecordModel::rowCount(const QModelIndex &parent) const
{
    // A flat list, in which only the invisible root has rows.
    return parent.isValid() ? 0 : m_records.count();
}

QVariant TopicRecordModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and indexes with a parent, so the row is in range before it indexes
    // the array.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TopicRecord &record = m_records.records()[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return QVariant::fromValue(qint64(record.id));
    // The display text is the title.
    case Qt::DisplayRole:
    case TitleRole:
        return text(record.title);
    case DetailRole:
        return text(record.detail);
    case CookRecordRole:
        return recordValue(record);
    default:
        return {};
    }
}

QHash<int, QByteArray> TopicRecordModel::roleNames() const
{
    return {{IdRole, "recordId"}, {TitleRole, "title"}, {DetailRole, "detail"}, {CookRecordRole, "cookRecord"}};
}

QVariantMap recordValue(const TopicRecord &record)
{
    return {{QStringLiteral("id"), qint64(record.id)},
            {QStringLiteral("title"), text(record.title)},
            {QStringLiteral("detail"), text(record.detail)},
            {QStringLiteral("parentid"), record.parentid ? QVariant(qint64(*record.parentid)) : QVariant()},
            {QStringLiteral("order"), qint64(record.order)}};
}

} // namespace zelmora
