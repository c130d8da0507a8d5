/*
 * Runs one maintenance pass over the family database and turns its outcome into text. execute()
 * picks the pass by row number; the row methods mostly leave finding and changing records to FTMoc
 * and wrap its counts in localised strings, while the thumbnail pass walks the pictures itself.
 * Changes are then saved and the outcome added to the text. The recursion rows share the links
 * FTMoc holds after a search, so recursionListing() must follow one. Writing and opening the
 * report file needs no database.
 */
#include "shell/DatabaseIntegrityChecks.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/ModelProgress.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/Prompts.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/UndoStep.h"

#include "shell/Alerts.h"
#include "shell/DataFolders.h"
#include "shell/ExceptionReport.h"
#include "shell/FileOpener.h"

#include <QFile>

namespace {
// "\n\n<count> <text>", the line that follows a check's title when it found something.
QString countLine(qsizetype count, const char* key)
{
    return QStringLiteral("\n\n") + Counted::text(count, key);
}
}

// Keeps a reference and a bare pointer and owns neither: the database, and the progress if given,
// must outlive this object.
DatabaseIntegrityChecks::DatabaseIntegrityChecks(FTMoc& moc, ModelProgress* progress)
    : m_moc(moc)
    , m_progress(progress)
{
}

// A row outside the switch leaves the report empty but still goes through the saving below.
// hasChanges() asks about the whole database, so edits pending from before the check are saved
// with it, even after a question answered No.
QString DatabaseIntegrityChecks::execute(int row)
{
    QString report;
    switch (row) {
    case RemoveGhosts: report = removeGhosts(); break;
    case RemoveIsolatedPeople: report = removeIsolatedPeople(); break;
    case RecursionCheckAncestors: report = recursionCheckAncestors(); break;
    case RecursionCheckAll: report = recursionCheckAll(); break;
    case CleanDateFormats: report = cleanDateFormats(); break;
    case MultipleNaturalParents: report = multipleNaturalParents(); break;
    case ValidateRelationships: report = validateRelationships(); break;
    case RemoveStoredThumbnails: report = removeStoredThumbnails(); break;
    default: break;
    }
    // The report claims no save that did not happen: a row that changed nothing (a question answered No) says
    // so, and one whose save failed or was refused says that its changes are not in the file.
    if (!m_moc.hasChanges()) {
        report += u'\n' + LocalizedString("NothingToSave");
    } else {
        // The text handed over already ends in the saving line, and the answer replaces the
        // report; the completion line is added only when saved comes back true.
        bool saved = false;
        report = m_moc.saveWithResult(report + u'\n' + LocalizedString("SavingChanges"), &saved);
        if (saved)
            report += u'\n' + LocalizedString("SaveComplete");
    }
    if (m_progress) {
        m_progress->setStatus(QString());
        m_progress->setPercent(0);
    }
    return report;
}

QString DatabaseIntegrityChecks::removeGhosts()
{
    const int count = m_moc.removeGhosts(nullptr, true);
    QString report = LocalizedString("GhostRemoval1");
    if (count != 0)
        report += countLine(count, "GhostRemoval2");
    return report;
}

QString DatabaseIntegrityChecks::removeIsolatedPeople()
{
    QString removed;
    const int count = m_moc.removeIsolatedPeople(&removed, true);
    QString report = LocalizedString("IsolatedPeople1");
    // Who was deleted stays on record in the report, not only in the alerts that went by.
    if (count != 0)
        report += countLine(count, "IsolatedPeople2") + removed;
    return report;
}

QString DatabaseIntegrityChecks::recursionCheckAncestors()
{
    // The marks of an earlier search would hide the cycles it found (their links are not followed again, their
    // people not searched again): this search starts afresh.
    m_moc.clearRecursionMarks();
    // The capacity is no limit on depth: the list grows past 200 if the ancestry does.
    QList<FTPerson*> path;
    path.reserve(200);
    // The search must finish before recursionListing() runs, since the listing reads the links
    // held by the database object, not path.
    const bool found = m_moc.recursionCheckAncestorsOf(m_moc.focalPerson(), 0, path, true);
    QString report = LocalizedString("RecursionCheckAncestors");
    report += found ? recursionListing() : u'\n' + LocalizedString("NoRecursion");
    return report;
}

