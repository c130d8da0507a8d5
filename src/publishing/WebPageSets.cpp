/*
 * Picks out the page sets that may be published and puts the home link into their main page.
 * Folders are judged twice, by resolved path and then by identity on disk, so that another route
 * to a working folder is recognised too. For the link, otherSiteHref or siblingSiteHref makes an
 * href already escaped for the attribute; setHomeLink reads the page, lets replaceHomeLink edit
 * its text, and writes it back only if that changed something. Nothing is remembered between
 * calls.
 */
#include "publishing/WebPageSets.h"

#include "model/HtmlEscape.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

QStringList WebPageSets::pageSetFolders(const QString& folder)
{
    QStringList sets;
    const QDir dir(folder);
    // A link to a working folder is no page set either.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!isWorkingFolder(entry.fileName()) && QFileInfo(entry.filePath() + QStringLiteral("/index.html")).isFile()
            && workingFolderRefusal(entry.filePath(), folder).isEmpty())
            sets << entry.fileName();
    return sets;
}

QString WebPageSets::workingFolderPrefix()
{
    return QStringLiteral("tempHtmlDirectory");
}

// Everything that begins with the prefix counts, in this exact case, whatever follows it.
bool WebPageSets::isWorkingFolder(const QString& name)
{
    return name.startsWith(workingFolderPrefix()) || WholeFile::isTemporaryName(name);
}

