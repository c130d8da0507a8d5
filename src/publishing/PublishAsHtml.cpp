#include "publishing/PublishAsHtml.h"

#include "model/ResultReads.h"

#include "publishing/HtmlWords.h"

#include "publishing/ContextDiagramImage.h"
#include "model/HtmlEscape.h"
#include "publishing/HtmlFileWriter.h"
#include "publishing/HtmlPictureWriter.h"
#include "publishing/WebPageSets.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/ModelProgress.h"
#include "model/RelationshipWords.h"
#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/StoredRows.h"
#include "platform/store/TextMatch.h"

#include "shell/DataFolders.h"
#include "shell/ExceptionReport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {
const QString& L(const char* key)
{
    return htmlWord(key);
}

// The type folders in the order their numbered folders are made.
const char* const kTypeFolders[] = {"HtmlDirHTMLFiles", "HtmlDirDiagrams", "HtmlDirThumbnails", "HtmlDirMedia",
                                    "HtmlDirAncestorsTables"};

bool g_runIsActive = false;

QColor randomPaleColour()
{
    QRandomGenerator* r = QRandomGenerator::global();
    const double hue = double(r->bounded(2147483647)) / 2147483648.0;
    const double saturation = 0.05 + 0.1 * double(r->bounded(2147483647)) / 2147483647.0;
    const double brightness = 0.95 + 0.05 * double(r->bounded(2147483647)) / 2147483647.0;
    return QColor::fromHsvF(float(hue), float(saturation), float(brightness), 1.0f);
}
} // namespace

PublishAsHtml::PublishAsHtml(FTMoc* moc)
    : m_moc(moc)
    , m_modelName(moc ? moc->modelName() : QString())
    , m_privacy(std::make_unique<HtmlPrivacy>(HtmlOptions(), QDate::currentDate().year()))
    , m_ownContextDiagram(std::make_unique<ContextDiagramImage>())
    , m_ownPictures(std::make_unique<HtmlPictureWriter>())
    , m_contextDiagram(m_ownContextDiagram.get())
    , m_pictures(m_ownPictures.get())
    , m_files(std::make_unique<HtmlFileWriter>())
{
    m_kinship = HtmlOptions::fromUserDefaults().kinship;
}

PublishAsHtml::~PublishAsHtml()
{
    // A folder neither saved nor discarded goes with its generator.
    m_files->waitForAll();
}

bool PublishAsHtml::runIsActive()
{
    return g_runIsActive;
}

void PublishAsHtml::status(const QString& text)
{
    if (m_progress)
        m_progress->setStatus(text);
}

void PublishAsHtml::percent(int value)
{
    if (m_progress)
        m_progress->setPercent(value);
}

// ---- Runs ---------------------------------------------------------------------------------------------------------

bool PublishAsHtml::generatePreview()
{
    if (g_runIsActive) {
        m_generalMessage = L("WebExportRunningAlready");
        return false;
    }
    m_kinship = 1;
    m_generalMessage = L("PreviewForKinship");
    HtmlOptions options = m_fixedOptions ? *m_fixedOptions : HtmlOptions::fromUserDefaults();
    bool ignoreExclusions = false;
    if (options.excludeLivingPeople && m_moc) {
        // A preview of nobody shows nothing: when the whole first circle is living or recently dead, this preview
        // shows them all. Such a page set may be looked at, never saved (save() refuses it).
        const HtmlPrivacy privacy(options, (m_clock ? m_clock() : QDateTime::currentDateTime()).date().year());
        FTPerson* focal = m_moc->focalPerson();
        const QSet<FTPerson*> circle = focal ? focal->peopleInKinship(1) : QSet<FTPerson*>();
        ignoreExclusions = std::none_of(circle.begin(), circle.end(), [&](const FTPerson* p) {
            return !p->isLiving(privacy.thisYear()) && !p->isRecentlyDead(options.yearsSinceDeath, privacy.thisYear());
        });
        if (ignoreExclusions) {
            options.excludeLivingPeople = false;
            options.excludeRecentlyDeadPeople = false;
            m_generalMessage = QStringLiteral("%1. \"%2\" %3 \"%4\" %5 \"%6\"")
                                   .arg(L("PreviewForKinship"), L("ExcludeLiving"), L("ConjunctiveAnd"),
                                        L("ExcludeRecentlyDeceased"), L("WebPreviewMsg"), L("GenerateAll"));
        }
    }
    const std::optional<HtmlOptions> fixed = m_fixedOptions;
    m_fixedOptions = options;
    const QString message = m_generalMessage;
    const bool ok = generateReport();
    m_fixedOptions = fixed;
    m_exclusionsIgnored = ok && ignoreExclusions;
    if (!ok) {
        runFailed();
        return false;
    }
    m_generalMessage = message;
    estimateFileSize();
    return ok;
}

