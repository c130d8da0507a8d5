/*
 * Puts up the sheet for burning a folder to disc and drives DiscBurner from it. burn() checks the
 * folder and then the free blocks, raises the application's burning flag and starts the writer.
 * The writer's signals move the bar and at the end call finished(), which lowers the flag, tells
 * the outcome and closes. While the writer runs, reject() only asks it to cancel and leaves the
 * closing to finished(). The destructor lowers the flag too, in case the sheet goes while the
 * writer is still running.
 */
#include "publishing/ui/BurnDiscSheet.h"

#include "publishing/DiscBurner.h"
#include "publishing/WebPageSets.h"

#include "platform/AlertStyle.h"
#include "shell/DataFolders.h"
#include "shell/DisplayMsg.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/AppController.h"

#include "platform/Localizer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

void setBurning(bool on)
{
    // Without a shared AppController there is no flag to set and the call does nothing.
    if (AppController* app = AppController::shared())
        app->bBurning = on;
}
}

BurnDiscSheet::BurnDiscSheet(const QString& folder, const QStringList& drives, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_blocksRequired(DiscBurner::blocksRequired(folder))
    , m_burner(new DiscBurner(this))
{
    setObjectName(QStringLiteral("BurnDiscSheet"));
    setWindowTitle(L("BurnTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(520, 220);

    auto* folderLabel = new QLabel(QDir::toNativeSeparators(folder));
    folderLabel->setWordWrap(true);
    m_drives = new QComboBox;
    m_drives->setObjectName(QStringLiteral("drives"));
    m_drives->addItems(drives);
    // A block counts as 2048 bytes: 1000 blocks give 2,048,000 bytes, about 1.95 MiB. burn()
    // compares the same block count with the free space, so the size shown and the test agree.
    auto* size = new QLabel(QLocale().formattedDataSize(qint64(m_blocksRequired) * 2048));
    size->setObjectName(QStringLiteral("size"));
    auto* form = new QFormLayout;
    form->addRow(L("BurnFolderLabel"), folderLabel);
    form->addRow(L("BurnDriveLabel"), m_drives);
    form->addRow(L("BurnSizeLabel"), size);

    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("progress"));
    // The bar counts tenths of a percent: a report of 42.75 percent becomes int(427.5), that is
    // 427 of 1000.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setText(L("Cancel"));
    m_burn = buttons->addButton(L("BurnButton"), QDialogButtonBox::AcceptRole);
    m_burn->setDefault(true);
    connect(m_burn, &QPushButton::clicked, this, [this] { burn(); });
    connect(m_cancel, &QPushButton::clicked, this, &BurnDiscSheet::reject);

    connect(m_burner, &DiscBurner::progress, this, [this](double percent, const QString& status) {
        m_bar->setValue(int(percent * 10));
        // A report without text moves the bar and leaves the last status standing.
        if (!status.isEmpty())
            m_status->setText(status);
    });
    connect(m_burner, &DiscBurner::finished, this, &BurnDiscSheet::finished);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_bar);
    layout->addWidget(m_status);
    layout->addStretch(1);
    layout->addWidget(buttons);
}

BurnDiscSheet::~BurnDiscSheet()
{
    // m_burner is a child object, deleted only after this body has run, so it can still be asked
    // here.
    if (isBurning())
        setBurning(false);
}

bool BurnDiscSheet::isBurning() const
{
    return m_burner->isRunning();
}

QString BurnDiscSheet::statusText() const
{
    return m_status->text();
}

void BurnDiscSheet::burn()
{
    if (isBurning())
        return;
    // A preview may have been made in the folder since it was chosen.
    if (const QString refusal = WebPageSets::workingFolderRefusal(m_folder, DataFolders::reportsDirectory());
        !refusal.isEmpty()) {
        m_status->setText(refusal);
        return;
    }
    const QString drive = m_drives->currentText();
    m_status->setText(L("BurnChecking"));
    m_burn->setEnabled(false);
    QString error;
    const qint64 free = DiscBurner::freeBlocks(drive, &error);
    // The negative count is tested before the cast: as a quint64, -1 would be the largest number
    // there is and pass for ample room.
    if (free < 0 || quint64(free) < m_blocksRequired) {
        // The medium is refused; another disc may be inserted and Burn pressed again.
        m_status->setText(free < 0 ? L("NoMediumInDrive") : L("InsufficientDisk"));
        m_burn->setEnabled(true);
        return;
    }
    // Raised before start(), so that an end reported from within start() would still lower it
    // afterwards.
    setBurning(true);
    m_drives->setEnabled(false);
    m_status->setText(L("BurnWriting"));
    m_burner->start(m_folder, drive);
}

void BurnDiscSheet::finished(bool ok, const QString& error)
{
    setBurning(false);
    if (ok)
        DisplayMsg(L("BurnCdSuccess"));
    else
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1 = %2").arg(L("BurnCdProcessError"), error));
    Q_EMIT burnFinished(ok);
    // The sheet closes as accepted after a failure too, so the dialog's result does not tell
    // success; burnFinished carries that.
    QDialog::accept();
}

void BurnDiscSheet::reject()
{
    // While writing, Cancel (and Escape) stop the writing; the sheet closes when it has stopped.
    if (isBurning()) {
        m_burner->cancel();
        return;
    }
    QDialog::reject();
}
