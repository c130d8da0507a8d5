/*
 * Writes a summary of a person, as plain text or as HTML, from the sections that a set of option
 * bits selects. The public methods all end in writeSummary, which goes through the sections in one
 * fixed order and hands each piece to a SummaryWriter. The writer collects the pieces and adds the
 * escaping and bold spans when the rich form is wanted, so the section code is nearly the same for
 * both. Own events come from the person's sorted event list, and relatives come grouped by kind of
 * link.
 */
#include "model/FTPerson.h"
#include "model/PersonSummary.h"

#include "model/EventListOptions.h"
#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/HtmlEscape.h"
#include "model/PlaceParts.h"
#include "model/LinkKinds.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"

#include <algorithm>

namespace {
// Collects the summary as plain text, or as rich text in which the name and the section headings are bold.
class SummaryWriter {
public:
    explicit SummaryWriter(bool styled)
        : m_styled(styled)
    {
    }

    void text(const QString& s) { add(s, false); }
    void bold(const QString& s) { add(s, true); }
    bool styled() const { return m_styled; }

    // The sections lay themselves out with newlines and leading spaces, which HTML would collapse;
    // pre-wrap keeps them.
    QString result() const
    {
        if (!m_styled)
            return m_out;
        return QStringLiteral("<html><body><p style=\"white-space:pre-wrap; font-family:'Arial'; font-size:12pt; "
                              "color:#000000;\">")
            + m_out + QStringLiteral("</p></body></html>");
    }

private:
    // Pieces arrive as plain text and are escaped here, once. A caller that passed markup or
    // escaped its text first would see that shown literally.
    void add(const QString& s, bool isBold)
    {
        if (!m_styled) {
            m_out += s;
            return;
        }
        const QString html = HtmlEscape::shown(s);
        if (isBold && !s.isEmpty())
            m_out += QStringLiteral("<span style=\"font-weight:700;\">") + html + QStringLiteral("</span>");
        else
            m_out += html;
    }

