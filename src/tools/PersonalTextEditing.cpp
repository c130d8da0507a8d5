/*
 * Lists the people whose comments or notes pass the filters, and edits, exports or opens those
 * texts. reload reads the database into the sorted m_base and folds each text into m_folded;
 * rearrange then picks m_people out of m_base, and the bulk edits and the CSV work through
 * m_people alone. m_folded is matched to m_base by index, so the two must be rebuilt together. The
 * text filters only rearrange, while the switch for empty texts reloads, because it decides which
 * people are fetched at all.
 */
#include "tools/PersonalTextEditing.h"

#include "shell/Alerts.h"
#include "shell/CsvWriter.h"
#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/ModelProgress.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// A missing event counts as year 0, so among people of the same name and gender an unknown birth
// sorts ahead of any positive year.
int yearOf(const FTEvent* e) { return e ? e->year() : 0; }

// Replaces `from` by `to` until none is left (a replacement may make a new one).
void replaceAll(QString& text, const QString& from, const QString& to)
{
    // One pass may not be enough: three blanks before a break become two when "  \n" turns into "
    // \n", and only a second pass leaves one. `to` must not contain `from`, or the loop would not
    // end.
    while (text.contains(from))
        text.replace(from, to);
}
}

PersonalTextEditing::PersonalTextEditing(FTMoc* moc, Field field)
    : m_moc(moc)
    , m_field(field)
{
    reload();
}

QString PersonalTextEditing::text(const FTPerson* person) const
{
    if (!person)
        return {};
    return m_field == Comments ? person->comments() : person->notes();
}

void PersonalTextEditing::setText(FTPerson* person, const QString& text)
{
    if (!person)
        return;
    if (m_field == Comments)
        person->setComments(text);
    else
        person->setNotes(text);
}

void PersonalTextEditing::setNotEmptyOnly(bool on)
{
    // An unchanged switch returns early, which spares reading the whole database again.
    if (on == m_notEmptyOnly)
        return;
    m_notEmptyOnly = on;
    reload();
}

void PersonalTextEditing::setFilter(const QString& text)
{
    // A filter of blanks alone trims to nothing and so lets everybody through.
    m_filter = text.trimmed();
    rearrange();
}

void PersonalTextEditing::setFamilyNameFilter(const QString& text)
{
    m_familyNameFilter = text.trimmed();
    rearrange();
}

void PersonalTextEditing::reload()
{
    m_base.clear();
    if (m_moc) {
        const bool notEmpty = m_notEmptyOnly;
        const Field field = m_field;
        ReleasingWalk walk(*m_moc);
        QList<FTPerson*> all = m_moc->fetch<FTPerson>([notEmpty, field, &walk](const FTPerson* p) {
            walk.releasePoint();
            return !notEmpty || !(field == Comments ? p->comments() : p->notes()).isEmpty();
        });
        // The sort keys are read once a person, not once a comparison.
        struct Keyed {
            QString name, gender;
            int birth, death, id;
            FTPerson* person;
        };
        QList<Keyed> keyed;
        keyed.reserve(all.size());
        for (FTPerson* p : all) {
            walk.releasePoint();
            keyed.push_back({p->name(), p->gender(), yearOf(p->birth()), yearOf(p->death()), p->numericId(), p});
        }
        // The lesser keys are sorted first and the name last, so the sort by name has to leave
        // equal names in the order made here. Two men called John Smith, born 1820 and 1850,
        // should then stay in that order. Gender ignores case, so "M" and "m" go on to the years
        // and finally the number.
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (const int c = a.gender.compare(b.gender, Qt::CaseInsensitive))
                return c < 0;
            return std::tie(a.birth, a.death, a.id) < std::tie(b.birth, b.death, b.id);
        });
        TextMatch::sortByName(keyed, [](const Keyed& k) { return k.name; });
        m_base.reserve(keyed.size());
        for (const Keyed& k : keyed)
            m_base << k.person;
    }
    // Folded now, while the window opens, so that the first letter typed finds at once.
    m_folded = QList<FoldedText>(m_base.size());
    // Called only to fill the cache; the returned text is not used.
    for (qsizetype i = 0; i < m_base.size(); ++i)
        foldedText(i, text(m_base[i]));
    rearrange();
}

void PersonalTextEditing::rearrange()
{
    m_people.clear();
    const QString filter = TextMatch::fold(m_filter);
    for (qsizetype i = 0; i < m_base.size(); ++i) {
        FTPerson* p = m_base[i];
        // People deleted since the last reload stay in m_base, so that its indexes still match
        // m_folded, and are passed over here.
        if (p->isDeleted())
            continue;
        // The text is read only when one of the two tests needs it. A text emptied since the last
        // reload drops out here, whereas one newly filled may need a reload to be in m_base at
        // all.
        if (m_notEmptyOnly || !filter.isEmpty()) {
            const QString t = text(p);
            if (m_notEmptyOnly && t.isEmpty())
                continue;
            // Both sides are already folded, so a plain substring search is enough.
            if (!filter.isEmpty() && !foldedText(i, t).contains(filter))
                continue;
        }
        // The family name filter is kept in either mode but has an effect for notes only.
        if (m_field == Notes && !m_familyNameFilter.isEmpty()
            && !TextMatch::contains(p->familyName(), m_familyNameFilter))
            continue;
        m_people << p;
    }
}