bool PublishAsHtml::generateAll()
{
    if (g_runIsActive) {
        m_generalMessage = L("WebExportRunningAlready");
        return false;
    }
    m_generalMessage = L("Generating");
    status(m_generalMessage);
    m_calculatedTotalSize.clear();
    m_peopleSelected.clear();
    m_kinship = (m_fixedOptions ? *m_fixedOptions : HtmlOptions::fromUserDefaults()).kinship;
    const bool ok = generateReport();
    m_exclusionsIgnored = false;
    if (!ok) {
        runFailed();
        return false;
    }
    m_generalMessage = QStringLiteral("%1 = %2").arg(L("GeneratedForKinship")).arg(m_kinship);
    return ok;
}

void PublishAsHtml::runFailed()
{
    // Nothing of the run stands for what was asked: the window is told so, and none of the run's texts stays to
    // say otherwise (a count of pages done, a size or free space from before it, a page to show from a folder
    // that this run replaced).
    m_generalMessage = L("WebPagesRunFailed");
    if (!m_failureReason.isEmpty())
        m_generalMessage += QLatin1Char('\n') + L("SystemReason").arg(m_failureReason);
    m_calculatedTotalSize.clear();
    m_peopleSelected.clear();
    m_freeSpaceMessage.clear();
    m_filenameToOpen.clear();
    status(QString());
    percent(0);
}

void PublishAsHtml::beginRun()
{
    m_options = m_fixedOptions ? *m_fixedOptions : HtmlOptions::fromUserDefaults();
    m_now = m_clock ? m_clock() : QDateTime::currentDateTime();
    m_privacy = std::make_unique<HtmlPrivacy>(m_options, m_now.date().year());
    m_failed = false;
    m_failureReason.clear();
    m_files->reset();
    m_exclusionsIgnored = false;
    m_maxAncLevel = m_options.cdDiagramGenerations;
}

bool PublishAsHtml::generateReport()
{
    if (g_runIsActive)
        return false;
    // Pages of part of the database would pass for the whole: none are made while reads of it are refused, and
    // those of a run during which a read was refused are neither shown nor offered for saving.
    const ResultReads reads(m_moc);
    if (!reads.whole()) {
        m_filenameToOpen.clear();
        DisplayAlert(AlertStyle::Warning, reads.notMade());
        return false;
    }
    g_runIsActive = true;
    m_threadIsActive = true;
    bool ok = false;
    try {
        ok = runReport();
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("generateHtmlReport_2"));
        ok = false;
    }
    // No file of the run is still being written once it has ended, whichever way.
    m_files->waitForAll();
    m_threadIsActive = false;
    g_runIsActive = false;
    if (ok && !reads.whole()) {
        m_filenameToOpen.clear();
        DisplayAlert(AlertStyle::Warning, reads.notMade());
        ok = false;
    }
    return ok;
}

