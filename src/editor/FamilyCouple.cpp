/*
 * Works out which two people the family page shows, which of their couples joins them, and the
 * labels, notes and enabled fields that follow from that. forSelectedPerson() places the selected
 * person on one side and a spouse on the other, then looks up their couple; withSpouse() makes a
 * copy with another spouse. The remaining methods read these members, mapping the tags of the
 * page's controls to a partner. createSpouse() stands apart: it changes the database and then has
 * the views refreshed.
 */
#include "editor/FamilyCouple.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/NaturalParentLimit.h"
#include "model/RelationshipWords.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString notesOf(const FTEvent* event)
{
    return event && !event->isDeleted() ? event->notes() : QString();
}
}

int FamilyCouple::labelStyle()
{
    return int(UserDefaults::standard().integerForKey(QStringLiteral("familyLabelStyle")));
}

FamilyCouple FamilyCouple::forSelectedPerson(FTPerson* selected, const std::function<bool(FTPerson*)>& diagramShows)
{
    FamilyCouple c;
    if (!selected || selected->isDeleted())
        return c;
    c.m_selected = selected;
    // Only the male gender leads to the husband's side; a person of unknown sex stands on the
    // wife's side.
    c.m_selectedIsHusband = selected->gender() == L("MaleShort");
    c.m_spouses = selected->spouses();
    FTMoc* moc = selected->moc();
    FTPerson* spouse = spouseToShow(c.m_spouses, moc ? moc->focalPerson() : nullptr, diagramShows);
    (c.m_selectedIsHusband ? c.m_husband : c.m_wife) = selected;
    (c.m_selectedIsHusband ? c.m_wife : c.m_husband) = spouse;
    c.findSpouseRel();
    return c;
}

// With several spouses the focal person wins, then the first one the diagram shows, then the first
// in the list. Without a diagram callback the middle step is skipped.
FTPerson* FamilyCouple::spouseToShow(
    const QList<FTPerson*>& spouses, const FTPerson* focal, const std::function<bool(FTPerson*)>& diagramShows)
{
    if (spouses.isEmpty())
        return nullptr;
    if (spouses.size() == 1)
        return spouses.first();
    for (FTPerson* s : spouses)
        if (s == focal)
            return s;
    if (diagramShows)
        for (FTPerson* s : spouses)
            if (diagramShows(s))
                return s;
    return spouses.first();
}

FamilyCouple FamilyCouple::withSpouse(FTPerson* spouse) const
{
    FamilyCouple c = *this;
    // Someone who is not among the selected person's spouses changes nothing: the copy keeps the
    // spouse and couple it had.
    if (spouse && m_spouses.contains(spouse)) {
        (c.m_selectedIsHusband ? c.m_wife : c.m_husband) = spouse;
        c.findSpouseRel();
    }
    return c;
}

void FamilyCouple::findSpouseRel()
{
    // Cleared first, because a copy made by withSpouse() still carries the couple of the former
    // spouse.
    m_spouseRel = nullptr;
    if (!m_husband || !m_wife)
        return;
    const QList<FTSpouseRel*> couples = m_husband->spouseRels();
    // Of two couples of the same pair the husband's first counts; one couple needs no ordering.
    qsizetype found = 0;
    // Counting stops at the second match, which is enough to know that the order matters. Only
    // then is spouseRelsArray() asked for; a single match is taken from the list at hand.
    for (FTSpouseRel* couple : couples)
        if (couple->partnerOf(m_husband) == m_wife && ++found > 1)
            break;
    if (found == 0)
        return;
    for (FTSpouseRel* couple : found == 1 ? couples : m_husband->spouseRelsArray())
        if (couple->partnerOf(m_husband) == m_wife) {
            m_spouseRel = couple;
            return;
        }
}

QString FamilyCouple::addPartnerText(const FTPerson* partner, bool husbandSide)
{
    if (!partner)
        return L(husbandSide ? "FamilyAddWife" : "FamilyAddHusband");
    // A person of unknown sex may have a partner of either sex.
    return RelationshipWords::byGenderKey(partner, "FamilyAddWife", "FamilyAddHusband", "FamilyAddPartner");
}

QString FamilyCouple::spouseLabel(const QString& gender, bool plural, bool selectedPerson, int style)
{
    if (selectedPerson)
        return {};
    QString label;
    switch (style) {
    case HusbandWife:
        // A partner of unknown sex is neither husband nor wife.
        label = L(gender == L("MaleShort") ? "Husband" : gender == L("FemaleShort") ? "Wife" : "Partner");
        break;
    case SpouseStyle:
        label = L("Spouse");
        break;
    case PartnerStyle:
        label = L("Partner");
        break;
    // AutoAssigned and unknown styles have no wording of their own; labels() supplies the text for
    // AutoAssigned.
    default:
        return {};
    }
    // Only "Wife" has a plural word of its own; the other labels take the suffix.
    if (plural)
        label = label == L("Wife") ? L("Wives") : label + L("pluralization");
    return label;
}

