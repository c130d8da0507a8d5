/*
 * Links a person to relatives and to sources. Methods that make a new relative create the record
 * in this person's own store and then join it through attachChild or addSpouseRel, the two places
 * here where links are made. attachChild finishes its checks before it creates anything, so a
 * refusal leaves the database as it was, and it can ask hasNonStepAncestor whether the new link
 * would close a circle. Citing a source is handed to SourceCiting, together with the person's own
 * citations, the texts to show and the step that follows.
 */
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "model/CitationDialogs.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/ModelFlags.h"
#include "model/ModelHooks.h"
#include "model/SourceCiting.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/store/EntityDescription.h"

#include <QSet>

#include <algorithm>
#include <exception>

namespace {
void report(int line, const char* method)
{
    if (const auto& hook = ModelHooks::shared().reportCurrentException)
        hook("FTPerson_Add", line, QString::fromLatin1(method));
    else
        FTLog(QStringLiteral("FTPerson_Add: an exception stopped %1").arg(QString::fromLatin1(method)));
}
}

FTPerson* FTPerson::addChild(const QString& name, const QString& gender, int pcRelType)
{
    FTPerson* child = initInMoc(moc(), name, gender);
    // The ancestor check is off: a child made just above has no links yet and so cannot stand
    // above this person.
    attachChild(child, pcRelType, false, nullptr);
    return child;
}

FTPerson* FTPerson::addParent(const QString& name, const QString& gender, int pcRelType)
{
    FTPerson* parent = initInMoc(moc(), name, gender);
    // The roles turn round: the link is made from the new parent's side, with this person as the
    // child.
    parent->attachChild(this, pcRelType, false, nullptr);
    return parent;
}

FTPerson* FTPerson::addSpouse(const QString& name, const QString& gender)
{
    FTPerson* spouse = initInMoc(moc(), name, gender);
    addSpouseRel(spouse);
    return spouse;
}

// The alert only informs: the couple is made whatever the genders, and null comes back only for a
// null partner.
FTSpouseRel* FTPerson::addSpouseRel(FTPerson* other)
{
    if (!other)
        return nullptr;
    // Only two people known to be of one sex are warned about: two people of unknown gender are no such couple.
    if ((isMale() && other->isMale()) || (isFemale() && other->isFemale()))
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 %2 %3 %4")
                .arg(LocalizedString("AddSameSexUnion"), BidiText::shownNameOf(this), LocalizedString("ConjunctiveAnd"),
                    BidiText::shownNameOf(other)));
    FTSpouseRel* couple = FTSpouseRel::initInMoc(moc());
    couple->addPartnersObject(this);
    couple->addPartnersObject(other);
    return couple;
}

// Step links are not followed, yet someone at the end of one still counts if other links lead to
// them. The starting person is not marked as seen, so asking about the person themself gives true
// when the links loop back.
bool FTPerson::hasNonStepAncestor(const FTPerson* other) const
{
    if (!other)
        return false;
    // Iterative, each person once: deep or looping ancestries neither overflow the stack nor run for ever.
    QSet<const FTPerson*> seen;
    QList<const FTPerson*> pending { this };
    while (!pending.isEmpty()) {
        const FTPerson* person = pending.takeLast();
        for (const FTPcRel* link : person->parents()) {
            const FTPerson* parent = link->parent();
            if (!parent || parent->isDeleted() || link->intPcRelType() == FTPcRel::kStep || seen.contains(parent))
                continue;
            if (parent == other)
                return true;
            seen.insert(parent);
            pending << parent;
        }
    }
    return false;
}