QSet<FTPerson*> PublishAsHtml::peopleOfRun(int levels, ModelProgress* progress)
{
    QSet<FTPerson*> people;
    if (!m_moc)
        return people;
    if (levels == 0) {
        // Everybody, as records not read yet: a record read here, before the passes over everybody begin, would
        // keep its values and relationships for the whole run, where the passes give back what they read.
        people.reserve(StoredRows::sizeHint(*m_moc, QString::fromLatin1(FTPerson::kEntityName)));
        StoredRows::forEach(*m_moc, QString::fromLatin1(FTPerson::kEntityName), {}, [&people](const StoredRows::Row& r) {
            people.insert(static_cast<FTPerson*>(r.record()));
        });
        return people;
    }
    FTPerson* focal = m_moc->focalPerson();
    if (!focal)
        return people;
    return focal->peopleInKinship(levels, [progress](int p) {
        if (progress)
            progress->setPercent(p);
    });
}

std::vector<FTPerson*> PublishAsHtml::inKeyOrder(const QSet<FTPerson*>& people)
{
    // A pass over many people reads them in the order the file holds them: on a database too large to keep in
    // memory, each read then finds its neighbours' rows already in the cache, where the order of a set would read
    // the file all over.
    std::vector<FTPerson*> out(people.begin(), people.end());
    std::sort(out.begin(), out.end(),
              [](const FTPerson* a, const FTPerson* b) { return a->primaryKey() < b->primaryKey(); });
    return out;
}

