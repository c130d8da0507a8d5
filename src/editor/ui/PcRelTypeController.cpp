/*
 * Lets the user pick how two people are related and see how certain that link is. The radio
 * buttons change just the PcRelTypeChoice in memory, which windowShouldClose() saves, whereas the
 * slider and the notes dialog work directly on the existing link. Three methods redraw from
 * m_choice: setRadioButtonsText(), showCertainty() and setReasonForUncertainty(). The constructor
 * and showStored() call them together, and showStored() first builds a new choice from the same
 * two people. While the choice has no link, the slider and the notes button are disabled.
 */
#include "editor/ui/PcRelTypeController.h"

#include "editor/ui/CertaintySlider.h"
#include "editor/ui/PcRelNotesController.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include "shell/Alerts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Outlives the dialog, so that the next one can take up the size; all dialogs of this kind share
// it.
QSize g_prevSize;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QLabel* personLabel(const FTPerson* person, const char* objectName)
{
    auto* label = new QLabel(BidiText::shownNameWithYears(person));
    label->setObjectName(QString::fromLatin1(objectName));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
}

PcRelTypeController::PcRelTypeController(FTPerson* parent, FTPerson* child, QWidget* window)
    : RelationshipDialog(window)
    , m_choice(parent, child)
    , m_moc(parent ? parent->moc() : nullptr)
{
    setObjectName(QStringLiteral("PcRelTypeDialog"));
    setWindowTitle(L("PcRelTypeTitle"));

    auto* question = new QLabel(L("PcRelTypeQuestion"));
    question->setWordWrap(true);
    m_relType = new QButtonGroup(this);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(4);
    rows->addWidget(personLabel(parent, "parentName"));
    for (int row = 0; row < PcRelTypeChoice::RowCount; ++row) {
        auto* button = new QRadioButton;
        button->setObjectName(QStringLiteral("relType%1").arg(row));
        // The button's id is its row in PcRelTypeChoice, and idToggled and button() rely on the
        // two being the same.
        m_relType->addButton(button, row);
        rows->addWidget(button);
    }
    rows->addWidget(personLabel(child, "childName"));
    // The choice, however it was made: a click, the keyboard, or a screen reader's toggle.
    connect(m_relType, &QButtonGroup::idToggled, this, [this](int row, bool on) {
        // The signal comes twice for one change, for the button going off and the one going on;
        // only the latter counts. The comparison also ignores the toggle that
        // setRadioButtonsText() causes when it checks the row already selected.
        if (on && row != m_choice.selectedRow())
            m_choice.selectRow(row);
    });

    m_certainty = new CertaintySlider;
    connect(m_certainty, &CertaintySlider::chosen, this, [this] { sliderValueChanged(); });
    m_defaultValueLabel = new QLabel(L("DefaultCertainty"));
    m_defaultValueLabel->setObjectName(QStringLiteral("defaultValueLabel"));
    QPalette red = m_defaultValueLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_defaultValueLabel->setPalette(red);

    m_notesButton = makeButton("accessories-text-editor", "PcRelNotesButton", QStringLiteral("notesButton"), [this] { addEditNotes(); });
    QPushButton* help = makeButton("help-browser", "HelpButton", QStringLiteral("helpButton"), [this] { helpForCertaintyAssessment(); });
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_notesButton);
    actions->addWidget(help);
    actions->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(question);
    left->addSpacing(6);
    left->addLayout(rows);
    left->addSpacing(10);
    left->addWidget(m_certainty);
    left->addWidget(m_defaultValueLabel, 0, Qt::AlignRight);
    left->addLayout(actions);
    left->addStretch();

    m_uncertaintyTextView = new QTextBrowser;
    m_uncertaintyTextView->setObjectName(QStringLiteral("uncertaintyTextView"));
    m_uncertaintyTextView->setAccessibleName(
        L("PcRelDetailsSaid").arg(BidiText::shownNameOf(parent), BidiText::shownNameOf(child)));
    QFont font = m_uncertaintyTextView->font();
    font.setPointSize(12);
    m_uncertaintyTextView->setFont(font);
    m_uncertaintyTextView->setMinimumWidth(320);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 0);
    columns->addWidget(m_uncertaintyTextView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeCloseButton());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(760, 440);
    keepSizeIn(&g_prevSize);

    // These read m_choice and fill the widgets made above, so they come after the last of them.
    setRadioButtonsText();
    showCertainty();
    setReasonForUncertainty();
}

