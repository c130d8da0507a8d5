// The text lines of a hierarchy box: each "<tag>:<text>", chosen by the options.
#include "diagrams/HierarchyLayout.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSpouseRel.h"
#include "model/Hierarchy.h"
#include "model/LinkKinds.h"

#include "model/BidiText.h"
#include "model/KnownDeath.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {
constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kMaleSign(0x2642);
constexpr QChar kFemaleSign(0x2640);

// Visits `first` (at level 0, unless `withFirst` is false) and, depth first, the people `next` gives generation
// by generation down to `depth`, each with its level. A person already on the path is left out: a loop of links
// would otherwise fill the list down to its depth.
void walkList(FTPerson* first, bool withFirst, int depth, const std::function<QList<FTPerson*>(FTPerson*)>& next,
    const std::function<void(FTPerson*, int)>& visit)
{
    struct Step {
        FTPerson* person;
        int level;
    };
    // The first person is always stacked, even when `withFirst` is false: the walk still needs
    // them to find the next generation and to recognise a loop back to them.
    std::vector<Step> pending { { first, 0 } };
    std::vector<FTPerson*> path;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        // Cuts the path back to the ancestors of this step. After A and its child B the path is A,
        // B; when B's sibling C comes up at level 1, it shrinks to A before C is added. Only
        // people on the current path are barred, so someone reached by two separate branches is
        // visited twice.
        path.resize(size_t(step.level));
        path.push_back(step.person);
        if (step.level > 0 || withFirst)
            visit(step.person, step.level);
        if (step.level >= depth)
            continue;
        const QList<FTPerson*> below = next(step.person);
        // Pushed last to first, because the stack gives back the latest entry first: the visits
        // then follow the order of `next`.
        for (qsizetype i = below.size(); i-- > 0;)
            if (std::find(path.begin(), path.end(), below[i]) == path.end())
                pending.push_back({ below[i], step.level + 1 });
    }
}

// "\n", a no-break space, the indent of the level, the short name.
QString listEntry(const FTPerson* person, int level)
{
    // Level 0 is indented by one blank and has no dash; level 2 gets ten blanks and a dash.
    return QLatin1Char('\n') + QString(kNoBreakSpace) + QString(std::max(1, 5 * level), QLatin1Char(' '))
        + (level > 0 ? QStringLiteral("-") : QString()) + person->shortName();
}
}

// Looks the person up in m_thumbnails and fills the entry on the first request. A person without a
// picture is stored too, with a null image, so that the picture is not looked for again each time.
QImage HierarchyLayout::thumbnailOf(FTPerson* person)
{
    auto it = m_thumbnails.constFind(person);
    if (it == m_thumbnails.constEnd()) {
        FTPicture* picture = person->defaultPicture();
        it = m_thumbnails.insert(person, picture ? picture->thumbnailImage() : QImage());
    }
    return *it;
}

QString HierarchyLayout::birthYearText(FTPerson* person) const
{
    return m_births.birthYearSuffix(person);
}

QStringList HierarchyLayout::linesForHierarchy(Hierarchy* node)
{
    QStringList lines;
    if (!node || !node->person())
        return lines;
    FTPerson* person = node->person();
    // The link to the person above is named in a descendants chart: the root and ancestors stand for no link.
    const int linkType = m_bAncestors || !node->owner() ? FTPcRel::kNatural : node->intPcRelToOwner();
    linesForPerson(person, lines, node->repeatFlag(), false, linkType);
    // Only the root of an ancestors chart brings its siblings along. They are added to the root's
    // own lines, each after a separator, with the heading written once before the first of them.
    if (m_bAncestors && !node->owner() && m_options.rootsSiblings) {
        const QList<FTPerson*> siblings = person->siblings();
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            lines << HdTags::separator();
            if (i == 0)
                lines << QStringLiteral("%1:%2's %3\n")
                             .arg(m_tags.word(HdTags::Siblings), person->firstName(), word("Siblings"));
            linesForPerson(siblings[i], lines, false, true, FTPcRel::kNatural);
        }
    }
    return lines;
}

