/*
 * Edits the relationship text and the notes of one association. A constructor settles on an
 * association or on none, and builds the fields only when there is one, so the later methods test
 * m_association before they touch a field. What was typed goes to the association in
 * windowShouldClose, and showStored carries the stored values the other way. Once m_deleted is
 * set, nothing more is written or refreshed.
 */
#include "editor/ui/AssociatedPersonDialog.h"

#include "editor/AssociatedPeople.h"
#include "editor/ui/PersonFieldSet.h"

#include "model/FTAssociation.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/HtmlEscape.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// When the search finds no association, the null goes on to the other constructor and the dialog
// stays without fields.
AssociatedPersonDialog::AssociatedPersonDialog(FTPerson* first, FTPerson* second, QWidget* parent)
    : AssociatedPersonDialog(AssociatedPeople::associationBetween(first, second), parent)
{
}

// m_moc is kept apart from m_association, so storedValuesContext gives the same answer after
// deleteAssociation has cleared the pointer. An association already deleted counts as none.
AssociatedPersonDialog::AssociatedPersonDialog(FTAssociation* association, QWidget* parent)
    : RelationshipDialog(parent)
    , m_moc(association ? association->moc() : nullptr)
    , m_association(association && !association->isDeleted() ? association : nullptr)
{
    setObjectName(QStringLiteral("AssociatedPersonDialog"));
    setWindowTitle(LocalizedString("AssociatedPersonTitle"));
    if (!m_association)
        return;
    // One label, so that the words sit at their natural spacing between the two names.
    const auto name = [](const FTPerson* p) { return HtmlEscape::shown(BidiText::shownNameWithYears(p)); };
    // One arg call fills the three places in a single pass, so a name that itself holds "%2" is
    // shown as it stands.
    auto* heading = new QLabel(QStringLiteral("<b>%1</b> %2 <b>%3</b>")
                                   .arg(name(m_association->toPerson()),
                                        HtmlEscape::shown(LocalizedString("AssociationIs")),
                                        name(m_association->fromPerson())));
    heading->setTextFormat(Qt::RichText);
    heading->setWordWrap(true);

    QFont font;
    font.setPointSize(12);
    m_relationship = new QLineEdit(m_association->fromRelationship());
    m_relationship->setObjectName(QStringLiteral("fromRelationship"));
    m_relationship->setFont(font);
    m_relationship->setMinimumWidth(320);
    m_notes = new QPlainTextEdit(m_association->notes());
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setFont(font);
    // Tab goes on to the next control instead of typing a tab into the notes.
    m_notes->setTabChangesFocus(true);
    auto* grid = new QGridLayout;
    grid->addWidget(PersonFieldSet::fieldLabel(LocalizedString("AssociationRelationship")), 0, 0);
    grid->addWidget(m_relationship, 0, 1);
    grid->addWidget(PersonFieldSet::fieldLabel(LocalizedString("AssociationNotes")), 1, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(m_notes, 1, 1);

    QPushButton* remove = makeButton("edit-delete", "DeleteAssociation", QStringLiteral("deleteAssociation"),
                                     [this] { deleteAssociation(); });
    QPushButton* close = makeCloseButton();
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(520, 280);
}

int AssociatedPersonDialog::run()
{
    if (!m_association)
        return QDialog::Rejected;
    return RelationshipDialog::run();
}

bool AssociatedPersonDialog::windowShouldClose()
{
    // The fields are written as they stand, only when they changed, under the database's undo.
    if (m_association && !m_deleted && !m_association->isDeleted()) {
        // Trimmed before the comparison: "Friend " typed over a stored "Friend" comes out equal,
        // and the setter is not called.
        const QString relationship = m_relationship->text().trimmed();
        if (relationship != m_association->fromRelationship())
            m_association->setFromRelationship(relationship);
        const QString notes = m_notes->toPlainText().trimmed();
        if (notes != m_association->notes())
            m_association->setNotes(notes);
    }
    return true;
}

void AssociatedPersonDialog::showStored()
{
    // The m_deleted test also covers a call that arrives while deleteAssociation is still at work,
    // before it has cleared the pointer.
    if (!m_association || m_deleted)
        return;
    if (m_association->isDeleted()) {
        // Set before closing, so that windowShouldClose would write nothing to the deleted
        // association. The call names QDialog, which passes by any override of done.
        m_deleted = true;
        QDialog::done(QDialog::Rejected);
        return;
    }
    // A field that differs only by outer spaces is left alone, since setting its text would move
    // the caret.
    if (m_relationship->text().trimmed() != m_association->fromRelationship())
        m_relationship->setText(m_association->fromRelationship());
    if (m_notes->toPlainText().trimmed() != m_association->notes())
        m_notes->setPlainText(m_association->notes());
}

void AssociatedPersonDialog::deleteAssociation()
{
    if (!m_association || m_deleted)
        return;
    // The flag goes up first: were the fields refreshed or the dialog closed during the deletion,
    // neither would touch the association.
    m_deleted = true;
    AssociatedPeople::deleteAssociation(m_association);
    m_association = nullptr;
    done(QDialog::Accepted);
}
