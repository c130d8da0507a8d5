// The names a screen reader is told of the controls the program leaves unnamed: the label that stands for each on
// screen, wherever the window's layout puts it, else its tip, the text it shows while empty, or its window's title.

#include "platform/ui/ControlNames.h"

#include "AccessibleNames.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ControlNamesTest, EachControlIsNamedByWhatStandsForItOnScreen)
{
    ControlNames::install();
    QWidget window;
    window.setWindowTitle("Sources");
    auto* column = new QVBoxLayout(&window);

    // A grid of labels and fields, a field's label holding a mnemonic and a colon; a field after another field on
    // its row ("Born [date] at [place]") is named by the label before it.
    auto* grid = new QGridLayout;
    auto* name = new QLineEdit;
    auto* born = new QLineEdit;
    auto* place = new QLineEdit;
    grid->addWidget(new QLabel("&Name:"), 0, 0);
    grid->addWidget(name, 0, 1, 1, 3);
    grid->addWidget(new QLabel("Born"), 1, 0);
    grid->addWidget(born, 1, 1);
    grid->addWidget(new QLabel("at"), 1, 2);
    grid->addWidget(place, 1, 3);
    column->addLayout(grid);
    // A form's row, whose label Qt makes.
    auto* form = new QFormLayout;
    auto* kinship = new QSpinBox;
    form->addRow("Kinship", kinship);
    column->addLayout(form);
    // A box in a row after its label; the box stands alone in a panel of its own.
    auto* row = new QHBoxLayout;
    auto* panel = new QWidget;
    auto* inPanel = new QHBoxLayout(panel);
    auto* calendar = new QComboBox;
    calendar->addItem("Gregorian");
    inPanel->addWidget(calendar);
    row->addWidget(new QLabel("Calendar"));
    row->addWidget(panel);
    column->addLayout(row);
    // A table under its heading, another with nothing over it, a button that shows a picture and has a tip, a field
    // with a hint, a text area alone on a tab.
    auto* heading = new QLabel("Citations");
    auto* citations = new QTableView;
    column->addWidget(heading);
    column->addWidget(citations);
    auto* sources = new QTableView;
    auto* help = new QToolButton;
    help->setToolTip("Help");
    auto* find = new QLineEdit;
    find->setPlaceholderText("Find");
    auto* tabs = new QTabWidget;
    auto* notes = new QPlainTextEdit;
    tabs->addTab(notes, "Birth Notes");
    auto* kept = new QLineEdit;
    kept->setAccessibleName("Given by the program");
    for (QWidget* w : {static_cast<QWidget*>(sources), static_cast<QWidget*>(help), static_cast<QWidget*>(find),
                          static_cast<QWidget*>(tabs), static_cast<QWidget*>(kept)})
        column->addWidget(w);
    window.show();
    QApplication::processEvents();

    const std::pair<QWidget*, QString> cases[] = {
        {name, "Name"}, {born, "Born"}, {place, "at"}, {kinship, "Kinship"}, {calendar, "Calendar"},
        {citations, "Citations"}, {sources, "Sources"}, {help, "Help"}, {find, "Find"}, {notes, "Birth Notes"},
        {kept, "Given by the program"},
    };
    for (const auto& [control, expected] : cases)
        EXPECT_EQ(AccessibleNames::nameOf(control), expected) << control->metaObject()->className();

    // A control shown later is named as it shows.
    auto* later = new QLineEdit;
    later->hide();
    auto* laterRow = new QHBoxLayout;
    laterRow->addWidget(new QLabel("Title"));
    laterRow->addWidget(later);
    column->addLayout(laterRow);
    later->show();
    EXPECT_EQ(AccessibleNames::nameOf(later), "Title");
}
