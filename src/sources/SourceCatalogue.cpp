/*
 * Carries out the changes the sources editor makes to the sources of one database, together with
 * their questions, messages and undo steps. Both deleting and merging end in deleteSourceRecord(),
 * which takes along whatever citations the source still has, so a merge has to move citations and
 * picture away first. Merging relies on mergeLess() and haveEqualFields() reading the same keys:
 * the sort brings equal sources together, and one pass over neighbours then finds them. Numbering
 * works on the sources' numbers and on the counter in the model defaults, which the methods here
 * keep from falling below a number they assign.
 */
#include "sources/SourceCatalogue.h"

#include "sources/SourceHooks.h"

#include "model/FTMoc.h"
#include "model/FTModelDefaults.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/WholeFile.h"
#include "shell/Alerts.h"
#include "shell/DataFolders.h"
#include "shell/DisplayMsg.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/store/UndoStep.h"

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

const QString kNotesFormat = QStringLiteral("sourceNotesFormat");
const Key kTitle("title");
const Key kNotes("notes");

// The keys compared when merging, in this order.
const Key kMergeKeys[] = { Key("type"), Key("title"), Key("abbreviatedTitle"), Key("author"), Key("date"),
    Key("location"), Key("notes"), Key("publisher") };

// Compares one key: negative when a comes first, 0 only when both are absent or their texts are
// identical.
int compareForMerge(const FTSource* a, const FTSource* b, const Key& key)
{
    const bool aNil = a->isNil(key), bNil = b->isNil(key);
    // With a absent and b present this gives 0 - 1 = -1, so a comes first; with both absent it
    // gives 0.
    if (aNil || bNil)
        return int(bNil) - int(aNil); // absent first
    const QString x = a->stringValue(key), y = b->stringValue(key);
    if (const int c = x.compare(y, Qt::CaseInsensitive))
        return c;
    // Texts differing only in case still need a fixed order, otherwise identical spellings could
    // be separated by a variant such as "Smith" between two "smith".
    return x.compare(y);
}
}

void SourceCatalogue::deleteSourceRecord(FTSource* source)
{
    if (!source || source->isDeleted())
        return;
    FTMoc* moc = source->moc();
    // Posted before anything is changed, so that observers can still read the source and its
    // citations.
    NotificationCenter::defaultCenter().post(QStringLiteral("SourceToBeDeleted"), source, moc);
    if (moc && moc->activeSource() == source)
        deactivateActiveSource(moc);
    for (FTSourceRel* citation : source->sourceRels())
        source->context()->deleteObject(citation);
    source->context()->deleteObject(source);
}

void SourceCatalogue::deleteMergedSource(FTSource* merged, FTSource* survivor)
{
    if (!merged || merged->isDeleted())
        return;
    // The picture has to change owner before the record is deleted. A survivor with a picture
    // keeps its own, and merged's then stays where it is; mergeLosesPicture() tells a caller of
    // this case beforehand.
    if (survivor && survivor != merged)
        if (FTPicture* picture = merged->picture(); picture && !survivor->picture())
            picture->setSource(survivor);
    deleteSourceRecord(merged);
}

bool SourceCatalogue::mergeLosesPicture(const FTSource* merged, const FTSource* survivor)
{
    return merged && survivor && merged != survivor && merged->picture() && survivor->picture();
}

bool SourceCatalogue::deleteSource(FTSource* source)
{
    if (!source) {
        DisplayAlert(AlertStyle::Warning, L("PleaseReselectSource"));
        return false;
    }
    // A source without citations is deleted without a question. With citations, only answer 0,
    // Continue, goes on.
    if (const int count = source->numSourceRels(); count > 0) {
        const QString message = Counted::text(count, "CitationsAssociated");
        if (Prompts::current().chooseSafely(
                L("DeleteSource"), message, L("DeleteCitationsAlert"), { L("Continue"), L("Cancel") }, 1)
            != 0)
            return false;
    }
    {
        // The source and its citations.
        const UndoStep step(m_moc, L("DeleteSource"));
        deleteSourceRecord(source);
    }
    // The inner block has ended the undo step by now, so the save comes after the whole deletion
    // has been grouped.
    m_moc->saveMoc();
    return true;
}

bool SourceCatalogue::setAsActiveSource(FTSource* source)
{
    if (!source) {
        DisplayAlert(AlertStyle::Warning, L("PleaseReselectSource"));
        return false;
    }
    m_moc->setActiveSource(source);
    // The page reference belonged to the previous active source and must not be carried over to
    // the new one.
    m_moc->setActiveSourcePageRef(QString());
    SourceHooks::noteActiveSourceChanged(*m_moc);
    return true;
}

void SourceCatalogue::deactivateActiveSource(FTMoc* moc)
{
    moc->setActiveSource(nullptr);
    moc->setActiveSourcePageRef(QString());
    SourceHooks::noteActiveSourceChanged(*moc);
}

