/*
 * Builds a dialog that runs one chosen database check and shows the text it returns. Execute hands
 * the checked row and a progress object to DatabaseIntegrityChecks; the result goes into both the
 * report view and m_reportMessage, from which the report file is later made. m_running is shared
 * by execute() and closeSheet(): while it is set, a second run and a close are both turned away.
 * Each way of closing the dialog by hand leads through closeSheet(), so the database is saved
 * first.
 */
#include "shell/ui/CheckDatabaseIntegrity.h"

#include "shell/DatabaseIntegrityChecks.h"
#include "shell/DisplayMsg.h"
#include "shell/ExceptionReport.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CheckDatabaseIntegrity::CheckDatabaseIntegrity(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("DatabaseIntegrityChecks"));
    setWindowTitle(LocalizedString("DbIntegrityTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(820, 500);

    auto* checks = new QGroupBox(LocalizedString("DbIntegrityChecks"));
    auto* checksLayout = new QVBoxLayout(checks);
    m_buttonMatrix = new QButtonGroup(this);
    for (int row = 0; row < DatabaseIntegrityChecks::kRowCount; ++row) {
        auto* button = new QRadioButton(DatabaseIntegrityChecks::rowTitle(row));
        button->setObjectName(QStringLiteral("row%1").arg(row));
        // The row number serves as the button's id in the group, so checkedId() gives back the
        // number the checks expect: the third button has id 2, and choosing it runs row 2.
        m_buttonMatrix->addButton(button, row);
        checksLayout->addWidget(button);
        m_rows << button;
    }
    checksLayout->addStretch(1);
    // One row is checked from the start, because checkedId() would give -1 with none checked.
    // first() needs a list that is not empty, so kRowCount must be at least 1.
    m_rows.first()->setChecked(true);

    auto* reportLabel = new QLabel(LocalizedString("DbIntegrityReport"));
    m_reportView = new QPlainTextEdit;
    m_reportView->setObjectName(QStringLiteral("reportMessage"));
    m_reportView->setReadOnly(true);
    m_reportView->setMinimumWidth(380);
    reportLabel->setBuddy(m_reportView);
    auto* reportColumn = new QVBoxLayout;
    reportColumn->addWidget(reportLabel);
    reportColumn->addWidget(m_reportView, 1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(checks);
    columns->addLayout(reportColumn, 1);

    m_progressMessage = new QLabel;
    m_progressMessage->setObjectName(QStringLiteral("progressMessage"));
    m_progressIndicator = WindowProgress::runningBar(QStringLiteral("progressIndicator"));

    m_helpButton = new QPushButton(themeIcon(QStringLiteral("help-browser")), LocalizedString("DbIntegrityHelpButton"));
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_showReportButton
        = new QPushButton(themeIcon(QStringLiteral("document-open")), LocalizedString("DbIntegrityShowReport"));
    m_showReportButton->setObjectName(QStringLiteral("showReportButton"));
    m_closeButton = new QPushButton(LocalizedString("Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_executeButton = new QPushButton(LocalizedString("DbIntegrityExecute"));
    m_executeButton->setObjectName(QStringLiteral("executeButton"));
    // Push buttons in a dialog are auto-default and take over the Return key when they have the
    // focus. Switching that off for these three keeps Return on Execute.
    for (QPushButton* button : {m_helpButton, m_showReportButton, m_closeButton})
        button->setAutoDefault(false);
    m_executeButton->setDefault(true);
    connect(m_executeButton, &QPushButton::clicked, this, [this] { execute(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeSheet(); });
    connect(m_helpButton, &QPushButton::clicked, this, [this] { help(); });
    connect(m_showReportButton, &QPushButton::clicked, this, [this] { showMe(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_helpButton);
    buttons->addWidget(m_showReportButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_executeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_progressMessage);
    layout->addWidget(m_progressIndicator);
    layout->addLayout(buttons);
}

int CheckDatabaseIntegrity::selectedRow() const { return m_buttonMatrix->checkedId(); }

void CheckDatabaseIntegrity::selectRow(int row)
{
    // A row with no button gives null here, and the present choice stays.
    if (QAbstractButton* button = m_buttonMatrix->button(row))
        button->setChecked(true);
}

void CheckDatabaseIntegrity::setReportMessage(const QString& report)
{
    m_reportMessage = report;
    m_reportView->setPlainText(report);
}

void CheckDatabaseIntegrity::setButtonsEnabled(bool enabled)
{
    for (QPushButton* button : {m_executeButton, m_closeButton, m_helpButton, m_showReportButton}) {
        button->setEnabled(enabled);
        // repaint() draws at once instead of queuing an update. The check starts right after this
        // on the same thread, so a queued update could show the disabled state late.
        button->repaint();
    }
    for (QRadioButton* row : std::as_const(m_rows))
        row->setEnabled(enabled);
}

void CheckDatabaseIntegrity::execute()
{
    if (m_running || !m_moc)
        return;
    m_running = true;
    setButtonsEnabled(false);
    // An exception is reported and stops here, so the code below still runs and the buttons come
    // back. When the check throws, the previous report stays in view, since setReportMessage() is
    // not reached.
    try {
        WindowProgress progress(m_progressMessage, m_progressIndicator);
        DatabaseIntegrityChecks checks(*m_moc, &progress);
        setReportMessage(checks.execute(selectedRow()));
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("execute"));
    }
    // Clicks made while the check ran are delivered now, to buttons that still wait, and go no further.
    const QPointer<CheckDatabaseIntegrity> self(this);
    QCoreApplication::processEvents();
    if (!self)
        return;
    m_running = false;
    setButtonsEnabled(true);
}

void CheckDatabaseIntegrity::closeSheet()
{
    if (m_running)
        return;
    if (m_moc)
        m_moc->saveMoc();
    // This must be done() and not reject(): reject() is overridden to call closeSheet(), and the
    // two would call each other without end.
    done(0);
}

// Escape and the dialog's close box arrive here, so they save the database as the Close button
// does and are refused while a check runs.
void CheckDatabaseIntegrity::reject() { closeSheet(); }

void CheckDatabaseIntegrity::help()
{
    DisplayMsg(LocalizedHelpString("DbIntegrityHelp"));
}

void CheckDatabaseIntegrity::showMe()
{
    DatabaseIntegrityChecks::showReport(m_reportMessage);
}
