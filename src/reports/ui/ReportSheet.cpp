/*
 * Builds the dialog common to the report sheets and takes a report from the Generate button to a
 * finished file. The constructor lays out the widgets and ties the file type and word processor to
 * the user defaults; a derived class then fills the options grid and the generations field through
 * the protected helpers. generate() holds m_busy while writeReport() runs, and closeSheet() and
 * closeEvent() refuse while it is set, so the sheet cannot go away under the writer. Exit, Escape
 * and the window's close button all end in closeSheet().
 */
#include "reports/ui/ReportSheet.h"

#include "model/FTMoc.h"

#include "reports/ui/PanelSheet.h"

#include "reports/ReportFileType.h"
#include "reports/ui/ApplicationsComboBox.h"

#include "shell/FileOpener.h"
#include "shell/RtfWriter.h"
#include "shell/ui/ReportHandOver.h"
#include "shell/ui/WindowProgress.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
UserDefaults& defaults()
{
    return UserDefaults::standard();
}
}

ReportSheet::ReportSheet(const QString& title, FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
{
    setUpPanelSheet(this, title);

    m_reportTitle = new QLabel(title);
    m_reportTitle->setObjectName(QStringLiteral("reportTitle"));
    QFont bold = m_reportTitle->font();
    bold.setBold(true);
    // A 10-point dialog font gives a 12-point title.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_reportTitle->setFont(bold);

    auto* optionsBox = new QGroupBox(L("ReportOptions"));
    optionsBox->setObjectName(QStringLiteral("options"));
    m_options = new QGridLayout(optionsBox);
    m_options->setHorizontalSpacing(24);

    m_numGenerations = new QSpinBox;
    m_numGenerations->setObjectName(QStringLiteral("numGenerationsTextField"));
    m_numGenerations->setRange(0, 999);
    m_numGenerations->setAccelerated(true);
    connect(m_numGenerations, &QSpinBox::valueChanged, this, [this](int value) {
        // Empty until setGenerations() supplies a callback, so a change before that is simply
        // dropped.
        if (m_setGenerations)
            m_setGenerations(value);
    });
    m_numGenerationsLabel = new QLabel(L("ReportGenerations"));
    m_numGenerationsLabel->setObjectName(QStringLiteral("numGenerationsLabel"));

    m_rtf = new QRadioButton(L("ReportFileTypeRtf"));
    m_rtf->setObjectName(QStringLiteral("fileTypeRtf"));
    // RTF is the one type offered: nothing on Linux reads an RTFD folder. A choice of one kept from before goes.
    keepRtfFileType();
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_rtf);
    typeRow->addStretch();

    // The desktop's default first, then each application that opens RTF files, by name.
    m_rtfApps = new QComboBox;
    m_rtfApps->setObjectName(QStringLiteral("rtfAppsComboBox"));
    fillApplicationsComboBox(m_rtfApps, L("DefaultRtfApplication"), FileOpener::rtfApplications(),
        defaults().stringForKey(QStringLiteral("rtfApplication")));
    // activated comes only from the user's own choice, so filling the box above does not write the
    // default back.
    connect(m_rtfApps, &QComboBox::activated, this, [this](int index) { chooseApplication(index); });

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(m_numGenerationsLabel, m_numGenerations);
    form->addRow(L("ReportFileType"), typeRow);
    form->addRow(L("ReportWordProcessor"), m_rtfApps);

    m_progressMessage = new QLabel(L("FormatAdvice"));
    m_progressMessage->setObjectName(QStringLiteral("progressMessage"));
    m_progressMessage->setWordWrap(true);
    m_progressMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for three lines from the start, so a longer status text does not push the buttons down:
    // with a line spacing of 16 pixels, 48 are kept.
    m_progressMessage->setMinimumHeight(m_progressMessage->fontMetrics().lineSpacing() * 3);
    m_progressMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("counter"));
    m_exitButton = new QPushButton(L("Close"));
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    // A push button in a dialog is auto-default and would take the Enter key while it has the
    // focus; with this off, Enter stays with Generate.
    m_exitButton->setAutoDefault(false);
    m_generateButton = new QPushButton(L("Generate"));
    m_generateButton->setObjectName(QStringLiteral("generateButton"));
    m_generateButton->setDefault(true);
    connect(m_exitButton, &QPushButton::clicked, this, [this] { closeSheet(); });
    connect(m_generateButton, &QPushButton::clicked, this, [this] { generate(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_counter, 1);
    buttons->addWidget(m_exitButton);
    buttons->addWidget(m_generateButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reportTitle);
    layout->addWidget(optionsBox);
    layout->addLayout(form);
    layout->addWidget(m_progressMessage);
    layout->addLayout(buttons);
    // Derived constructors add options after this one has run; the sheet's minimum size follows
    // the layout and grows with them.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

ReportSheet::~ReportSheet() = default;

QString ReportSheet::fileType() const
{
    return QStringLiteral("rtf");
}

void ReportSheet::keepRtfFileType()
{
    m_rtf->setChecked(true);
    defaults().setString(QStringLiteral("rtfFileType"), QStringLiteral("rtf"));
}

void ReportSheet::chooseApplication(int index)
{
    // The item's data is stored, not its visible text; the constructor passes the same value back
    // to select the entry next time.
    defaults().setString(QStringLiteral("rtfApplication"), m_rtfApps->itemData(index).toString());
    keepRtfFileType();
}

QCheckBox* ReportSheet::addOption(const QString& name, bool checked, std::function<void(bool)> set)
{
    const QString titleKey = QStringLiteral("ReportOption_") + name;
    auto* box = new QCheckBox(LocalizedString(titleKey));
    box->setObjectName(name);
    // Set before the signal is connected, so `set` hears only later changes and not the starting
    // state.
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this, [set = std::move(set)](bool on) { set(on); });
    // The count before adding is the new box's index, and columns fill downwards, seven to each.
    // The ninth box has n = 8 and goes to row 1, column 1; a fifteenth (n = 14) would start a
    // third column.
    const int n = m_options->count();
    const int rows = 7;
    m_options->addWidget(box, n % rows, n / rows);
    return box;
}

QCheckBox* ReportSheet::option(const QString& name) const
{
    // The search has to be recursive, as it is by default: the boxes are children of the options
    // group box, not of the sheet itself.
    return findChild<QCheckBox*>(name);
}

void ReportSheet::setGenerations(int value, std::function<void(int)> set)
{
    // The old callback goes first and the new one comes last, so setting the first value is not
    // reported as a change. A value outside 0 to 999 is clamped by the spin box.
    m_setGenerations = nullptr;
    m_numGenerations->setValue(value);
    m_setGenerations = std::move(set);
}

void ReportSheet::setGenerationsShown(bool shown)
{
    m_numGenerations->setVisible(shown);
    m_numGenerationsLabel->setVisible(shown);
}

void ReportSheet::generate()
{
    // The button's state counts too: after a successful report it stays disabled, so a second call
    // does not write the report again.
    if (m_busy || !m_generateButton->isEnabled())
        return;
    // A number being typed counts.
    m_numGenerations->interpretText();
    // Checked before anything is disabled, so a refusal leaves the sheet just as it was.
    if (!ReportFileType::validateFileType(fileType(), includesPictures()))
        return;
    m_busy = true;
    m_generateButton->setEnabled(false);
    m_exitButton->setText(L("Exit"));
    m_exitButton->setEnabled(false);
    // repaint() draws at once; an ordinary update would wait for the event loop, which gets no
    // turn before the writing starts.
    m_generateButton->repaint();
    m_exitButton->repaint();

    // The writer and the progress live only for this call; nothing that receives them may keep a
    // reference after it returns.
    RtfWriter writer(m_moc);
    writer.setFileType(fileType());
    WindowProgress progress(m_counter, nullptr);
    const bool written = writeReport(writer, &progress);
    // Cleared before the hand-over, because closeSheet() does nothing while it is set.
    m_busy = false;
    m_exitButton->setEnabled(true);
    if (!written) {
        // The writer has said why; the user may change something and try again.
        m_generateButton->setEnabled(true);
        return;
    }
    handOverReport(this, m_progressMessage, writer);
}

void ReportSheet::closeSheet()
{
    if (m_busy)
        return;
    // The sheet can be asked to close twice, for instance by Exit and then by the delayed close
    // after a report; sheetClosing() still runs once.
    if (!m_closed) {
        m_closed = true;
        sheetClosing();
    }
    hide();
    // Zero is QDialog::Rejected, so the result does not tell a written report from a dismissed
    // sheet.
    done(0);
}

void ReportSheet::reject()
{
    // Escape arrives here; the base class would finish the dialog without looking at m_busy.
    closeSheet();
}

void ReportSheet::closeEvent(QCloseEvent* event)
{
    // Not while the report is being written; otherwise as Exit (QDialog's close rejects).
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