// Builds the lines of one person, for a box's own person as well as for a sibling of the root. The
// order of the calls is the order of the lines, and each helper checks its own options and adds
// nothing when it has nothing to show.
void HierarchyLayout::linesForPerson(
    FTPerson* person, QStringList& lines, bool repeated, bool siblingEntry, int linkType)
{
    // Counts entries rather than distinct people: a repeated person is counted again each time, as
    // are the entries of the sibling and spouse's ancestor lists.
    ++m_numPeopleInDiagram;
    // The name has to be the last line at this point, since the sibling mark below is appended to
    // lines.last().
    linesAppendName(person, lines, repeated, linkType);
    // A sibling of the root who shares no natural parent with the root says how they are siblings.
    if (const QString kind = siblingEntry && m_rootPerson ? LinkKinds::siblingMark(m_rootPerson, person) : QString();
        !kind.isEmpty())
        lines.last() += QStringLiteral(" (%1)").arg(kind);
    // Top-down charts give the reference to the other box a line of its own; in horizontal ones
    // linesAppendName puts it behind the name.
    if (!m_bHorizontal && repeated)
        lines << QStringLiteral("%1:(%2 %3)")
                     .arg(m_tags.word(HdTags::Refer), word("ReferElsewhereFor"),
                         word(m_bAncestors ? "Ancestors" : "Descendants"));
    // The name, its marks and the reference line remain even when only names are wanted.
    if (m_options.nameOnly)
        return;
    linesAppendConsanguinity(person, lines);
    if (!m_bAncestors && person != m_rootPerson)
        linesAppendParents(person, lines);
    linesAppendPicture(person, lines, siblingEntry);
    linesAppendTitle(person, lines);
    if (m_options.idNo)
        lines << QStringLiteral("%1:Id No. %2").arg(m_tags.word(HdTags::IdNo)).arg(person->numericId());
    linesAppendBirthInfo(person, lines);
    linesAppendSpouseInfo(person, lines);
    linesAppendDeathInfo(person, lines);
    // Entries for the root's siblings are left out, or each of them would list the same family
    // over again.
    if (m_bAncestors && m_options.includeAllSiblings && !siblingEntry)
        linesAppendSiblings(person, lines);
    if (!m_bAncestors && m_options.includeSpousesAncestors)
        linesAppendSpousesAncestors(person, lines);
    linesAppendNotes(person, lines);
}

void HierarchyLayout::linesAppendName(FTPerson* person, QStringList& lines, bool repeated, int linkType)
{
    QString text;
    // A person of unknown gender gets no sign rather than the wrong one.
    if (m_options.showGender && (person->isMale() || person->isFemale()))
        text = QString(person->isMale() ? kMaleSign : kFemaleSign) + QLatin1Char(' ');
    // A right-to-left name keeps to itself: the sign before it and the words after it stay where they are written.
    text += m_options.fullName && !m_options.nameOnly ? BidiText::isolated(person->name())
                                                      : getPersonsNameString(person);
    if (m_bHorizontal && repeated)
        text += word("ReferAbove");
    // The line break stays inside the name's text, so this is still a single entry of `lines` and
    // lines.last() still means the name.
    if (isContracted(person))
        text += (m_bHorizontal ? QStringLiteral("\n  ...(%1 %2)") : QStringLiteral("\n(%1 %2)"))
                    .arg(word(m_bAncestors ? "Ancestors" : "Descendants"), word("Contracted"));
    if (const QString mark = LinkKinds::mark(linkType); !mark.isEmpty())
        text += QLatin1Char(' ') + mark;
    lines << m_tags.line(HdTags::Name, text);
}

void HierarchyLayout::linesAppendConsanguinity(FTPerson* person, QStringList& lines)
{
    if (!m_consanguinityRoot)
        return;
    QString result
        = m_consanguinityRoot->kinshipWithPerson(person, nullptr, m_consanguinitySet.get(), m_consanguinityOpenSet);
    // The relationship ends with the root's short name and years; a living root's birth year may not be shown.
    const QString rootName = m_options.nameWithYears(m_consanguinityRoot, true);
    // Serves to recognise the ending of `result`. If this text has 14 characters, exactly the last
    // 14 are cut off and rootName takes their place; a result with another ending is kept as it
    // is.
    const QString withYears = m_consanguinityRoot->shortNameWithBirthAndDeathYears();
    if (result == word("None"))
        result = word("NoConsanguinity") + QLatin1Char(' ') + rootName;
    else if (result.startsWith(word("SamePerson")))
        return;
    else if (rootName != withYears && result.endsWith(withYears))
        result = result.chopped(withYears.size()) + rootName;
    lines << m_tags.word(HdTags::Consanguinity) + QStringLiteral(": ") + result;
}

void HierarchyLayout::linesAppendParents(FTPerson* person, QStringList& lines)
{
    // The wording follows the gender of the person, while the tag of each line follows that of the
    // parent.
    const QString& relation = person->isMale() ? word("SonOf") : person->isFemale() ? word("DaughterOf") : word("ChildOf");
    for (FTPerson* parent : person->naturalParents())
        lines << QStringLiteral("%1:(%2 %3)")
                     .arg(m_tags.word(parent->isMale() ? HdTags::Father : HdTags::Mother), relation, parent->name());
}