QList<FTPerson*> PublishAsHtml::sortedForRun(const QSet<FTPerson*>& people, QList<FTPerson*>* byNumber) const
{
    // By name with years as TextMatch sorts names, then by number: the order that deals people into their
    // numbered folders. One entry a person, sorted in place, with the fold of the name only (on a large database
    // a whole sort key each, or a second list, is megabytes); names of one fold are put in order by their whole
    // keys afterwards.
    struct Entry {
        TextMatch::NameFold fold;
        FTPerson* person;
        int id;
    };
    std::vector<Entry> entries;
    entries.reserve(people.size());
    ReleasingWalk walk(*m_moc);
    for (FTPerson* p : inKeyOrder(people)) {
        walk.releasePoint();
        entries.push_back({TextMatch::NameFold(p->nameWithBirthAndDeathYears()), p, p->numericId()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (const int c = a.fold.compare(b.fold))
            return c < 0;
        // Plain names of one fold differ only in case: as written.
        if (a.fold.plain && b.fold.plain)
            if (const int c = a.fold.text.compare(b.fold.text))
                return c < 0;
        return a.id < b.id;
    });
    TextMatch::forEachRunOfOneFold(entries.begin(), entries.end(), [](const Entry& e) -> const TextMatch::NameFold& {
        return e.fold;
    }, [&walk](auto first, auto last) {
        std::vector<std::pair<TextMatch::SortName, Entry*>> run;
        for (auto e = first; e != last; ++e) {
            walk.releasePoint();
            run.push_back({TextMatch::SortName(e->person->nameWithBirthAndDeathYears()), &*e});
        }
        // Names written alike are in the order of their numbers already.
        std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Entry> ordered;
        ordered.reserve(run.size());
        for (const auto& [name, e] : run)
            ordered.push_back(*e);
        std::move(ordered.begin(), ordered.end(), first);
    });
    QList<FTPerson*> out;
    out.reserve(qsizetype(entries.size()));
    for (const Entry& e : entries)
        out << e.person;
    if (byNumber) {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
        byNumber->clear();
        byNumber->reserve(qsizetype(entries.size()));
        for (const Entry& e : entries)
            *byNumber << e.person;
    }
    return out;
}

bool PublishAsHtml::runReport()
{
    beginRun();
    percent(0);
    if (!createOutputDirectory())
        return false;
    m_peopleSelected.clear();
    status(QString());
    m_indexFilename = m_directory + QStringLiteral("/index.html");
    m_indexPeopleFilename = m_directory + QLatin1Char('/') + L("indexPeopleFilename");
    FTPerson* focal = m_moc ? m_moc->focalPerson() : nullptr;
    // The index names the focal person only when the options let the focal person be named.
    m_indexPageTitle = focal && !m_privacy->isHidden(focal)
                           ? QStringLiteral("%1 %2").arg(L("RelativesOf"), focal->name())
                           : QString();
    if (!writeStyleSheet())
        return false;

    m_peopleSet = peopleOfRun(m_kinship, m_progress);
    m_numPeopleInPreview = int(m_peopleSet.size());

    m_generalMessage = L("SortingAndIndexing");
    status(m_generalMessage);
    // The pages are made in the order of the people's numbers, not in the order of their folders: a family's
    // members are numbered close together, so the relatives one page reads are still in memory for the next pages
    // (and their texts already measured for its diagram), where the order of names would read every page's
    // relatives from the file again on a large database. Each page is the same in either order.
    QList<FTPerson*> pageOrder;
    const QList<FTPerson*> sorted = sortedForRun(m_peopleSet, &pageOrder);
    QElapsedTimer started;
    started.start();
    if (!createPersonFolderNoXRefDictionary(sorted))
        return false;

    m_generalMessage = L("Generating");
    status(m_generalMessage);
    percent(0);
    const int count = int(pageOrder.size());
    int shown = 0;
    ReleasingWalk walk(*m_moc);
    for (int i = 0; i < count; ++i) {
        walk.releasePoint();
        createHtmlWebPageFor(pageOrder[i]);
        if (m_failed || !checkFileWrites())
            return false;
        if (i != 0 && i % 10 == 0)
            status(QStringLiteral("  %1 %2 %3 %4. %5 %6.")
                       .arg(i)
                       .arg(L("ConjunctiveOf"))
                       .arg(count)
                       .arg(L("done"), estimatedTime(started, i, count), L("remaining")));
        const int p = int(qint64(i) * 100 / count);
        if (p > shown + 1) {
            shown = p;
            percent(p);
        }
    }

    m_files->waitForAll();
    if (!checkFileWrites())
        return false;
    percent(0);
    status(L("CreatingIndex"));
    try {
        createIndexForPeople();
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("generateHtmlReport_3"));
        return false;
    }
    if (m_failed)
        return false;

    calculateFileSize();
    status(QStringLiteral("%1 = %2").arg(L("TotalTime"), Counted::timeToText(int(started.elapsed() / 1000))));

    QString page = focal ? m_directory + QLatin1Char('/') + pagePathFor(focal) : QString();
    if (page.isEmpty() || !QFileInfo::exists(page)) {
        if (focal)
            m_generalMessage
                = QStringLiteral("%1 %2 %3 %4 %5 %6 %7.")
                      .arg(L("ExcludedFromScope1"), focal->nameWithBirthAndDeathYears(), L("ExcludedFromScope2"),
                           RelationshipWords::byGender(focal, L("he"), L("she"), L("heOrShe")), L("ExcludedFromScope3"),
                           QString::number(m_options.yearsSinceDeath), L("years"));
        page = m_indexFilename;
    }
    removeEmptyFolders(m_directory);
    m_filenameToOpen = page;
    return true;
}

// ---- Files --------------------------------------------------------------------------------------------------------

bool PublishAsHtml::writeFile(const QString& path, const QByteArray& bytes)
{
    if (m_failed)
        return false;
    QString reason;
    if (HtmlFileWriter::writeWhole(path, bytes, &reason))
        return true;
    writeFailed(path, reason);
    return false;
}

QString PublishAsHtml::notMadeMessage(const char* key, const QString& path, const QString& reason) const
{
    // The working folder is the generator's own, hidden until the pages are saved: the user reads the folder the
    // pages are made in (the Reports folder of the data folder chosen), and the file or folder by its place among
    // the pages.
    const QString reports = DataFolders::reportsDirectory();
    QString shown = path;
    if (!m_directory.isEmpty() && (path == m_directory || path.startsWith(m_directory + QLatin1Char('/'))))
        shown = path.mid(m_directory.size() + 1);
    else if (path.startsWith(reports + QLatin1Char('/')))
        shown = path.mid(reports.size() + 1);
    return QString(L(key))
        .arg(QDir::toNativeSeparators(reports), QDir::toNativeSeparators(shown),
            reason.isEmpty() ? QStringLiteral("unknown") : reason);
}

