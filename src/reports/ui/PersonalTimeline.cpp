/*
 * Wraps a timeline view in a dialog that it fills to the edges. The dialog's size is stored in a
 * variable shared by all timelines when one closes and read when the next is built, so it lasts
 * only as long as the program runs.
 */
#include "reports/ui/PersonalTimeline.h"

#include "reports/ui/PersonalTimelineView.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "shell/InterfaceColours.h"

#include "platform/Localizer.h"

#include <QVBoxLayout>

namespace {
// The content size of the last timeline closed in this run.
QSize g_contentSize;
}

PersonalTimeline::PersonalTimeline(FTPerson* person, QWidget* parent)
    : QDialog(parent)
    , m_person(person)
    , m_moc(person ? person->moc() : nullptr)
    , m_timelineView(new PersonalTimelineView)
{
    setObjectName(QStringLiteral("PersonalTimeline"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setSizeGripEnabled(true);
    setWindowTitle(QStringLiteral("%1 %2").arg(
        LocalizedString(QStringLiteral("TimelineTitle")), BidiText::shownNameWithYears(person)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_timelineView);
    m_timelineView->setPerson(person);
    // The stored size is empty until a timeline has been closed; the first one opens at 1000 by
    // 600.
    resize(g_contentSize.isEmpty() ? QSize(1000, 600) : g_contentSize);
}

PersonalTimeline::~PersonalTimeline() = default;

// QDialog's accept, reject and window closing all end here, so the size is kept whichever way the
// dialog is left.
void PersonalTimeline::done(int result)
{
    g_contentSize = size();
    QDialog::done(result);
}
