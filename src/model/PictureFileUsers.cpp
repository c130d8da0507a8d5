#include "model/PictureFileUsers.h"

#include "model/DOvurV6Schema.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPicture.h"
#include "model/ModelHooks.h"

#include "platform/DataFolderLock.h"
#include "platform/RecentDocuments.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoredTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <vector>

namespace {
const Key kFilename("filename");
const Key kOriginalFilename("originalFilename");

struct Open {
    FTMoc* moc = nullptr;
    QThread* thread = nullptr;
    QString path; // the file it reads
};

struct Registry {
    QMutex mutex;
    QList<Open> open;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The paths asked about, and what each is kept for so far.
class Asked {
public:
    explicit Asked(const QStringList& paths)
        : m_paths(paths)
        , m_named(paths.size())
        , m_unknown(paths.size())
    {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString clean = QDir::cleanPath(paths[i]);
            m_byPath.insert(clean, i);
            m_byName.insert(QFileInfo(clean).fileName(), i);
        }
    }

    // `stored`, a picture's file name as a database keeps it, names each asked path it reads as, and the file of its
    // name when it lies in a folder called Pictures (another data folder's, or this one reached by another path).
    void noteNamedBy(const QString& stored, const QString& by)
    {
        if (stored.isEmpty())
            return;
        const QString working = QDir::cleanPath(FTPicture::workingPath(stored));
        for (auto it = m_byPath.constFind(working); it != m_byPath.cend() && it.key() == working; ++it)
            name(*it, by);
        const qsizetype slash = working.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return;
        const qsizetype folder = working.lastIndexOf(QLatin1Char('/'), slash - 1);
        if (QStringView(working).mid(folder + 1, slash - folder - 1) != QLatin1String("Pictures"))
            return;
        const QString file = working.mid(slash + 1);
        for (auto it = m_byName.constFind(file); it != m_byName.cend() && it.key() == file; ++it)
            name(*it, by);
    }
    void noteUnknown(const QString& why)
    {
        for (qsizetype i = 0; i < m_paths.size(); ++i)
            if (m_named[i].isEmpty() && m_unknown[i].isEmpty())
                m_unknown[i] = why;
    }
    void name(qsizetype i, const QString& by)
    {
        if (m_named[i].isEmpty())
            m_named[i] = by;
    }
    bool allNamed() const
    {
        for (const QString& by : m_named)
            if (by.isEmpty())
                return false;
        return true;
    }
    const QString& namedBy(qsizetype i) const { return m_named[i]; }
    const QString& unknownWhy(qsizetype i) const { return m_unknown[i]; }

private:
    QStringList m_paths;
    std::vector<QString> m_named; // what names each path
    std::vector<QString> m_unknown; // why none can say
    QMultiHash<QString, qsizetype> m_byPath;
    QMultiHash<QString, qsizetype> m_byName;
};

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The real path of a database's file, so that one file reached by two paths is read once.
QString fileKey(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : real;
}

// What the database file at `path` names as saved; a file that cannot be read names, for all anyone knows, anything.
void readSaved(const QString& path, Asked& asked, QSet<QString>& read)
{
    const QString key = fileKey(path);
    if (read.contains(key) || !QFileInfo(path).isFile())
        return;
    read.insert(key);
    const EntityDescription* picture = DOvurV6Schema().entityNamed(QString::fromLatin1(FTPicture::kEntityName));
    const QString by = QStringLiteral("the database %1 names it").arg(shown(path));
    QString error;
    if (!picture
        || !StoredTexts::read(
            path, *picture, { QStringLiteral("filename"), QStringLiteral("originalFilename") },
            [&](const QString& stored) { asked.noteNamedBy(stored, by); }, &error))
        asked.noteUnknown(QStringLiteral("the database %1 could not be read (%2)").arg(shown(path), error));
}

// The databases open in this program, as held in memory and as saved.
void readOpen(Asked& asked, QSet<QString>& read)
{
    QList<Open> open;
    {
        const QMutexLocker lock(&registry().mutex);
        open = registry().open;
    }
    for (const Open& o : std::as_const(open)) {
        if (o.thread != QThread::currentThread()) {
            asked.noteUnknown(
                QStringLiteral("the database %1 is being filled by another part of the program").arg(shown(o.path)));
            continue;
        }
        const QString name = o.moc->databaseURL().isEmpty() ? o.path : o.moc->databaseURL();
        if (o.moc->isOpen()) {
            const QString held = QStringLiteral("the open database %1 names it").arg(shown(name));
            o.moc->forEachObject(QString::fromLatin1(FTPicture::kEntityName), [&](ManagedObject* object) {
                const auto* picture = static_cast<const FTPicture*>(object);
                asked.noteNamedBy(picture->filename(), held);
                asked.noteNamedBy(picture->originalFilename(), held);
                return true;
            });
            if (UndoManager* undo = o.moc->undoManager()) {
                const QString kept
                    = QStringLiteral("a step that undo or redo can take in %1 names it").arg(shown(name));
                for (const Key& key : { kFilename, kOriginalFilename })
                    undo->forEachKept(
                        key,
                        [&](const ManagedObject* object) {
                            if (const auto* picture = dynamic_cast<const FTPicture*>(object)) {
                                asked.noteNamedBy(picture->filename(), kept);
                                asked.noteNamedBy(picture->originalFilename(), kept);
                            }
                        },
                        [&](const QVariant& value) { asked.noteNamedBy(value.toString(), kept); });
            }
        }
        readSaved(o.path, asked, read);
    }
}

QStringList databasesIn(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (FTMoc::storeTypeForFile(file.fileName()) == FTMoc::StoreType::SQLite)
            out << file.absoluteFilePath();
    return out;
}
}

void PictureFileUsers::opened(FTMoc& moc)
{
    {
        const QMutexLocker lock(&registry().mutex);
        registry().open << Open { &moc, QThread::currentThread(), moc.path() };
    }
    // Held for the program's life: another program then keeps the files of the pictures folder meanwhile.
    DataFolderLock::hold(ModelHooks::dataDirectoryPath());
}

void PictureFileUsers::closed(const FTMoc& moc)
{
    const QMutexLocker lock(&registry().mutex);
    registry().open.removeIf([&](const Open& o) { return o.moc == &moc; });
}

QList<PictureFileUsers::Kept> PictureFileUsers::stillNamed(const QStringList& paths)
{
    Asked asked(paths);
    const QString data = ModelHooks::dataDirectoryPath();
    // What another program at work here holds in memory no file shows: while one is, nothing is sure.
    if (QString why; DataFolderLock::othersAtWork(data, &why) != DataFolderLock::Others::None)
        asked.noteUnknown(why);
    QSet<QString> read;
    readOpen(asked, read);
    // The databases on disk that anyone may open again: the data folder's, the backups' (Backups, as the shell keeps
    // it), the recent ones.
    QStringList saved = databasesIn(data) + databasesIn(data + QStringLiteral("/Backups"));
    saved += RecentDocuments::paths();
    for (const QString& path : std::as_const(saved)) {
        if (asked.allNamed())
            break;
        readSaved(path, asked, read);
    }
    QList<Kept> kept;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (!asked.namedBy(i).isEmpty())
            kept << Kept { paths[i], asked.namedBy(i), true };
        else if (!asked.unknownWhy(i).isEmpty())
            kept << Kept { paths[i], asked.unknownWhy(i), false };
    }
    return kept;
}
