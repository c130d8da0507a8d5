/*
 * Answers the model's lookups: which person and view are current, which records match a typed
 * name, what gender a first name suggests, and which sources and source types are there. The
 * current people and view are kept in the model defaults, and asking for a person may fill them
 * in: the selected person falls back to the focal person, who falls back to the first person by
 * number or to a new one. The searches only read. confirmGender() builds on genderForName() and
 * asks the user only when the entered gender differs from the usual one.
 */
#include "model/FTMoc.h"

#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/TextMatch.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

// Not a plain getter: with no focal person stored, it picks one and stores it, and may create a
// view or a person on the way. Callers therefore get a person even from an empty database, at the
// price of a changed model.
FTPerson* FTMoc::focalPerson()
{
    FTModelDefaults* defaults = modelDefaults();
    if (FTPerson* focal = defaults->focalPerson())
        return focal;
    FTPerson* person = firstPersonInDatabaseWhoIsNot(nullptr);
    bool madeOne = false;
    if (person) {
        // An existing ancestral view is reused; a new one is made only for a person without one. A
        // person created below gets no view, and the current view is then left as it was.
        FTProjectView* view = person->ancestralView();
        if (!view) {
            view = FTProjectView::initInMoc(this);
            view->setRootPersonInAncestralView(person);
            view->setName(QStringLiteral("%1's ancestors").arg(person->name()));
            view->clearAncestorsSet();
        }
        defaults->setCurrentView(view);
    } else {
        person = FTPerson::initInMoc(this, QStringLiteral("name"), LocalizedString("MaleShort"));
        madeOne = true;
    }
    // Stored before the alert is shown, so that a call made while the alert is up finds this
    // person instead of creating another.
    setFocalPerson(person);
    if (madeOne)
        DisplayAlert(AlertStyle::Warning, QStringLiteral("Empty model"));
    return person;
}

void FTMoc::setFocalPerson(FTPerson* person)
{
    modelDefaults()->setFocalPerson(person);
}

// The fallback is stored as well, so the selection stays on this person even if the focal person
// changes later.
FTPerson* FTMoc::selectedPerson()
{
    if (FTPerson* selected = modelDefaults()->selectedPerson())
        return selected;
    FTPerson* focal = focalPerson();
    setSelectedPerson(focal);
    return focal;
}

void FTMoc::setSelectedPerson(FTPerson* person)
{
    modelDefaults()->setSelectedPerson(person);
}

FTProjectView* FTMoc::projectView()
{
    return modelDefaults()->currentView();
}

QString FTMoc::modelName() const
{
    // Only the last suffix is dropped: "family.tree.db" gives "family.tree".
    return QFileInfo(databaseURL()).completeBaseName();
}

// Passing null excludes nobody. The answer is null when there are no people, or when the only one
// is the person excluded.
FTPerson* FTMoc::firstPersonInDatabaseWhoIsNot(const FTPerson* person) const
{
    FTLog(QStringLiteral("get firstPersonInDatabaseWhoIsNot"));
    FetchRequest request(QString::fromLatin1(FTPerson::kEntityName));
    // Two rows are enough, since at most one of them can be the excluded person: with people 1 and
    // 2, excluding 1 gives 2 and excluding 2 gives 1.
    request.sortBy(QStringLiteral("numericId")).limit(2);
    const QList<ManagedObject*> people = request.execute(*this);
    if (people.isEmpty())
        return nullptr;
    if (people.first() != person)
        return static_cast<FTPerson*>(people.first());
    return people.size() > 1 ? static_cast<FTPerson*>(people[1]) : nullptr;
}

QList<ManagedObject*> FTMoc::fetchAllForEntity(const QString& entityName) const
{
    FTLog(QStringLiteral("fetchAllForEntity %1").arg(entityName));
    return fetch(entityName);
}

