/*
 * Searches for the people related to a focal person, lists them beside the unrelated ones, and
 * turns the result into a GEDCOM export sheet or a written report. The layout name given to the
 * constructor chooses the texts and what Generate does. Showing the window starts a one-shot
 * timer; its timeout runs the search, which fills the lists and opens the way for Generate. The
 * search is a plain call that returns when it is finished, so the window handles no input of its
 * own meanwhile. m_searched and m_busy keep this order for callers that bypass the buttons.
 */
#include "gedcom/ui/ExportPersonPlusAllRelsController.h"

#include "gedcom/ExportPersonPlusAllRels.h"
#include "gedcom/ExportToGedcom.h"
#include "gedcom/ui/ExportToGedcomController.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "shell/InterfaceColours.h"
#include "shell/RtfWriter.h"
#include "shell/ui/ReportHandOver.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/WindowProgress.h"

#include "platform/Localizer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A row of the lists: the name keeps to itself, so that its years read after it.
QString rowText(const FTPerson* person)
{
    // A null entry is a separator and no person, so it never reaches the name formatting.
    return person ? BidiText::shownNameWithYears(person) : ExportPersonPlusAllRels::rowText(nullptr);
}
}

ExportPersonPlusAllRelsController::ExportPersonPlusAllRelsController(
    FTMoc* moc, FTPerson* focalPerson, const QString& nibName, QWidget* parent)
    : QDialog(parent)
    , m_search(std::make_unique<ExportPersonPlusAllRels>(moc, focalPerson, nibName))
{
    // A name other than kDynastiesReport gets the texts of the export.
    const bool report = nibName == ExportPersonPlusAllRels::kDynastiesReport;
    setObjectName(nibName);
    setWindowTitle(
        LocalizedString(report ? QStringLiteral("DynastiesReportTitle") : QStringLiteral("ExportAllRelsTitle")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(640, 480);

    // The lists are for reading only. Uniform sizes let the view measure one row for all, which
    // holds while every row is one line in one font.
    auto table = [](const QString& name) {
        auto* list = new QListWidget;
        list->setObjectName(name);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->setUniformItemSizes(true);
        // The desktop's text size, as the labels beside the list.
        QFont font = list->font();
        font.setPointSize(desktopPointSize(11));
        list->setFont(font);
        return list;
    };
    m_tv1 = table(QStringLiteral("tv1"));
    m_tv2 = table(QStringLiteral("tv2"));
    m_numRelated = new QLabel;
    m_numRelated->setObjectName(QStringLiteral("numRelatedTextField"));
    m_numUnrelated = new QLabel;
    m_numUnrelated->setObjectName(QStringLiteral("numUnrelatedTextField"));

    auto* intro = new QLabel(
        LocalizedString(report ? QStringLiteral("DynastiesReportInfo") : QStringLiteral("ExportAllRelsInfo"))
            .arg(BidiText::shownNameWithYears(focalPerson)));
    intro->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(LocalizedString(QStringLiteral("PeopleRelatedToFocalPerson"))), 0, 0);
    grid->addWidget(new QLabel(LocalizedString(QStringLiteral("PeopleNotRelatedToFocalPerson"))), 0, 1);
    grid->addWidget(m_tv1, 1, 0);
    grid->addWidget(m_tv2, 1, 1);
    grid->addWidget(m_numRelated, 2, 0);
    grid->addWidget(m_numUnrelated, 2, 1);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    WindowProgress::showOnlyWhileRunning(m_progress);
    m_progressMessage = new QLabel;
    m_progressMessage->setObjectName(QStringLiteral("progressMessage"));
    m_progressMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_progressMessage->setVisible(report);

    m_closeButton = new QPushButton(LocalizedString(QStringLiteral("Close")));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // A push button in a dialog is auto-default: with the focus on it, Close would take the Enter
    // key from Generate.
    m_closeButton->setAutoDefault(false);
    m_generateButton = new QPushButton(LocalizedString(QStringLiteral("Generate")));
    m_generateButton->setObjectName(QStringLiteral("generateButton"));
    m_generateButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeSheet(); });
    connect(m_generateButton, &QPushButton::clicked, this, [this] { generate(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_generateButton);

    // The layout gives the widgets made above without a parent to the dialog, which then deletes
    // them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid, 1);
    layout->addWidget(m_progressMessage);
    layout->addLayout(buttons);

    // repaint() draws at once, where an update would wait for the event loop, which the search
    // holds up. QProgressBar ignores a value outside its range, so the percent is clamped: 104
    // shows as 100.
    m_search->progressChanged = [this](int percent) {
        m_progress->setValue(qBound(0, percent, 100));
        m_progress->repaint();
    };
    // Nothing to generate before the search has run.
    m_generateButton->setEnabled(false);
    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(1000);
    connect(m_startTimer, &QTimer::timeout, this, [this] { startThread(); });
}

ExportPersonPlusAllRelsController::~ExportPersonPlusAllRelsController()
{
    // The callback holds a bare pointer to this window, so it is taken off before the members are
    // destroyed.
    m_search->progressChanged = nullptr;
}

void ExportPersonPlusAllRelsController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once. These tests keep a later show from searching again or
    // from restarting a delay that is running.
    if (!m_searched && !m_startTimer->isActive())
        m_startTimer->start();
}

