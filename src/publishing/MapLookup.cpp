/*
 * Builds the address a map view opens with for an event, and a localized line describing that
 * event. The address starts from the event's shown place, encoded and handed to the given
 * provider; a web address saved with the event can take its place, as a user default or the
 * caller's callback decides. The description is put together separately, from owner, date and
 * event type. Nothing is kept between calls.
 */
#include "publishing/MapLookup.h"

#include "publishing/MapProvider.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"
#include "model/PlaceParts.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

QString MapLookup::placeQuery(const QString& place)
{
    // The replacements run before the encoding, which would turn "&" into "%26" and spaces into
    // "%20" and leave them nothing to match.
    QString text = place;
    text.replace(QLatin1String("&"), QStringLiteral(" %1 ").arg(L("ConjunctiveAnd")));
    text.remove(QLatin1Char('"'));
    text.replace(QLatin1String(" Co."), QStringLiteral(" %1").arg(L("County")));
    text.replace(QLatin1String(" Co "), QStringLiteral(" %1 ").arg(L("County")));
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl MapLookup::initialUrl(const FTEvent& event, const MapProvider& provider,
                           const std::function<bool(const QString& question)>& useSavedAddress)
{
    const QString place = PlaceParts::shownOf(&event);
    if (place.isEmpty())
        return provider.defaultUrl();
    const QUrl query = provider.queryUrl(placeQuery(place));
    const QUrl saved = event.googleMapUrl();
    // An empty or invalid address fails here too, so an event with nothing saved gets the look-up.
    const bool web = saved.isValid() && (saved.scheme() == QLatin1String("http") || saved.scheme() == QLatin1String("https"));
    if (!web)
        return query;
    if (UserDefaults::standard().boolForKey(QStringLiteral("useGeocodeToInitialise")))
        return saved;
    const QString question = QStringLiteral("%1:\n%2").arg(L("GeocodeQuery"), place);
    // An empty callback counts as a no.
    return useSavedAddress && useSavedAddress(question) ? saved : query;
}

QString MapLookup::eventDescription(const FTEvent& event)
{
    // A death known by anything but its date happened on a date not known (KnownDeath).
    const QString ownDate = ShownDates::of(&event);
    const FTPerson* dying = event.type() == FTEvent::DeathEvent ? event.person() : nullptr;
    // Only the event that is its person's own death() takes the date from KnownDeath; any other
    // keeps ownDate.
    const QString date = dying && dying->death() == &event ? KnownDeath::shownDate(dying) : ownDate;
    const bool deathUndated = ownDate.isEmpty() && !date.isEmpty();
    QString preposition;
    // A date without a day takes "in" ("in 1925"), one with a day takes "on". A nonzero qual()
    // gets no preposition here, nor does a death whose shown text is not its own date.
    if (event.qual() == 0 && !ShownDates::undatedButHappened(&event) && !deathUndated)
        preposition = QStringLiteral("%1 ").arg(event.day() != 0 ? L("ConjunctiveOn") : L("ConjunctiveIn"));
    const QString datePart = preposition + (date.isEmpty() ? QStringLiteral("?") : date);
    // The line starts with the name: kept to itself, a right-to-left name leaves the words after it in order.
    const QString owner = BidiText::shownOwnerNameOf(&event);
    switch (event.type()) {
    case FTEvent::BirthEvent:
        return QStringLiteral("%1 %2 %3 %4:").arg(owner, L("wasBorn"), datePart, L("ConjunctiveAt"));
    case FTEvent::DeathEvent:
        return QStringLiteral("%1 %2 %3 %4:").arg(owner, L("died"), datePart, L("ConjunctiveAt"));
    case FTEvent::MarriageEvent: {
        // The couple's names are joined by the marriage mark ("A +. B"): here they read "A and B".
        QString couple = owner;
        const QString andWord = QStringLiteral(" %1 ").arg(L("ConjunctiveAnd"));
        // The localized mark goes first, then the literal "+", so names joined by either form come
        // out alike.
        couple.replace(QStringLiteral(" %1. ").arg(L("MarriageShort")), andWord);
        couple.replace(QLatin1String(" +. "), andWord);
        return QStringLiteral("%1 %2 %3 %4:").arg(couple, L("wereMarried"), datePart, L("ConjunctiveAt"));
    }
    case FTEvent::OtherPersonalEvent:
    case FTEvent::OtherMarriageEvent:
        return QStringLiteral("%1 : %2 %3 %4:").arg(owner, event.name(), datePart, L("ConjunctiveAt"));
    default:
        return {};
    }
}
