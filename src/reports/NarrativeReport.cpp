/*
 * Writes a person's ancestors, descendants or own section to an RTF file. generate() opens the
 * file, measures how many generations exist to choose the indent, writes the title and then walks
 * the family depth first, handing each person to a NarrativePersonWriter. The recursive walks
 * reach that writer and the progress display through members that are set only while generate()
 * runs, so they can't be called on their own. Write failures don't stop the walk: they are
 * gathered into one flag, by which endReportFile() closes or discards the file.
 */
#include "reports/NarrativeReport.h"

#include "reports/NarrativePersonWriter.h"
#include "reports/TemporaryAncestralView.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/ModelProgress.h"

#include "shell/RtfWriter.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The natural parents (or children) of `people`, each once.
QList<FTPerson*> naturalGeneration(const QList<FTPerson*>& people, bool up)
{
    // The set lasts for one call, so a person is dropped only when repeated within a generation.
    // If the parents are first cousins, eight links lead up to six great-grandparents, and six are
    // returned.
    QList<FTPerson*> next;
    QSet<FTPerson*> seen;
    for (const FTPerson* person : people)
        for (const FTPcRel* link : up ? person->parents() : person->children()) {
            if (link->isDeleted() || link->intPcRelType() != FTPcRel::kNatural)
                continue;
            FTPerson* relative = up ? link->parent() : link->child();
            if (relative && !seen.contains(relative)) {
                seen.insert(relative);
                next << relative;
            }
        }
    return next;
}
}

NarrativeReport::NarrativeReport(FTMoc* moc, FTPerson* selectedPerson, const NarrativeReportOptions& options)
    : m_moc(moc)
    , m_selected(selectedPerson)
    , m_options(options)
{
}

QString NarrativeReport::localFilename() const
{
    const QString name = m_selected ? m_selected->name() : QString();
    switch (m_options.reportType) {
    case NarrativeReportOptions::Ancestors:
        return LocalizedString(QStringLiteral("%@s_Ancestors")).arg(name);
    case NarrativeReportOptions::Descendants:
        return LocalizedString(QStringLiteral("%@s_Descendants")).arg(name);
    default:
        return name;
    }
}

int NarrativeReport::getMaxLevel(const QList<FTPerson*>& people, int reportType, int limit)
{
    // The starting people count as generation 1, so someone with known parents but no grandparents
    // gives 2, and the result is 1 even for a limit of 0. The limit also ends the loop when the
    // links run in a circle, as nobody is remembered from one generation to the next.
    int depth = 1;
    QList<FTPerson*> generation = people;
    while (depth < limit) {
        generation = naturalGeneration(generation, reportType == NarrativeReportOptions::Ancestors);
        if (generation.isEmpty())
            break;
        ++depth;
    }
    return depth;
}

int NarrativeReport::indentStep(int depth)
{
    // Keeps the deepest indent within 5760 twips (4 inches): up to 16 generations get the full
    // 360, while 20 get 288 each. The test for less than 1 also prevents a division by zero.
    return depth < 1 ? 360 : qMin(360, 5760 / depth);
}

bool NarrativeReport::beginReportFile(RtfWriter& writer, const QString& baseName)
{
    // Colours and styles belong to the RTF header, so they must be set before printRTFHeader()
    // writes it.
    writer.setColourTable(RtfWriter::standardColourTable(9));
    writer.setStyles(RtfWriter::standardStyles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 23, 24, 26 }));
    writer.setFooter(true);
    if (!writer.createOutputFileName(baseName) || !writer.openOutputFile())
        return false;
    // The narrative reports are laid out on A4 whatever the country.
    return writer.printRTFHeader(QStringLiteral("A4"));
}

QString NarrativeReport::titleLine(const QString& title, const FTPerson* person, const RtfWriter& writer)
{
    const QString text
        = QStringLiteral("%1%2 %3 %4 %5")
              .arg(title, LocalizedString(QStringLiteral("ReportFor")), person ? person->name() : QString(),
                  LocalizedString(QStringLiteral("CreatedOn")), writer.titleDateText());
    // Only the text is escaped. The paragraph marks are added afterwards, or they would be printed
    // as words.
    return RtfWriter::rtfText(text, false) + QStringLiteral(" \\par \\par ") + kCrLf;
}

bool NarrativeReport::endReportFile(RtfWriter& writer, bool written)
{
    // The brace ends the group that encloses the whole RTF document. The write comes first in the
    // expression so that it is tried even after an earlier failure.
    written = writer.write(QStringLiteral("}")) && written;
    // A report that failed anywhere is not left looking complete.
    if (!written)
        writer.discardOutputFile();
    written = written && writer.closeOutputFile();
    // Also reached when closing fails. The alert is skipped if the writer has already told the
    // user the reason.
    if (!written && !writer.toldWhy())
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("%1: %2").arg(LocalizedString(QStringLiteral("UnableToCreateReport")), writer.outputPath()));
    return written;
}

