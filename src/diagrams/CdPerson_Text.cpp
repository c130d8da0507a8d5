/*
 * Composes the words of a person's box and picks its colours. boxText hands out the copy made by
 * keepTexts, or else asks getTextString, which uses text for name options 0 and 1 and adds the
 * lines of textForOption for higher ones. A box without a person shows ghostText. nameText,
 * yearsText and textForOption read m_person unchecked, so callers must test it first, as text and
 * getTextString do. Much of the behaviour splits on m_pcd: set for a box in a diagram, null
 * otherwise, when m_web may supply a privacy word.
 */
#include "diagrams/CdPerson.h"

#include "diagrams/CdLayout.h"
#include "diagrams/CdWebContext.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"

#include "platform/Localizer.h"
#include "model/BidiText.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {
const QChar kNoBreakSpace(0x00A0);
const QChar kMaleSymbol(0x2642);
const QChar kFemaleSymbol(0x2640);

QString word(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A missing event gives 0, which the callers treat the same as an event without a year.
int yearOf(const FTEvent* e)
{
    return e ? e->year() : 0;
}

// The events of the subtypes, oldest first, as "<date> <name>" joined by ", ".
QStringList eventsOf(const FTPerson* person, std::initializer_list<const char*> subtypes)
{
    QList<FTEvent*> events;
    for (const char* subtype : subtypes)
        events << person->otherEventsWithSubtype(QString::fromLatin1(subtype));
    // A stable sort, so events with equal lDate stay in the order of the subtypes passed in.
    std::stable_sort(events.begin(), events.end(),
                     [](const FTEvent* a, const FTEvent* b) { return a->lDate() < b->lDate(); });
    QStringList out;
    for (const FTEvent* e : std::as_const(events))
        out << QStringLiteral("%1 %2").arg(ShownDates::of(e), e->name());
    return out;
}
}

QString CdPerson::ghostText() const
{
    // Spouse and child boxes are settled by level alone; m_pcRelType is read only for the
    // remaining boxes, which are slots for a parent.
    if (m_ancLevel == kSpouse)
        return word("spouse");
    if (m_ancLevel == kChild)
        return word("child");
    if (m_pcRelType == FTPcRel::kNatural)
        return isMale() ? word("father") : word("mother");
    // A slot for a parent of another kind is named by that kind, of either sex: whoever is typed in takes it. In
    // lower case, as the other empty boxes are named ("step parent" beside "spouse").
    return LinkKinds::parentWord(m_pcRelType, nullptr).toLower();
}

bool CdPerson::showsGenderSymbol() const
{
    // Outside a diagram the sign is always allowed. Inside one it is limited to the selected
    // person unless the option extends it to all.
    if (!m_pcd)
        return true;
    return isSelected() || m_pcd->options().showGenderSymbolsForAll;
}

QString CdPerson::genderSymbolPrefix() const
{
    if (!m_person || !showsGenderSymbol())
        return {};
    // A person of unknown sex has no sign: the female one would say what is not known.
    if (m_person->isMale())
        return QString(kMaleSymbol) + QLatin1Char(' ');
    if (m_person->isFemale())
        return QString(kFemaleSymbol) + QLatin1Char(' ');
    return {};
}

QString CdPerson::nameText() const
{
    QString name = m_pcd && m_pcd->options().nameOption == 0 ? m_person->name() : m_person->shortName();
    // Question marks and spaces are cut from both ends but kept inside: "? Brown ?" becomes
    // "Brown", "Ann ? Brown" stays whole, and "? ?" leaves nothing and is shown as a single "?".
    qsizetype from = 0;
    qsizetype to = name.size();
    const auto trimmed = [](QChar c) { return c == QLatin1Char('?') || c == QLatin1Char(' '); };
    while (from < to && trimmed(name.at(from)))
        ++from;
    while (to > from && trimmed(name.at(to - 1)))
        --to;
    name = name.mid(from, to - from);
    return name.isEmpty() ? QStringLiteral("?") : name;
}

QString CdPerson::yearsText() const
{
    const int b = yearOf(m_person->birth());
    // A death known without a year is a death: never the open end a living person has.
    const QString died = KnownDeath::shownYear(m_person);
    // Past this point at least one of the two is known, which the last return relies on: it is
    // reached only for a death without a birth year.
    if (!b && died.isEmpty())
        return {};
    // 1900 and "1980" give " 1900 - 1980". The spaces round the hyphen are no-break ones, so a
    // line cannot wrap there, and the leading space separates the years from the name when both
    // share a line.
    if (b && !died.isEmpty())
        return QStringLiteral(" %1%2-%2%3").arg(b).arg(kNoBreakSpace).arg(died);
    if (b)
        return QStringLiteral(" %1.%2").arg(word("BirthShort")).arg(b);
    // (The words of an undated death stand apart from the abbreviation; a year follows it closely.)
    return QStringLiteral(" %1.%2%3")
        .arg(word("DeathShort"), KnownDeath::year(m_person) ? QString() : QStringLiteral(" "), died);
}