FamilyCouple::Labels FamilyCouple::labels(int style) const
{
    if (!m_selected)
        return {};
    // A partner is labelled by their own sex, not by the side of the page they stand on: the side of a person of
    // unknown sex is only where the page puts them. Several spouses share a label when they share a sex.
    FTPerson* spouse = this->spouse();
    const qsizetype n = m_spouses.size();
    // Without spouses the box waits for one, who is made of the side's sex (createSpouse).
    QString common = n > 0 ? m_spouses.first()->gender() : L(m_selectedIsHusband ? "FemaleShort" : "MaleShort");
    for (const FTPerson* s : m_spouses)
        if (s->gender() != common)
            common.clear();
    QString spouseText = spouseLabel(common, false, false, style);
    if (n >= 2)
        spouseText = QStringLiteral("%1 (%2)").arg(spouseLabel(common, true, false, style)).arg(n);
    else if (n == 1 && spouse)
        spouseText = spouseLabel(spouse->gender(), false, false, style);

    // Replaces the text built above: a marriage event in the couple allows husband or wife,
    // anything less gives the neutral wording.
    if (style == AutoAssigned && m_husband && m_wife) {
        const FTSpouseRel* couple = spouseRel();
        const bool married = couple && !couple->isDeleted() && couple->marriage();
        spouseText = married ? spouseLabel(spouse ? spouse->gender() : QString(), false, false, HusbandWife)
                             : L("Spouse/Partner");
        // Counts couples, not people: one spouse joined to the selected person by two couples
        // gives "(2)" here, while the other styles show no number.
        const qsizetype couples = m_selected->spouseRels().size();
        if (couples >= 2)
            spouseText = QStringLiteral("%1 (%2)").arg(spouseText).arg(couples);
    }
    Labels labels;
    (m_selectedIsHusband ? labels.wife : labels.husband) = spouseText;
    return labels;
}

// Adds only as much as tells the two apart: the bare name when the names differ, the years when
// only these differ, and the record number when both agree. A partner without a name falls back to
// the label.
QString FamilyCouple::whose(const FTPerson* partner, const FTPerson* other, const QString& label)
{
    if (partner && !partner->name().trimmed().isEmpty()) {
        if (!other || other->name() != partner->name())
            return BidiText::shownNameOf(partner);
        // Of one name and the same years (none known, often) the two are told apart by their record numbers, as the
        // merge windows tell two people of one name.
        return other->nameWithBirthAndDeathYears() == partner->nameWithBirthAndDeathYears()
            ? BidiText::shownNameWithIdAndYears(partner)
            : BidiText::shownNameWithYears(partner);
    }
    return label.trimmed().isEmpty() ? L("Spouse") : label.trimmed();
}

const char* FamilyCouple::notesButtonKey(int buttonTag)
{
    // The last digit picks the kind of notes, as in notesFor(): 702 and 812 both mean death notes.
    switch (buttonTag % 10) {
    case 1:
        return "SelfBirthNotes";
    case 2:
        return "SelfDeathNotes";
    default:
        return "Notes";
    }
}

// A person's fields need that person, and the marriage and the children need both partners. Tags
// not listed stay enabled, so a new field that depends on a partner must be added to a case.
bool FamilyCouple::isEnabled(int tag) const
{
    switch (tag) {
    case HusbandGender:
    case HusbandBirthDate:
    case HusbandBirthPlace:
    case HusbandDeathDate:
    case HusbandDeathPlace:
        return m_husband;
    case WifeGender:
    case WifeBirthDate:
    case WifeBirthPlace:
    case WifeDeathDate:
    case WifeDeathPlace:
        return m_wife;
    case MarriageDate:
    case MarriagePlace:
    case MarriageNotes:
    case ChildrenTable:
        return m_husband && m_wife;
    default:
        return true;
    }
}

// The ranges decide the side: 705 is the husband's and 1012 the wife's. Tags 0 to 3 and 100 to 103
// belong to neither and answer null.
FTPerson* FamilyCouple::partnerFor(int tag) const
{
    if ((tag >= 4 && tag < 100) || (tag >= 700 && tag < 800) || (tag >= 1000 && tag < 1010) || tag == 1230)
        return m_husband;
    if ((tag >= 104 && tag < 200) || (tag >= 800 && tag < 900) || (tag >= 1010 && tag < 1020) || tag == 1231)
        return m_wife;
    return nullptr;
}

QString FamilyCouple::notesFor(int buttonTag) const
{
    // Tested before the partners, since these notes hang on the couple's marriage and not on a
    // person. For the rest, 801 leads to the wife and, by its last digit, to her birth notes.
    if (buttonTag == MarriageNotesButton) {
        const FTSpouseRel* couple = spouseRel();
        return couple && !couple->isDeleted() ? notesOf(couple->marriage()) : QString();
    }
    const FTPerson* p = partnerFor(buttonTag);
    if (!p || p->isDeleted())
        return {};
    switch (buttonTag % 10) {
    case 0:
        return p->notes();
    case 1:
        return notesOf(p->birth());
    case 2:
        return notesOf(p->death());
    default:
        return {};
    }
}

FTPerson* FamilyCouple::createSpouse(FTPerson* partner, const QString& name, const QString& gender)
{
    if (!partner || name.trimmed().isEmpty())
        return nullptr;
    FTMoc* moc = partner->moc();
    FTPerson* spouse = partner->addSpouse(name, gender);
    if (!spouse)
        return nullptr;
    // The partner's natural children become the new spouse's too, naturalOrStep() deciding the
    // kind of each link. The refresh waits until all are attached, so that the views read the
    // finished family.
    for (FTPerson* child : partner->naturalChildren())
        spouse->attachChild(child, NaturalParentLimit::naturalOrStep(child, spouse), false, nullptr);
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, moc);
    return spouse;
}