// The reference points into m_folded and holds until reload replaces that list. `index` must be a
// position in m_base, not in m_people.
const QString& PersonalTextEditing::foldedText(qsizetype index, const QString& text)
{
    FoldedText& cached = m_folded[index];
    // The copy kept here holds on to the text's storage, so the same storage means the same text: a text changed
    // in any way (this editor, another window, an undo or redo) comes as other storage and is folded again.
    const bool same = (cached.text.constData() == text.constData() && cached.text.size() == text.size())
        || cached.text == text;
    // Equal text in other storage also counts as the same, which costs a comparison but no new
    // folding.
    if (!same)
        cached = {text, TextMatch::fold(text)};
    return cached.folded;
}

void PersonalTextEditing::clearText(FTPerson* person)
{
    if (!person) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    // The list is not rearranged here, so the person stays in m_people until the next rearrange or
    // reload.
    setText(person, {});
}

void PersonalTextEditing::promoteToFocalPerson(FTPerson* person)
{
    if (!person || !m_moc) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    m_moc->setFocalPerson(person);
}

// Whole lines go, and the rest keep their order: "born 1820\ncensus 1851\nburied 1890" with the
// filter "census" leaves "born 1820\nburied 1890". If every line matches, the result is empty.
QString PersonalTextEditing::withoutLinesContaining(const QString& text, const QString& filter)
{
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!TextMatch::contains(line, filter))
            kept << line;
    return kept.join(QLatin1Char('\n'));
}

int PersonalTextEditing::deleteAllLinesThatContainTheFilterString(ModelProgress* progress)
{
    if (m_filter.isEmpty()) {
        DisplayAlert(AlertStyle::Warning, L("EnterSearchTryAgain"));
        return 0;
    }
    int count = 0;
    {
        UndoStep undoStep(m_moc, L("DeleteCommentLines"));
        ModelProgress::begin(progress, L("DeleteCommentLines"));
        ModelProgress::Steps steps(progress, m_people.size(), 2);
        bool askEach = true;
        for (qsizetype i = 0; i < m_people.size(); ++i) {
            // Reported before the tests, so people passed over move the progress on as well.
            steps.at(i);
            FTPerson* p = m_people[i];
            const QString old = text(p);
            if (old.isEmpty() || !TextMatch::contains(old, m_filter))
                continue;
            const QString replacement = withoutLinesContaining(old, m_filter);
            if (askEach) {
                // All six texts go in through one arg call, so a percent sign and digit inside a
                // person's text is shown as it stands.
                const QString question = QStringLiteral("%1 %2\n\n%3\n\n%4\n\n%5\n\n%6")
                                             .arg(L("For"), BidiText::shownNameWithYears(p), L("replaceComments"), old,
                                                 L("ReplaceCommentsWith"), replacement);
                // Closing the question stops the run rather than replacing everything.
                const int answer = Prompts::current().chooseWithEscape(L("ReplaceComments"), question, {},
                    {L("ReplaceCommentsButton"), L("Skip"), L("Stop"), L("ReplaceAllComments")}, Stop);
                // Skip leaves this text alone and goes on. Replace and ReplaceAll both fall
                // through to setText for the current person, the latter also ending the questions.
                // Any other answer leaves the loop, and the people changed so far still count.
                if (answer == Skip)
                    continue;
                if (answer == ReplaceAll)
                    askEach = false;
                else if (answer != Replace)
                    break;
            }
            setText(p, replacement);
            ++count;
        }
        if (progress)
            progress->setPercent(0);
    }
    const QString result = Counted::text(count, "NumCommentsChanged");
    if (m_moc)
        DisplayResult(*m_moc, result);
    else
        DisplayMsg(result);
    // Left until the loop is over, since the loop walks m_people by index and this rebuilds it.
    rearrange();
    return count;
}

std::optional<QString> PersonalTextEditing::joinedLines(const QString& note)
{
    QString text = note;
    // Extra blanks are cut to one first, so that a line ending in a colon and two blanks is also
    // caught by the colon step below. That step takes away the blank, and with it the mark for
    // joining, so the break stays.
    replaceAll(text, QStringLiteral("  \n"), QStringLiteral(" \n"));
    text.replace(QStringLiteral(": \n"), QStringLiteral(":\n"));
    // A note whose only such blanks followed colons ends here, and the caller leaves it as it was.
    if (!text.contains(QStringLiteral(" \n")))
        return std::nullopt;
    // The remaining blank joins the words: "born  \nin Kent" has become "born \nin Kent" above and
    // is now "born in Kent".
    replaceAll(text, QStringLiteral(" \n"), QStringLiteral(" "));
    text.replace(QStringLiteral("\n\n\n"), QStringLiteral("\n\n"));
    return text.trimmed();
}

