/*
 * Composes the texts of one row in a person's events list and passes edits of the row's name back
 * to the person or the event. The constructor fixes the row's rank and registers an observer on
 * the event's citations, which rebuilds the source numbers until the destructor removes it.
 * eventName picks its wording by relationship first and event type second, and setEventName is its
 * counterpart while the row is edited.
 */
#include "model/EventInfo.h"

#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/KnownDeath.h"
#include "model/LinkKinds.h"
#include "model/RelationshipWords.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <algorithm>

// A null event is given type 0 and so ranks with the other events.
long EventInfo::seqNoOf(const FTEvent* event)
{
    switch (event ? event->type() : 0) {
    case FTEvent::BirthEvent:
        return 0;
    case FTEvent::MarriageEvent:
        return 1;
    case FTEvent::DeathEvent:
        return 2;
    default:
        return 3;
    }
}

namespace {
// A word of the row text in lower case followed by one blank: "adopted ", "son ".
QString low(const QString& word)
{
    // The blank at the end lets callers append the next word or the name directly.
    return word.toLower() + QLatin1Char(' ');
}

// The relative's word with the link's kind, in lower case: "adopted son ", "daughter (kind unknown) ".
QString lowWithKind(long pcRelType, const QString& word)
{
    return low(LinkKinds::withKind(int(pcRelType), word));
}
}

EventInfo::EventInfo(FTEvent* event, FTPerson* owner, long relationship, long pcRelType)
    : m_event(event)
    , m_owner(owner)
    , m_relationship(relationship)
    , m_seqNo(seqNoOf(event))
    , m_pcRelType(pcRelType)
{
    if (m_event) {
        // Kept so that the destructor can remove the observer without going through the event.
        m_context = m_event->context();
        // The callback holds a bare pointer to this row, so it must not outlive the row; that is
        // also why rows cannot be copied.
        m_observation = m_event->addObserver(
            QStringLiteral("sourceRels.source"), this, [this](const KeyPathChange&) { setValueForSourceNumbers(); });
    }
    // The observer reports only later changes, so the first reading is done here. Without an event
    // it leaves the text empty.
    setValueForSourceNumbers();
}

EventInfo::~EventInfo()
{
    if (m_observation && m_context)
        m_context->removeObserver(m_observation);
}

void EventInfo::setValueForSourceNumbers()
{
    QList<int> numbers;
    if (m_event && !m_event->isDeleted())
        for (const FTSourceRel* citation : m_event->sourceRels())
            if (const FTSource* source = citation->source(); source && !source->isDeleted())
                if (!numbers.contains(source->numericId()))
                    numbers << source->numericId();
    // Sorted as numbers before they become text, so 7 comes before 12.
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    for (int n : std::as_const(numbers))
        parts << QString::number(n);
    m_sourceNumbers = parts.join(QStringLiteral(", "));
}

// The age is the owner's, not the selected person's. A missing birth, a switched-off age and an
// age below one year all give no suffix. Marriages use it as well as deaths, so the wording of
// "AgedAtDeath" has to suit both.
QString EventInfo::ageSuffix() const
{
    const FTEvent* born = m_owner && m_ownersAgeShown ? m_owner->birth() : nullptr;
    const int years = born && m_event ? m_event->yearsSince(born) : 0;
    return years > 0 ? QStringLiteral(" (%1 %2)").arg(LocalizedString("AgedAtDeath")).arg(years) : QString();
}

