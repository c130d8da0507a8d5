/*
 * Builds the sheet for the sources listing and runs it. The constructor makes and wires the
 * widgets; from then on the checked format button decides which applications are offered, which
 * options are enabled and under which key the choice is stored. generate() copies the controls
 * into m_listing, has it write through an RtfWriter and passes the writer to handOverReport(). The
 * enabled state of the Generate button doubles as the record of whether a run may start, and
 * done() stores the application choice on the way out.
 */
#include "reports/ui/SourcesReport.h"

#include "model/FTMoc.h"

#include "reports/ListingReport.h"
#include "reports/ui/PanelSheet.h"
#include "reports/ui/ApplicationsComboBox.h"

#include "shell/FileOpener.h"
#include "shell/RtfWriter.h"
#include "shell/ui/ReportHandOver.h"
#include "shell/ui/WindowProgress.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const auto L = ListingReport::label;
}

SourcesReport::SourcesReport(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_listing(moc)
{
    setUpPanelSheet(this, L("SourcesReportFilename"));

    m_rtf = new QRadioButton(L("SourcesFormatRtf"));
    m_rtf->setObjectName(QStringLiteral("richTextFormat"));
    m_csv = new QRadioButton(L("SourcesFormatCsv"));
    m_csv->setObjectName(QStringLiteral("csvFormat"));
    // Checked before the toggle handler is connected, so this does not fill the applications list;
    // the call at the end of the constructor does.
    m_rtf->setChecked(true);
    auto* formats = new QButtonGroup(this);
    formats->addButton(m_rtf);
    formats->addButton(m_csv);
    auto* formatColumn = new QVBoxLayout;
    formatColumn->addWidget(m_rtf);
    formatColumn->addWidget(m_csv);

    m_sortByType = new QCheckBox(L("SourcesSortByType"));
    m_sortByType->setObjectName(QStringLiteral("sortByType"));
    m_oneLine = new QCheckBox(L("SourcesOneLine"));
    m_oneLine->setObjectName(QStringLiteral("oneLinePerSource"));
    m_references = new QCheckBox(L("SourcesIncludeReferences"));
    m_references->setObjectName(QStringLiteral("includeReferences"));
    m_references->setChecked(true);
    auto* options = new QVBoxLayout;
    options->addWidget(m_sortByType);
    options->addWidget(m_oneLine);
    options->addWidget(m_references);

    m_applications = new QComboBox;
    m_applications->setObjectName(QStringLiteral("applicationsComboBox"));
    // The format, however it was chosen: a click, the keyboard, or a screen reader's toggle.
    connect(formats, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        // A switch toggles both buttons, one off and one on; acting only on the second fills the
        // list once, with the new format already checked.
        if (!on)
            return;
        // The layout choices mean nothing to a CSV file.
        m_oneLine->setEnabled(m_rtf->isChecked());
        m_references->setEnabled(m_rtf->isChecked());
        loadApplicationsArray();
    });

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(L("SourcesFormat"), formatColumn);
    form->addRow(L("ReportOptions"), options);
    form->addRow(L("SourcesOpenWith"), m_applications);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("progressMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two lines of height are held even while the label is empty, so a message that wraps once
    // does not push the buttons down: a line spacing of 17 gives 34 pixels.
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing() * 2);
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("counter"));
    m_exit = new QPushButton(L("Close"));
    m_exit->setObjectName(QStringLiteral("exitButton"));
    // A push button in a dialog is auto-default unless told otherwise; with that off, Return still
    // means Generate while this button has the focus.
    m_exit->setAutoDefault(false);
    m_generate = new QPushButton(L("Generate"));
    m_generate->setObjectName(QStringLiteral("generateButton"));
    m_generate->setDefault(true);
    connect(m_exit, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_generate, &QPushButton::clicked, this, &SourcesReport::generate);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_counter, 1);
    buttons->addWidget(m_exit);
    buttons->addWidget(m_generate);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    loadApplicationsArray();
}

// Reading in loadApplicationsArray() and writing in done() both go through this key, so the two
// formats remember their applications separately.
QString SourcesReport::applicationKey() const
{
    return m_rtf->isChecked() ? QStringLiteral("rtfApplication") : QStringLiteral("csvApplication");
}

void SourcesReport::loadApplicationsArray()
{
    const bool rtf = m_rtf->isChecked();
    fillApplicationsComboBox(m_applications, L(rtf ? "DefaultRtfApplication" : "DefaultCsvApplication"),
        rtf ? FileOpener::rtfApplications() : FileOpener::csvApplications(),
        UserDefaults::standard().stringForKey(applicationKey()));
}

void SourcesReport::generate()
{
    // Callers can reach this without the button, so its state is tested here; after a successful
    // run it stays disabled and a further call does nothing.
    if (!m_generate->isEnabled())
        return;
    m_listing.richTextFormat = m_rtf->isChecked();
    m_listing.sortByType = m_sortByType->isChecked();
    m_listing.oneLinePerSource = m_oneLine->isChecked();
    m_listing.includeReferences = m_references->isChecked();
    m_generate->setEnabled(false);
    m_exit->setText(L("Exit"));
    m_exit->setEnabled(false);

    RtfWriter writer(m_listing.moc());
    WindowProgress progress(m_counter, nullptr);
    const bool written = m_listing.generate(writer, &progress);
    m_exit->setEnabled(true);
    if (!written) {
        // Told why (no sources, or no file); the user may change something and try again.
        m_generate->setEnabled(true);
        return;
    }
    // Set before the hand-over, since handOverReport() is given the writer and not the combo box.
    writer.setOpeningApplication(m_applications->currentData().toString());
    handOverReport(this, m_message, writer);
}

// QDialog's accept() and reject() end here too, so Escape stores the choice as the exit button
// does. The key follows the format checked at this moment.
void SourcesReport::done(int result)
{
    UserDefaults::standard().setString(applicationKey(), m_applications->currentData().toString());
    QDialog::done(result);
}
