/*
 * Splits the people of a database into groups of kin, keeps the largest group as the main family
 * and turns the others into rows for a list, then searches, sums up and deletes from what it
 * built. loadDynasties fills m_main, m_rows and m_numOtherPeople together from
 * createDynastiesDictionary. groupRows, selectionSummary and deleteSelectedPeople all take indexes
 * into m_rows, so an index is good only until the next load. A deletion ends with a new load,
 * because the lists hold bare pointers to people who may just have gone.
 */
#include "tools/MinorDynasties.h"

#include "tools/RtfText.h"
#include "platform/store/UndoStep.h"

#include "shell/Alerts.h"
#include "shell/DatabaseBackup.h"
#include "shell/DisplayMsg.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/RelationshipWords.h"
#include "model/ModelProgress.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// In number order, each number read once: on a whole database the comparisons would otherwise read them millions
// of times.
void sortByNumber(QList<FTPerson*>& people)
{
    std::vector<std::pair<int, FTPerson*>> keyed;
    keyed.reserve(size_t(people.size()));
    for (FTPerson* p : std::as_const(people))
        keyed.emplace_back(p->numericId(), p);
    // Only the numbers are compared, so people with equal numbers keep the order they came in and
    // pointer values never decide it.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < people.size(); ++i)
        people[i] = keyed[size_t(i)].second;
}
}

MinorDynasties::MinorDynasties(FTMoc* moc)
    : m_moc(moc)
{
}

QList<QList<FTPerson*>> MinorDynasties::createDynastiesDictionary(ModelProgress* progress) const
{
    QList<QList<FTPerson*>> groups;
    if (!m_moc)
        return groups;
    // The people in number order, so that the groups come in the same order on every run.
    QList<FTPerson*> all = m_moc->fetch<FTPerson>();
    sortByNumber(all);
    QSet<FTPerson*> placed;
    placed.reserve(all.size());
    ModelProgress::begin(progress, L("PruneDynastiesTitle"));
    if (progress)
        progress->setPercent(20);
    ModelProgress::Steps steps(progress, all.size(), 2);
    // No path between two people of a group is longer than the database has people: a group is never cut short.
    const int levels = std::max(1000, int(all.size()));
    ReleasingWalk walk(*m_moc);
    for (FTPerson* person : all) {
        // A whole group is placed at once, so its later members are passed over here: if 1 is kin
        // to 3 and 2 to 4, person 1 yields {1, 3}, person 2 yields {2, 4}, and 3 and 4 start
        // nothing.
        if (placed.contains(person))
            continue;
        walk.releasePoint();
        const QSet<FTPerson*> kin = person->peopleInKinship(levels);
        QList<FTPerson*> group(kin.begin(), kin.end());
        // A QSet has no dependable order, so without this sort the members could come out
        // differently on each run.
        sortByNumber(group);
        for (FTPerson* p : std::as_const(group))
            placed.insert(p);
        groups << group;
        // Progress counts people placed, not groups, to match the total of all.size().
        steps.at(placed.size());
    }
    if (progress)
        progress->setPercent(0);
    return groups;
}

void MinorDynasties::loadDynasties(ModelProgress* progress)
{
    m_main.clear();
    m_rows.clear();
    m_numOtherPeople = 0;
    const QList<QList<FTPerson*>> groups = createDynastiesDictionary(progress);
    // Without m_moc the dictionary is empty, so this return also guards the use of m_moc below.
    if (groups.isEmpty())
        return;
    qsizetype mainIndex = 0;
    // The comparison is strict, so the earliest of equally large groups wins: sizes 4, 9, 9 make
    // index 1 the main family.
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() > groups[mainIndex].size())
            mainIndex = i;
    m_main = groups[mainIndex];
    FTPerson* focal = m_moc->focalPerson();
    int number = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i == mainIndex)
            continue;
        // Counted before the focal test, so the warning and the headers share one numbering: if
        // the second minor group holds the focal person, the headers read 1, 3 and so on.
        ++number;
        QList<FTPerson*> group = groups[i];
        if (focal && group.contains(focal)) {
            // The last seven texts go in through one arg call, so a percent sign and digit inside
            // a name is not taken for a place marker.
            DisplayAlert(AlertStyle::Warning,
                QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                    .arg(L("MinorDynNum"))
                    .arg(number)
                    .arg(L("UnableToPruneFocal1"), BidiText::shownNameWithYears(focal), L("UnableToPruneFocal2"),
                        BidiText::shownNameOf(focal), L("ConjunctiveAnd"),
                        RelationshipWords::byGender(focal, L("his"), L("her"), L("their")), L("UnableToPruneFocal3")));
            continue;
        }
        sortByNameWithYears(group);
        m_numOtherPeople += int(group.size());
        // A separator has neither text nor person, which is how groupRows tells it from a header.
        // Groups of 2 and 3 people give header 0, people 1 and 2, separator 3, header 4, people 5
        // to 7.
        if (!m_rows.isEmpty())
            m_rows << Row{};
        m_rows << Row{QStringLiteral("------  %1 %2 (%3 %4) ------")
                          .arg(L("MinorDynNum"))
                          .arg(number)
                          .arg(L("contains"), Counted::text(group.size(), "CountPeople")),
                      nullptr};
        for (FTPerson* p : std::as_const(group))
            m_rows << Row{{}, p};
    }
}

