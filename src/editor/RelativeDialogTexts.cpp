/*
 * Derives the titles, captions, ages and row orders of the relative dialogs from persons and
 * events. Sentences are joined from localized words and from names prepared by BidiText. The
 * sorted lists are local copies, so a person's own order is left alone. Only chooseEventType
 * changes data, and it is also the one function that may ask the user something.
 */
#include "editor/RelativeDialogTexts.h"

#include "model/BidiText.h"

#include "model/EventTypesVocabulary.h"
#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/TextMatch.h"

#include <QMap>

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A missing person, birth or year all come out as 0, which sorts before every real year.
int birthYear(const FTPerson* p)
{
    return p && p->birth() ? p->birth()->year() : 0;
}
}

QString RelativeDialogTexts::addChildTitle(const FTPerson* person)
{
    if (!person)
        return {};
    const FTPerson* father = person->naturalFather();
    const FTPerson* mother = person->naturalMother();
    // All parts go in with one arg call, so a percent sign in one name cannot be filled by the
    // next.
    if (father && mother)
        return QStringLiteral("%1, %2 %3 %4 %5")
            .arg(BidiText::shownName(person->name()), L("childOf"), BidiText::shownName(father->name()),
                L("ConjunctiveAnd"), BidiText::shownName(mother->name()));
    if (father || mother)
        return QStringLiteral("%1, %2 %3")
            .arg(BidiText::shownName(person->name()), L("childOf"),
                BidiText::shownName((father ? father : mother)->name()));
    return BidiText::shownName(person->name());
}

int RelativeDialogTexts::ageAtEvent(const FTEvent* event, const FTPerson* person)
{
    // A 0 can mean an event in the birth year as well as unknown years; ageAtEventText tells the
    // two apart.
    return event && person ? event->yearsSince(person->birth()) : 0;
}

QString RelativeDialogTexts::ageAtEventText(const FTEvent* event, const FTPerson* person)
{
    const FTEvent* birth = person ? person->birth() : nullptr;
    // The years are checked before the age is worked out, so a true age of 0 still shows: birth
    // and event both in 1900 give "0", an event without a year gives an empty text.
    if (!event || !birth || event->year() == 0 || birth->year() == 0)
        return {};
    return QString::number(ageAtEvent(event, person));
}

QList<FTEvent*> RelativeDialogTexts::otherEventsByDate(const FTPerson* person)
{
    QList<FTEvent*> events = person ? person->otherEvents() : QList<FTEvent*>();
    // The stable sort keeps events with equal dates in the order the person holds them.
    std::stable_sort(events.begin(), events.end(), [](const FTEvent* a, const FTEvent* b) { return a->lDate() < b->lDate(); });
    return events;
}

QString RelativeDialogTexts::tagForEventTypeName(const QString& typeName)
{
    const QMap<QString, QString> types = EventTypesVocabulary::dictionary(-1);
    // The dictionary maps tags to names, so finding a tag means searching the values. The match is
    // exact, including case, and if two tags shared a name the first in key order would be taken.
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        if (it.value() == typeName)
            return it.key();
    return {};
}

bool RelativeDialogTexts::chooseEventType(FTEvent* event, const QString& typeName)
{
    const QString tag = tagForEventTypeName(typeName);
    // Everything is checked before the event is touched. Choosing the type it already has ends
    // here, so the user is not asked about the name either.
    if (!event || tag.isEmpty() || event->subtype() == tag)
        return false;
    event->setSubtype(tag);
    const QString name = event->name();
    if (name != typeName) {
        const QString question = QStringLiteral("%1\n\n \"%2\"\n\n to\n\n \"%3\"?").arg(L("ChangeEventName"), name, typeName);
        // The answer is the position of the chosen button, and 1 is "Change". Any other answer
        // keeps the name, yet the function still returns true because the tag has been changed.
        if (Prompts::current().choose(question, {}, { L("NoChange"), L("Change") }) == 1)
            event->setName(typeName);
    }
    return true;
}

QString RelativeDialogTexts::addParentTitle(const FTPerson* child, const FTPerson* partner, int labelStyle)
{
    // The child is named only in this case; with a partner the title is built from the partner
    // alone.
    if (!partner)
        return QStringLiteral("%1 %2 %3").arg(L("AddParent"), L("ConjunctiveOf"), BidiText::shownNameOf(child));
    // The other parent of a child of a man is a wife, of a woman a husband; of a person of unknown sex a partner.
    const char* role = labelStyle == 1 ? "spouse"
        : labelStyle != 0              ? "partner"
        : partner->isMale()            ? "wife"
        : partner->isFemale()          ? "husband"
                                       : "partner";
    // The role is still a key at this point and becomes a word through L. A male partner gives
    // "wife" with style 0, "spouse" with style 1 and "partner" with style 2.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(L("Add"), L(role), L("ConjunctiveOf"), BidiText::shownName(partner->name()));
}

QList<FTPcRel*> RelativeDialogTexts::childLinksByName(const FTPerson* parent)
{
    QList<FTPcRel*> links = parent ? parent->childRels() : QList<FTPcRel*>();
    // Every link must have a child, as its name is read without a check.
    TextMatch::sortByName(links, [](const FTPcRel* link) { return link->child()->name(); });
    return links;
}

QString RelativeDialogTexts::sameSexPartnerTitle(const FTPerson* person)
{
    return QStringLiteral("%1 %2").arg(L("AddSameSexPartnerOf"), BidiText::shownNameOf(person));
}

QString RelativeDialogTexts::sameSexPartnerCaption(const FTPerson* partner, const FTPerson* person)
{
    // The apostrophe is part of the pattern and only the ending after it is localized: "Mary", an
    // apostrophe, "s" and "children".
    const QString children
        = QStringLiteral("%1'%2 %3").arg(BidiText::shownNameOf(person), L("possessiveSuffix"), L("children"));
    if (!partner)
        return children;
    return QStringLiteral("%1 %2 %3").arg(BidiText::shownName(partner->name()), L("relDesc"), children);
}

QList<FTPcRel*> RelativeDialogTexts::childLinksByBirthYear(const FTPerson* partner)
{
    QList<FTPcRel*> links = partner ? partner->childRels() : QList<FTPcRel*>();
    // Children without a birth year come first, and equal years keep their order: 1901, unknown,
    // 1899 becomes unknown, 1899, 1901.
    std::stable_sort(links.begin(), links.end(),
        [](const FTPcRel* a, const FTPcRel* b) { return birthYear(a->child()) < birthYear(b->child()); });
    return links;
}
