/*
 * Splits the people of a model into those connected to a focal person and the rest, then prepares
 * a GEDCOM export of the connected ones or writes both lists to an RTF report. createArrays must
 * run first: it links people through parent-child and couple records and walks those links to fill
 * the related set and the grouped unrelated list. generate then picks the output by m_nibName.
 * Progress is passed on through a callback along the way.
 */
#include "gedcom/ExportPersonPlusAllRels.h"

#include "gedcom/ExportToGedcom.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "shell/RtfWriter.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

// By name, people of one name by number.
void sortByName(QList<FTPerson*>& people)
{
    // Sorting by number first settles people of one name only as long as the name sort that
    // follows leaves equal names in their order.
    std::sort(people.begin(), people.end(),
        [](const FTPerson* a, const FTPerson* b) { return a->numericId() < b->numericId(); });
    TextMatch::sortByName(people, [](const FTPerson* p) { return p->name(); });
}

using LinkMap = QHash<FTPerson*, QList<FTPerson*>>;

// Everybody reachable from `start` not yet in `visited`, `start` included; each is added to `visited`. Walks
// with a list of people still to look at, so a long chain of generations cannot exhaust the stack.
QList<FTPerson*> reachable(FTPerson* start, const LinkMap& links, QSet<FTPerson*>& visited)
{
    QList<FTPerson*> group;
    if (visited.contains(start))
        return group;
    visited.insert(start);
    group.append(start);
    // The group is also the queue: people appended here are visited later in the same loop. It
    // goes by index because appending may move the list's storage. Someone without links gets an
    // empty list from value().
    for (qsizetype next = 0; next < group.size(); ++next)
        for (FTPerson* other : links.value(group[next]))
            if (!visited.contains(other)) {
                visited.insert(other);
                group.append(other);
            }
    return group;
}

} // namespace

// `moc` is used at once and must not be null. `focalPerson` may be null; createArrays then counts
// everybody as unrelated.
ExportPersonPlusAllRels::ExportPersonPlusAllRels(FTMoc* moc, FTPerson* focalPerson, const QString& nibName)
    : m_moc(moc), m_focalPerson(focalPerson), m_modelName(moc->modelName()), m_nibName(nibName)
{
}

ExportPersonPlusAllRels::~ExportPersonPlusAllRels() = default;