namespace {
// The folder as it is on disk, links followed; a folder that is not there yet, cleaned.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    // Empty when the path does not exist, which is normal for a destination not made yet.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool atOrInside(const QString& inner, const QString& outer)
{
    // The slash keeps "/r/Sets2" from counting as inside "/r/Sets"; the root already ends in one
    // and must not get a second.
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

// A folder itself, whatever the path to it: a bind mount, a link or ".." give another path, never another identity.
using FolderId = std::pair<quint64, quint64>;
// stat follows links, so a link answers with its target's identity. The device is part of it
// because inode numbers repeat across file systems. Empty for a path that is missing or is no
// folder.
std::optional<FolderId> folderId(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderId { quint64(st.st_dev), quint64(st.st_ino) };
}

// The folders that hold `path` (resolved), itself first, up to the root.
std::vector<FolderId> folderAndAbove(const QString& path)
{
    std::vector<FolderId> ids;
    for (QString at = resolved(path);;) {
        // A level that does not exist adds nothing but the climb goes on, so a folder still to be
        // made is judged by the parents it has.
        if (const auto id = folderId(at))
            ids.push_back(*id);
        const QString up = QFileInfo(at).path();
        // The root is its own parent, which ends the loop.
        if (up == at || up.isEmpty() || up == QLatin1String("."))
            break;
        at = up;
    }
    return ids;
}

// A folder without an identity matches nothing.
bool holds(const std::vector<FolderId>& ids, const std::optional<FolderId>& id)
{
    return id && std::find(ids.begin(), ids.end(), *id) != ids.end();
}
} // namespace

QString WebPageSets::workingFolderRefusal(const QString& folder, const QString& reportsFolder)
{
    if (folder.isEmpty() || reportsFolder.isEmpty())
        return {};
    const QString path = resolved(folder);
    const QString reports = resolved(reportsFolder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (path != reports && atOrInside(path, reports)) {
        // The first folder below Reports on the way to `path`: with "/r" and
        // "/r/tempHtmlDirectory_2/img", the rest is "/tempHtmlDirectory_2/img" and the top
        // "tempHtmlDirectory_2". Being a test on names, it also works for a path not on disk yet.
        const QString top = path.mid(reports.size()).section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
        if (isWorkingFolder(top))
            return QStringLiteral("\"%1\" %2").arg(shown, L("WorkingFolderRefused"));
    }
    const QDir dir(reports);
    // Hidden folders are included so that a working folder whose name begins with a dot is found.
    // Links are left out, as their targets would otherwise be refused as working folders.
    QStringList working = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    working.removeIf([](const QString& name) { return !isWorkingFolder(name); });
    // Holds only for this moment: a run started later can make the same folder refused, so ask
    // shortly before publishing.
    if (working.isEmpty())
        return {};
    // By the folders themselves: the working folder mounted or linked elsewhere is still the working folder.
    const std::vector<FolderId> above = folderAndAbove(path);
    // `above` begins with the folder itself, so this covers both being a working folder and lying
    // anywhere below one.
    for (const QString& name : working)
        if (holds(above, folderId(dir.filePath(name))))
            return QStringLiteral("\"%1\" %2").arg(shown, L("WorkingFolderRefused"));
    // At least one working folder exists here, so Reports itself and each folder above it hold
    // one: "/home/u" is refused when Reports is "/home/u/Reports". The second test finds the same
    // by identity when the paths differ.
    if (atOrInside(reports, path) || holds(folderAndAbove(reports), folderId(path)))
        return QStringLiteral("\"%1\" %2").arg(shown, L("WorkingFolderHeld"));
    return {};
}

QString WebPageSets::otherSiteHref(const QString& typed, QString* refusal)
{
    const QString text = typed.trimmed();
    QString href;
    if (text.isEmpty()) {
        if (refusal)
            *refusal = L("EnterUrlAgain");
        return {};
    }
    // A quote would end the href attribute early; the address is refused rather than silently changed.
    if (!text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')))
        href = HtmlEscape::httpLink(text);
    // Reached with an empty href both for a quote and for an address httpLink did not take; the
    // message is the same. On success `refusal` is left untouched.
    if (href.isEmpty() && refusal)
        *refusal = L("HomePageUrlRefused");
    return href;
}

QString WebPageSets::otherSiteUrl(const QString& typed)
{
    // otherSiteHref alone decides what is accepted, so the address shown and the link cannot
    // disagree about it.
    if (otherSiteHref(typed, nullptr).isEmpty())
        return {};
    return QUrl(typed.trimmed()).toString(QUrl::FullyEncoded);
}

QString WebPageSets::siblingSiteHref(const QString& siteName, const QString& homePage)
{
    // Each name is encoded by itself, so a slash within one becomes "%2F" and only the slashes of
    // the pattern separate folders.
    const auto part = [](const QString& name) { return QString::fromLatin1(QUrl::toPercentEncoding(name)); };
    return HtmlEscape::attribute(QStringLiteral("../%1/%2").arg(part(siteName), part(homePage)));
}

QString WebPageSets::homeLink(const QString& href)
{
    // `href` goes in as it is and must already be escaped. Both texts are passed in one arg()
    // call: with chained calls, a "%2F" in the href would be taken for the marker %2.
    return QStringLiteral("<a href='%1'>[%2]</a>").arg(href, HtmlEscape::text(L("Home")));
}

WebPageSets::LinkEdit WebPageSets::replaceHomeLink(QString& page, const QString& href)
{
    const QString link = homeLink(href);
    const QString placeholder = QStringLiteral("<a href='%1'>[%2]</a>").arg(L("HomePlaceholder"), L("Home"));
    if (page.contains(placeholder, Qt::CaseInsensitive)) {
        page.replace(placeholder, link, Qt::CaseInsensitive);
        return LinkEdit::Replaced;
    }
    // A page prepared before: its link ends in "[Home]</a>"; the anchor it closes is the last one opened before.
    const QString linkEnd = QStringLiteral("[%1]</a>").arg(HtmlEscape::text(L("Home")));
    // The search starts from the label and goes backwards, because other anchors may stand earlier
    // in the page and only the nearest opening belongs to this link.
    const qsizetype end = page.indexOf(linkEnd);
    if (end < 0)
        return LinkEdit::Unchanged;
    const qsizetype start = page.lastIndexOf(QLatin1String("<a href='"), end);
    if (start < 0)
        return LinkEdit::Unchanged;
    // From the opening "<a" through the closing "</a>": with start 100, end 130 and the ten
    // characters of "[Home]</a>", 40.
    const qsizetype length = end + linkEnd.size() - start;
    // The same link is already there; answering Unchanged spares setHomeLink the write.
    if (page.mid(start, length) == link)
        return LinkEdit::Unchanged;
    page.replace(start, length, link);
    return LinkEdit::Relinked;
}

WebPageSets::LinkEdit WebPageSets::setHomeLink(const QString& indexPath, const QString& href, QString* error)
{
    QFile in(indexPath);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return LinkEdit::Failed;
    }
    // The page has to be UTF-8: bytes that are not would be written back as replacement
    // characters.
    QString page = QString::fromUtf8(in.readAll());
    in.close();
    const LinkEdit edit = replaceHomeLink(page, href);
    if (edit == LinkEdit::Unchanged)
        return edit;
    if (!WholeFile::writeFile(indexPath, page.toUtf8(), error, WholeFile::Existing::Replace))
        return LinkEdit::Failed;
    return edit;
}