bool SourceCatalogue::renumberAll()
{
    if (Prompts::current().choose(L("RenumberSourcesConfirm"), {}, { L("Continue"), L("Cancel") }) != 0)
        return false;
    const QList<FTSource*> sources = m_moc->fetch<FTSource>(
        {}, [](const FTSource* a, const FTSource* b) { return a->numericId() < b->numericId(); });
    int number = 0;
    // The count advances for each source, changed or not: numbers 1, 3, 4 become 1, 2, 3, and the
    // first source is not written to.
    for (FTSource* source : sources)
        if (source->numericId() != ++number)
            source->setNumericId(number);
    m_moc->modelDefaults()->setMaxSourceId(int(sources.size()));
    return true;
}

bool SourceCatalogue::resetMaxSourceId()
{
    if (Prompts::current().chooseWithTitle(L("resetMaxSourceIdTitle"), L("resetMaxSourceIdMsg"),
            L("resetMaxSourceIdText"), { L("resetMaxSourceIdTitle"), L("Cancel") })
        != 0)
        return false;
    // Starting from 0 means a database without sources gets a counter of 0.
    int highest = 0;
    for (const FTSource* source : m_moc->fetch<FTSource>())
        highest = std::max(highest, source->numericId());
    FTModelDefaults* defaults = m_moc->modelDefaults();
    if (highest == defaults->maxSourceId()) {
        DisplayMsg(L("resetMaxSourceIdFail").arg(highest));
    } else {
        defaults->setMaxSourceId(highest);
        DisplayMsg(L("resetMaxSourceIdSuccess").arg(highest));
    }
    return true;
}

// The first key that differs decides. Sources equal in every key give false both ways, as
// std::stable_sort requires of its ordering.
bool SourceCatalogue::mergeLess(const FTSource* a, const FTSource* b)
{
    for (const Key& key : kMergeKeys)
        if (const int c = compareForMerge(a, b, key))
            return c < 0;
    return false;
}

bool SourceCatalogue::haveEqualFields(const FTSource* a, const FTSource* b)
{
    for (const Key& key : kMergeKeys) {
        // Absence is compared separately because the texts alone might not tell an absent value
        // from an empty one.
        if (a->isNil(key) != b->isNil(key))
            return false;
        // Case counts here: "Smith" and "smith" sort side by side but are not merged.
        if (a->stringValue(key) != b->stringValue(key))
            return false;
    }
    return true;
}

SourceCatalogue::MergeResult SourceCatalogue::mergeAllEqualSources(const QList<FTSource*>& sources)
{
    MergeResult result;
    result.remaining = sources;
    QList<FTSource*>& list = result.remaining;
    // Being stable, the sort keeps equal sources in the order they were passed, so the one given
    // first is the one that survives.
    std::stable_sort(list.begin(), list.end(), mergeLess);
    UndoStep step(m_moc, L("MergeEqualSources"));
    QString log;
    // The index moves on only when nothing was removed; after a merge the next source has slid
    // into position i.
    for (qsizetype i = 1; i < list.size();) {
        FTSource* earlier = list[i - 1];
        FTSource* later = list[i];
        if (!haveEqualFields(earlier, later)) {
            ++i;
            continue;
        }
        // A source kept apart becomes the earlier one for the next comparison. If A and B have
        // pictures and C has none, all three equal, B stays and C is merged into B, not A.
        if (mergeLosesPicture(later, earlier)) {
            log += L("SourcesKeptApartForPictures")
                       .arg(later->numericId())
                       .arg(earlier->numericId())
                       .arg(earlier->sourceDescriptionForCompareAndMerge())
                + QLatin1Char('\n');
            ++result.keptApart;
            ++i;
            continue;
        }
        // Citations are moved before the deletion, since deleteSourceRecord() deletes those still
        // attached to the source.
        for (FTSourceRel* citation : later->sourceRels()) {
            citation->setSource(earlier);
            ++result.moved;
        }
        // The description is filled in last, so a percent sign in it cannot be mistaken for one of
        // the number placeholders.
        log += L("MergedSourcesConfirmation")
                   .arg(later->numericId())
                   .arg(earlier->numericId())
                   .arg(earlier->sourceDescriptionForCompareAndMerge())
            + QLatin1Char('\n');
        deleteMergedSource(later, earlier);
        list.removeAt(i);
        ++result.merged;
        // The earlier source is compared next with the one that followed the merged one.
    }
    // Ended explicitly because the function goes on: the step must cover the merges but not the
    // save and the log.
    step.end();
    QString summary = L("MergeSourcesSummary")
                          .arg(Counted::text(result.merged, "SourcesMerged"),
                              Counted::text(result.moved, "CitationsMovedCount"));
    if (result.keptApart > 0)
        summary += QLatin1Char(' ') + Counted::text(result.keptApart, "MergeSourcesKeptApartSummary");
    // The log says what the merges did: it is written once they are in the file.
    bool saved = false;
    const QString told = m_moc->saveWithResult(L("UndoAdviceWithSummary").arg(summary), &saved);
    DisplayAlert(saved ? AlertStyle::Informational : AlertStyle::Warning, told);
    // Sources merely kept apart are reason enough for a log, as it names them for the user.
    if (!saved || (result.merged == 0 && result.moved == 0 && result.keptApart == 0))
        return result;

    log += QStringLiteral("\n%1\n\n").arg(summary);
    const QString reports = DataFolders::reportsDirectory();
    // Without a reports folder the path stays empty, which the next test treats like a failed
    // write.
    const QString path = reports.isEmpty() ? QString() : reports + QStringLiteral("/SourceMerge.txt");
    // The log of the last merge: each merge writes it afresh, whole.
    if (path.isEmpty() || !WholeFile::writeFile(path, log.toUtf8(), nullptr, WholeFile::Existing::Replace)) {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("%1: %2").arg(
                L("UnableToWriteFile"), path.isEmpty() ? QStringLiteral("SourceMerge.txt") : path));
        return result;
    }
    result.logPath = path;
    if (!Workspace::shared().openFile(path))
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(L("UnableToOpen"), path));
    return result;
}

