#include "tools/FamilyNamesEditing.h"

#include "platform/Counted.h"
#include "platform/store/UndoStep.h"

#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FamilyNames.h"
#include "model/ModelProgress.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// "uppercaseFamilyName" off while names are written, put back whatever way the run ends.
class UppercaseOff {
public:
    UppercaseOff()
        : m_saved(UserDefaults::standard().boolForKey(kKey))
    {
        UserDefaults::standard().setBool(kKey, false);
    }
    ~UppercaseOff() { UserDefaults::standard().setBool(kKey, m_saved); }
    UppercaseOff(const UppercaseOff&) = delete;
    UppercaseOff& operator=(const UppercaseOff&) = delete;

private:
    static inline const QString kKey = QStringLiteral("uppercaseFamilyName");
    bool m_saved;
};

QString familyNameOf(const FTPerson* person) { return FamilyNames::listedUnder(*person); }

// Writes `to` over the family name that stands at `at` for `length` letters of the person's name. Renaming and the
// conversions change how a family name is written, not which words of the name it is: a family name that stands
// where the name would not put it (a GEDCOM "/Kovacs/ Janos") stays the family name, and the given names stay.
// The family name is `to`, whole, whatever its first word: "Saint John" for "St. John" (no particle), "Hart Davis"
// for "Hart-Davis", where the rule of a typed name would keep only the last word.
void rewriteFamilyName(FTPerson* person, qsizetype at, qsizetype length, const QString& to)
{
    const QString name = person->name();
    const QString family = person->familyName();
    const QString given = person->givenNames();
    person->setName(name.left(at) + to + name.mid(at + length));
    if (family.size() < length)
        return;
    // The family name a person is listed under is the stored one without the suffixes after it.
    const QString renamed = to + family.mid(length);
    if (person->familyName() != renamed)
        person->setFamilyName(renamed);
    if (person->givenNames() != given)
        person->setGivenNames(given);
}
}

FamilyNamesEditing::FamilyNamesEditing(FTMoc* moc)
    : m_moc(moc)
{
}

QString FamilyNamesEditing::converted(const QString& familyName, int mode, FamilyNames::LeftAlone* why)
{
    return FamilyNames::converted(familyName,
        mode == Uppercase ? FamilyNames::Conversion::Capitals : FamilyNames::Conversion::Capitalised, why);
}

QStringList FamilyNamesEditing::familyNames() const
{
    if (!m_moc)
        return {};
    QHash<QString, int> written;
    ReleasingWalk walk(*m_moc);
    m_moc->forEachObject(QString::fromLatin1(FTPerson::kEntityName), [&written, &walk](ManagedObject* o) {
        walk.releasePoint();
        const QString family = familyNameOf(static_cast<FTPerson*>(o));
        if (!family.isEmpty())
            ++written[family];
        return true;
    });
    // One entry for each family name as the one name fold tells names apart, which is whom the entry lists and
    // renames: "St. John" as typed, "St.\u00a0John" as the import joins its words and "St. JOHN" as the capitals
    // setting stores a typed one are one family. It is shown as most of its people write it (as it reads: a
    // no-break space is a blank), the first in the order of names where as many write it otherwise. Each name as
    // written is folded once, not once for each person.
    struct Entry {
        QString shown;
        int count = 0;
    };
    QHash<QString, QHash<QString, int>> forms; // fold -> written as read -> people
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        forms[TextMatch::foldName(it.key())][TextMatch::asRead(it.key())] += it.value();
    QStringList names;
    names.reserve(forms.size());
    for (const QHash<QString, int>& family : std::as_const(forms)) {
        Entry best;
        for (auto it = family.cbegin(); it != family.cend(); ++it)
            if (it.value() > best.count || (it.value() == best.count && TextMatch::nameBefore(it.key(), best.shown)))
                best = Entry { it.key(), it.value() };
        names << best.shown;
    }
    TextMatch::sortNames(names);
    return names;
}

QStringList FamilyNamesEditing::filtered(const QStringList& names, const QString& text)
{
    if (text.isEmpty())
        return names;
    const QString part = TextMatch::fold(text);
    QStringList out;
    for (const QString& name : names)
        if (TextMatch::fold(name).contains(part))
            out << name;
    return out;
}

QList<FTPerson*> FamilyNamesEditing::peopleWithFamilyName(const QString& familyName) const
{
    if (!m_moc)
        return {};
    QList<FTPerson*> people;
    if (familyName.isEmpty()) {
        people = m_moc->fetch<FTPerson>();
    } else {
        // Most names are plain (ASCII letters and single blanks): NameFold compares them in place, without a
        // folded copy.
        const TextMatch::NameFold wanted(familyName);
        ReleasingWalk walk(*m_moc);
        people = m_moc->fetch<FTPerson>([&wanted, &walk](const FTPerson* p) {
            walk.releasePoint();
            return TextMatch::NameFold(familyNameOf(p)).compare(wanted) == 0;
        });
    }
    TextMatch::sortByName(people, [](const FTPerson* p) { return p->name(); });
    return people;
}

