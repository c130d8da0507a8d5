/*
 * Builds the sentence spoken for a focal person, adding to the lower-cased name only the parts
 * that are known.
 */
#include "diagrams/CdSpeech.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/PlaceParts.h"

QString CdSpeech::focalPersonsText(const FTPerson* person)
{
    if (!person)
        return {};
    QString text = person->name().toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    const FTEvent* birth = person->birth();
    // Year 0 stands for unknown, so a missing birth event and an undated one read alike.
    const long year = birth ? birth->year() : 0;
    const QString place = PlaceParts::shownOf(birth).toLower();
    if (year != 0 || !place.isEmpty()) {
        text += QStringLiteral(". born ");
        if (year != 0)
            text += QStringLiteral(" %1. ").arg(year);
        if (!place.isEmpty())
            text += QStringLiteral(" in %1").arg(place);
    }
    // Unlike the name and place, the title keeps its own case.
    if (!person->title().isEmpty())
        text += QStringLiteral(" .. %1.").arg(person->title());
    return text;
}
