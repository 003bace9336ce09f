/*
 * Lists one folder's subfolders and picture files for a QML view. setFolder normalises the URL,
 * bumps a generation counter and runs readFolder on a pool thread. When the watcher finishes on
 * the main thread, only the result whose generation still matches reaches setEntries, which resets
 * the model. readFolder keeps the names whose suffix is in a set built from QImageReader's
 * formats, then sorts folders and pictures apart with a numeric, case-insensitive collator.
 * parentFolder and folderName are worked out from the stored folder alone.
 */
#include "platform/picker/picturefolder.h"

#include <QCollator>
#include <QDir>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace zelmora::platform {

namespace {

const QSet<QString> &pictureSuffixes()
{
    // Built on the first call; a function-local static is initialised once even when pool threads
    // race to it. Format names are lowercased so the lookup in isPictureName compares lowercase
    // with lowercase.
    static const QSet<QString> suffixes = [] {
        QSet<QString> set;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            set.insert(QString::fromLatin1(format).toLower());
        return set;
    }();
    return suffixes;
}

} // namespace

PictureFolderModel::PictureFolderModel(QObject *parent) : QAbstractListModel(parent) {}

bool PictureFolderModel::isPictureName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // No dot, or only a leading one: ".png" has its dot at 0 and is not a picture, while "a.PNG"
    // looks up "png".
    if (dot <= 0)
        return false;
    return pictureSuffixes().contains(fileName.mid(dot + 1).toLower());
}

QList<PictureFolderModel::Entry> PictureFolderModel::readFolder(const QString &path)
{
    QList<Entry> folders;
    QList<Entry> pictures;
    const QFileInfoList infos =
        QDir(path).entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable);
    for (const QFileInfo &info : infos) {
        if (info.isHidden())
            continue;
        if (info.isDir())
            folders.append({QUrl::fromLocalFile(info.absoluteFilePath()), info.fileName(), true});
        else if (isPictureName(info.fileName()))
            pictures.append({QUrl::fromLocalFile(info.absoluteFilePath()), info.fileName(), false});
    }
    // The C locale's collation neither sorts numbers by value nor ignores case.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    // Numeric mode puts "img2" before "img10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&collator](const Entry &a, const Entry &b) { return collator.compare(a.name, b.name) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(pictures.begin(), pictures.end(), byName);
    // Folders always come before pictures, whatever their names.
    return folders + pictures;
}

void PictureFolderModel::setFolder(const QUrl &folder)
{
    // cleanPath drops "." and ".." parts and a trailing slash, so "/a/b/" and "/a/b/../b" compare
    // equal and start no second read.
    const QUrl cleaned = QUrl::fromLocalFile(QDir::cleanPath(folder.toLocalFile()));
    if (cleaned == m_folder)
        return;
    m_folder = cleaned;
    emit folderChanged();

    // A read started earlier that finishes after a newer one carries an old number and is dropped.
    const quint64 generation = ++m_generation;
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    // Parented to the model so it goes with it; deleteLater in the slot frees it only after its
    // result has been taken.
    auto *watcher = new QFutureWatcher<QList<Entry>>(this);
    connect(watcher, &QFutureWatcher<QList<Entry>>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Stale read: loading stays true, since the newer read is still running.
        if (generation != m_generation)
            return;
        setEntries(watcher->result());
        m_loading = false;
        emit loadingChanged();
    });
    // readFolder is static and gets its own copy of the path, so the pool thread touches no
    // member.
    watcher->setFuture(QtConcurrent::run(&PictureFolderModel::readFolder, m_folder.toLocalFile()));
}

void PictureFolderModel::setEntries(QList<Entry> entries)
{
    // The whole list is replaced, hence a reset; countChanged fires only when the size differs.
    const int before = count();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (before != count())
        emit countChanged();
}

QUrl PictureFolderModel::parentFolder() const
{
    QDir dir(m_folder.toLocalFile());
    // An empty URL is checked first, because QDir of an empty path means the current directory;
    // cdUp fails where the parent cannot be entered.
    if (m_folder.isEmpty() || dir.isRoot() || !dir.cdUp())
        return {};
    return QUrl::fromLocalFile(dir.absolutePath());
}

QString PictureFolderModel::folderName() const
{
    const QDir dir(m_folder.toLocalFile());
    // The root's dirName is empty, so its absolute path is shown instead.
    return dir.isRoot() ? dir.absolutePath() : dir.dirName();
}

int PictureFolderModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant PictureFolderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case UrlRole:
        return entry.url;
    case NameRole:
    // The display role shows the same name as NameRole.
    case Qt::DisplayRole:
        return entry.name;
    case IsFolderRole:
        return entry.isFolder;
    }
    return {};
}

QHash<int, QByteArray> PictureFolderModel::roleNames() const
{
    return {{UrlRole, "url"}, {NameRole, "name"}, {IsFolderRole, "isFolder"}};
}

} // namespace zelmora::platform