void HierarchyLayout::linesAppendPicture(FTPerson* person, QStringList& lines, bool siblingEntry)
{
    if (!m_options.pictures)
        return;
    // The line carries only the person's URI, not the image. Asking for the thumbnail here also
    // fills the cache.
    if (!thumbnailOf(person).isNull())
        lines << m_tags.line(HdTags::Picture, person->objectURI());
    if (!m_options.spousePictures || m_bAncestors || siblingEntry)
        return;
    for (const FTSpouseRel* couple : person->spouseRelsArray())
        if (FTPerson* partner = couple->partnerOf(person))
            lines << m_tags.line(HdTags::SpousePicture, partner->objectURI());
}

void HierarchyLayout::linesAppendTitle(FTPerson* person, QStringList& lines)
{
    const QString title = person->title();
    // The root shows its title even with the option off; birth, spouses and death make the same
    // exception for the root.
    if (!title.isEmpty() && (m_options.title || person == m_rootPerson))
        lines << m_tags.line(HdTags::Title, title);
}

namespace {
// " 1850 at York", " at York", " 1850": what follows an event's abbreviation, with no blank for what it lacks.
QString dateAndPlace(const QString& date, const QString& at, const QString& place)
{
    // Each part brings its own leading blank, and the word for "at" goes with the place, so a
    // missing part leaves neither a double blank nor a dangling word.
    QString out;
    if (!date.isEmpty())
        out += QLatin1Char(' ') + date;
    if (!place.isEmpty())
        out += QLatin1Char(' ') + at + QLatin1Char(' ') + place;
    return out;
}
}

void HierarchyLayout::linesAppendBirthInfo(FTPerson* person, QStringList& lines)
{
    if (!m_options.birthInfo && person != m_rootPerson)
        return;
    const FTEvent* birth = person->birth();
    QString date = ShownDates::of(birth);
    const QString place = PlaceParts::shownOf(birth);
    // The place stays: the diagram shows it on purpose.
    if (m_births.withholdsBirthOf(person))
        date.clear();
    // Tested after a withheld date has been cleared: a person with such a date and no place gets
    // no birth line at all, while a place alone still makes one.
    if (date.isEmpty() && place.isEmpty())
        return;
    lines << m_tags.line(
        HdTags::Birth, word("BirthShort") + QLatin1Char('.') + dateAndPlace(date, word("ConjunctiveAt"), place));
}

void HierarchyLayout::linesAppendSpouseInfo(FTPerson* person, QStringList& lines)
{
    if (!m_options.spouses && person != m_rootPerson)
        return;
    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    for (qsizetype i = 0; i < couples.size(); ++i)
        lines << getSpouseStringFrom(couples, person, int(i));
}

void HierarchyLayout::linesAppendDeathInfo(FTPerson* person, QStringList& lines)
{
    if (!m_options.deathInfo && person != m_rootPerson)
        return;
    const FTEvent* death = person->death();
    // Every death known has its line, "date unknown" where it has no date (KnownDeath).
    const QString date = KnownDeath::shownDate(person);
    // An empty date stands for no known death here, so a place alone makes no line, unlike at
    // birth.
    if (date.isEmpty())
        return;
    const QString place = PlaceParts::shownOf(death);
    QString text = word("DeathShort") + QLatin1Char('.') + dateAndPlace(date, word("ConjunctiveAt"), place);
    const QString age = person->ageAtDeath();
    // The age can come back as a single blank, which counts as none; otherwise the text would end
    // in a comma and a word without a number.
    if (!age.isEmpty() && age != QStringLiteral(" "))
        text += QStringLiteral(", %1 %2").arg(word("AgedAtDeath"), age);
    lines << m_tags.line(HdTags::Death, text);
}