QString EventInfo::eventName(const std::function<QString(const QString&)>& shownName) const
{
    const QString rawName = m_owner ? m_owner->name() : QString();
    const int type = m_event ? m_event->type() : 0;
    // The editor gets the name without shownName applied, because setEventName stores what comes
    // back. The two types that return the event's own name here must stay the same two that
    // setEventName renames on the event.
    if (m_event && m_editingMode)
        return type == FTEvent::OtherPersonalEvent || type == FTEvent::OtherMarriageEvent ? m_event->name() : rawName;
    const QString ownerName = shownName && m_owner ? shownName(rawName) : rawName;
    // Must stay ahead of the switch, whose branches use the event without checking it.
    if (!m_event)
        return QStringLiteral("(%1 %2)").arg(LocalizedString("NoDeathDate"), ownerName);
    const QString empty(QLatin1String(""));
    switch (m_relationship) {
    case Own:
        switch (type) {
        case FTEvent::BirthEvent:
            return QStringLiteral("%1 %2").arg(ownerName, LocalizedString("wasBorn"));
        case FTEvent::DeathEvent: {
            // The death as KnownDeath writes it, as every other list and report does: one without a year by what
            // is known of its date ("date unknown"), whatever states it; a death event that states nothing (as the
            // editor may leave one) as the row that stands for a death not entered yet.
            if (!KnownDeath::of(m_owner))
                return QStringLiteral("(%1 %2)").arg(LocalizedString("NoDeathDate"), ownerName);
            QString text = QStringLiteral("%1 %2").arg(ownerName, LocalizedString("died"));
            if (KnownDeath::year(m_owner) == 0)
                text += QStringLiteral(" (%1)").arg(KnownDeath::shownDate(m_owner));
            return text;
        }
        case FTEvent::OtherPersonalEvent:
            return m_event->name();
        default:
            return empty;
        }
    // The parts are joined with nothing between them, so the localised "BirthOf" and "DeathOf"
    // must bring their own blank: "Death of " + "adopted son " + "Tom Smith" + " (aged 30)".
    case Child: {
        QString text;
        if (type == FTEvent::BirthEvent)
            text = LocalizedString("BirthOf");
        else if (type == FTEvent::DeathEvent)
            text = LocalizedString("DeathOf");
        text += lowWithKind(m_pcRelType, RelationshipWords::byGenderKey(m_owner, "Son", "Daughter", "Child"));
        text += ownerName;
        if (type == FTEvent::DeathEvent)
            text += ageSuffix();
        return text;
    }
    case Parent:
        if (type != FTEvent::DeathEvent)
            return empty;
        return LocalizedString("DeathOf")
            + lowWithKind(m_pcRelType, RelationshipWords::byGenderKey(m_owner, "Father", "Mother", "Parent"))
            + ownerName + ageSuffix();
    // The owner is the partner here, so name and age are the partner's. No parent-child link is
    // involved, hence low without a link kind.
    case Spouse:
        switch (type) {
        case FTEvent::MarriageEvent:
            return QStringLiteral("%1 %2").arg(LocalizedString("Married"), ownerName) + ageSuffix();
        case FTEvent::OtherMarriageEvent:
            return QStringLiteral("%1 (%2)").arg(m_event->name(), ownerName);
        case FTEvent::DeathEvent:
            return LocalizedString("DeathOf")
                + low(RelationshipWords::byGenderKey(m_owner, "Husband", "Wife", "Spouse")) + ownerName + ageSuffix();
        default:
            return empty;
        }
    default:
        return empty;
    }
}

void EventInfo::setEventName(const QString& text)
{
    QString name = text;
    while (name.contains(QLatin1String("  ")))
        name.replace(QLatin1String("  "), QLatin1String(" "));
    // After the loop a text of blanks is either empty or a single blank, so these two tests cover
    // it. A single blank before or after a real name is kept.
    if (name.isEmpty() || name == QLatin1String(" ")) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("NameCannotBeBlank"));
        return;
    }
    if (!m_event)
        return;
    switch (m_event->type()) {
    case FTEvent::BirthEvent:
    case FTEvent::DeathEvent:
    case FTEvent::MarriageEvent:
        // This changes the person, not just the row, so other rows with the same owner take the
        // new name too.
        if (m_owner)
            m_owner->setName(name);
        break;
    case FTEvent::OtherPersonalEvent:
    case FTEvent::OtherMarriageEvent:
        m_event->setName(name);
        break;
    default:
        break;
    }
}

QString EventInfo::eventType() const
{
    if (!m_event)
        return LocalizedString("UnknownType");
    // A subtype wins over the type, so the localised names below serve only events without one.
    const QString subtype = m_event->subtype();
    if (!subtype.isEmpty())
        return subtype;
    switch (m_event->type()) {
    case FTEvent::BirthEvent:
        return LocalizedString("Birth");
    case FTEvent::DeathEvent:
        return LocalizedString("Death");
    case FTEvent::MarriageEvent:
        return LocalizedString("Marriage");
    case FTEvent::OtherPersonalEvent:
        return LocalizedString("OtherPersonal");
    case FTEvent::OtherMarriageEvent:
        return LocalizedString("OtherMarriage");
    default:
        return LocalizedString("UnknownType");
    }
}

// Counts from the selected person's birth, where ageSuffix counts from the owner's. It gives 0
// until setSelectedPerson has been called, as the constructor selects nobody.
int EventInfo::selectedPersonsAgeAtEvent() const
{
    return m_event && m_selectedPerson ? m_event->yearsSince(m_selectedPerson->birth()) : 0;
}
