/*
 * Builds the calendar export window and keeps its controls, the exporter's options and the text
 * view in step. The controls hold the choices; readOptions() copies them into m_export, and this
 * has to happen before the exporter is asked for its people, its instructions or a file. A new
 * kinship counts the people again and then renews the text, while a check box renews the text
 * alone. go() runs the export and adds its figures to m_statistics, which showText() puts below
 * the instructions.
 */
#include "publishing/ui/ExportBirthdaysTo_iCal.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "shell/Alerts.h"
#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The address is kept in the user defaults under this key; readOptions() does not pass it to the
// exporter's options.
const QString kEmailAddress = QStringLiteral("iCalEmailAddress");

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// A button that shows only a picture: its tip, and a reader, say what it helps with (the label before it says what
// the field holds, the box around it the group's name).
QToolButton* helpButton(const QString& objectName, const QString& said, QWidget* owner, std::function<void()> action)
{
    auto* button = new QToolButton(owner);
    button->setObjectName(objectName);
    button->setIcon(themeIcon(QStringLiteral("help-browser")));
    button->setToolTip(said);
    button->setAccessibleName(said);
    button->setAutoRaise(true);
    // The owner is also the context of the connection, so the action, which may capture the owner,
    // cannot run once the owner is gone.
    QObject::connect(button, &QToolButton::clicked, owner, std::move(action));
    return button;
}
}