QList<ManagedObject*> FTMoc::findObjectName(const QString& text, const QString& entityName) const
{
    // The title setting counts only for people; for other entities the search stays on the name
    // alone.
    const bool withTitles = UserDefaults::standard().boolForKey(QStringLiteral("includeTitlesInSearch"))
        && entityName == QLatin1String(FTPerson::kEntityName);
    if (text.isEmpty())
        return {};
    // Every word begins the name (or the title) or one of its words. A hyphen or any other character that is not
    // part of a word parts the typed words as it parts the names searched.
    std::vector<FetchRequest::Condition> words;
    for (const QString& piece : TextMatch::searchWords(text)) {
        if (withTitles)
            words.push_back(FetchRequest::anyOf({ FetchRequest::beginsWord(QStringLiteral("name"), piece),
                FetchRequest::beginsWord(QStringLiteral("title"), piece) }));
        else
            words.push_back(FetchRequest::beginsWord(QStringLiteral("name"), piece));
    }
    FetchRequest request(entityName);
    // All the words must match, but in no particular order: "Smi Jo" finds "John Smith". With
    // titles on, one word may match the title and another the name.
    request.where(FetchRequest::allOf(std::move(words)));
    QList<ManagedObject*> found = request.execute(*this);
    // In the order names are shown in everywhere ("Émile" among the E's), not the file's.
    static const Key kName("name");
    TextMatch::sortByName(found, [](const ManagedObject* o) { return o->stringValue(kName); });
    return found;
}

QList<FTPerson*> FTMoc::findPeopleWithName(const QString& pattern) const
{
    if (pattern.isEmpty())
        return {};
    QList<FTPerson*> people = fetch<FTPerson>([&](const FTPerson* p) { return TextMatch::like(p->name(), pattern); });
    // The sort text includes the years, which gives people of the same name an order among
    // themselves.
    TextMatch::sortByName(people, [](const FTPerson* p) { return p->nameWithBirthAndDeathYears(); });
    return people;
}

// Takes a vote among the people already in the database who share the first word of the name. A
// null result means no suggestion: the word is missing or shorter than two characters, nobody
// votes, or the vote is tied.
QString FTMoc::genderForName(const QString& name, QString* firstName) const
{
    // Cleared first, so that the early return below never leaves the caller's old text in place.
    if (firstName)
        *firstName = QString();
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first().size() < 2)
        return QString();
    const QString first = words.first();
    const QString male = LocalizedString("MaleShort");
    const QString female = LocalizedString("FemaleShort");
    int males = 0;
    int females = 0;
    FetchRequest namesakes(QString::fromLatin1(FTPerson::kEntityName));
    // The separator after the word keeps longer names out of the vote: "Jo" must not count "John
    // Smith".
    namesakes.where(FetchRequest::anyOf({ FetchRequest::beginsWith(QStringLiteral("name"), first + QLatin1Char(' ')),
        FetchRequest::beginsWith(QStringLiteral("name"), first + QLatin1Char('_')) }));
    for (const ManagedObject* o : namesakes.execute(*this)) {
        const auto* p = static_cast<const FTPerson*>(o);
        if (p->gender() == male)
            ++males;
        else if (p->gender() == female)
            ++females;
    }
    if (firstName)
        *firstName = FTManagedObject::capitalized(first);
    // Three males and one female give male; two of each fall through to the null result. People of
    // neither gender were not counted.
    if (males > females)
        return male;
    if (females > males)
        return female;
    return QString();
}