int FamilyNamesEditing::changeFamilyNamesFrom(
    const QString& oldName, const QString& newNameTyped, const QList<FTPerson*>& people)
{
    const QString newName = newNameTyped.trimmed();
    // A family name of several words ("van der Berg") is renamed as typed, as one of one word is.
    if (!m_moc || oldName.isEmpty() || newName.isEmpty() || oldName == newName)
        return 0;
    int changed = 0;
    {
        UppercaseOff uppercaseOff;
        UndoStep pass(m_moc, QStringLiteral("%1: %2").arg(L("RenameFamilyName"), BidiText::shownChange(oldName, newName)));
        // The people the entry of `oldName` lists (peopleWithFamilyName()): their family names are the one name
        // fold of it, however each writes it ("St. JOHN" as the capitals setting stored it, "St.\u00a0John").
        const TextMatch::NameFold wanted(oldName);
        for (FTPerson* person : people) {
            const QString name = person->name();
            // The family name where it stands in the name, before any suffixes.
            const QString family = familyNameOf(person);
            if (TextMatch::NameFold(family).compare(wanted) != 0)
                continue;
            const qsizetype at = FamilyNames::indexIn(name, family);
            if (at < 0)
                continue;
            const QString renamed = name.left(at) + newName + name.mid(at + family.size());
            // Written so already: nothing to ask.
            if (renamed == name)
                continue;
            const QString question
                = QStringLiteral("%1\n\n%2\n\n%3\n\n%4\n")
                      .arg(L("Change"), BidiText::shownName(name), L("ConjunctiveTo"), BidiText::shownName(renamed));
            if (Prompts::current().choose(question, {}, {L("Yes"), L("No")}) != 0)
                continue;
            rewriteFamilyName(person, at, family.size(), newName);
            ++changed;
        }
    }
    if (changed > 0)
        m_moc->saveMoc();
    return changed;
}

int FamilyNamesEditing::convertAllFamilyNamesUsingMode(int mode, ModelProgress* progress)
{
    if (!m_moc || (mode != Capitalised && mode != Uppercase))
        return 0;
    const QString question = mode == Capitalised ? L("Decapitalize") : L("Capitalize");
    if (Prompts::current().choose(question, {}, {L("Continue"), L("Cancel")}) != 0)
        return -1;
    int changed = 0;
    // The names left to the user, by the reason they are.
    QSet<QString> joined;
    QSet<QString> particlesInCapitals;
    {
        UppercaseOff uppercaseOff;
        UndoStep pass(m_moc, mode == Capitalised ? L("CapitaliseFamilyNames") : L("UppercaseFamilyNames"));
        ReleasingWalk walk(*m_moc);
        const QList<FTPerson*> people = m_moc->fetch<FTPerson>();
        ModelProgress::Steps steps(progress, people.size(), 5);
        if (progress)
            progress->setPercent(0);
        for (qsizetype i = 0; i < people.size(); ++i) {
            steps.at(i);
            walk.releasePoint();
            FTPerson* person = people[i];
            const QString family = familyNameOf(person);
            if (family.isEmpty())
                continue;
            const QString name = person->name();
            // Most names end with their family name.
            const qsizetype at = name == family ? -1
                : name.endsWith(family) && name.size() > family.size() && name[name.size() - family.size() - 1] == u' '
                ? name.size() - family.size()
                : FamilyNames::indexIn(name, family);
            // The family name as the name writes it, which may differ in case from the one stored beside it.
            const QString written
                = at < 0 || QStringView(name).mid(at, family.size()) == family ? family : name.mid(at, family.size());
            FamilyNames::LeftAlone why = FamilyNames::LeftAlone::Joined;
            const QString to = converted(written, mode, &why);
            if (to.isNull()) {
                (why == FamilyNames::LeftAlone::Joined ? joined : particlesInCapitals).insert(family);
                continue;
            }
            if (at < 0 || to.isEmpty() || to == written)
                continue;
            rewriteFamilyName(person, at, family.size(), to);
            ++changed;
        }
    }
    if (progress)
        progress->setPercent(0);
    DisplayResult(*m_moc, Counted::text(changed, "NumNamesChanged"));
    // One message: each reason, then its names.
    QString title;
    QString info;
    for (const auto& [names, reason] : {std::pair(&joined, "NamesIgnored"),
                                        std::pair(&particlesInCapitals, "NamesIgnoredParticles")}) {
        if (names->isEmpty())
            continue;
        QStringList list(names->begin(), names->end());
        TextMatch::sortNames(list);
        if (title.isEmpty())
            title = QStringLiteral("\n%1").arg(L(reason));
        else
            info += QStringLiteral("\n%1\n\n").arg(L(reason));
        for (const QString& name : std::as_const(list))
            info += QStringLiteral("  %1\n").arg(name);
    }
    if (!title.isEmpty())
        Alerts::showMe(title, info);
    return changed;
}