std::optional<QString> PersonalTextEditing::unindented(const QString& note)
{
    QString text = note;
    replaceAll(text, QStringLiteral("\n "), QStringLiteral("\n"));
    // Each replacement drops exactly one character, so an equal length means nothing was found.
    // "a\n  b" goes from 5 characters to 4 to 3 and ends as "a\nb".
    if (text.size() == note.size())
        return std::nullopt;
    return text.trimmed();
}

// `change` answers nullopt when it has nothing to do, and then the person's text is not written.
// An empty text returns false without any message.
bool PersonalTextEditing::changeOne(FTPerson* person, std::optional<QString> (*change)(const QString&))
{
    if (!person) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return false;
    }
    const QString note = text(person);
    if (note.isEmpty())
        return false;
    const std::optional<QString> changed = change(note);
    if (changed)
        setText(person, *changed);
    DisplayMsg(L(changed ? "NoteUpdated" : "NoNotesUpdated"));
    return changed.has_value();
}

bool PersonalTextEditing::replaceSpaceLinefeedWithSpace(FTPerson* person) { return changeOne(person, joinedLines); }

bool PersonalTextEditing::replaceLinefeedSpaceWithLinefeed(FTPerson* person) { return changeOne(person, unindented); }

// Works on the listed people, so the current filters limit what is changed. The text of `undoKey`
// names both the undo step and the progress.
int PersonalTextEditing::changeAll(const char* questionKey, const char* undoKey,
                                   std::optional<QString> (*change)(const QString&), ModelProgress* progress)
{
    if (!Alerts::displayYesNoQuery(L(questionKey), L("Proceed"), L("Cancel")))
        return -1;
    int count = 0;
    {
        UndoStep undoStep(m_moc, L(undoKey));
        ModelProgress::begin(progress, L(undoKey));
        ModelProgress::Steps steps(progress, m_people.size(), 2);
        for (qsizetype i = 0; i < m_people.size(); ++i) {
            steps.at(i);
            FTPerson* p = m_people[i];
            const QString note = text(p);
            // Empty notes can be listed when m_notEmptyOnly is off.
            if (note.isEmpty())
                continue;
            // Only notes that `change` gives a new text for are written and counted.
            if (const std::optional<QString> changed = change(note)) {
                setText(p, *changed);
                ++count;
            }
        }
        if (progress)
            progress->setPercent(0);
    }
    const QString result = Counted::text(count, "NotesUpdated");
    if (m_moc)
        DisplayResult(*m_moc, result);
    else
        DisplayMsg(result);
    return count;
}

int PersonalTextEditing::replaceSpaceLinefeedWithSpaceAll(ModelProgress* progress)
{
    return changeAll("ReplaceAllLineFeedToSpace", "JoinNoteLines", joinedLines, progress);
}

int PersonalTextEditing::replaceLinefeedSpaceWithLinefeedAll(ModelProgress* progress)
{
    return changeAll("ReplaceAllLineFeedJustified", "UnindentNotes", unindented, progress);
}

// An empty answer means no finished file: no database, or a failure to create or close it.
QString PersonalTextEditing::writeCsv(ModelProgress* progress)
{
    if (!m_moc)
        return {};
    const bool comments = m_field == Comments;
    CsvWriter csv(m_moc);
    if (!csv.create(QStringLiteral("%1_%2").arg(m_moc->modelName(),
                                                 L(comments ? "PersonalCommentsFileName" : "PersonalNotesFileName"))))
        return {};
    csv.writeHeading(L(comments ? "CommentsCsvHeaderLine" : "NotesCsvHeaderLine"));
    ModelProgress::begin(progress, csv.localFilename());
    ModelProgress::Steps steps(progress, m_people.size(), 5);
    for (qsizetype i = 0; i < m_people.size(); ++i) {
        const FTPerson* p = m_people[i];
        // The order of these values has to match the heading line written above.
        csv.writeLine({QString::number(p->numericId()), CsvWriter::quoted(p->name()),
                       CsvWriter::number(yearOf(p->birth())),
                       // A death known without a year reads "date unknown", not a living person's blank.
                       CsvWriter::quotedWhenNeeded(KnownDeath::shownYear(p)),
                       CsvWriter::quoted(text(p))});
        steps.at(i);
    }
    if (progress)
        progress->setPercent(100);
    // The path is handed out only once closing has succeeded.
    if (!csv.close())
        return {};
    if (progress)
        progress->setPercent(0);
    return csv.outputPath();
}

QString PersonalTextEditing::print(ModelProgress* progress)
{
    const QString path = writeCsv(progress);
    if (path.isEmpty())
        return path;
    // The first application offered opens the file. With none, the user is told where the file is,
    // and the path is still returned because the listing was written.
    const QStringList applications = FileOpener::applicationsThatOpenFile(path);
    if (applications.isEmpty())
        DisplayAlert(
            AlertStyle::Warning, QStringLiteral("%1 %2 %3").arg(L("FileNotOpened1"), path, L("FileNotOpened2")));
    else
        FileOpener::displayFile(path, applications.first());
    return path;
}
