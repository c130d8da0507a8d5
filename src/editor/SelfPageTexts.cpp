#include "editor/SelfPageTexts.h"

#include "model/BirthDateCheck.h"
#include "model/EventListOptions.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QDateTime>
#include <QLocale>

QString SelfPageTexts::notesButtonTitle(const QString& notes)
{
    return LocalizedString(notes.isEmpty() ? QStringLiteral("NoNotes") : QStringLiteral("NotesPresent"));
}

QString SelfPageTexts::otherEventsSummary(const FTPerson* person)
{
    if (!person)
        return {};
    // The person's other events and the couples' events, in the order of the person's list of events. A couple's
    // marriage that states nothing (a couple the file or the user gave no marriage) is no event the person had.
    EventListOptions options;
    options.relatives = EventListOptions::Relatives::Marriages;
    options.taken = EventListOptions::Taken::Entered;
    const FTEvent* birth = person->birth();
    const FTEvent* death = person->death();
    QString out;
    for (const FTPerson::ListedEvent& listed : person->listedEvents(options)) {
        const FTEvent* e = listed.event;
        if (!e || e == birth || e == death || (e->type() == FTEvent::MarriageEvent && e->isEmptyEvent()))
            continue;
        if (!out.isEmpty())
            out += QStringLiteral(",  ");
        const QString date = ShownDates::of(e);
        // The event as the user reads it (its name, else its kind's), never its GEDCOM tag.
        out += e->name();
        if (!date.isEmpty())
            out += QLatin1Char(' ') + QString(date).replace(QLatin1Char('-'), QLatin1Char(' '));
    }
    return out;
}

bool SelfPageTexts::isMultiLine(const QString& notes)
{
    return notes.contains(QLatin1Char('\n')) || notes.contains(QLatin1Char('\r'));
}

Dates::Person SelfPageTexts::birthDateCheckPerson(const FTPerson* person)
{
    return BirthDateCheckPerson(person);
}

QString SelfPageTexts::lastChangeText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    return QLocale::c().toString(when, QStringLiteral("dd MMM yyyy 'at' HH:mm"));
}
