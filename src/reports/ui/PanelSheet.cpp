/*
 * Gives report sheets a common look: a title and background for the sheet, a progress bar running
 * from 0 to 100, and the behaviour of a table of people. Each function works on the widget it is
 * given or makes, and keeps no state.
 */
#include "reports/ui/PanelSheet.h"

#include "shell/InterfaceColours.h"
#include "shell/ui/WindowProgress.h"


#include <QHeaderView>
#include <QPalette>
#include <QProgressBar>
#include <QTableView>
#include <QWidget>

void setUpPanelSheet(QWidget* sheet, const QString& title)
{
    sheet->setWindowTitle(title);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    sheet->setPalette(palette);
    // A widget that is not a window fills itself with its palette's Window colour only when this
    // is on.
    sheet->setAutoFillBackground(true);
}

QProgressBar* newSheetProgressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    WindowProgress::showOnlyWhileRunning(bar);
    return bar;
}

void setUpPeopleTable(QTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // The height is taken from the table's font at this moment, so a font set later leaves the
    // rows as they are.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
}
