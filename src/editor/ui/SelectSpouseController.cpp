/*
 * Lists a person's spouses and stores the one confirmed. The constructor reads the spouses once
 * into m_choices, and didOK() uses the list's row as the index into it. Only didOK() sets
 * m_spouse, so the other ways out leave it null.
 */
#include "editor/ui/SelectSpouseController.h"

#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SelectSpouseController::SelectSpouseController(FTPerson* person, QWidget* parent)
    : RelationshipDialog(parent)
    , m_person(person)
{
    setObjectName(QStringLiteral("SelectSpouse"));
    setWindowTitle(QStringLiteral("%1 %2").arg(LocalizedString("SelectSpouseFor"), BidiText::shownNameOf(person)));
    auto* caption = new QLabel(LocalizedString("SelectSpouseCaption"));
    caption->setWordWrap(true);
    m_spouses = new QListWidget;
    m_spouses->setObjectName(QStringLiteral("tv_spouses"));
    m_spouses->setAlternatingRowColors(true);
    if (person)
        m_choices = person->spouses();
    // Rows are added in the order of m_choices and must stay so: row 1 of the list is
    // m_choices[1].
    for (const FTPerson* spouse : std::as_const(m_choices))
        m_spouses->addItem(BidiText::shownNameWithYears(spouse));
    connect(m_spouses, &QListWidget::itemDoubleClicked, this, [this] { didOK(); });

    QPushButton* ok = makeButton("", "OK", QStringLiteral("okButton"), [this] { didOK(); });
    ok->setDefault(true);
    QPushButton* cancel = makeButton("", "Cancel", QStringLiteral("cancelButton"), [this] { done(QDialog::Rejected); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_spouses, 1);
    layout->addLayout(buttons);
    resize(380, 260);
}

void SelectSpouseController::didOK()
{
    const int row = m_spouses->currentRow();
    // A current row without a selection counts as no choice; the dialog then stays open after the
    // warning.
    if (row < 0 || row >= m_choices.size() || m_spouses->selectedItems().isEmpty()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("SelectSpouseTryAgain"));
        return;
    }
    // Stored before done(), so that the answer is ready when run() returns.
    m_spouse = m_choices[row];
    done(QDialog::Accepted);
}
