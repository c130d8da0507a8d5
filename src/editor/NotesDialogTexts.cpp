/*
 * Builds the tab labels, note texts and titles for the notes of a person or a couple. A person's
 * tab label asks notesTabText whether there is text to mark, so label and content follow the same
 * source. Both couple texts take their names from partnersOf, which settles who is named first.
 * Events are read from the model on each call and nothing is cached or changed.
 */
#include "editor/NotesDialogTexts.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "model/BidiText.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

namespace {
struct NotesTab {
    const char* identifier;
    const char* labelKey;
};
// Only the labels come from this table. notesTabText tests the same identifiers on its own, so a
// new tab has to be added in both places.
constexpr NotesTab kNotesTabs[] = {
    {"1", "PersonNotes"},
    {"2", "PersonComments"},
    {"3", "BirthNotes"},
    {"4", "DeathNotes"},
};

QString nameWithYears(const FTPerson* p)
{
    return BidiText::shownNameWithYears(p);
}
}

QString NotesDialogTexts::notesTabText(const QString& identifier, const FTPerson* person)
{
    if (!person)
        return {};
    if (identifier == QLatin1String("1"))
        return person->notes();
    if (identifier == QLatin1String("2"))
        return person->comments();
    // The event itself may be missing, which counts as having no notes.
    if (identifier == QLatin1String("3"))
        return person->birth() ? person->birth()->notes() : QString();
    if (identifier == QLatin1String("4"))
        return person->death() ? person->death()->notes() : QString();
    return {};
}

QString NotesDialogTexts::notesTabLabel(const QString& identifier, const FTPerson* person)
{
    for (const NotesTab& tab : kNotesTabs) {
        if (identifier != QLatin1String(tab.identifier))
            continue;
        const QString text = LocalizedString(QString::fromLatin1(tab.labelKey));
        // An asterisk marks a tab whose notes are not empty; without a person the label stays
        // unmarked.
        return notesTabText(identifier, person).isEmpty() ? text : QStringLiteral("*%1").arg(text);
    }
    return {};
}

FTEvent* NotesDialogTexts::divorceEventOf(const FTSpouseRel* couple)
{
    if (!couple)
        return nullptr;
    const QList<FTEvent*> divorces = couple->otherMarriageEventsWithSubtype(QStringLiteral("DIV"));
    // The event is returned only when it is the single one: with none or with two divorces the
    // result is null.
    return divorces.size() == 1 ? divorces.first() : nullptr;
}

QString NotesDialogTexts::marriageTabLabel(const QString& identifier, const FTSpouseRel* couple,
                                           const FTEvent* divorce)
{
    if (identifier == QLatin1String("1")) {
        const FTEvent* marriage = couple ? couple->marriage() : nullptr;
        const bool marked = marriage && !marriage->notes().isEmpty();
        // Here the asterisk belongs to the key, so the marked and the unmarked label are two
        // separate localised texts.
        return LocalizedString(marked ? QStringLiteral("*MarriageNotes") : QStringLiteral("MarriageNotes"));
    }
    if (identifier == QLatin1String("2")) {
        if (!divorce)
            return noDivorceLabel();
        return LocalizedString(divorce->notes().isEmpty() ? QStringLiteral("DivorceNotes")
                                                          : QStringLiteral("*DivorceNotes"));
    }
    return {};
}

NotesDialogTexts::Partners NotesDialogTexts::partnersOf(const FTSpouseRel* couple)
{
    Partners out;
    if (!couple)
        return out;
    const QString male = LocalizedString(QStringLiteral("MaleShort"));
    QList<FTPerson*> others;
    for (FTPerson* p : couple->partners()) {
        // `role` refers to the member of `out`, so assigning to it fills the result. Anyone whose
        // gender is not the male word, an empty one included, goes to the wife's side.
        FTPerson*& role = p->gender() == male ? out.husband : out.wife;
        if (role)
            others << p;
        else
            role = p;
    }
    // Two partners of one gender: the second takes the empty role, so that both are named.
    for (FTPerson* p : others) {
        // For two men, the first became the husband above and the second becomes the wife here.
        if (!out.husband)
            out.husband = p;
        else if (!out.wife)
            out.wife = p;
    }
    return out;
}

QString NotesDialogTexts::marriageNotesTitle(const FTSpouseRel* couple)
{
    if (!couple)
        return {};
    const Partners p = partnersOf(couple);
    const FTEvent* marriage = couple->marriage();
    QString title = QStringLiteral("%1\n").arg(nameWithYears(p.husband));
    // The second partner's name follows the short word for marriage, or a plus sign when the
    // couple has no marriage event.
    if (marriage)
        title += QStringLiteral("%1. %2").arg(LocalizedString(QStringLiteral("MarriageShort")), nameWithYears(p.wife));
    else
        title += QStringLiteral("+. %1").arg(nameWithYears(p.wife));
    // Tested before the date, so a marriage known only to have happened gets its own text without
    // the word "on". A marriage with neither adds no line.
    if (marriage && ShownDates::undatedButHappened(marriage))
        title += QStringLiteral("\n%1").arg(ShownDates::of(marriage));
    else if (marriage && !marriage->date().isEmpty())
        title += QStringLiteral("\n%1 %2").arg(LocalizedString(QStringLiteral("ConjunctiveOn")), marriage->date());
    // The place is independent of the date: it gets its own line whenever its text is not empty.
    if (const QString place = PlaceParts::shownOf(marriage); !place.isEmpty())
        title += QStringLiteral("\n%1 %2").arg(LocalizedString(QStringLiteral("ConjunctiveAt")), place);
    return title;
}

QString NotesDialogTexts::couplesNames(const FTSpouseRel* couple)
{
    // There is no early return for a null couple, unlike in marriageNotesTitle: both partners are
    // then null and the joining word is still put in.
    const Partners p = partnersOf(couple);
    return QStringLiteral("%1 %2 %3")
        .arg(BidiText::shownNameOf(p.husband), LocalizedString(QStringLiteral("ConjunctiveAnd")),
            BidiText::shownNameOf(p.wife));
}
