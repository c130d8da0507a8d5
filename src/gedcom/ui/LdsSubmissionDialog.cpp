/*
 * Builds a form over a set of user defaults and writes its fields back to them. The constructor
 * makes one line edit for each key that GedcomExportOptions lists, fills it from the defaults and
 * gives it the key as its object name. That name is the only link between field and key
 * afterwards: field() searches by it and storeFields() stores under it, so renaming a field would
 * break both. Texts reach the defaults as they are typed, and once more, all together, when done()
 * runs.
 */
#include "gedcom/ui/LdsSubmissionDialog.h"

#include "gedcom/GedcomExportOptions.h"

#include "shell/Alerts.h"
#include "shell/InterfaceColours.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
// The label of each key's field: "LdsSubmitterName" is labelled by the text of "LdsSubmitterNameLabel".
QString labelFor(const QString& key)
{
    return LocalizedString(key + QStringLiteral("Label"));
}
}

LdsSubmissionDialog::LdsSubmissionDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LdsSubmissionDialog"));
    setWindowTitle(LocalizedString(QStringLiteral("LdsSubmissionTitle")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    setMinimumWidth(480);

    // Runs before the fields are made, since each takes its first text from the defaults.
    GedcomExportOptions::ensureSubmissionKeys();
    UserDefaults& defaults = UserDefaults::standard();

    QList<QLabel*> labels;
    // Captures the constructor's locals by reference, so it may be called only while the
    // constructor runs.
    auto group = [&](const QString& titleKey, const QStringList& keys, const QString& helpObjectName,
                     std::function<void()> help) {
        auto* box = new QGroupBox(LocalizedString(titleKey));
        auto* form = new QFormLayout;
        for (const QString& key : keys) {
            auto* field = new QLineEdit(defaults.stringForKey(key));
            field->setObjectName(key);
            // textEdited is sent for the user's typing but not for setText(), so a text set by
            // code is stored only by storeFields(). The key is captured by value because the
            // connection outlives the loop.
            connect(field, &QLineEdit::textEdited, this,
                [key](const QString& text) { UserDefaults::standard().setString(key, text); });
            auto* label = new QLabel(labelFor(key));
            label->setBuddy(field);
            labels << label;
            form->addRow(label, field);
            m_fields << field;
        }
        auto* helpButton = new QPushButton(LocalizedString(QStringLiteral("LdsHelp")));
        helpButton->setObjectName(helpObjectName);
        // Each group has one: a reader is told which group's it is.
        helpButton->setAccessibleName(LocalizedString(QStringLiteral("HelpOnGroupSaid")).arg(box->title()));
        // Push buttons in a dialog are auto-default otherwise, and a focused help button would
        // take Enter from OK.
        helpButton->setAutoDefault(false);
        connect(helpButton, &QPushButton::clicked, this, std::move(help));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(helpButton);
        // Widgets made above without a parent become children of the box once their layouts are
        // added here, and are deleted with it.
        auto* layout = new QVBoxLayout(box);
        layout->addLayout(form);
        layout->addLayout(row);
        return box;
    };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group(QStringLiteral("LdsSubmitterGroup"), GedcomExportOptions::submitterKeys(),
        QStringLiteral("helpForLdsSubmitter"), [this] { helpForLdsSubmitter(); }));
    layout->addWidget(group(QStringLiteral("LdsSubmissionGroup"), GedcomExportOptions::submissionKeys(),
        QStringLiteral("helpForLdsSubmission"), [this] { helpForLdsSubmission(); }));
    // One label column for both groups, so that their fields line up.
    int labelWidth = 0;
    // Needs the labels of both groups, so it follows both calls: hints of 90, 140 and 120 make
    // each label at least 140 wide.
    for (const QLabel* label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(labelWidth);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(LocalizedString(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Answers null for a key that has no field here.
QLineEdit* LdsSubmissionDialog::field(const QString& key) const
{
    for (QLineEdit* f : m_fields)
        if (f->objectName() == key)
            return f;
    return nullptr;
}

void LdsSubmissionDialog::helpForLdsSubmission()
{
    Alerts::displayMsgWithTitle(LocalizedHelpString(QStringLiteral("helpForLdsSubmissionTitle")),
        LocalizedHelpString(QStringLiteral("helpForLdsSubmission")));
}

void LdsSubmissionDialog::helpForLdsSubmitter()
{
    Alerts::displayMsgWithTitle(LocalizedHelpString(QStringLiteral("helpForLdsSubmitterTitle")),
        LocalizedHelpString(QStringLiteral("helpForLdsSubmitter")));
}

void LdsSubmissionDialog::storeFields()
{
    UserDefaults& defaults = UserDefaults::standard();
    // as_const keeps the loop from detaching the shared list.
    for (QLineEdit* f : std::as_const(m_fields))
        defaults.setString(f->objectName(), f->text());
}

void LdsSubmissionDialog::done(int result)
{
    // However the window closes, what was typed is kept (there is no cancel).
    storeFields();
    // Comes after the storing because it hides the window and sends finished(): whoever acts on
    // that finds the defaults up to date.
    QDialog::done(result);
}