    bool m_styled;
    QString m_out;
};

// Starts with its own space, so it can be appended straight after a date or a name.
QString at(const QString& place)
{
    return QStringLiteral(" %1 %2").arg(LocalizedString("ConjunctiveAt"), place);
}

// "\n b. 1850 at York", "\n b. at York": the abbreviation, then the date (`date` in place of the event's own)
// and the place the event has.
QString eventLine(const char* abbreviationKey, const FTEvent* e, const QString* shownDate = nullptr)
{
    QString s = QStringLiteral("\n %1.").arg(LocalizedString(abbreviationKey));
    // A date passed in replaces the event's own even when it is empty; the event is asked only
    // when no pointer is given.
    if (const QString date = shownDate ? *shownDate : ShownDates::of(e); !date.isEmpty())
        s += QLatin1Char(' ') + date;
    if (const QString place = PlaceParts::shownOf(e); !place.isEmpty())
        s += at(place);
    return s;
}

// Goes by the text that would be shown, so an event that would give a bare abbreviation counts as
// having nothing.
bool hasDateOrPlace(const FTEvent* e)
{
    return e && (!ShownDates::of(e).isEmpty() || !PlaceParts::shownOf(e).isEmpty());
}

// "Name (1850), Name" for a list of people.
// With `siblingsOf`, each sibling who shares no natural parent with that person says how they are siblings.
QString namesWithBirthYears(
    const QList<FTPerson*>& people, const PersonSummary::NameShower& shown, const FTPerson* siblingsOf = nullptr)
{
    QStringList parts;
    for (const FTPerson* p : people) {
        QString part = shown(p->name());
        // Year 0 stands for no birth or no known year, and then the name goes without brackets.
        const int year = p->birth() ? p->birth()->year() : 0;
        if (year != 0)
            part += QStringLiteral(" (%1)").arg(year);
        if (const QString kind = siblingsOf ? LinkKinds::siblingMark(siblingsOf, p) : QString(); !kind.isEmpty())
            part += QStringLiteral(" (%1)").arg(kind);
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// The name is written whatever the options are. Each later section begins with its own comma or
// newlines, so one that is left out leaves no gap, and the order of the sections does not depend
// on the bits.
void writeSummary(const FTPerson* person, int options, const PersonSummary::NameShower& shownName, SummaryWriter& w)
{
    // An empty shower, as the FTPerson methods pass with {}, is replaced by one that returns the
    // name unchanged, so the code below can call shown without testing it.
    const PersonSummary::NameShower shown
        = shownName ? shownName : PersonSummary::NameShower([](const QString& name) { return name; });
    w.bold(shown(person->name()));

    if (options & FTPerson::SummaryNumber)
        w.text(QStringLiteral(", ID %1").arg(person->numericId()));

    if ((options & FTPerson::SummaryTitle) && !person->title().isEmpty())
        w.text(QStringLiteral(", %1").arg(person->title()));

    const FTEvent* birth = person->birth();
    if ((options & FTPerson::SummaryBirth) && hasDateOrPlace(birth))
        w.text(eventLine("BirthShort", birth));

    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    if ((options & FTPerson::SummaryMarriages) && !couples.isEmpty()) {
        int number = 0;
        for (const FTSpouseRel* couple : couples) {
            ++number;
            const FTEvent* marriage = couple->marriage();
            // A couple without a marriage event still gets a line, marked "+". With "m" as the
            // abbreviation, two couples may read "m.(1) 1875 Ann at York" and "+.(2) Jane"; a
            // single couple gets no number.
            QString s
                = marriage ? QStringLiteral("\n %1.").arg(LocalizedString("MarriageShort")) : QStringLiteral("\n +.");
            if (couples.size() > 1)
                s += QStringLiteral("(%1)").arg(number);
            if (marriage && !ShownDates::of(marriage).isEmpty())
                s += QLatin1Char(' ') + ShownDates::of(marriage);
            if (const FTPerson* partner = couple->partnerOf(person))
                s += QLatin1Char(' ') + shown(partner->name());
            if (!PlaceParts::shownOf(marriage).isEmpty())
                s += at(PlaceParts::shownOf(marriage));
            w.text(s);
        }
    }

    const FTEvent* death = person->death();
    // Every death known has its "d." line, "date unknown" where it has no date (KnownDeath).
    if (const QString died = (options & FTPerson::SummaryDeath) ? KnownDeath::shownDate(person) : QString();
        !died.isEmpty()) {
        // The text from KnownDeath takes the place of the event's own date, so the line can say
        // that the date is unknown, which the event itself would not.
        QString s = eventLine("DeathShort", death, &died);
        const QString age = person->ageAtDeath();
        // An age of a single space counts as no age.
        if (!age.isEmpty() && age != QLatin1String(" "))
            s += QStringLiteral(" %1 %2").arg(LocalizedString("AgedAtDeath"), age);
        w.text(s);
    }

    // Parents and children of each kind under a heading that names it, as the web pages list them: a child
    // fostered, or linked by a link the file left of unknown kind, still has parents.
    if (options & FTPerson::SummaryParents) {
        for (const LinkKinds::Group& group : LinkKinds::parentsByKind(person)) {
            QStringList names;
            // Only the name part goes through shown. The years are what is left of the longer text
            // once as many characters as the stored name has are cut off: with "Ann Lee" and "Ann
            // Lee (1850-1900)", 7 characters go and " (1850-1900)" is kept. This needs the longer
            // text to begin with the stored name, so the length must not be taken from the shown
            // one.
            for (const FTPerson* p : group.people)
                names << shown(p->name()) + p->nameWithBirthAndDeathYears().mid(p->name().size());
            w.bold(QStringLiteral("\n\n%1: ").arg(LinkKinds::parentsHeading(group.kind)));
            w.text(names.join(QStringLiteral(", ")));
        }
    }

    // An empty list writes no heading. Otherwise the heading carries the number of people, as in
    // "Siblings (3): ".
    const auto headedList = [&w, &shown](
                                const QString& heading, const QList<FTPerson*>& people, const FTPerson* siblingsOf) {
        if (people.isEmpty())
            return;
        w.bold(QStringLiteral("\n\n%1 (%2): ").arg(heading).arg(people.size()));
        w.text(namesWithBirthYears(people, shown, siblingsOf));
    };
    if (options & FTPerson::SummaryChildren)
        for (const LinkKinds::Group& group : LinkKinds::childrenByKind(person))
            headedList(LinkKinds::childrenHeading(group.kind), group.people, nullptr);
    if (options & FTPerson::SummarySiblings)
        headedList(LocalizedString("Siblings"), person->siblings(), person);

    // The body stands on the line below its heading, and an empty body drops the heading too.
    // Notes of a missing birth or death arrive as empty text and so vanish the same way.
    const auto headedText = [&w](const QString& heading, const QString& body) {
        if (body.isEmpty())
            return;
        w.bold(QStringLiteral("\n\n%1:\n").arg(heading));
        w.text(body);
    };
    if (options & FTPerson::SummaryBirthNotes)
        headedText(LocalizedString("BirthNotes"), birth ? birth->notes() : QString());
    if (options & FTPerson::SummaryDeathNotes)
        headedText(LocalizedString("DeathNotes"), death ? death->notes() : QString());
    if (options & FTPerson::SummaryNotes)
        headedText(LocalizedString("Notes"), person->notes());
    if (options & FTPerson::SummaryComments)
        headedText(LocalizedString("Comments"), person->comments());

    // The option bits alone decide whether other events, citations and pictures are written.
    if (options & FTPerson::SummaryOtherEvents) {
        // Every other event the person has, in the order of the person's list of events (an undated burial after
        // the dated events).
        EventListOptions own;
        own.relatives = EventListOptions::Relatives::None;
        // Entered makes listedEvents break ties on date and sequence number by tag, which keeps
        // the order steady. It also lets in an empty birth or death, but those are dropped just
        // below.
        own.taken = EventListOptions::Taken::Entered;
        QList<const FTEvent*> events;
        // Birth and death are recognised by pointer, since they have sections of their own. A row
        // may also come without an event, hence the null test.
        for (const FTPerson::ListedEvent& listed : person->listedEvents(own))
            if (listed.event && listed.event != birth && listed.event != death)
                events << listed.event;
        if (!events.isEmpty()) {
            w.bold(QStringLiteral("\n\n%1:\n").arg(LocalizedString("OtherEvents")));
            QString body;
            for (qsizetype i = 0; i < events.size(); ++i) {
                const FTEvent* e = events[i];
                QStringList parts;
                // Empty parts are skipped so that no stray separators appear: a date 1872, tag
                // OCCU, no name and place York give "1872; OCCU; York".
                for (const QString& part : { ShownDates::of(e), e->subtype(), e->name(), PlaceParts::shownOf(e) })
                    if (!part.isEmpty())
                        parts << part;
                if (parts.isEmpty())
                    continue;
                body += parts.join(QStringLiteral("; "));
                if (i != events.size() - 1)
                    body += QLatin1Char('\n');
            }
            w.text(body);
        }
    }

    if (options & FTPerson::SummarySources) {
        QList<FTSourceRel*> citations;
        // Citations without a source are left out here because the sort and the headings below
        // read the source without a test.
        for (FTSourceRel* c : person->allSourceRels())
            if (c->source())
                citations << c;
        if (!citations.isEmpty()) {
            // Sorting by source number brings the citations of one source together, which the
            // comparison with the previous source relies on. The stable sort keeps citations of
            // the same source in the order they came.
            std::stable_sort(citations.begin(), citations.end(), [](const FTSourceRel* a, const FTSourceRel* b) {
                return a->source()->numericId() < b->source()->numericId();
            });
            w.bold(QStringLiteral("\n\n%1:\n").arg(LocalizedString("SourceReferences")));
            QString body;
            const FTSource* previous = nullptr;
            for (const FTSourceRel* c : std::as_const(citations)) {
                const FTSource* source = c->source();
                // The heading is written once, at the first citation of each source; later ones
                // add only their references under it.
                if (source != previous) {
                    const QString heading
                        = QStringLiteral("%1. %2")
                              .arg(source->numericId())
                              .arg(source->shortDescription().replace(QLatin1Char('\n'), QLatin1String(", ")));
                    // From the second source on, both forms put a blank line before the heading.
                    // They differ at the first: plain text adds a newline there, giving a blank
                    // line under the section heading, and rich text adds none.
                    if (w.styled())
                        body += (previous ? QStringLiteral("\n\n") : QString()) + heading;
                    else
                        body += (previous ? QStringLiteral("\n") : QString()) + QLatin1Char('\n') + heading;
                    previous = source;
                }
                // A citation without a reference adds no line of its own, and its described item
                // is then not written either.
                if (!c->reference().isEmpty()) {
                    body += QStringLiteral("\n  -  %1 = %2").arg(LocalizedString("Reference"), c->reference());
                    if (!c->itemDescribed().isEmpty())
                        body += QStringLiteral(" (%1)").arg(c->itemDescribed());
                }
            }
            w.text(body);
        }
    }

    if (options & FTPerson::SummaryPictures) {
        // Just the number of pictures is given, and nothing at all when there are none.
        const int count = int(person->pictures().size());
        if (count > 0) {
            w.bold(QStringLiteral("\n\n%1: ").arg(LocalizedString("Pictures")));
            w.text(Counted::text(count, "CountPicturesTitle") + QLatin1Char('\n'));
        }
    }
}
}

// The shower is applied to the names of the person, partners, parents, children and siblings.
// Notes, comments, event texts and sources are written without it.
QString PersonSummary::text(const FTPerson* person, int options, const NameShower& shownName)
{
    SummaryWriter w(false);
    writeSummary(person, options, shownName, w);
    return w.result();
}

// Takes the same sections in the same order as text, but returns a whole HTML document, so the
// result should not be escaped again or placed inside another one.
QString PersonSummary::richText(const FTPerson* person, int options, const NameShower& shownName)
{
    SummaryWriter w(true);
    writeSummary(person, options, shownName, w);
    return w.result();
}

QString FTPerson::extendedDescription(int options) const
{
    return PersonSummary::text(this, options, {});
}

QString FTPerson::extendedAttributedDescription(int options) const
{
    return PersonSummary::richText(this, options, {});
}

QString FTPerson::nameWithBirthMarriageAndDeathInfo() const
{
    // The order of the bits has no effect: marriages are written before the death, although they
    // are named last here.
    return extendedDescription(SummaryNumber | SummaryTitle | SummaryBirth | SummaryDeath | SummaryMarriages);
}

QString FTPerson::nameWithBirthMarriageAndDeathInfoPlusNotesAndComments() const
{
    return extendedDescription(SummaryAll);
}

QString FTPerson::attributedDescription() const
{
    return extendedAttributedDescription(SummaryAll);
}