// Null means that no link was made. `reason`, if given, is filled for every refusal except a null
// child and is left untouched on success, so test the returned link and not the text.
FTPcRel* FTPerson::attachChild(FTPerson* child, int pcRelType, bool checkAncestors, QString* reason)
{
    if (!child)
        return nullptr;
    if (child == this) {
        if (reason)
            *reason = LocalizedString("MergeChild1");
        return nullptr;
    }
    // The set itself is read, not a copy: an import links every child this way.
    static const Key kChildLinks("children");
    // A link of any kind counts: someone already joined as a step child cannot be added again as a
    // natural one.
    for (const ManagedObject* o : objects(kChildLinks)) {
        if (static_cast<const FTPcRel*>(o)->child() == child) {
            if (reason)
                *reason = QStringLiteral("%1 %2 %3")
                              .arg(BidiText::shownNameOf(child), LocalizedString("MergeChild2"),
                                  BidiText::shownNameOf(this));
            return nullptr;
        }
    }
    // If Ben is Ann's natural parent, attaching Ben as Ann's child finds him among her ancestors
    // and stops. The kind asked for the new link plays no part, and the alert is shown even when
    // `reason` is null.
    if (checkAncestors && hasNonStepAncestor(child)) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 %2 %3 %4")
                .arg(LocalizedString("AttachChildRecursion"), BidiText::shownNameOf(this),
                    LocalizedString("ConjunctiveAnd"), BidiText::shownNameOf(child)));
        if (reason)
            *reason = LocalizedString("RecursionFound");
        return nullptr;
    }
    FTPcRel* link = FTPcRel::initInMoc(moc());
    link->setParent(this);
    link->setChild(child);
    link->setPcRelType(pcRelType);
    return link;
}

// ---- Citations ---------------------------------------------------------------------------------------------------

FTSourceRel* FTPerson::addReferenceToSource(FTSource* source)
{
    if (!source || !moc())
        return nullptr;
    // The person's own citations; those of its events name the person too but are the events'.
    QList<FTSourceRel*> own;
    for (FTSourceRel* c : sourceRels())
        if (!c->event())
            own << c;
    return SourceCiting {
        CitationDialogs::Kind::Person,
        this,
        own,
        gMergeFromAnotherDatabase ? attributesBeingMerged()
                                  : QStringLiteral("%1, %2").arg(LocalizedString("Name"), LocalizedString("Notes")),
        [] { return LocalizedString("SourceChosenSingle"); },
        [source](int count) {
            return QStringLiteral("%1 %2 %3 %4 %5")
                .arg(LocalizedString("ThereAre"))
                .arg(count)
                .arg(LocalizedString("SourceChosenMultiple1"))
                .arg(source->numericId())
                .arg(LocalizedString("PersonSourceChosenMultiple2"));
        },
        [this] { addReferenceToSourceDidEnd(); } }
        .cite(source);
}

// With no hook the page is empty and the setting alone decides. The setting counts by being
// present: a stored false still brings the refresh.
void FTPerson::addReferenceToSourceDidEnd()
{
    const auto& pageHook = ModelHooks::shared().personEditorPage;
    const QString page = pageHook ? pageHook() : QString();
    if (page == QLatin1String("pSources") || UserDefaults::standard().contains(QStringLiteral("cdCheckForMissingCitations")))
        NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, moc());
}

// Names the attributes that have a value, for example "Person: Gender, Notes" in English, or just
// the first word when none has one.
QString FTPerson::attributesBeingMerged() const
{
    static const QStringList kLeftOut { QStringLiteral("extraData"), QStringLiteral("familyName"),
        QStringLiteral("givenNames"), QStringLiteral("lastChange"), QStringLiteral("namePrefix"),
        QStringLiteral("nameSuffix"), QStringLiteral("nickName"), QStringLiteral("numericId") };
    QStringList names = entity()->attributeNames();
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString text = LocalizedString("Person");
    bool first = true;
    for (const QString& key : names) {
        if (kLeftOut.contains(key) || !value(Key(key)).isValid())
            continue;
        text += first ? QStringLiteral(": ") : QStringLiteral(", ");
        first = false;
        text += key.left(1).toUpper() + key.mid(1).toLower();
    }
    return text;
}
