#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QUrl>

namespace zelmora::platform {

// The subfolders and picture files of one folder, for the picture picker's grid: folders
// first, then pictures, each by name as the user's language sorts it. Hidden entries and
// files that are not pictures are left out. The folder is read off the main thread.
class PictureFolderModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QUrl parentFolder READ parentFolder NOTIFY folderChanged)
    Q_PROPERTY(bool hasParentFolder READ hasParentFolder NOTIFY folderChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY folderChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { UrlRole = Qt::UserRole + 1, NameRole, IsFolderRole };

    struct Entry
    {
        QUrl url;
        QString name;
        bool isFolder = false;
    };

    explicit PictureFolderModel(QObject *parent = nullptr);

    QUrl folder() const { return m_folder; }
    void setFolder(const QUrl &folder);
    // The folder above, or an empty URL at the top of the file system.
    QUrl parentFolder() const;
    bool hasParentFolder() const { return !parentFolder().isEmpty(); }
    QString folderName() const;
    bool loading() const { return m_loading; }
    int count() const { return int(m_entries.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The entries of a local folder, in the model's order; safe on any thread.
    static QList<Entry> readFolder(const QString &path);
    // Whether a file name ends with the suffix of a picture format Qt reads.
    static bool isPictureName(const QString &fileName);

signals:
    void folderChanged();
    void loadingChanged();
    void countChanged();

private:
    void setEntries(QList<Entry> entries);

    QUrl m_folder;
    QList<Entry> m_entries;
    bool m_loading = false;
    // Only the newest read of the folder is shown.
    quint64 m_generation = 0;
};

} // namespace zelmora::platform