void HierarchyLayout::linesAppendSiblingsInfo(FTPerson* person, int level, QString& list, const FTPerson* siblingOf)
{
    // Only the entry itself is counted; the partners named behind it on the same line are not.
    ++m_numPeopleInDiagram;
    list += listEntry(person, level) + birthYearText(person);
    if (const QString kind = siblingOf ? LinkKinds::siblingMark(siblingOf, person) : QString(); !kind.isEmpty())
        list += QStringLiteral(" (%1)").arg(kind);
    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    // Partners are numbered only if there is more than one couple. The number is the couple's
    // place in the list, so with three couples of which the second has no partner, the numbers
    // shown are 1 and 3.
    const bool several = couples.size() > 1;
    for (qsizetype i = 0; i < couples.size(); ++i) {
        FTPerson* partner = couples[i]->partnerOf(person);
        if (!partner)
            continue;
        const bool married = couples[i]->marriage() != nullptr;
        // A marriage is introduced by its short word, any other couple by a plus sign. The second
        // of several couples thus reads "+(2)" and a name when unmarried, and a single one just
        // "+" and the name.
        if (married && several)
            list += QStringLiteral(" %1(%2) %3").arg(word("MarriageShort"), QString::number(i + 1), partner->shortName());
        else if (married)
            list += QStringLiteral(" %1. %2").arg(word("MarriageShort"), partner->shortName());
        else if (several)
            list += QStringLiteral(" +(%1) %2").arg(QString::number(i + 1), partner->shortName());
        else
            list += QStringLiteral(" + ") + partner->shortName();
        list += birthYearText(partner);
    }
}

void HierarchyLayout::linesAppendSpousesInfo(FTPerson* person, int level, QString& list)
{
    ++m_numPeopleInDiagram;
    list += listEntry(person, level) + birthYearText(person);
}

void HierarchyLayout::linesAppendSiblings(FTPerson* person, QStringList& lines)
{
    if (person == m_rootPerson && m_options.rootsSiblings)
        return; // the root's siblings have boxes of their own
    // Generations listed below each sibling: none, children only, or at least two. The
    // grandchildren option has no effect without the children option, and a maximum of 1 still
    // gives 2, while 4 gives 4.
    const int depth = !m_options.includeAllSiblingsChildren ? 0
        : !m_options.includeAllSiblingsGrandchildren    ? 1
                                                        : std::max(2, m_options.maxSiblingsDescendants);
    const QList<FTPerson*> siblings = person->siblings();
    if (siblings.isEmpty())
        return;
    // The number in brackets is that of the siblings alone, without the descendants listed under
    // them.
    QString list = QStringLiteral("%1:\n%2 (%3)%4:")
                       .arg(m_tags.word(HdTags::SiblingsList), word("BrothersAndSisters"),
                           QString::number(siblings.size()), depth > 0 ? word("AndDescendants") : QString());
    const auto children = [](FTPerson* p) {
        QList<FTPerson*> out;
        for (const FTPcRel* link : p->childRels())
            if (link->child())
                out << link->child();
        return out;
    };
    // Every sibling starts a walk with a path of its own. Only level 0 passes `person` on, because
    // the sibling mark describes a tie to that person and would be meaningless for nephews and
    // nieces.
    for (FTPerson* sibling : siblings)
        walkList(sibling, true, depth, children,
            [&](FTPerson* entry, int level) {
                linesAppendSiblingsInfo(entry, level, list, level == 0 ? person : nullptr);
            });
    // The whole list is one entry with line breaks inside it, not one entry per relative.
    lines << HdTags::separator() << list;
}

void HierarchyLayout::linesAppendSpousesAncestors(FTPerson* person, QStringList& lines)
{
    const auto naturalParents = [](FTPerson* p) { return p->naturalParents(); };
    QString list;
    for (const FTSpouseRel* couple : person->spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(person);
        if (!partner || partner->parents().isEmpty())
            continue;
        // The tag is written once, before the first partner who has parents. An empty list
        // therefore means at the end that no partner had any, and neither separator nor list is
        // added.
        if (list.isEmpty())
            list = m_tags.word(HdTags::SpousesAncestorsList) + QLatin1Char(':');
        // This heading already names the partner, so the walk below leaves them out and begins
        // with the parents at level 1, indented by five blanks.
        list += QStringLiteral("\n%1 %2 %3:")
                    .arg(word("Spouse"), m_options.nameWithYears(partner), word("WasADescendantOf"));
        // Three generations of natural ancestors, depth first.
        walkList(partner, false, 3, naturalParents,
            [&](FTPerson* entry, int level) { linesAppendSpousesInfo(entry, level, list); });
    }
    if (!list.isEmpty())
        lines << HdTags::separator() << list;
}

void HierarchyLayout::linesAppendNotes(FTPerson* person, QStringList& lines)
{
    if (!m_options.notes)
        return;
    const QString notes = person->notes();
    // The separator is added only together with notes, so that a box does not end in an empty
    // section.
    if (!notes.isEmpty())
        lines << HdTags::separator() << m_tags.line(HdTags::Notes, notes);
}
