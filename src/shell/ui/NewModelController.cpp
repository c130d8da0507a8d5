/*
 * Builds the dialog for a new database and holds it open until what was typed passes the checks.
 * The create button leads to createNewModel(), which tests the fields from top to bottom, stops at
 * the first fault with an alert, and calls accept() only at the end. The checks also tidy two of
 * the fields, so the caller should read the values after the dialog was accepted.
 */
#include "shell/ui/NewModelController.h"

#include "shell/InterfaceColours.h"
#include "shell/UtilsFunctions.h"
#include "shell/ui/WholeNoteWatch.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewModelController::NewModelController(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NewModelDialog"));
    WholeNoteWatch::setShowsNoDatabase(this); // a name and a gender typed for a new one
    setWindowTitle(Prompts::kAlertTitle);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);

    m_modelName = new QLineEdit;
    m_modelName->setObjectName(QStringLiteral("modelName"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("name"));
    m_gender = new QLineEdit(LocalizedString("MaleShort"));
    m_gender->setObjectName(QStringLiteral("gender"));
    m_gender->setMaximumWidth(60);

    auto* form = new QFormLayout;
    form->addRow(LocalizedString("NewDatabaseName"), m_modelName);
    form->addRow(LocalizedString("NewDatabaseFirstPerson"), m_name);
    form->addRow(LocalizedString("NewDatabaseGender"), m_gender);

    auto* buttons = new QDialogButtonBox;
    QPushButton* create = buttons->addButton(LocalizedString("NewDatabaseCreate"), QDialogButtonBox::AcceptRole);
    create->setDefault(true);
    buttons->addButton(LocalizedString("Cancel"), QDialogButtonBox::RejectRole);
    // The button's own click is connected, not the box's accepted(): the dialog closes only if
    // createNewModel() gets as far as accept().
    connect(create, &QPushButton::clicked, this, [this] { createNewModel(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(LocalizedString("NewDatabaseTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    // The fields were made without a parent; adding their form to the dialog's layout makes them
    // its children, so they are deleted with it.
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString NewModelController::name() const { return m_name->text(); }
QString NewModelController::gender() const { return m_gender->text(); }
QString NewModelController::modelName() const { return m_modelName->text(); }
void NewModelController::setName(const QString& name) { m_name->setText(name); }
void NewModelController::setGender(const QString& gender) { m_gender->setText(gender); }
void NewModelController::setModelName(const QString& modelName) { m_modelName->setText(modelName); }

bool NewModelController::isValidModelName(const QString& name)
{
    // Works on single UTF-16 units, so "Smith's 2" passes while "Smith-2" and "Zoë" fail. With an
    // empty name the loop does not run and the answer is true.
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' '
            || u == '\'';
        if (!ok)
            return false;
    }
    return true;
}

bool NewModelController::validateModelName()
{
    QString text = m_modelName->text();
    const QString trimmed = TrimString(&text);
    m_modelName->setText(trimmed);
    return isValidModelName(trimmed);
}

bool NewModelController::createNewModel()
{
    // What is being typed counts.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    if (!validateModelName()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("FileRestrictions"));
        return false;
    }
    // Has to follow validateModelName(), which lets an empty name pass and has written the trimmed
    // text back: a name of three blanks is empty by now and gets this message.
    if (modelName().isEmpty()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("EnterTreeName"));
        return false;
    }
    // The trimming is done on a copy, so the field, and with it name(), keeps the text as it was
    // typed.
    QString personName = m_name->text();
    if (TrimString(&personName).isEmpty()) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("EnterPersonsName"));
        return false;
    }
    const QString gender = m_gender->text().toUpper();
    // The capital form is written back because gender() reads the field. The whole text must equal
    // one of the two localized short forms: where they are "M" and "F", "m" passes and "male" does
    // not.
    m_gender->setText(gender);
    if (gender != LocalizedString("MaleShort") && gender != LocalizedString("FemaleShort")) {
        DisplayAlert(AlertStyle::Warning, LocalizedString("GenderQualification"));
        return false;
    }
    accept();
    return true;
}

void NewModelController::cancel()
{
    reject();
}