QSlider* PcRelTypeController::slider() const
{
    return m_certainty->slider();
}

void PcRelTypeController::setRadioButtonsText()
{
    const QStringList titles = m_choice.rowTitles();
    for (int row = 0; row < PcRelTypeChoice::RowCount; ++row) {
        QAbstractButton* button = m_relType->button(row);
        // value() gives an empty title, not an out-of-range access, should there be fewer titles
        // than rows.
        button->setText(titles.value(row));
        // The selected row stays enabled even where the choice would not offer it, so the present
        // kind is not greyed out.
        button->setEnabled(m_choice.isRowEnabled(row) || row == m_choice.selectedRow());
        button->setVisible(m_choice.isRowShown(row));
    }
    // button() returns null when no button has the selected row's id, and then nothing is checked
    // here. Otherwise the exclusive group unchecks the previous button by itself.
    if (QAbstractButton* selected = m_relType->button(m_choice.selectedRow()))
        selected->setChecked(true);
}

// Without a link the certainty is shown as 0 and cannot be moved. The red default label appears
// for a link whose certainty is not stored, to tell an assumed value from a chosen one.
void PcRelTypeController::showCertainty()
{
    FTPcRel* link = m_choice.pcRel();
    m_certainty->setEnabled(link);
    m_notesButton->setEnabled(link);
    m_certainty->showValue(link ? link->certainty() : 0, link);
    m_defaultValueLabel->setVisible(link && !m_choice.hasStoredCertainty());
}

void PcRelTypeController::setReasonForUncertainty()
{
    m_uncertaintyTextView->setHtml(m_choice.reasonForUncertainty());
}

void PcRelTypeController::showStored()
{
    FTPerson* parent = m_choice.parent();
    FTPerson* child = m_choice.child();
    if (!parent || !child || parent->isDeleted() || child->isDeleted()) {
        // The qualified call goes straight to Qt's done(), past any override, so the dialog closes
        // as rejected without saving the choice.
        QDialog::done(QDialog::Rejected);
        return;
    }
    // The new choice must be in place before the buttons are set: their toggle handler compares
    // with m_choice, and an old one would take the stored row for a new selection.
    m_choice = PcRelTypeChoice(parent, child);
    setRadioButtonsText();
    showCertainty();
    setReasonForUncertainty();
}

void PcRelTypeController::sliderValueChanged()
{
    FTPcRel* link = m_choice.pcRel();
    // An equal value is skipped only if it is already stored. If the link shows a default of 2 and
    // the user chooses 2, it is written, which turns the default into a stored certainty.
    if (!link || link->isDeleted() || (m_choice.hasStoredCertainty() && link->certainty() == m_certainty->value()))
        return;
    link->setCertainty(m_certainty->value());
    // The link now has a certainty of its own, so the label no longer applies.
    m_defaultValueLabel->hide();
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, m_moc);
}

void PcRelTypeController::addEditNotes()
{
    FTPcRel* link = m_choice.pcRel();
    if (!link || link->isDeleted())
        return;
    {
        // The inner block destroys the notes dialog before this one is redrawn and the views are
        // told to refresh.
        PcRelNotesController notes(link, this);
        notes.run();
    }
    // The notes dialog can change the certainty as well as the notes and flags, also through its
    // reset, so the reasons, the slider and the default label are all read again.
    setReasonForUncertainty();
    showCertainty();
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, m_moc);
}

void PcRelTypeController::helpForCertaintyAssessment()
{
    Alerts::displayMsgWithTitle(LocalizedHelpString(QStringLiteral("helpForPcRelTypeTitle")),
        LocalizedHelpString(QStringLiteral("helpForPcRelType")));
}

bool PcRelTypeController::windowShouldClose()
{
    FTLog(QStringLiteral("windowShouldClose"));
    // The chosen type is written here, not when a button is clicked. The result of save() is
    // passed on as the answer to whether the window may close.
    return m_choice.save();
}