// Cancel is answer 0 here, the reverse of the other questions in this class, so 0 is the answer
// that stops.
std::optional<int> SourceCatalogue::moveNotesToTitle(const QList<FTSource*>& sources)
{
    if (Prompts::current().chooseWithTitle(
            L("MoveNotesTitle"), L("moveNotesToTitleFieldAlert_ThisIsNotUndoable"), {}, { L("Cancel"), L("Continue") })
        == 0)
        return std::nullopt;
    int count = 0;
    for (FTSource* source : sources) {
        const QString notes = source->notes().trimmed();
        // A title of blanks alone counts as empty and is replaced; sources with blank notes are
        // skipped and not counted.
        if (!source->title().trimmed().isEmpty() || notes.isEmpty())
            continue;
        source->setPrimitiveValue(kTitle, notes);
        // A null QVariant makes the notes absent rather than empty, a difference that the merge
        // comparison notices.
        source->setPrimitiveValue(kNotes, QVariant());
        source->setFlags(0);
        ++count;
    }
    DisplayResult(*m_moc, Counted::text(count, "MoveNotesToTitleConfirm"));
    return count;
}

bool SourceCatalogue::defineNotesFormat(const QString& notesText)
{
    const QString format = notesText.trimmed();
    // A blank format is never stored, because appendNotesFormat() takes an empty one to mean that
    // none is defined.
    if (format.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("RetryDefineNotesFormat"));
        return false;
    }
    UserDefaults::standard().setString(kNotesFormat, format);
    DisplayMsg(L("NotesFormatSaved").arg(format));
    return true;
}

std::optional<QString> SourceCatalogue::appendNotesFormat(const QString& notesText)
{
    const QString format = UserDefaults::standard().stringForKey(kNotesFormat);
    if (format.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("DefineFormatTryAgain"));
        return std::nullopt;
    }
    const QString notes = notesText.trimmed();
    // Notes "Seen" and format "Film:" give "Seen", an empty line, then "Film:". The result is only
    // returned; putting it into a source is left to the caller.
    return notes.isEmpty() ? format : QStringLiteral("%1\n\n%2").arg(notes, format);
}

bool SourceCatalogue::setTypedNumber(FTSource* source, const QString& typed, QString* restored)
{
    if (!source)
        return false;
    const QString text = typed.trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // Shared by both refusals: shows the message and hands back the number the source still has.
    // The caller may pass null for restored.
    auto refuse = [&](const QString& message) {
        DisplayAlert(AlertStyle::Warning, message);
        if (restored)
            *restored = QString::number(source->numericId());
        return false;
    };
    // toInt() also fails on a number too large for int, so overflow is refused in the same way as
    // "12a", 0 or a negative number.
    if (!isNumber || number < 1)
        return refuse(L("SourceNumberNotANumber").arg(typed));
    // The source itself is left out of the search, so typing its present number again is accepted.
    const FTSource* other
        = m_moc->fetchFirst<FTSource>([&](const FTSource* s) { return s != source && s->numericId() == number; });
    if (other)
        return refuse(L("DuplicateSourceAlready").arg(text));
    FTModelDefaults* defaults = m_moc->modelDefaults();
    // The counter is only raised: from 40, typing 55 makes it 55, while typing 12 leaves it at 40.
    if (number > defaults->maxSourceId())
        defaults->setMaxSourceId(number);
    source->setNumericId(number);
    return true;
}

bool SourceCatalogue::confirmEditOfSeveral(int count)
{
    // With no source or one selected, the edit goes on without a question.
    if (count < 2)
        return true;
    const QString question = count == 2 ? L("EditAppliesToBoth") : L("AppliesToXNumberOfSources").arg(count);
    return Alerts::displayYesNoQuery(question, L("Continue"), L("Cancel"));
}