QList<FTPerson*> MinorDynasties::findPerson(const QString& text) const
{
    const QStringList words = TextMatch::searchWords(text);
    QList<FTPerson*> found;
    for (FTPerson* p : m_main)
        if (TextMatch::beginsWords(p->name(), words))
            found << p;
    // The list shows given names, then family name.
    TextMatch::sortByName(found, [](const FTPerson* p) { return p->givenNames() + QChar(1) + p->familyName(); });
    return found;
}

QList<int> MinorDynasties::groupRows(int row) const
{
    QList<int> rows;
    if (row < 0 || row >= m_rows.size() || m_rows[row].person || m_rows[row].text.isEmpty())
        return rows;
    // Stops at the first row without a person, which is the next separator or the end of the list.
    // In a list with header 4 and people 5 to 7, row 4 answers 5, 6, 7.
    for (int i = row + 1; i < m_rows.size() && m_rows[i].person; ++i)
        rows << i;
    return rows;
}

QString MinorDynasties::selectionSummary(const QList<int>& rows) const
{
    QList<FTPerson*> people;
    for (const int row : rows)
        if (row >= 0 && row < m_rows.size() && m_rows[row].person)
            people << m_rows[row].person;
    sortByNameWithYears(people);
    // This line break and the one before each name leave an empty line between the count and the
    // first name.
    QString text = Counted::text(people.size(), "SelectedForDeletion") + QLatin1Char('\n');
    for (const FTPerson* p : std::as_const(people))
        text += QStringLiteral("\n%1").arg(BidiText::shownNameWithYears(p));
    return text;
}

// Every early exit answers 0, whether nothing was chosen, a precondition failed or the user
// declined.
int MinorDynasties::deleteSelectedPeople(const QList<int>& rows, const QString& databasePath, BackupPanel* panel,
                                         ModelProgress* progress)
{
    if (rows.isEmpty() || !m_moc)
        return 0;
    // The rows are turned into people before anything changes, leaving out those deleted since the
    // rows were loaded.
    QList<FTPerson*> people;
    for (const int row : rows)
        if (row >= 0 && row < m_rows.size() && m_rows[row].person && !m_rows[row].person->isDeleted())
            people << m_rows[row].person;
    if (people.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("NoOneToDelete"));
        return 0;
    }
    // A single person skips this whole block, so neither a database path nor a panel is needed
    // then.
    if (people.size() > 1) {
        if (databasePath.isEmpty() || !panel) {
            DisplayAlert(AlertStyle::Warning, L("NoCurrentDoc"));
            return 0;
        }
        // A backup copies the file: one that could not take every change would lack them silently.
        if (const QString refusal = DatabaseBackup::saveBeforeBackup(*m_moc); !refusal.isEmpty()) {
            DisplayAlert(AlertStyle::Warning, L("bkupWarnTitle"), refusal);
            return 0;
        }
        // Cancel in the backup's panel (or a backup that failed) deletes nobody unless the user says so.
        if (!DatabaseBackup::backupCurrentModel(*m_moc, *panel)
            && !Alerts::askBeforeDeleting(Counted::text(people.size(), "PruneQuery"), L("Yes"), L("No")))
            return 0;
    }
    int count = 0;
    {
        // The enclosing braces end the undo step before the result is shown and the groups are
        // rebuilt.
        UndoStep pass(m_moc, L("Prune"));
        ModelProgress::begin(progress, L("Prune"));
        if (progress)
            progress->setPercent(20);
        ModelProgress::Steps steps(progress, people.size(), 2);
        NotificationCenter& center = NotificationCenter::defaultCenter();
        for (FTPerson* p : std::as_const(people)) {
            // Posted before deleteObject, so that listeners hear of the person ahead of the
            // deletion.
            center.post(QStringLiteral("PersonToBeDeleted"), p, m_moc);
            m_moc->deleteObject(p);
            steps.at(++count);
        }
        if (progress)
            progress->setPercent(0);
    }
    DisplayResult(*m_moc, Counted::text(count, "PruneComplete"));
    loadDynasties(progress);
    return count;
}