void ExportPersonPlusAllRelsController::startThread()
{
    // A direct call may come before the delay is over; a timer left running would then search a
    // second time.
    m_startTimer->stop();
    if (m_busy)
        return;
    m_busy = true;
    m_generateButton->setEnabled(false);
    m_closeButton->setEnabled(false);
    // The disabled look has to be painted now, as no paint event is handled until the search
    // returns.
    m_generateButton->repaint();
    m_closeButton->repaint();
    m_search->createArrays();
    m_searched = true;
    m_progress->setValue(0);
    refreshDialog();
    m_busy = false;
    m_generateButton->setEnabled(true);
    m_closeButton->setEnabled(true);
}

void ExportPersonPlusAllRelsController::refreshDialog()
{
    m_tv1->clear();
    for (const FTPerson* person : m_search->relatedPeopleArray())
        m_tv1->addItem(rowText(person));
    m_tv2->clear();
    for (const FTPerson* person : m_search->unrelatedPeopleArray())
        m_tv2->addItem(rowText(person));
    // The counts come from the search and not from the rows, since a separator takes a row too:
    // groups of 3 and 2 people fill six rows.
    m_numRelated->setText(QString::number(m_search->relatedPeopleSet().size()));
    m_numUnrelated->setText(QString::number(m_search->numUnrelated()));
}

void ExportPersonPlusAllRelsController::generate()
{
    // The method is public, so the disabled button alone does not keep a call from coming too
    // early.
    if (!m_searched || m_busy)
        return;
    if (m_search->nibName() == ExportPersonPlusAllRels::kExportPersonPlusAllRels) {
        // The buttons stay enabled on this path, so the export can be opened again for the same
        // search.
        ExportToGedcomController::beginSheet(new ExportToGedcomController(m_search->generateToGedcom()), this);
        return;
    }
    if (m_search->nibName() != ExportPersonPlusAllRels::kDynastiesReport)
        return;
    m_busy = true;
    m_generateButton->setEnabled(false);
    m_closeButton->setEnabled(false);
    m_search->moc()->saveMoc();
    const QString path = m_search->writeDynastiesReport();
    // An empty path means that no report was written, and the bar goes back to 0.
    m_progress->setValue(path.isEmpty() ? 0 : 100);
    m_busy = false;
    m_closeButton->setEnabled(true);
    // A report that could not be written may be tried again; a written one is not written twice.
    m_generateButton->setEnabled(path.isEmpty());
    if (!path.isEmpty())
        handOverReport(this, m_progressMessage, *m_search->reportWriter());
}

void ExportPersonPlusAllRelsController::closeSheet()
{
    if (m_busy)
        return;
    // A window closed within the first second must not start its search after it is hidden.
    m_startTimer->stop();
    hide();
    done(0);
}

void ExportPersonPlusAllRelsController::reject()
{
    // Escape and the window's own close button arrive here; going through closeSheet makes them
    // wait for m_busy as the Close button does.
    closeSheet();
}
