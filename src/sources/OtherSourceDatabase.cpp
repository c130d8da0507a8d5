/*
 * Finds, checks and opens a second database beside the one already open. Listing and checking read
 * a file's metadata through ObjectContext and compare the model it names with FTMoc's current one.
 * Opening is a separate step that itself tests only whether the path is the open database's own
 * file, so the model is settled beforehand by candidates() or checkChosenFile(). No state is kept
 * between calls.
 */
#include "sources/OtherSourceDatabase.h"

#include "model/FTMoc.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreReads.h"
#include "platform/store/TextMatch.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A missing key reads as an empty text, so metadata that names no model does not count as current.
bool holdsCurrentModel(const QVariantMap& metadata)
{
    return metadata.value(FTMoc::kMomKey).toString().compare(FTMoc::kCurrentModelVersion, Qt::CaseInsensitive) == 0;
}

// The metadata as the message shows it: "{key = value; ...}", values that are not plain shown by their kind.
QString describe(const QVariantMap& metadata)
{
    QStringList entries;
    for (auto it = metadata.begin(); it != metadata.end(); ++it) {
        const QVariant& v = it.value();
        // A byte array also converts to QString, so it is excluded by type; otherwise its raw
        // bytes would land in the message.
        const bool plain = v.canConvert<QString>() && v.typeId() != QMetaType::QByteArray;
        entries << QStringLiteral("%1 = %2").arg(it.key(), plain ? v.toString() : QString::fromLatin1(v.typeName()));
    }
    return QStringLiteral("{%1}").arg(entries.join(QStringLiteral("; ")));
}

// Resolves links and relative parts so that two spellings of one file compare equal.
// canonicalFilePath() is empty for a file that does not exist, hence the absolute path then.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}
}

QStringList OtherSourceDatabase::candidates(const QString& folder, const FTMoc* openMoc, bool olderModels)
{
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The name and identity tests come first, so metadata is read only from files that could
        // be listed.
        if (entry.suffix().compare(QLatin1String("RezUdu"), Qt::CaseInsensitive) != 0
            || isFileOf(entry.filePath(), openMoc))
            continue;
        QString error;
        const QVariantMap metadata = ObjectContext::metadataForStoreAt(entry.filePath(), &error);
        // A file whose metadata cannot be read is left out silently, even when older models are
        // wanted.
        if (error.isEmpty() && (olderModels || holdsCurrentModel(metadata)))
            names << entry.fileName();
    }
    TextMatch::sortNames(names);
    return names;
}

bool OtherSourceDatabase::holdsOlderModel(const QString& path)
{
    QString error;
    const QVariantMap metadata = ObjectContext::metadataForStoreAt(path, &error);
    // Requiring the key keeps a file that names no model at all from being taken for an older
    // database.
    return error.isEmpty() && metadata.contains(FTMoc::kMomKey) && !holdsCurrentModel(metadata);
}

bool OtherSourceDatabase::checkChosenFile(const QString& path)
{
    QString error;
    const QVariantMap metadata = ObjectContext::metadataForStoreAt(path, &error);
    if (error.isEmpty() && holdsCurrentModel(metadata))
        return true;
    // The texts go in through one arg() call, so a percent sign in the path or metadata is not
    // taken for a placeholder.
    DisplayAlert(AlertStyle::Critical,
        QStringLiteral("%1\n\n%2\n\n%3 = %4")
            .arg(QDir::toNativeSeparators(path), L("UnkDbModel"), L("Metadata"),
                error.isEmpty() ? describe(metadata) : error));
    return false;
}

bool OtherSourceDatabase::isFileOf(const QString& path, const FTMoc* moc)
{
    return moc && !path.isEmpty() && canonical(path) == canonical(moc->databaseURL());
}

std::unique_ptr<FTMoc> OtherSourceDatabase::open(const QString& path, const FTMoc* openMoc)
{
    if (isFileOf(path, openMoc)) {
        DisplayAlert(AlertStyle::Warning, L("SameDbSelected"));
        return nullptr;
    }
    std::unique_ptr<FTMoc> other = FTMoc::initForReadingStoreURL(path);
    // What the open database's commands read of the other counts as their own reads: a merge or copy during which
    // the other file stopped being the database chosen is taken back (UndoStep).
    if (other && openMoc)
        StoreReads::countAlsoIn(*other, *openMoc);
    return other;
}
