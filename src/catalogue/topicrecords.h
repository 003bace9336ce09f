#pragma once

#include "catalogue/topicrecord.h"

#include <QAbstractListModel>
#include <QObject>
#include <QQmlEngine>
#include <memory>

namespace zelmora {

// A chapter's records as a value: copies share one immutable array, so handing a
// chapter to a list costs nothing however many records it holds.
class TopicRecords
{
    Q_GADGET
    QML_VALUE_TYPE(topicRecords)
    Q_PROPERTY(int count READ count)
public:
    TopicRecords();
    explicit TopicRecords(std::shared_ptr<const std::vector<TopicRecord>> records);

    int count() const { return int(m_records->size()); }
    const std::vector<TopicRecord> &records() const { return *m_records; }
    bool sharesArrayWith(const TopicRecords &other) const { return m_records == other.m_records; }

private:
    std::shared_ptr<const std::vector<TopicRecord>> m_records;
};

// Describes the item models' base class to QML tooling, which otherwise lacks it.
struct AbstractItemModelForeign
{
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

// One row per record, in array order, for a list of records. Each row has the record's
// id (its identity), its title and detail, and the record itself as `cookRecord`.
class TopicRecordModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelmora::TopicRecords records READ records WRITE setRecords NOTIFY recordsChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, DetailRole, CookRecordRole };

    using QAbstractListModel::QAbstractListModel;

    TopicRecords records() const { return m_records; }
    void setRecords(const TopicRecords &records);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void recordsChanged();

private:
    TopicRecords m_records;
};

// A record as QML sees it: id, title, detail, parentid (undefined when none) and order.
QVariantMap recordValue(const TopicRecord &record);

} // namespace zelmora
