/*
 * Lets the user pick one of four orders and writes the pictures report in it. The id of the
 * checked radio button passes straight into the listing, which writes through an RtfWriter while
 * the label and bar show progress. Success hands the document over and closes the sheet.
 */
#include "reports/ui/PicturesReport.h"

#include "model/FTMoc.h"

#include "reports/ListingReport.h"
#include "reports/ui/PanelSheet.h"

#include "shell/RtfWriter.h"
#include "shell/ui/WindowProgress.h"

#include "platform/Localizer.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const auto L = ListingReport::label;
}

PicturesReport::PicturesReport(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_listing(moc)
{
    setUpPanelSheet(this, L("PicturesReportTitle"));

    auto* box = new QGroupBox(L("PicturesOrder"));
    auto* column = new QVBoxLayout(box);
    m_order = new QButtonGroup(this);
    // A key's position becomes its button's id and later m_listing.order, so moving a key changes
    // the order that its label asks for.
    const char* const keys[] = { "PicturesByOwner", "PicturesByFamilyName", "PicturesByFileName", "PicturesByTitle" };
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(L(keys[i]));
        // One button is checked from the start. The group is exclusive and the user cannot uncheck
        // its last choice, so checkedId() does not give the -1 of an empty choice.
        button->setChecked(i == 0);
        m_order->addButton(button, i);
        column->addWidget(button);
    }

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("message"));
    m_progress = newSheetProgressBar();
    m_close = new QPushButton(L("Close"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAutoDefault(false);
    m_generate = new QPushButton(L("Generate"));
    m_generate->setObjectName(QStringLiteral("generateButton"));
    m_generate->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_generate, &QPushButton::clicked, this, &PicturesReport::generateReport);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    buttons->addWidget(m_generate);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_message);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

void PicturesReport::generateReport()
{
    m_listing.order = m_order->checkedId();
    RtfWriter writer(m_listing.moc());
    WindowProgress progress(m_message, m_progress);
    // While the report is being written a click on the button cannot start a second run. It is
    // enabled again before the result is looked at, so a failed run can be repeated.
    m_generate->setEnabled(false);
    const bool written = m_listing.generate(writer, &progress);
    m_generate->setEnabled(true);
    // A report that could not be made stays here to be tried again; the writer has said why.
    if (!written)
        return;
    writer.handOver();
    done(0);
}
