/*
 * Builds the tagged fields of a person, shows the stored values in them and writes back what the
 * user types. Every field, including the typing part of a place, is kept in one table by tag, so
 * loading, ending and clearing treat them alike. When an edit wants to end, the field calls back
 * into the set, which checks the text, refuses or stores it, and shows the stored value again. A
 * tag may instead carry its own functions for a value kept outside the person, and these take
 * precedence over the person's value.
 */
#include "editor/ui/PersonFieldSet.h"

#include "editor/PersonFields.h"
#include "editor/ui/EditorHooks.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/EditorTags.h"
#include "editor/ui/LineEditDateField.h"
#include "editor/ui/PlaceField.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QGridLayout>
#include <QLabel>

PersonFieldSet::PersonFieldSet(QWidget* owner)
    : QObject(owner)
{
}

EditorLineEdit* PersonFieldSet::add(int tag, const QString& objectName)
{
    auto* edit = new EditorLineEdit;
    edit->setObjectName(objectName);
    setViewTag(edit, tag);
    // The field keeps a pointer to this set, so the set has to exist for as long as an edit can
    // end.
    edit->shouldEndEditing = [this, tag] { return shouldEndEditing(tag); };
    if (tag == PersonFields::Gender) {
        // Up to eight characters can be typed, though the width is measured for three wide
        // letters; longer text scrolls inside the field.
        edit->setMaxLength(8);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 16);
    }
    if (tag == PersonFields::BirthDate || tag == PersonFields::DeathDate) {
        edit->setToolTip(LocalizedHelpString(QStringLiteral("DateFormatHelp")));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("abt 30 Sep 2000")) + 12);
    }
    m_fields.insert(tag, edit);
    // Comes after the insertion, because nameField() finds the field through the table.
    nameField(tag);
    return edit;
}

PlaceField* PersonFieldSet::addPlace(int tag, const QString& objectName)
{
    // Made without a parent, as the other fields are: a field takes its place in the window's Tab order when it
    // is laid out, and one made inside the window beforehand would come first in it, wherever it stands.
    PlaceField* place = EditorHooks::makePlaceField(nullptr);
    setViewTag(place, tag);
    // A place is in both tables: here for its database and Tab stop, and by its typing field in
    // m_fields for everything done to all fields.
    m_places.insert(tag, place);
    EditorLineEdit* edit = place->lineEdit();
    edit->setObjectName(objectName);
    edit->shouldEndEditing = [this, tag] { return shouldEndEditing(tag); };
    m_fields.insert(tag, edit);
    nameField(tag);
    return place;
}

EditorLineEdit* PersonFieldSet::addValue(int tag, const QString& objectName, Value value, bool place)
{
    // Stored before the field is made, because add() and addPlace() name the field at once and
    // fieldName() looks here for the name. In the value, read and validate may be left empty, but
    // write is called whenever the text has changed.
    m_values.insert(tag, std::move(value));
    return place ? addPlace(tag, objectName)->lineEdit() : add(tag, objectName);
}

QString PersonFieldSet::fieldName(int tag) const
{
    const auto custom = m_values.constFind(tag);
    const QString what = custom != m_values.cend() && !custom->name.isEmpty() ? custom->name
                                                                              : PersonFields::fieldName(tag);
    return m_whose.isEmpty() ? what : QStringLiteral("%1, %2").arg(what, m_whose);
}

void PersonFieldSet::nameField(int tag)
{
    const QString name = fieldName(tag);
    if (EditorLineEdit* edit = m_fields.value(tag))
        edit->setAccessibleName(name);
    // The field typed into, and the box around it that the keyboard reaches (the places combo box).
    if (PlaceField* place = m_places.value(tag); place && place->focusProxy())
        place->focusProxy()->setAccessibleName(name);
}

void PersonFieldSet::setWhose(const QString& whose)
{
    if (whose == m_whose)
        return;
    m_whose = whose;
    // Renames the fields already made; those added later pick up m_whose as they are named, so the
    // order of the calls does not matter.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        nameField(it.key());
}

QLabel* PersonFieldSet::fieldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

int PersonFieldSet::addNameAndLifeRows(QGridLayout* grid)
{
    using F = PersonFields;
    auto label = [](const char* key) { return fieldLabel(LocalizedString(QString::fromLatin1(key))); };
    grid->addWidget(label("SelfName"), 0, 0);
    grid->addWidget(add(F::Name, QStringLiteral("name")), 0, 1, 1, 3);
    grid->addWidget(label("SelfGender"), 0, 4);
    grid->addWidget(add(F::Gender, QStringLiteral("gender")), 0, 5, Qt::AlignLeft);
    const int dates[][2] = { { F::BirthDate, F::BirthPlace }, { F::DeathDate, F::DeathPlace } };
    // The first pass fills row 1 with the birth, the second row 2 with the death: label in column
    // 0, date in 1, "at" in 2 and the place across 3 to 5, under the gender's label and field.
    for (int i = 0; i < 2; ++i) {
        const bool birth = i == 0;
        grid->addWidget(label(birth ? "SelfBorn" : "SelfDied"), 1 + i, 0);
        grid->addWidget(add(dates[i][0], birth ? QStringLiteral("birthDate") : QStringLiteral("deathDate")), 1 + i, 1);
        grid->addWidget(label("SelfAt"), 1 + i, 2);
        grid->addWidget(addPlace(dates[i][1], birth ? QStringLiteral("birthPlace") : QStringLiteral("deathPlace")), 1 + i, 3, 1, 3);
    }
    // Spare width is shared two to three between the date column and the place column.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    return 3;
}