// Repeated values are not passed on. The percentage can also fall, since createArrays goes back to
// 0 between its passes, so a listener must not expect it to rise steadily.
void ExportPersonPlusAllRels::setProgress(int percent)
{
    if (percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    if (progressChanged)
        progressChanged(percent);
}

void ExportPersonPlusAllRels::createArrays()
{
    QElapsedTimer timer;
    timer.start();
    m_relatedPeopleSet.clear();
    m_unrelatedPeopleArray.clear();
    m_numUnrelated = 0;

    // The links of everyone are read once; the graph keeps only pointers to the people.
    ReleasingWalk walk(*m_moc);
    QList<FTPerson*> people = m_moc->fetch<FTPerson>();
    // The primary key settles equal numbers, so the order of the groups does not depend on the
    // order in which the people were fetched.
    std::sort(people.begin(), people.end(), [](const FTPerson* a, const FTPerson* b) {
        return a->numericId() != b->numericId() ? a->numericId() < b->numericId() : a->primaryKey() < b->primaryKey();
    });
    m_totPeopleInMoc = int(people.size());
    setProgress(5);

    LinkMap links;
    links.reserve(people.size());
    // Links run both ways, so a walk goes up to parents as well as down to children. If A is a
    // parent of B and B is the partner of C, starting from C finds B and then A.
    auto link = [&links](FTPerson* a, FTPerson* b) {
        links[a].append(b);
        links[b].append(a);
    };
    const QList<FTPcRel*> pcRels = m_moc->fetch<FTPcRel>();
    double shown = 0;
    for (qsizetype i = 0; i < pcRels.size(); ++i) {
        walk.releasePoint();
        FTPerson* parent = pcRels[i]->parent();
        // A record that lacks either end adds no link.
        FTPerson* child = pcRels[i]->child();
        if (parent && child)
            link(parent, child);
        const double percent = 100.0 * double(i + 1) / pcRels.size();
        // Only steps of more than 2 percent are passed on: with 100 records the callback gets 3,
        // 6, 9 and so on.
        if (percent - shown > 2) {
            shown = percent;
            setProgress(int(percent));
        }
    }
    const QList<FTSpouseRel*> couples = m_moc->fetch<FTSpouseRel>();
    FTLog(QStringLiteral("%1 SpouseRels").arg(couples.size()));
    setProgress(0);
    // Without this reset the value left near 100 by the first loop would hold back the progress of
    // the second.
    shown = 0;
    for (qsizetype i = 0; i < couples.size(); ++i) {
        walk.releasePoint();
        const QList<FTPerson*> partners = couples[i]->partners();
        if (partners.size() == 2)
            link(partners[0], partners[1]);
        const double percent = 100.0 * double(i + 1) / couples.size();
        if (percent - shown > 2) {
            shown = percent;
            setProgress(int(percent));
        }
    }
    setProgress(6);

    QSet<FTPerson*> visited;
    visited.reserve(people.size());
    // The focal person's walk has to come first: it marks its people in `visited`, which keeps
    // them out of the unconnected groups below.
    if (m_focalPerson) {
        const QList<FTPerson*> related = reachable(m_focalPerson, links, visited);
        m_relatedPeopleSet = QSet<FTPerson*>(related.begin(), related.end());
    }
    // The unconnected people, group by group, each group started by the lowest-numbered person left.
    bool first = true;
    for (FTPerson* person : std::as_const(people)) {
        walk.releasePoint();
        // Anyone already placed in a group gives an empty one here, so each person lands in
        // exactly one group.
        QList<FTPerson*> group = reachable(person, links, visited);
        if (group.isEmpty())
            continue;
        sortByName(group);
        // A null entry separates two groups. Groups of two people and one person give four
        // entries, while m_numUnrelated is 3. Whoever reads the list must expect the nulls, as
        // rowText and peopleText do.
        if (!first)
            m_unrelatedPeopleArray.append(nullptr);
        first = false;
        m_unrelatedPeopleArray += group;
        m_numUnrelated += int(group.size());
    }
    setProgress(0);
    FTLog(QStringLiteral("%1 seconds in createArrays").arg(double(timer.nsecsElapsed()) / 1e9, 3, 'f', 1));
}

QList<FTPerson*> ExportPersonPlusAllRels::relatedPeopleArray() const
{
    // A set has no order of its own, so the list is built and sorted anew at each call.
    QList<FTPerson*> out(m_relatedPeopleSet.begin(), m_relatedPeopleSet.end());
    sortByName(out);
    return out;
}

QString ExportPersonPlusAllRels::rowText(const FTPerson* person)
{
    return person ? person->nameWithBirthAndDeathYears() : kSeparatorText;
}

// Only the GEDCOM choice returns an exporter. The report is written and handed over in here and
// still gives null, so null does not mean failure.
std::unique_ptr<ExportToGedcom> ExportPersonPlusAllRels::generate()
{
    if (m_nibName == kExportPersonPlusAllRels)
        return generateToGedcom();
    if (m_nibName == kDynastiesReport) {
        m_moc->saveMoc();
        generateDynastiesReport();
    }
    return nullptr;
}

// Nothing is exported yet: the caller receives the exporter, limited to the related set, and owns
// it.
std::unique_ptr<ExportToGedcom> ExportPersonPlusAllRels::generateToGedcom()
{
    m_moc->saveMoc();
    auto exporter = std::make_unique<ExportToGedcom>(m_moc);
    exporter->setSelectiveExport(true);
    exporter->setSetOfPeopleToExport(m_relatedPeopleSet);
    return exporter;
}

QString ExportPersonPlusAllRels::peopleText(const QList<FTPerson*>& people)
{
    QString text;
    double shown = 0;
    for (qsizetype i = 0; i < people.size(); ++i) {
        if (const FTPerson* p = people[i]) {
            // Each name is cleaned before \par is added, so the cleaning never touches the
            // report's own control words.
            QString name = p->nameWithBirthAndDeathYears();
            RtfWriter::cleanTheRtfString(name);
            text += name + QStringLiteral("\\par ");
        } else {
            text += QStringLiteral("\\par ") + kSeparatorText + QStringLiteral("\\par \\par ");
        }
        const double percent = 100.0 * double(i + 1) / people.size();
        if (percent - shown > 5) {
            shown = percent;
            setProgress(int(percent));
        }
    }
    return text;
}

// Returns the path of the finished report, or an empty string after a failure. m_report outlives a
// success because generateDynastiesReport still needs it, and is cleared on failure.
QString ExportPersonPlusAllRels::writeDynastiesReport()
{
    setProgress(0);
    m_report = std::make_unique<RtfWriter>(m_moc);
    RtfWriter& rtf = *m_report;
    rtf.setFileType(QStringLiteral("rtf"));
    rtf.setColourTable(RtfWriter::standardColourTable(9));
    rtf.setStyles(RtfWriter::standardStyles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 23, 24}));
    const QDateTime now = m_now.isValid() ? m_now : QDateTime::currentDateTime();
    rtf.setDate(now.date());
    if (!rtf.createOutputFileName(m_modelName + QStringLiteral("_DynastiesReport")) || !rtf.openOutputFile()
        || !rtf.printRTFHeader(QStringLiteral("A4"))) {
        m_report.reset();
        return {};
    }

    QString name = m_modelName;
    RtfWriter::cleanTheRtfString(name);
    const QString when = QLocale(QLocale::English).toString(now, QStringLiteral("dddd dd-MMM-yy 'at' HH:mm"));
    const QString stars = QStringLiteral("*********************************************************");
    // Both values go into one arg() call, so a "%2" inside the model's name is not taken for a
    // placeholder.
    QString text = QStringLiteral("Dynasties People Report created from %1 on %2 \\par \\par \r\n").arg(name, when);
    text += QStringLiteral("\\pard\\plain \\s0\\f0\\fs16\\keepn \r\n");
    text += QStringLiteral("\\par %1\\par ").arg(stars);
    text += QStringLiteral("People NOT related to the Focal Person \\par ");
    text += QStringLiteral("%1\\par \\par ").arg(stars);
    text += peopleText(m_unrelatedPeopleArray);
    text += QStringLiteral("\\par \\par %1\\par ").arg(stars);
    text += QStringLiteral("People related to the Focal Person Follow \\par ");
    text += QStringLiteral("%1\\par \\par ").arg(stars);
    text += peopleText(relatedPeopleArray());
    // This brace ends the RTF document's outermost group, so no text may be added after it.
    text += u'}';
    const bool written = rtf.write(text);
    const QString path = rtf.rtfFilePath();
    if (!written)
        rtf.discardOutputFile();
    // A failed write skips closeOutputFile. toldWhy() is read before the reset, and `path` was
    // copied earlier, because the writer is gone by the time the alert is shown.
    if (!written || !rtf.closeOutputFile()) {
        const bool told = rtf.toldWhy();
        m_report.reset();
        if (!told)
            DisplayAlert(AlertStyle::Critical,
                QStringLiteral("%1: %2").arg(LocalizedString(QStringLiteral("UnableToCreateReport")), path));
        return {};
    }
    setProgress(100);
    return rtf.rtfFilePath();
}

bool ExportPersonPlusAllRels::generateDynastiesReport()
{
    // The path test must stay first: after a failure m_report is null, and && then keeps handOver
    // from being called.
    return !writeDynastiesReport().isEmpty() && m_report->handOver();
}