QString DatabaseIntegrityChecks::recursionCheckAll()
{
    m_moc.recursionCheck(true);
    QString report = LocalizedString("RecursionCheckAll");
    report += m_moc.recursionLinks().isEmpty() ? u'\n' + LocalizedString("NoRecursion") : recursionListing();
    return report;
}

QString DatabaseIntegrityChecks::recursionListing() const
{
    // The heading is a sentence of its own elsewhere; here a colon follows it.
    QString heading = LocalizedString("RecursionFound");
    // A trailing full stop would give ".:" before the list; a heading without one is left whole.
    if (heading.endsWith(u'.'))
        heading.chop(1);
    QString listing = QStringLiteral("\n\n%1:\n").arg(heading);
    const QString child = LocalizedString("Child");
    const QString parent = LocalizedString("Parent");
    // All six values go in through one arg() call, so a name that holds "%3" is kept as it is
    // instead of being filled in with an ID. That call takes only strings, hence QString::number.
    for (const FTPcRel* link : m_moc.recursionLinks())
        listing += QStringLiteral("\n%1 = %2 (ID = %3), %4 = %5 (ID = %6)")
                       .arg(child, BidiText::shownNameWithYears(link->child()),
                           QString::number(link->child()->numericId()), parent,
                           BidiText::shownNameWithYears(link->parent()), QString::number(link->parent()->numericId()));
    return listing;
}

QString DatabaseIntegrityChecks::cleanDateFormats()
{
    const int count = m_moc.cleanDateFormats();
    QString report = LocalizedString("DatesComplete1");
    if (count != 0)
        report += countLine(count, "DatesComplete2");
    return report;
}

// The order matters: detail and children are gathered while the extra links are still natural, and
// only then are the links converted. For 2 children with 3 links changed, the report counts 2,
// then 3, then names the 2. With no children it ends early, without the changed count, the names
// or the footer.
QString DatabaseIntegrityChecks::multipleNaturalParents()
{
    QString detail;
    const QList<FTPerson*> children = m_moc.findChildrenWithMultipleNaturalParents(&detail, true);
    QString report;
    if (!detail.isEmpty())
        report += QStringLiteral("\n\n%1:\n%2").arg(Counted::text(children.size(), "SameSexCheck1"), detail)
                + QStringLiteral("\n\n");
    report += LocalizedString("PcCheckComplete");
    report += countLine(children.size(), "SameSexCheck2");
    int changed = 0;
    {
        // The block closes the undo step as soon as the links are converted, so building the
        // report lies outside it.
        const UndoStep step(&m_moc, LocalizedString("ExtraNaturalParentsToStep"));
        changed = m_moc.convertMultipleNaturalParentsIntoStepRels(children);
    }
    if (children.isEmpty()) {
        report += QStringLiteral("\n\n") + LocalizedString("SameGenderNaturalsNone");
        return report;
    }
    // Every child counted above has at least one link changed: its list follows the line that announces it.
    report += countLine(changed, "SameGenderNaturals3");
    for (const FTPerson* child : children)
        report += QStringLiteral("\n%1, ID = %2").arg(BidiText::shownNameWithYears(child)).arg(child->numericId());
    report += QStringLiteral("\n\n") + LocalizedString("ValidationFileFooter");
    return report;
}

QString DatabaseIntegrityChecks::validateRelationships()
{
    // Declared outside the try so that whatever the checks had stored here before an exception
    // still reaches the report. After one, the method carries on to the closing count, and
    // execute() still tries to save the changes made up to then.
    QString detail;
    int total = 0;
    QString report;
    try {
        m_moc.validateAllRelationships(m_progress, &detail, &total);
    } catch (...) {
        QString name, reason;
        // Must be called inside the catch block, since it asks for the exception being handled;
        // elsewhere the name would stay "unknown exception".
        ExceptionReport::describeCurrentException(&name, &reason);
        const QString text = QStringLiteral("%1 = %2\n%3 = %4\n%5 = %6")
                                 .arg(LocalizedString("Exception"), name, LocalizedString("Reason"), reason,
                                     LocalizedString("UserInfo"), QString());
        DisplayAlert(AlertStyle::Critical, text);
        report += QStringLiteral("\n\n") + text;
        report += countLine(total, "SameSexCheck3");
    }
    report += QStringLiteral("\n%1\n\n").arg(Counted::text(total, "SameSexCheck4"));
    report += detail;
    return report;
}