// Returns the gender to use: the entered one unasked when there is no usual gender or it agrees,
// otherwise the user's choice. A cancelled prompt gives a null string, which callers must tell
// apart from a gender.
QString FTMoc::confirmGender(const QString& name, const QString& gender) const
{
    QString first;
    const QString usual = genderForName(name, &first);
    if (usual.isNull() || gender == usual)
        return gender;
    const QString male = LocalizedString("MaleShort");
    const QString female = LocalizedString("FemaleShort");
    auto word = [&](const QString& g) {
        if (g == male)
            return LocalizedString("Male");
        if (g == female)
            return LocalizedString("Female");
        return LocalizedString("Unknown");
    };
    const QString quote = QStringLiteral("\"");
    const QString message = QStringLiteral("%1 %2'%3 %4")
                                .arg(LocalizedString("PleaseConfirm"), name, LocalizedString("possessiveSuffix"),
                                    LocalizedString("gender"));
    const QString info = QStringList { LocalizedString("YouEntered"), quote + word(gender) + quote,
        LocalizedString("but"), quote + first + quote, LocalizedString("isUsually"), quote + word(usual) + quote }
                             .join(QLatin1Char(' '));
    // The cases follow the order of the buttons, so the two must be changed together. The choice
    // is returned even if it is the gender first entered.
    switch (Prompts::current().choose(
        message, info, { LocalizedString("Male"), LocalizedString("Female"), LocalizedString("Cancel") })) {
    case 0:
        return male;
    case 1:
        return female;
    default:
        return QString();
    }
}

// The result maps the URI of each given source to its equal in this model; sources without one
// have no entry. Each is compared with this model's sources until one fits, so 200 given against
// 1000 here can take 200,000 comparisons.
QHash<QString, FTSource*> FTMoc::findMatchingSources(const QList<FTSource*>& sources) const
{
    const unsigned options = FTManagedObject::CompareWithoutLastChange | FTManagedObject::CompareWithoutNumericId
        | FTManagedObject::CompareWithoutThumbNailImageData | FTManagedObject::CompareWithoutExtraData;
    const QList<FTSource*> mine = fetch<FTSource>();
    QHash<QString, FTSource*> matches;
    for (const FTSource* theirs : sources) {
        for (FTSource* candidate : mine) {
            const std::optional<QStringList> differences = candidate->compareWith(theirs, options);
            // Only a comparison that took place and found no differences is a match; an absent
            // result is not. The first match wins, and the break keeps a later duplicate from
            // replacing it.
            if (differences && differences->isEmpty()) {
                matches.insert(theirs->objectURI(), candidate);
                break;
            }
        }
    }
    return matches;
}

QStringList FTMoc::sourceTypes() const
{
    QSet<QString> seen;
    QStringList types;
    // Skips empty and repeated types, so a source using a built-in type adds nothing. The test is
    // case-sensitive: "Book" and "book" would both be listed.
    auto add = [&](const QString& t) {
        if (!t.isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            types << t;
        }
    };
    // The built-in types; the ninth of the table is no longer offered.
    const QString builtIn[] = { LocalizedString("FTMocSrcTypArray1"), LocalizedString("FTMocSrcTypArray2"),
        LocalizedString("FTMocSrcTypArray3"), LocalizedString("FTMocSrcTypArray4"),
        LocalizedString("FTMocSrcTypArray5"), LocalizedString("FTMocSrcTypArray6"),
        LocalizedString("FTMocSrcTypArray7"), LocalizedString("FTMocSrcTypArray8"),
        LocalizedString("FTMocSrcTypArray10"), LocalizedString("FTMocSrcTypArray11"),
        LocalizedString("FTMocSrcTypArray12"), LocalizedString("FTMocSrcTypArray13"),
        LocalizedString("FTMocSrcTypArray14"), LocalizedString("FTMocSrcTypArray15"),
        LocalizedString("FTMocSrcTypArray16"), LocalizedString("FTMocSrcTypArray17"),
        LocalizedString("FTMocSrcTypArray18"), LocalizedString("FTMocSrcTypArray19"),
        LocalizedString("FTMocSrcTypArray20") };
    for (const QString& t : builtIn)
        add(t);
    for (const FTSource* source : fetch<FTSource>())
        add(source->type());
    // Sorted only after both groups are in, which mixes the types found in sources with the
    // built-in ones.
    std::sort(types.begin(), types.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return types;
}