EditorLineEdit* PersonFieldSet::field(int tag) const
{
    return m_fields.value(tag);
}

PlaceField* PersonFieldSet::placeField(int tag) const
{
    return m_places.value(tag);
}

QWidget* PersonFieldSet::tabStop(int tag) const
{
    // Asked first, since the tag of a place is found in m_fields as well and would give the typing
    // field.
    if (PlaceField* place = m_places.value(tag))
        return place;
    return m_fields.value(tag);
}

void PersonFieldSet::setPerson(FTPerson* person)
{
    // Set before load(), which reads from it. An open edit keeps its text through load(), so an
    // edit meant for the earlier person has to be ended before this call.
    m_person = person;
    for (PlaceField* place : std::as_const(m_places))
        place->setMoc(person ? person->moc() : nullptr);
    load();
}

QString PersonFieldSet::read(int tag) const
{
    if (m_values.contains(tag))
        return m_values[tag].read ? m_values[tag].read() : QString();
    return PersonFields::read(tag, m_person);
}

void PersonFieldSet::load()
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (!it.value()->isEditing())
            it.value()->setValue(read(it.key()));
        else
            it.value()->setStoredValue(read(it.key()));
    }
}

bool PersonFieldSet::endEditing()
{
    // Stops at the first refusal. The table has no fixed order, so by then some fields may have
    // been stored while others are still open.
    for (EditorLineEdit* edit : std::as_const(m_fields))
        if (edit->isEditing() && !edit->endEditing())
            return false;
    return true;
}

void PersonFieldSet::finishEditing()
{
    // Unlike endEditing(), carries on past a refusal and puts the stored value back in that field,
    // so one bad entry does not keep the others from being stored.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        if (it.value()->isEditing() && !it.value()->endEditing())
            it.value()->setValue(read(it.key()));
}

void PersonFieldSet::clear()
{
    // Touches only the fields: the person stays set and nothing is written here.
    for (EditorLineEdit* edit : std::as_const(m_fields))
        edit->setValue({});
}

void PersonFieldSet::setEnabled(bool enabled)
{
    for (EditorLineEdit* edit : std::as_const(m_fields))
        edit->setEnabled(enabled);
}

// Decides whether the edit of a field may end; false keeps it open. The order matters: check the
// text, report, make sure the person is still the same, store, then show what was stored.
bool PersonFieldSet::shouldEndEditing(int tag)
{
    EditorLineEdit* edit = m_fields.value(tag);
    if (!edit)
        return true;
    // Remembered because report() can let other events in, after which m_person may be someone
    // else.
    FTPerson* person = m_person;
    LineEditDateField typed(edit);
    const auto custom = m_values.constFind(tag);
    const FieldValidation v = custom != m_values.cend() && custom->validate ? custom->validate(typed)
                                                                          : PersonFields::validate(tag, typed, m_person);
    if (!v.accepted) {
        // Setting the text of a line edit drops its selection and undo history, so it is done only
        // when the check changed the text.
        if (edit->text() != v.text)
            edit->setText(v.text);
        v.report();
        return false;
    }
    if (!v.message.isEmpty())
        v.report();
    // Another person shown while a message was up: what was typed for the first one is not written to them.
    if (m_person != person)
        return true;
    // With nobody to write to, the text goes to the owner's function, which may make the person
    // and call setPerson(). The value is then read afresh. Neither the write below nor
    // didEndEditing follows on this path.
    if (!m_person && custom == m_values.cend()) {
        if (enteredWithoutPerson && !enteredWithoutPerson(tag, v.text))
            return false;
        edit->setValue(read(tag));
        return true;
    }
    // An unchanged value is not written and asks for no save.
    if (v.text != read(tag)) {
        if (custom != m_values.cend())
            custom->write(v.text);
        else
            PersonFields::write(tag, person, v.text);
        if (person && person->moc())
            person->moc()->deferredSave();
    }
    // Read back rather than copied from the typed text, so the field shows the value as it is
    // stored; didEndEditing comes last and can rely on that.
    edit->setValue(read(tag));
    if (didEndEditing)
        didEndEditing(tag);
    return true;
}