QString DatabaseIntegrityChecks::removeStoredThumbnails()
{
    // Declining gives an empty report, to which execute() adds only its saving lines.
    if (!Alerts::askBeforeDeleting(
            LocalizedString("CannotUndoContinue"), LocalizedString("Continue"), LocalizedString("Cancel")))
        return {};

    UndoStep::Unrecorded unrecorded(&m_moc);
    ModelProgress::begin(m_progress, rowTitle(RemoveStoredThumbnails));
    ReleasingWalk walk(m_moc);
    // The list holds pictures, while the loop deletes their thumbnail records, so deleting does
    // not shift the indexes being walked. Progress counts pictures, not deletions: 10 pictures of
    // which 4 have a stored thumbnail give 10 steps and removed = 4.
    const QList<FTPicture*> pictures = m_moc.fetch<FTPicture>();
    ModelProgress::Steps steps(m_progress, pictures.size(), 1);
    int removed = 0;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        steps.at(i);
        walk.releasePoint();
        if (FTOriginalPicture* stored = pictures[i]->originalPicture()) {
            m_moc.deleteObject(stored);
            ++removed;
        }
    }
    // Ended here, not at the closing brace, so that the history is cleared only after the
    // unrecorded stretch is over.
    unrecorded.end();
    // An earlier edit of a thumbnail, undone now, would bring back a record that is gone.
    if (removed > 0)
        UndoStep::forgetHistory(&m_moc);

    QString report = QStringLiteral("\n") + Counted::text(removed, "ThumbsRemove1");
    report += QStringLiteral("\n\n") + LocalizedString("ThumbsRemove2");
    report += QStringLiteral("\n\n%1 %2.").arg(LocalizedString("ThumbsRemove3"), Prompts::kAlertTitle);
    return report;
}

// The keys are numbered like the enum, 0 to 7; a new Row value needs a case both here and in
// execute(). The thumbnail pass also uses its title for the progress display.
QString DatabaseIntegrityChecks::rowTitle(int row)
{
    switch (row) {
    case RemoveGhosts: return LocalizedString("DbIntegrityCheck0");
    case RemoveIsolatedPeople: return LocalizedString("DbIntegrityCheck1");
    case RecursionCheckAncestors: return LocalizedString("DbIntegrityCheck2");
    case RecursionCheckAll: return LocalizedString("DbIntegrityCheck3");
    case CleanDateFormats: return LocalizedString("DbIntegrityCheck4");
    case MultipleNaturalParents: return LocalizedString("DbIntegrityCheck5");
    case ValidateRelationships: return LocalizedString("DbIntegrityCheck6");
    case RemoveStoredThumbnails: return LocalizedString("DbIntegrityCheck7");
    default: return {};
    }
}

QString DatabaseIntegrityChecks::reportFilePath()
{
    const QString folder = DataFolders::KinloomDataDirectory();
    if (folder.isEmpty())
        return {};
    return QStringLiteral("%1/%2").arg(folder, LocalizedString("DbIntegrityFileName"));
}

bool DatabaseIntegrityChecks::writeReportFile(const QString& path, const QString& report)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += report.toUtf8();
    // The one report of the last check: a new one takes the place of the old, whole.
    QString error;
    const bool written = WholeFile::writeFile(path, bytes, &error, WholeFile::Existing::Replace);
    if (!written)
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(LocalizedString("UnableToCreateReport"), path),
            error);
    return written;
}

bool DatabaseIntegrityChecks::showReport(const QString& report)
{
    // The path is tested first, so nothing is written without a data folder. False may also come
    // from the opening, so it does not prove that the file is missing.
    const QString path = reportFilePath();
    if (path.isEmpty() || !writeReportFile(path, report))
        return false;
    return FileOpener::displayFile(path, QString());
}