QString CdPerson::text() const
{
    if (!m_person)
        return ghostText();
    if (!m_pcd && m_web && m_web->privacyWord) {
        // The web pages say nothing of the people they hide.
        if (QString hidden = m_web->privacyWord(m_person); !hidden.isEmpty())
            return hidden;
    }
    // A right-to-left name keeps to itself: the years after it read "b.1990", not "0991.b".
    QString out = genderSymbolPrefix() + BidiText::isolated(nameText());
    const QString years = yearsText();
    // A spouse's years stay on the name's line, and the year of marriage, if known, goes on the
    // next.
    if (m_bSpouse) {
        out += years;
        if (const int m = yearOf(m_marriageEvent))
            out += QStringLiteral("\n %1.%2").arg(word("MarriageShort")).arg(m);
        return out;
    }
    // Boxes below level 4 put the years on a second line; from level 4 on they follow the name on
    // the same line.
    if (!years.isEmpty() && m_ancLevel < 4)
        out += QLatin1Char('\n');
    return out + years;
}

QString CdPerson::getTextString() const
{
    if (!m_person)
        return ghostText();
    // A box without a diagram counts as option 0 and therefore goes through text, where the
    // privacy word is applied.
    const int option = m_pcd ? m_pcd->options().nameOption : 0;
    if (option <= 1)
        return text();
    const QString withYears = m_person->shortNameWithBirthAndDeathYears();
    // Only the name part may be isolated for right-to-left text, so the string is cut at the
    // length of the short name. This relies on withYears beginning with that same short name. The
    // minimum keeps the cut within a shorter string.
    const qsizetype nameLength = std::min(m_person->shortName().size(), withYears.size());
    const QString first
        = genderSymbolPrefix() + BidiText::isolated(withYears.left(nameLength)) + withYears.mid(nameLength);
    const QString rest = textForOption(option);
    // Some options can yield nothing, and the name line then stands alone without a trailing line
    // break.
    return rest.isEmpty() ? first : first + QLatin1Char('\n') + rest;
}

QString CdPerson::boxText() const
{
    if (m_textsKept)
        return m_keptText;
    QString text = getTextString();
    // Only a null string falls back to the plain text; an empty string that is not null is
    // returned as it is. The local variable hides the method of the same name, hence this->.
    return text.isNull() ? this->text() : text;
}

void CdPerson::keepTexts()
{
    // The flag must be down while boxText runs, or it would return the old copy instead of working
    // the text out again. Once it is up, later changes to the person or the options do not show
    // until this is called again.
    m_textsKept = false;
    m_keptText = boxText();
    m_keptSpousesIndicator = spousesIndicatorText();
    m_textsKept = true;
}

