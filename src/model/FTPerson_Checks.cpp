#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTModelDefaults.h"
#include "model/FTPcRel.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/NaturalParentLimit.h"
#include "model/RelationshipWords.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"

// ---- Gender ------------------------------------------------------------------------------------------------------

namespace {
const Key kGender("gender");

// The short words of the two genders. Every box, row and check asks a person's gender, often several times, so each
// thread keeps the words until the tables are read again rather than looking them up under the tables' lock.
const QString& genderShort(bool male)
{
    struct Words {
        int generation = -1;
        QString male;
        QString female;
    };
    thread_local Words words;
    const int generation = Localizer::generation();
    if (words.generation != generation) {
        words.male = LocalizedString(QStringLiteral("MaleShort"));
        words.female = LocalizedString(QStringLiteral("FemaleShort"));
        words.generation = generation;
    }
    return male ? words.male : words.female;
}

// "a man" or "a woman", as a sentence names someone of that sex.
QString sexNoun(bool male)
{
    return LocalizedString(male ? "AMan" : "AWoman");
}

// The step of a change of gender names whose gender it is, as the steps about one person do: "Change Person's
// Gender: Ann Quill".
QString genderChangeName(const FTPerson* person)
{
    return QStringLiteral("%1: %2").arg(FTManagedObject::changeActionName(QString::fromLatin1(FTPerson::kEntityName),
                                            kGender.name()),
        BidiText::shownNameOf(person));
}
}

QString FTPerson::gender() const
{
    return ManagedObject::stringValue(kGender);
}

void FTPerson::setGender(const QString& value)
{
    // Only a change that is recorded is named (nameChangeAction): an import, which records none, spends nothing on
    // the person's name here.
    if (const FTMoc* m = moc(); m && m->undoManager() && m->undoManager()->isUndoRegistrationEnabled()
        && value != gender())
        nameChangeAction(genderChangeName(this));
    ManagedObject::setString(kGender, value);
}

bool FTPerson::isMale() const
{
    return gender() == genderShort(true);
}

bool FTPerson::isFemale() const
{
    return gender() == genderShort(false);
}

char FTPerson::cGender() const
{
    const QByteArray bytes = gender().toLocal8Bit();
    return bytes.isEmpty() ? 0 : bytes.at(0);
}

bool FTPerson::canGenderBeChangedTo(const QString& newGender, QString* error) const
{
    const QString current = gender();
    if (current.isEmpty() || newGender.left(1) == current.left(1) || spouseRels().isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("%1 is married").arg(BidiText::shownNameOf(this));
    return false;
}

bool FTPerson::acceptGenderChange(const QString& newGender)
{
    if (newGender == gender())
        return true;
    const auto shown = [](const FTPerson* p) { return BidiText::shownNameOf(p); };
    const QList<FTPerson*> partners = spouses();
    if (partners.size() >= 2) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("GenderNotChangedSpouses").arg(shown(this)));
        return false;
    }
    // The change and every change it forces (a spouse's sex, links made step links) are one undo step, named for
    // the change, held across the messages that tell of them: one Undo puts everything back.
    const UndoStep step(moc(), genderChangeName(this));
    // Whose natural links became step links, told once for each person, in the words of the link's kind.
    const auto toldStep = [&shown](int changed, const FTPerson* whose) {
        if (changed > 0)
            DisplayAlert(AlertStyle::Warning,
                Counted::text(changed, "GenderMadeStepLinks")
                    .arg(shown(whose), LinkKinds::word(FTPcRel::kStep).toLower()));
    };
    // Only a spouse of the same new gender raises the question; a couple of a man and a woman stays as it is, and
    // so do two partners of unknown sex.
    FTPerson* spouse = partners.isEmpty() ? nullptr : partners.first();
    const bool knownSex = newGender == genderShort(true) || newGender == genderShort(false);
    if (spouse && knownSex && spouse->gender() == newGender) {
        const QString male = LocalizedString("MaleShort");
        const QString female = LocalizedString("FemaleShort");
        const QString opposite = spouse->isMale() ? female : male;
        // The spouse is of a known sex here: the same as the one asked for.
        const QString question = LocalizedString("GenderSpouseOfTheSameSex")
                                     .arg(shown(this), shown(spouse), sexNoun(spouse->isMale()), sexNoun(!spouse->isMale()));
        if (Prompts::current().choose(question, {}, { LocalizedString("Yes"), LocalizedString("No") }) == 0) {
            nameChangeAction(LocalizedString("ChangeGender"));
            spouse->setGender(opposite);
        } else {
            // The children the two share would have two natural parents of one gender: the spouse becomes their
            // step parent. The spouse's children by other partners keep their links.
            const QList<FTPerson*> mine = naturalChildren();
            int changed = 0;
            for (FTPcRel* link : spouse->children()) {
                if (link->intPcRelType() != FTPcRel::kNatural || !mine.contains(link->child()))
                    continue;
                nameChangeAction(LocalizedString("ChangePCRel"));
                link->setPcRelType(FTPcRel::kStep);
                ++changed;
            }
            toldStep(changed, spouse);
        }
    }
    // Any other natural parent of a child of this person (one not married to them) holds the rule of two
    // (NaturalParentLimit) against the new sex too: that parent keeps the link, and this person's own becomes a
    // step link, as the spouse's does above.
    const NaturalParentLimit::Sex newSex = newGender == genderShort(true) ? NaturalParentLimit::Sex::Male
        : newGender == genderShort(false)                                 ? NaturalParentLimit::Sex::Female
                                                                          : NaturalParentLimit::Sex::Unknown;
    int mine = 0;
    for (FTPcRel* link : children()) {
        const FTPerson* child = link->child();
        if (link->intPcRelType() != FTPcRel::kNatural || !child || child->isDeleted())
            continue;
        const NaturalParentLimit::Refusal refusal = NaturalParentLimit(child, this).refusalFor(newSex);
        if (refusal != NaturalParentLimit::SecondFather && refusal != NaturalParentLimit::SecondMother)
            continue;
        nameChangeAction(LocalizedString("ChangePCRel"));
        link->setPcRelType(FTPcRel::kStep);
        ++mine;
    }
    toldStep(mine, this);
    setGender(newGender);
    post(QStringLiteral("GenderChanged"));
    return true;
}