bool NarrativeReport::generate(RtfWriter& writer, ModelProgress* progress)
{
    m_numPrinted = 0;
    if (!m_selected)
        return false;
    if (m_options.moment.isValid())
        writer.setDateTime(m_options.moment);
    if (!beginReportFile(writer, localFilename()))
        return false;

    const int type = m_options.reportType;
    int depth = 1;
    // With 0 generations asked for, depth becomes 0: no tab stops are set and the step stays 360.
    if (type != NarrativeReportOptions::Individual)
        depth = qMin(getMaxLevel({ m_selected }, type, qMax(1, m_options.numGenerations)), m_options.numGenerations);
    const int w = type == NarrativeReportOptions::Individual ? 360 : indentStep(depth);
    bool written = true;
    if (m_options.oneLinePerPerson) {
        QString tabs = QStringLiteral("\\pard\\plain \\s0\\f0\\fs20");
        // One tab stop per level: depth 3 with a step of 360 gives 360, 720 and 1080.
        for (int level = 1; level <= depth; ++level)
            tabs += QStringLiteral("\\tx%1").arg(level * w);
        // Each line an entry of its own: none is kept with the next, so that the pages fill.
        written = writer.write(tabs + QLatin1Char(' ') + kCrLf);
    }
    const char* titleKey = type == NarrativeReportOptions::Ancestors ? "TitleAncestors"
        : type == NarrativeReportOptions::Descendants                ? "TitleDescendants"
                                                                     : nullptr;
    const QString title = titleKey ? LocalizedString(QString::fromLatin1(titleKey)) : QString();
    written = writer.write(titleLine(title, m_selected, writer)) && written;

    {
        // Declared before the person writer, which holds a pointer to the view, so that the view
        // is destroyed after it.
        TemporaryAncestralView view(m_moc, m_selected);
        NarrativePersonWriter person(
            writer, m_options, NarrativePersonWriter::Layout::Narrative, view.get(), m_selected);
        m_person = &person;
        m_progress = progress;
        ModelProgress::begin(progress, LocalizedString(QStringLiteral("PeopleWritten")).arg(0));
        QSet<FTPerson*> visited;
        if (type == NarrativeReportOptions::Ancestors)
            recursePrintAncestorsOf(m_selected, 0, w, visited);
        else if (type == NarrativeReportOptions::Descendants)
            recursePrintDescendantsOf(m_selected, 0, w, visited);
        else
            person.printIndividualsInfo(m_selected, 0, w);
        // counted() shows only multiples of ten, so after 23 people the display would still say
        // 20.
        if (progress)
            progress->setStatus(LocalizedString(QStringLiteral("PeopleWritten")).arg(m_numPrinted));
        written = person.ok() && written;
        // The writer is a local of this block, so the pointer must not outlast it.
        m_person = nullptr;
        m_progress = nullptr;
    }
    return endReportFile(writer, written);
}

void NarrativeReport::counted()
{
    ++m_numPrinted;
    // Redrawn every ten people: the walk runs on the main thread, and a redraw per person would cost more than
    // the writing.
    if (m_progress && m_numPrinted % 10 == 0)
        m_progress->setStatus(LocalizedString(QStringLiteral("PeopleWritten")).arg(m_numPrinted));
}

void NarrativeReport::recursePrintAncestorsOf(FTPerson* person, int g, int w, QSet<FTPerson*>& visited)
{
    counted();
    m_person->printIndividualsInfo(person, g, w);
    // Tested after printing, so someone met again still gets an entry at this place, and only the
    // ancestors beyond are replaced by the reference.
    if (visited.contains(person)) {
        m_person->printReferAbove(person, g, w);
        return;
    }
    // The selected person is generation 0, so a setting of 3 writes people up to g = 3. People at
    // the limit return before being marked, so a later meeting nearer the selected person can
    // still walk their parents.
    if (g + 1 > m_options.numGenerations)
        return;
    const QList<FTPerson*> parents = person->naturalParents();
    // Marked before its parents are walked, so a person who is their own ancestor is referred back to at once
    // instead of going round until the generations run out. (A person without parents is never marked, and is
    // written in full each time it is met.)
    if (!parents.isEmpty())
        visited.insert(person);
    for (FTPerson* parent : parents)
        recursePrintAncestorsOf(parent, g + 1, w, visited);
}

void NarrativeReport::recursePrintDescendantsOf(FTPerson* person, int g, int w, QSet<FTPerson*>& visited)
{
    counted();
    m_person->printIndividualsInfo(person, g, w);
    if (visited.contains(person)) {
        m_person->printReferAbove(person, g, w);
        return;
    }
    if (g + 1 > m_options.numGenerations)
        return;
    // The types are combined as bit flags, so one call fetches natural and adopted children
    // together.
    const QList<FTPerson*> children = person->childrenOfType(
        m_options.showAdoptedChildrenAsNaturalChildren ? FTPcRel::kNatural | FTPcRel::kAdopted : FTPcRel::kNatural);
    // As with the ancestors, marking comes before the walk, so a circle of child links ends at the
    // second meeting.
    if (!children.isEmpty())
        visited.insert(person);
    for (FTPerson* child : children)
        recursePrintDescendantsOf(child, g + 1, w, visited);
}
