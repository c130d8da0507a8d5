/*
 * Works out where a page set's copy goes inside a site folder, and keeps two entries in the
 * database's metadata: the folders copied into, and the last upload. noteCopy belongs before the
 * files are copied and saveRecord after they have arrived, so an interrupted copy is still known
 * as this database's own. destinationIsFree reads both entries, the folder list first. Both savers
 * change the metadata and then save the whole database.
 */
#include "publishing/SiteUpload.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Only the text after the last dot counts: "tree.old.HTML" is a page, "index.html.bak" is not.
bool isPage(const QFileInfo& info)
{
    return info.isFile() && info.suffix().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}
}

QStringList SiteUpload::sites(const QString& siteRoot)
{
    QStringList found;
    // QDir takes an empty path as the current directory, whose sub-folders would then be listed as
    // sites.
    if (siteRoot.isEmpty())
        return found;
    for (const QFileInfo& entry : QDir(siteRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        const QFileInfoList files = QDir(entry.filePath()).entryInfoList(QDir::Files | QDir::Hidden);
        if (std::any_of(files.begin(), files.end(), isPage))
            found << entry.fileName();
    }
    return found;
}

QStringList SiteUpload::htmlFilesInFolder(const QString& site)
{
    QStringList pages;
    for (const QFileInfo& entry : QDir(site).entryInfoList(QDir::Files, QDir::Name))
        if (isPage(entry))
            pages << entry.fileName();
    return pages;
}

QString SiteUpload::Upload::destination() const
{
    // Only the last part of the set's path is used, so pageSetFolder must not end in a slash:
    // "/r/Family_1" under "/srv/www" gives "/srv/www/Family_1".
    return siteRoot + QLatin1Char('/') + QFileInfo(pageSetFolder).fileName();
}

QString SiteUpload::Upload::mainIndexPath() const
{
    return destination() + QStringLiteral("/index.html");
}

QString SiteUpload::Upload::homePagePath() const
{
    return siteRoot + QLatin1Char('/') + site + QLatin1Char('/') + homePage;
}

QString SiteUpload::recordKey()
{
    return L("MobMeLatest");
}

QStringList SiteUpload::recordEntryKeys()
{
    QStringList keys;
    for (const char* key : {"MobMeKeyLastUpload", "MobMeKeyAcctName", "MobMeKeyHomePage", "MobMeKeySiteName",
                            "MobMeKeyKinloomFolder", "MobMeKeyMainUrl", "MobMeKeyHomeUrl", "MobMeKeyKinloomVersion"})
        keys << L(key);
    return keys;
}

bool SiteUpload::saveRecord(FTMoc& moc, const Upload& upload, const QDateTime& when, QString* error)
{
    // Keys and values are paired by position, so an entry added to recordEntryKeys needs its value
    // at the same place here.
    const QStringList keys = recordEntryKeys();
    const QStringList values = {
        QLocale::c().toString(when, QStringLiteral("dd-MMM-yy 'at' HH:mm")),
        upload.siteRoot,
        upload.homePage,
        upload.siteRoot + QLatin1Char('/') + upload.site,
        upload.pageSetFolder,
        QUrl::fromLocalFile(upload.mainIndexPath()).toString(),
        QUrl::fromLocalFile(upload.homePagePath()).toString(),
        QStringLiteral("V%1").arg(QCoreApplication::applicationVersion()),
    };
    // The map sorts its entries by key; recordText gets the display order back by walking
    // recordEntryKeys.
    QVariantMap record;
    for (int i = 0; i < keys.size(); ++i)
        record.insert(keys.at(i), values.at(i));
    moc.setMetadataValue(recordKey(), record);
    return moc.saveMoc(error);
}

QString SiteUpload::recordText(const QVariantMap& metadata)
{
    const QVariantMap record = metadata.value(recordKey()).toMap();
    if (record.isEmpty())
        return {};
    QString text;
    for (const QString& key : recordEntryKeys())
        text += QStringLiteral("%1\n%2\n\n").arg(key, record.value(key).toString());
    return text;
}

namespace {
const QString kCopiesKey = QStringLiteral("siteFolderCopies");

// Brings different spellings of a path, such as "/srv//www/./a", to one text that can be compared.
// The folder need not exist, and links are not resolved.
QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
}

bool SiteUpload::noteCopy(FTMoc& moc, const Upload& upload, QString* error)
{
    QStringList copies = moc.metadata().value(kCopiesKey).toStringList();
    const QString destination = cleanAbsolute(upload.destination());
    // Already noted by an earlier upload: the list stays free of duplicates and no save is needed.
    if (copies.contains(destination))
        return true;
    copies << destination;
    moc.setMetadataValue(kCopiesKey, copies);
    return moc.saveMoc(error);
}

bool SiteUpload::destinationIsFree(const QVariantMap& metadata, const Upload& upload)
{
    const QFileInfo there(upload.destination());
    // exists() follows links and is false for a link whose target is gone; such a link still
    // occupies the name, so it is asked for separately.
    if (!there.exists() && !there.isSymLink())
        return true;
    const QString destination = cleanAbsolute(upload.destination());
    if (metadata.value(kCopiesKey).toStringList().contains(destination))
        return true;
    // Uploads recorded before the copies were noted: the last one's main page says where it went.
    const QString mainUrl = metadata.value(recordKey()).toMap().value(L("MobMeKeyMainUrl")).toString();
    // Compared as text, so the address has to be built the way saveRecord builds it.
    return !mainUrl.isEmpty() && mainUrl == QUrl::fromLocalFile(destination + QStringLiteral("/index.html")).toString();
}