// ---- Before a person is made or deleted
// -------------------------------------------------------------------------------

bool FTPerson::checkDuplicateNames(const QString& name, const QString& gender, FTPerson* relative, int relation)
{
    FTMoc* moc = relative ? relative->moc() : nullptr;
    if (!moc || moc->importThreadIsActive() || relation == 0
        || !UserDefaults::standard().boolForKey(QStringLiteral("duplicateNameWarning")))
        return true;
    QString wanted = name;
    while (wanted.contains(QStringLiteral("  ")))
        wanted.replace(QStringLiteral("  "), QStringLiteral(" "));
    wanted = wanted.trimmed();
    if (wanted.isEmpty())
        return true;

    const int year = relative->birth() ? relative->birth()->year() : 0;
    int from = 0;
    int to = 3000;
    if (year > 0) {
        if (relation == -1) {
            from = year - 20;
            to = year + 100;
        } else if (relation == -2) {
            from = year - 100;
            to = year + 100;
        } else {
            from = year - 100;
            to = year;
        }
    }
    // The typed name is compared as text: "*" and "?" in a name are characters, not wildcards.
    std::vector<FetchRequest::Condition> conditions { FetchRequest::equals(QStringLiteral("name"), wanted) };
    if (!gender.isEmpty())
        conditions.push_back(FetchRequest::equals(QStringLiteral("gender"), gender, TextMatch::Exact));
    FetchRequest request(QString::fromLatin1(FTPerson::kEntityName));
    request.where(FetchRequest::allOf(std::move(conditions))).filter([&](const ManagedObject* o) {
        const FTEvent* b = static_cast<const FTPerson*>(o)->birth();
        return b && b->year() >= from && b->year() <= to;
    });
    QList<FTPerson*> matches;
    for (ManagedObject* o : request.execute(*moc))
        matches << static_cast<FTPerson*>(o);
    if (matches.isEmpty())
        return true;
    QString info = QStringLiteral("\n");
    for (const FTPerson* p : matches)
        info += BidiText::shownNameWithYears(p) + QLatin1Char('\n');
    info += QStringLiteral("\nTo attach an existing person as a child, spouse or parent: Right click on a ghost box in "
                           "the Context Diagram and then select the appropriate option from the pop-up menu.\n\n");
    const QString message = matches.size() == 1
        ? QStringLiteral("The following person with the same name already exists in the database:")
        : QStringLiteral("The following people with the same name already exist in the database:");
    return Prompts::current().choose(message, info, { QStringLiteral("Create New Person"), QStringLiteral("Discard") })
        != 1;
}

bool FTPerson::confirmDeletionOfPerson(FTPerson* person)
{
    if (!person)
        return false;
    const QString shown = BidiText::shownNameOf(person);
    const QString shownWithYears = BidiText::shownNameWithYears(person);
    if (!person->children().isEmpty() && !person->parents().isEmpty()) {
        const QString his = RelationshipWords::byGenderKey(person, "his", "her", "their");
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("You may not delete\n%1 \nwhile %2 has both Parents and Children.\n\nPlease disconnect all "
                           "%3 parents (or all %4 children) and try again.")
                .arg(shownWithYears, RelationshipWords::byGenderKey(person, "he", "she", "heOrShe"), his, his));
        return false;
    }
    FTMoc* moc = person->moc();
    if (moc && moc->modelDefaults()->focalPerson() == person) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 \ncannot be deleted whilst he/she is the focal person in the diagram").arg(shown));
        return false;
    }
    if (!UserDefaults::standard().boolForKey(QStringLiteral("showDeleteWarnings")))
        return true;
    return Prompts::current().choose(QStringLiteral("Are you sure you want to delete \n  %1 ?").arg(shownWithYears), {},
               { LocalizedString("OK"), LocalizedString("Cancel") })
        == 0;
}