void PublishAsHtml::writeFailed(const QString& path, const QString& reason)
{
    // A page set with missing or cut pages is not a page set: the run stops with one message.
    if (m_failed)
        return;
    m_failed = true;
    tellNotMade("WebPagesFileNotWritten", path, reason);
}

void PublishAsHtml::tellNotMade(const char* key, const QString& path, const QString& reason)
{
    m_failureReason = reason;
    DisplayAlert(AlertStyle::Critical, notMadeMessage(key, path, reason));
}

bool PublishAsHtml::checkFileWrites()
{
    if (m_failed)
        return false;
    if (!m_files->failed())
        return true;
    writeFailed(m_files->firstFailure(), m_files->firstFailureReason());
    return false;
}

bool PublishAsHtml::writeFile(const QString& path, const QString& text)
{
    // A NUL in a name would end the page or the list for many readers.
    QByteArray bytes = text.toUtf8();
    bytes.replace('\0', QByteArray());
    return writeFile(path, bytes);
}

QString PublishAsHtml::typeFolder(const char* key)
{
    return L(key);
}

QString PublishAsHtml::numberedFolder(const char* key, int number)
{
    const QString type = L(key);
    const QString prefix = qstrcmp(key, "HtmlDirAncestorsTables") == 0 ? L("Ancestors") : type;
    return QStringLiteral("%1/%2_%3").arg(type, prefix).arg(number, 2, 10, QLatin1Char('0'));
}

QString PublishAsHtml::filenameForPerson(const FTPerson* person)
{
    return QStringLiteral("P%1").arg(person->numericId());
}

int PublishAsHtml::folderNumberFor(const FTPerson* person) const
{
    return m_personFolderNoXRef.value(person, 0);
}

QString PublishAsHtml::pagePathFor(const FTPerson* person) const
{
    return numberedFolder("HtmlDirHTMLFiles", folderNumberFor(person)) + QLatin1Char('/') + filenameForPerson(person)
           + QStringLiteral(".html");
}

QString PublishAsHtml::pageLinkTo(const FTPerson* person) const
{
    return QStringLiteral("../../") + pagePathFor(person);
}

bool PublishAsHtml::createOutputDirectory()
{
    const QString reports = DataFolders::reportsDirectory();
    if (reports.isEmpty())
        return false;
    // Made whole or not at all, as every file the user keeps: under a hidden name of its own, locked to this
    // generator, and given its name only when saved. Another program on the same data folder leaves it alone while
    // this one runs, and the one sweep clears it away once nobody holds it (a run killed, a window gone).
    auto folder = std::make_unique<WholeFile>(createNewFilePath());
    folder->setFolder(true);
    if (!folder->open()) {
        tellNotMade("WebPagesFolderNotMade", folder->path(), folder->errorString());
        return false;
    }
    const QString path = folder->temporaryPath();
    for (const char* key : kTypeFolders) {
        errno = 0;
        if (!QDir().mkdir(path + QLatin1Char('/') + L(key))) {
            const QString reason = errno != 0 ? qt_error_string(errno) : QString();
            tellNotMade("WebPagesFolderNotMade", L(key), reason);
            return false;
        }
    }
    // The last run's folder goes as this one takes its place.
    m_folder = std::move(folder);
    m_directory = path;
    m_exclusionsIgnored = false;
    return true;
}

