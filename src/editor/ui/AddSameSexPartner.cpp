/*
 * Runs the partner dialog in two stages: before a partner exists just the name can be typed, and
 * entering it creates the partner and the couple. The name arrives through enteredWithoutPerson,
 * nameEntered() creates the records, and showPartner() then fills the rows and enables the other
 * fields. The partnership's date and place go through callbacks that look at m_spouseRel each time
 * they run, so the fields can be built before there is a couple. A partner passed to the
 * constructor skips the first stage.
 */
#include "editor/ui/AddSameSexPartner.h"

#include "editor/PersonFields.h"
#include "editor/RelativeDialogTexts.h"
#include "editor/SameSexPartnership.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/PersonFieldSet.h"
#include "editor/ui/PlaceField.h"

#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include "platform/Localizer.h"

#include <QGridLayout>
#include <QLabel>

AddSameSexPartner::AddSameSexPartner(FTMoc* moc, FTPerson* person, FTPerson* partner, QWidget* parent)
    : NewParentDialog(moc, PcRelTypesTable::ChildrenWithBirthYears, PcRelCleanup::NoMessage, parent)
    , m_person(person)
    , m_partner(partner)
{
    setObjectName(QStringLiteral("AddSameSexPartner"));
    setWindowTitle(RelativeDialogTexts::sameSexPartnerTitle(person));

    // The couple's date and place, once there is a couple.
    auto marriageValue = [this](const char* key) {
        // The callbacks are, in order, the reader, the writer and the validator, followed by the
        // field's name. They keep the key as a bare pointer, which is sound because the callers
        // pass string literals. QLatin1String makes the comparisons look at the characters rather
        // than the addresses.
        return PersonFieldSet::Value {
            [this, key] {
                const FTEvent* marriage = m_spouseRel ? m_spouseRel->marriage() : nullptr;
                return !marriage ? QString() : QLatin1String(key) == QLatin1String("date") ? marriage->date() : marriage->place();
            },
            [this, key](const QString& value) {
                // An empty value is written just when a marriage exists, so it can clear a date
                // but does not touch a couple that has no marriage event. Without a couple nothing
                // is written.
                if (m_spouseRel && (m_spouseRel->marriage() || !value.isEmpty()))
                    m_spouseRel->setValueForKeyPath(QStringLiteral("marriage.") + QLatin1String(key), value);
            },
            [key](Dates::Field& field) {
                if (QLatin1String(key) == QLatin1String("place"))
                    return ValidatePlaceField(field.string());
                FieldValidation v;
                v.accepted = Dates::validateDateField(field, nullptr);
                v.text = field.string();
                return v;
            },
            LocalizedString(QLatin1String(key) == QLatin1String("date") ? QStringLiteral("FieldPartnershipDate")
                                                                        : QStringLiteral("FieldPartnershipPlace")),
        };
    };
    grid()->addWidget(PersonFieldSet::fieldLabel(LocalizedString(QStringLiteral("PartnershipLabel"))), 3, 0);
    grid()->addWidget(fields().addValue(PartnershipDate, QStringLiteral("partnershipDate"), marriageValue("date")), 3, 1);
    grid()->addWidget(PersonFieldSet::fieldLabel(LocalizedString(QStringLiteral("SelfAt"))), 3, 2);
    fields().addValue(PartnershipPlace, QStringLiteral("partnershipPlace"), marriageValue("place"), true);
    // The place spans columns 3 to 5 of row 3, beside the date in column 1 and the "at" label in
    // column 2.
    grid()->addWidget(fields().placeField(PartnershipPlace), 3, 3, 1, 3);
    fields().field(PartnershipDate)->setToolTip(LocalizedHelpString(QStringLiteral("DateFormatHelp")));
    // Made after the rest of the window, the couple's row is put where it stands in Tab's order: after the death.
    QWidget::setTabOrder(fields().tabStop(PersonFields::DeathPlace), fields().tabStop(PartnershipDate));
    QWidget::setTabOrder(fields().tabStop(PartnershipDate), fields().tabStop(PartnershipPlace));
    // A value typed while there is no person is accepted without effect for other tags; the name
    // goes on to nameEntered().
    fields().enteredWithoutPerson = [this](int tag, const QString& value) {
        return tag != PersonFields::Name || nameEntered(value);
    };
    showPartner();
}

bool AddSameSexPartner::nameEntered(const QString& name)
{
    // With a partner already there, a second call must not create another one. An empty name
    // creates nothing and is accepted, so the user can leave the field blank.
    if (m_partner || name.isEmpty())
        return true;
    // The call also fills m_spouseRel, which spares showPartner() its search and lets the date and
    // place callbacks work from then on.
    m_partner = SameSexPartnership::createPartner(m_person, name, &m_spouseRel);
    // A name the user discarded (people of that name exist) leaves the field empty for another.
    if (!m_partner)
        fields().field(PersonFields::Name)->setValue({});
    showPartner();
    return true;
}

void AddSameSexPartner::showPartner()
{
    // Needed for a partner given to the constructor, whose couple is not known yet. The loop does
    // not stop at a match, so if several couples join the two, the last in the list is used.
    if (m_partner && !m_spouseRel)
        for (FTSpouseRel* couple : m_partner->spouseRels())
            if (couple->partners().contains(m_person))
                m_spouseRel = couple;
    // Also runs with a null partner, at the start and after a discarded name; the loop below then
    // keeps the fields disabled.
    showParent(m_partner, RelativeDialogTexts::childLinksByBirthYear(m_partner));
    // Until the partner exists, its name is the only thing to type.
    for (int tag : { int(PersonFields::Gender), int(PersonFields::BirthDate), int(PersonFields::BirthPlace),
             int(PersonFields::DeathDate), int(PersonFields::DeathPlace), int(PartnershipDate), int(PartnershipPlace) })
        fields().field(tag)->setEnabled(m_partner != nullptr);
    tableViewLabel()->setText(RelativeDialogTexts::sameSexPartnerCaption(m_partner, m_person));
}