ExportBirthdaysTo_iCal::ExportBirthdaysTo_iCal(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_export(moc)
{
    setObjectName(QStringLiteral("ExportBirthdaysTo_iCal"));
    setWindowTitle(L("iCalWindowTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(620, 600);

    m_textView = new QTextEdit;
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setAccessibleName(L("iCalTextSaid"));
    m_textView->setReadOnly(true);
    m_textView->setMinimumHeight(150);

    // A fresh Options object supplies the first state of the controls, so the defaults are defined
    // in ICalExport alone and not repeated here.
    const ICalExport::Options defaults;
    m_kinship = new QSpinBox;
    m_kinship->setObjectName(QStringLiteral("kinship"));
    m_kinship->setRange(0, 20);
    m_kinship->setValue(defaults.kinship);
    // Without this, typing 12 would report 1 and then 12, and the people would be counted for
    // both. Now the value is reported when the typing is finished with Enter or by leaving the
    // field.
    m_kinship->setKeyboardTracking(false);
    // Connected after setValue(), because kinshipChanged() reads the check boxes and the labels,
    // which do not exist yet at this point.
    connect(m_kinship, &QSpinBox::valueChanged, this, [this] { kinshipChanged(); });
    auto* kinshipRow = new QHBoxLayout;
    kinshipRow->addWidget(m_kinship);
    kinshipRow->addWidget(new QLabel(L("iCalKinshipEverybody")));
    kinshipRow->addWidget(
        helpButton(QStringLiteral("helpForKinship"), L("iCalKinshipHelpSaid"), this, [this] { helpForKinship(); }));
    kinshipRow->addStretch(1);
    m_numPeople = new QLabel;
    m_numPeople->setObjectName(QStringLiteral("numPeople"));
    auto* who = new QFormLayout;
    who->addRow(L("Kinship"), kinshipRow);
    who->addRow(L("iCalPeopleCovered"), m_numPeople);

    // Makes one option box. The state is set before the signal is connected: showText() reads the
    // whole set of boxes, and a signal during the building would reach pointers that are still
    // null.
    auto check = [this](const char* name, const char* key, bool on) {
        auto* box = new QCheckBox(L(key));
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        connect(box, &QCheckBox::toggled, this, [this] { showText(); });
        return box;
    };
    m_births = check("includeBirths", "iCalIncludeBirths", defaults.includeBirths);
    m_deaths = check("includeDeaths", "iCalIncludeDeaths", defaults.includeDeaths);
    m_marriages = check("includeMarriages", "iCalIncludeMarriages", defaults.includeMarriages);
    auto* kinds = new QGroupBox(L("Export"));
    auto* kindsLayout = new QVBoxLayout(kinds);
    for (QCheckBox* box : {m_births, m_deaths, m_marriages})
        kindsLayout->addWidget(box);

    m_allDay = check("bAllDayEvent", "iCalAllDay", defaults.bAllDayEvent);
    m_fullName = check("showFullNameOnCalendar", "iCalFullName", defaults.showFullNameOnCalendar);
    m_displayAlarm = check("displayAlarm", "DisplayAlarm", defaults.displayAlarm);
    m_emailAlarm = check("emailAlarm", "EmailAlarm", defaults.emailAlarm);
    m_emailAddress = new QLineEdit(UserDefaults::standard().stringForKey(kEmailAddress));
    m_emailAddress->setObjectName(QStringLiteral("emailAddress"));
    m_emailAddress->setPlaceholderText(L("EmailAddress"));
    // Each change is stored at once, so the address is kept however the window is closed and go()
    // has nothing to save.
    connect(m_emailAddress, &QLineEdit::textChanged, this,
            [](const QString& text) { UserDefaults::standard().setString(kEmailAddress, text); });
    auto* emailRow = new QHBoxLayout;
    emailRow->addWidget(m_emailAlarm);
    emailRow->addWidget(m_emailAddress, 1);
    emailRow->addWidget(
        helpButton(QStringLiteral("helpEmailAddress"), L("iCalEmailHelpSaid"), this, [this] { helpEmailAddress(); }));
    auto* how = new QGroupBox(L("iCalOptions"));
    auto* howLayout = new QVBoxLayout(how);
    howLayout->addWidget(m_allDay);
    howLayout->addWidget(m_fullName);
    howLayout->addWidget(m_displayAlarm);
    howLayout->addLayout(emailRow);

    auto* options = new QHBoxLayout;
    options->addWidget(kinds);
    options->addWidget(how, 1);

    m_exitButton = new QPushButton(L("Close"));
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    // Keeps Close from becoming the default button when it has the focus; Export stays the default
    // for Enter.
    m_exitButton->setAutoDefault(false);
    connect(m_exitButton, &QPushButton::clicked, this, [this] { done(0); });
    m_goButton = new QPushButton(themeIcon(QStringLiteral("x-office-calendar")), L("Export"));
    m_goButton->setObjectName(QStringLiteral("goButton"));
    m_goButton->setDefault(true);
    connect(m_goButton, &QPushButton::clicked, this, [this] { go(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_exitButton);
    buttons->addWidget(m_goButton);

    // The layout gives the widgets made without a parent to this window, which then owns and
    // deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textView, 1);
    layout->addLayout(who);
    layout->addLayout(options);
    layout->addLayout(buttons);
    // The help buttons are made with the window as their parent, ahead of the fields beside them: Tab takes each
    // after its field, as they stand.
    setTabOrder(m_kinship, findChild<QWidget*>(QStringLiteral("helpForKinship")));
    // Qt orders only widgets of the same window, so the tab order is set after the layouts have
    // taken the fields in.
    setTabOrder(m_emailAddress, findChild<QWidget*>(QStringLiteral("helpEmailAddress")));

    // The first count and the first text, made once now that the controls exist.
    kinshipChanged();
}

// Copies the state of the controls into the exporter, one way only: changing m_export.options from
// outside does not move the controls, and the next call here overwrites it.
void ExportBirthdaysTo_iCal::readOptions()
{
    ICalExport::Options& o = m_export.options;
    o.kinship = m_kinship->value();
    o.includeBirths = m_births->isChecked();
    o.includeDeaths = m_deaths->isChecked();
    o.includeMarriages = m_marriages->isChecked();
    o.bAllDayEvent = m_allDay->isChecked();
    o.showFullNameOnCalendar = m_fullName->isChecked();
    o.displayAlarm = m_displayAlarm->isChecked();
    o.emailAlarm = m_emailAlarm->isChecked();
}

void ExportBirthdaysTo_iCal::showText()
{
    readOptions();
    // The instructions come first, then one block for each successful export, with an empty line
    // between blocks. After two exports the text has three blocks: instructions, first figures,
    // second figures.
    QStringList blocks {m_export.instructions()};
    blocks << m_statistics;
    m_textView->setPlainText(blocks.join(QStringLiteral("\n\n")));
    // Setting the text anew puts the view back at the top; scrolling to the end brings the latest
    // figures into sight.
    m_textView->verticalScrollBar()->setValue(m_textView->verticalScrollBar()->maximum());
}

void ExportBirthdaysTo_iCal::kinshipChanged()
{
    // Read first, so that people() is counted with the new kinship and not the previous one.
    readOptions();
    m_export.numPeople = m_export.people().size();
    m_numPeople->setText(QString::number(m_export.numPeople));
    showText();
}

void ExportBirthdaysTo_iCal::go()
{
    // Both buttons are off until the export and its message are done, so that neither a second
    // export nor Close can be pressed in between.
    m_exitButton->setEnabled(false);
    m_goButton->setEnabled(false);
    readOptions();
    // When the export returns false, no figures are added and no file is opened here; the buttons
    // just come back for another try.
    if (m_export.exportToICal()) {
        m_statistics << m_export.statistics();
        showText();
        DisplayMsg(QStringLiteral("%1: %2").arg(L("OutputInFilename"), m_export.outputFilePath()));
        FileOpener::displayFile(m_export.outputFilePath(), QString());
    }
    m_exitButton->setEnabled(true);
    m_goButton->setEnabled(true);
}

void ExportBirthdaysTo_iCal::helpEmailAddress()
{
    Alerts::displayMsgWithTitle(L("EmailAddress"), L("helpForEmailAddress"));
}

void ExportBirthdaysTo_iCal::helpForKinship()
{
    Alerts::displayMsgWithTitle(L("Kinship"), L("helpForKinship"));
}