bool PublishAsHtml::createSubFolders(int number)
{
    for (const char* key : kTypeFolders) {
        const QString path = m_directory + QLatin1Char('/') + numberedFolder(key, number);
        errno = 0;
        if (!QDir().mkpath(path)) {
            const QString reason = errno != 0 ? qt_error_string(errno) : QString();
            tellNotMade("WebPagesFolderNotMade", path, reason);
            return false;
        }
    }
    return true;
}

bool PublishAsHtml::createPersonFolderNoXRefDictionary(const QList<FTPerson*>& sortedPeople)
{
    m_personFolderNoXRef.clear();
    if (!createSubFolders(0))
        return false;
    m_personFolderNoXRef.reserve(sortedPeople.size());
    int set = 0;
    for (qsizetype i = 0; i < sortedPeople.size(); ++i) {
        if (i % 500 == 0) {
            set = int(i / 500) + 1;
            if (!createSubFolders(set))
                return false;
        }
        m_personFolderNoXRef.insert(sortedPeople[i], set);
    }
    return true;
}

void PublishAsHtml::removeEmptyFolders(const QString& path)
{
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        removeEmptyFolders(entry.absoluteFilePath());
        QDir().rmdir(entry.absoluteFilePath()); // refused while it holds anything
    }
}

// ---- Page colour --------------------------------------------------------------------------------------------------

void PublishAsHtml::setBackgroundColour()
{
    QColor colour = m_options.bgColour;
    if (m_options.randomColours)
        colour = m_randomColour ? m_randomColour() : randomPaleColour();
    colour = colour.toRgb();
    m_bgColour = colour;
    m_hexBgColour = QString::asprintf("%02X%02X%02X", int(colour.redF() * 255), int(colour.greenF() * 255),
                                      int(colour.blueF() * 255));
}

// ---- Save and discard ---------------------------------------------------------------------------------------------

QString PublishAsHtml::createNewFilePath() const
{
    QString base;
    for (const QChar c : m_modelName)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('_') || c == QLatin1Char('-'))
            base += c;
    while (base.contains(QStringLiteral("  ")))
        base.replace(QStringLiteral("  "), QStringLiteral(" "));
    base.replace(QLatin1Char(' '), QLatin1Char('_'));

    const QString reports = DataFolders::reportsDirectory();
    const QString suffix = L("WebPagesDirSuffix");
    const QString stem = QStringLiteral("%1_%2").arg(base, suffix);
    const QString numbered = stem + QLatin1Char('_');
    const QString looseStem = TextMatch::fold(stem);
    int highest = 0;
    const QStringList entries = QDir(reports).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (!TextMatch::fold(entry).contains(looseStem))
            continue;
        const qsizetype at = entry.indexOf(numbered, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        qsizetype end = at + numbered.size();
        qsizetype digits = end;
        while (digits < entry.size() && entry.at(digits).isDigit())
            ++digits;
        bool isNumber = false;
        const int n = entry.mid(end, digits - end).toInt(&isNumber);
        if (isNumber)
            highest = std::max(highest, n);
    }
    return QStringLiteral("%1/%2_%3").arg(reports, stem).arg(highest + 1);
}

QString PublishAsHtml::save()
{
    if (!m_folder || !QFileInfo(m_directory).isDir()) {
        DisplayAlert(AlertStyle::Critical, L("UnableToSaveFiles"));
        return {};
    }
    if (m_exclusionsIgnored) {
        DisplayAlert(AlertStyle::Warning, L("PreviewShowsExcludedPeople"));
        return {};
    }
    // Never over a folder already there: one that took the name meanwhile makes this the next number.
    m_folder->setPath(createNewFilePath());
    m_folder->setNameChooser([this] { return createNewFilePath(); });
    if (!m_folder->commit()) {
        DisplayAlert(AlertStyle::Critical, L("UnableToSaveFiles"));
        return {};
    }
    const QString target = m_folder->path();
    m_folder.reset();
    m_directory.clear();
    UserDefaults::standard().setString(QStringLiteral("mostRecentWebPagesFolder"), QFileInfo(target).fileName());
    return target;
}