// Expects a person and an option from 2 up, since getTextString handles 0 and 1. Options 2 to 9
// and 13 answer with a localised "none" word when there is no data, while 10, 11, 12 and unknown
// numbers may return an empty string.
QString CdPerson::textForOption(int option) const
{
    const FTPerson* p = m_person;
    switch (option) {
    case 2:
        return p->title().isEmpty() ? word("NoTitOcc") : p->title();
    case 3: {
        QString out;
        const FTEvent* birth = p->birth();
        const FTEvent* death = p->death();
        // A date or a place alone is enough: a birth with only the place Leeds reads "Born Leeds."
        // in English.
        const bool hasBirth = birth && (!ShownDates::of(birth).isEmpty() || !birth->place().isEmpty());
        // Every death known is written, "date unknown" where it has no date (KnownDeath).
        const QString died = KnownDeath::shownDate(p);
        const bool hasDeath = !died.isEmpty();
        if (hasBirth) {
            out += word("Born");
            if (!ShownDates::of(birth).isEmpty())
                out += QLatin1Char(' ') + ShownDates::of(birth);
            if (const QString place = PlaceParts::shownOf(birth); !place.isEmpty())
                out += QStringLiteral(" %1.").arg(place);
        }
        if (hasDeath) {
            if (hasBirth)
                out += QLatin1Char('\n');
            out += QLatin1Char(' ') + word("Died") + QLatin1Char(' ') + died;
            if (const QString place = PlaceParts::shownOf(death); !place.isEmpty())
                out += QStringLiteral(" %1.").arg(place);
        }
        return hasBirth || hasDeath ? out : word("NoBDData");
    }
    case 4: {
        const QList<FTSpouseRel*> couples = p->spouseRelsArray();
        if (couples.isEmpty())
            return word("NoSpouse");
        QStringList lines;
        for (qsizetype i = 0; i < couples.size(); ++i) {
            const FTSpouseRel* couple = couples[i];
            const FTEvent* marriage = couple->marriage();
            QString line = marriage ? word("MarriageShort") + QLatin1Char('.') : QStringLiteral("+.");
            // Couples are numbered only when there are several. A second couple with no marriage
            // event, date or place, whose partner is Ann Brown, reads "+.(2) Ann Brown ".
            if (couples.size() > 1)
                line += QStringLiteral("(%1)").arg(i + 1);
            if (marriage && !ShownDates::of(marriage).isEmpty())
                line += QLatin1Char(' ') + ShownDates::of(marriage);
            if (const FTPerson* partner = couple->partnerOf(p))
                line += QStringLiteral(" %1 ").arg(partner->name());
            if (const QString place = PlaceParts::shownOf(marriage); !place.isEmpty())
                line += QStringLiteral(" %1 %2").arg(word("ConjunctiveAt"), place);
            lines << line;
        }
        return lines.join(QLatin1Char('\n'));
    }
    case 5: {
        const QList<FTPerson*> children = p->childrenOfType(9);
        if (children.isEmpty())
            return word("NoChildren");
        QString out = QStringLiteral("%1(%2): ").arg(word("Children")).arg(children.size());
        for (qsizetype i = 0; i < children.size(); ++i) {
            out += children[i]->firstName();
            // With three children the first is followed by a comma, the second by the localised
            // "and", the last by nothing: "A, B and C". A single child matches neither test.
            if (i + 2 < children.size())
                out += QStringLiteral(", ");
            else if (i + 2 == children.size())
                out += QStringLiteral(" %1 ").arg(word("ConjunctiveAnd"));
        }
        return out;
    }
    case 6: {
        const QStringList events = eventsOf(p, {"IMMI", "EMIG"});
        if (events.isEmpty())
            return word("NoMigration");
        return QStringLiteral("%1(%2): ").arg(word("DiagOptMigration")).arg(events.size()) + events.join(QStringLiteral(", "));
    }
    case 7: {
        const QStringList events = eventsOf(p, {"CONF", "FCOM", "BASM", "BLES", "CHR", "CHRA", "BAPM", "BARM", "BAPL",
                                                "ENDL", "ORDN", "RELI", "CONL", "SLGC"});
        if (events.isEmpty())
            return word("NoRegEvents");
        return QStringLiteral("%1 (%2): ").arg(word("DiagOptReligious")).arg(events.size()) + events.join(QStringLiteral(", "));
    }
    case 8: {
        const QStringList events = eventsOf(p, {"BURI", "CREM"});
        if (events.isEmpty())
            return word("NoBurialCremations");
        return QStringLiteral("%1 (%2): ").arg(word("BurialCremations")).arg(events.size()) + events.join(QStringLiteral(", "));
    }
    case 9: {
        const QString cause = KnownDeath::statedCause(p);
        return cause.isEmpty() ? word("NoDeathCause") : QStringLiteral("%1: %2").arg(word("DiagOptDeathCause"), cause);
    }
    case 10:
        return m_consanguinity;
    case 11:
        return m_ahnentafelNumber;
    case 12: {
        QList<int> numbers;
        // A citation without a source counts as 0. After sorting, that 0 equals the starting value
        // of previous and is dropped, and repeats drop out likewise: 5, 0, 2, 5 becomes "2, 5".
        for (const FTSourceRel* citation : p->allSourceRels())
            numbers << (citation->source() ? citation->source()->numericId() : 0);
        std::stable_sort(numbers.begin(), numbers.end());
        QStringList parts;
        int previous = 0;
        for (const int n : std::as_const(numbers)) {
            if (n != previous)
                parts << QString::number(n);
            previous = n;
        }
        return parts.isEmpty() ? QString() : QStringLiteral("%1: ").arg(word("SourceNums")) + parts.join(QStringLiteral(", "));
    }
    case 13: {
        const QDateTime changed = p->latestChangeDate();
        if (!changed.isValid())
            return word("NoneRecorded");
        // The time is converted to the local zone, but the C locale keeps the month names English
        // whatever the user's language: "05 Mar 2021 at 14:07".
        return QStringLiteral("%1: %2").arg(word("DiagOptLastChange"),
                                            QLocale::c().toString(changed.toLocalTime(), QStringLiteral("dd MMM yyyy 'at' HH:mm")));
    }
    default:
        return {};
    }
}

QColor CdPerson::boxColour() const
{
    const CdOptions& o = options();
    if (m_pcd) {
        // The order of the tests sets the priority: a selected spouse takes the selected colour,
        // and a spouse in the current project view still takes the spouse colour.
        if (isSelected())
            return o.selectedPersonColour;
        if (m_bSpouse)
            return o.spouseColour;
        if (m_inCurrentProjectView)
            return o.ancestralViewColour;
        return o.otherPersonColour;
    }
    // Without a diagram nothing is tested for selection; the focal person takes that colour
    // instead, and people outside the set are white.
    if (m_ancLevel == kFocal)
        return o.selectedPersonColour;
    if (m_bSpouse)
        return o.spouseColour;
    if (m_inPeopleSet)
        return o.otherPersonColour;
    return Qt::white;
}

QColor CdPerson::textColour() const
{
    // In a diagram only a spouse who is in the current project view is written in green. Elsewhere
    // membership of the people set decides, giving dark blue.
    if (m_pcd)
        return m_bSpouse && m_inCurrentProjectView ? QColor(0, 128, 0) : QColor(Qt::black);
    return m_inPeopleSet ? QColor::fromRgbF(0, 0, 0.8, 1) : QColor(Qt::black);
}