void PublishAsHtml::discard()
{
    m_folder.reset();
    m_directory.clear();
}

QString PublishAsHtml::pageToShowIn(const QString& folder) const
{
    FTPerson* focal = m_moc ? m_moc->focalPerson() : nullptr;
    if (focal && m_personFolderNoXRef.contains(focal)) {
        const QString page = folder + QLatin1Char('/') + pagePathFor(focal);
        if (QFileInfo::exists(page))
            return page;
    }
    return folder + QStringLiteral("/index.html");
}

// ---- Estimates ----------------------------------------------------------------------------------------------------

void PublishAsHtml::kinshipChanged()
{
    m_kinship = (m_fixedOptions ? *m_fixedOptions : HtmlOptions::fromUserDefaults()).kinship;
    m_numPeopleInKinship = int(peopleOfRun(m_kinship, m_progress).size());
    m_peopleSelected = QStringLiteral("%1 %2 %3 %4 %5.")
                           .arg(L("KinshipChange1"), QString::number(m_numPeopleInPreview), L("KinshipChange2"),
                                QString::number(m_numPeopleInKinship), L("KinshipChange3"));
    estimateFileSize();
}

void PublishAsHtml::estimateFileSize()
{
    const HtmlOptions o = m_fixedOptions ? *m_fixedOptions : HtmlOptions::fromUserDefaults();
    double kilobytes;
    if (o.includeContextDiagram && !o.tabularContextDiagram) {
        // JPEG diagrams at the fixed compression 0.4.
        const double perDiagram = 40;
        kilobytes = m_numPeopleInKinship * perDiagram * (o.cdDiagramWidth / 800.0);
    } else {
        kilobytes = m_numPeopleInKinship * 4.0;
    }
    m_calculatedTotalSize = QStringLiteral("%1 = %2 Mb").arg(L("EstimatedFileSize"), QString::asprintf("%3.1f", kilobytes / 1000));
    checkFreeDiskSpace(qint64(kilobytes));
}

QString PublishAsHtml::checkFreeDiskSpace(qint64 kilobytes)
{
    const QStorageInfo volume(DataFolders::KinloomDataDirectory());
    const qint64 available = volume.isValid() ? volume.bytesAvailable() : 0;
    const quint64 freeBytes = available > 0 ? quint64(available) : 0;
    QString text;
    if (freeBytes > 1073741824ull)
        text = QStringLiteral("%1 Gb").arg(freeBytes / 1073741824ull);
    else if (freeBytes > 1048576ull)
        text = QStringLiteral("%1 Mb").arg(freeBytes / 1048576ull);
    else if (freeBytes > 1024ull)
        text = QStringLiteral("%1 Kb").arg(freeBytes / 1024ull);
    m_freeSpaceMessage.clear();
    const bool tooBig = quint64(std::max<qint64>(kilobytes, 0)) * 1000ull > freeBytes;
    if (freeBytes <= 1073741824ull || tooBig)
        m_freeSpaceMessage = QStringLiteral("%1 = %2").arg(L("FreeDiskSpace"), text);
    return text;
}

void PublishAsHtml::calculateFileSize()
{
    qint64 total = 0;
    if (!m_directory.isEmpty()) {
        QDirIterator it(m_directory, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            total += it.fileInfo().size();
        }
    }
    m_calculatedTotalSize
        = QStringLiteral("%1 = %2 Mb").arg(L("TotalFileSize"), QString::asprintf("%3.1f", double(total) / 1048576.0));
}

QString PublishAsHtml::estimatedTime(const QElapsedTimer& start, int done, int total)
{
    if (done <= 0)
        return Counted::timeToText(0);
    const double elapsed = double(start.elapsed()) / 1000.0;
    const double remaining = std::trunc(elapsed * (total - done) / done);
    return Counted::timeToText(int(std::trunc(std::trunc(elapsed + remaining) - elapsed)));
}
