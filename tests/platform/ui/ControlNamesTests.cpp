// The names a screen reader is told of the controls the program leaves unnamed: the label that stands for each on
// screen, wherever the window's layout puts it, else its tip or the text it shows while empty; never its window's
// title.

#include "platform/ui/ControlNames.h"

#include "AccessibleNames.h"
#include "TabOrder.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <tuple>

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
    // A table under its heading, another with nothing over it (which the window's title "Sources" does not name), a
    // button that shows a picture and has a tip, a field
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
        {citations, "Citations"}, {sources, ""}, {help, "Help"}, {find, "Find"}, {notes, "Birth Notes"},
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

// A combo box is told by what it is for, wherever its name comes from, and never by the text it shows, which a
// reader is told as its value: a box after its label, one a label is the buddy of, one given a name, one typed
// into, one in a form, one in a panel of its own, and one with nothing chosen.
TEST(ControlNamesTest, AComboBoxIsNamedByItsLabelNeverByItsValue)
{
    ControlNames::install();
    QWidget window;
    window.setWindowTitle("Places");
    auto* column = new QVBoxLayout(&window);
    const auto box = [](const QString& value, bool editable = false) {
        auto* b = new QComboBox;
        b->setEditable(editable);
        b->addItems({ value, "Bath" });
        return b;
    };
    auto* row = new QHBoxLayout;
    auto* place = box("Leeds");
    row->addWidget(new QLabel("Place:"));
    row->addWidget(place);
    column->addLayout(row);
    auto* buddyRow = new QHBoxLayout;
    auto* calendar = box("Gregorian");
    auto* calendarLabel = new QLabel("&Calendar:");
    calendarLabel->setBuddy(calendar);
    buddyRow->addWidget(calendarLabel);
    buddyRow->addWidget(calendar);
    column->addLayout(buddyRow);
    auto* town = box("York");
    town->setAccessibleName("Town");
    column->addWidget(town);
    auto* form = new QFormLayout;
    auto* typed = box("Hull", true);
    auto* inForm = box("Ripon");
    form->addRow("Port", typed);
    form->addRow("City", inForm);
    column->addLayout(form);
    auto* panelRow = new QHBoxLayout;
    auto* panel = new QWidget;
    auto* alone = box("Whitby");
    (new QHBoxLayout(panel))->addWidget(alone);
    panelRow->addWidget(new QLabel("Harbour"));
    panelRow->addWidget(panel);
    column->addLayout(panelRow);
    auto* none = box("Selby");
    none->setCurrentIndex(-1);
    none->setPlaceholderText("Choose a market town");
    column->addWidget(none);
    window.show();
    QApplication::processEvents();

    const std::pair<QComboBox*, QString> cases[] = {
        { place, "Place" }, { calendar, "Calendar:" }, { town, "Town" }, { typed, "Port" }, { inForm, "City" },
        { alone, "Harbour" }, { none, "Choose a market town" },
    };
    for (const auto& [control, expected] : cases) {
        EXPECT_EQ(AccessibleNames::nameOf(control), expected) << control->currentText().toStdString();
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(told);
        EXPECT_EQ(told->role(), QAccessible::ComboBox);
        EXPECT_EQ(told->text(QAccessible::Value), control->currentText());
    }
    // What is chosen after it shows is its value still, and a typed box's field is a part of it.
    place->setCurrentIndex(1);
    EXPECT_EQ(AccessibleNames::nameOf(place), "Place");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(place)->text(QAccessible::Value), "Bath");
    QAccessibleInterface* typedTold = QAccessible::queryAccessibleInterface(typed);
    ASSERT_EQ(typedTold->childCount(), 2);
    EXPECT_EQ(typedTold->child(1)->object(), typed->lineEdit());
    EXPECT_EQ(typedTold->indexOfChild(typedTold->child(0)), 0);
    EXPECT_EQ(AccessibleNames::faults(&window, "Places"), QStringList());
}

// A reader tells the controls of a window apart by their names alone: a window whose labels name two fields alike
// (two "Date" rows, one with a colon), or a box by the text it shows, is one it cannot; each is said.
TEST(ControlNamesTest, TwoControlsOfOneWindowWithOneNameAreAFault)
{
    ControlNames::install();
    QWidget window;
    auto* grid = new QGridLayout(&window);
    const char* const labels[] = { "Date", "date:", "Place" };
    QList<QLineEdit*> fields;
    for (int i = 0; i < 3; ++i) {
        fields << new QLineEdit;
        grid->addWidget(new QLabel(labels[i]), i, 0);
        grid->addWidget(fields.last(), i, 1);
    }
    window.show();
    QApplication::processEvents();
    const QStringList faults = AccessibleNames::faults(&window, "Dates");
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].contains("2 controls share the name \"date\"")) << faults[0].toStdString();
    fields[1]->setAccessibleName("Death date");
    EXPECT_EQ(AccessibleNames::faults(&window, "Dates"), QStringList());
}

// What a reader is told of a window it can see whole: a list, a table or a text area named by its window's title
// says where it stands, not what it holds, whether the title names a database ("Family - Kinloom") or not
// ("Duplicate People", a heading that repeats it in another case with a colon); a box in a tool bar, which no label
// stands beside, is a control like any other. Each is said, and none once the program names them. A button whose own
// text the title is says what it does, and a field named as the database is ("Family") is not named by the title.
TEST(ControlNamesTest, AControlNamedByItsWindowsTitleAndAnUnnamedBoxOfAToolBarAreFaults)
{
    ControlNames::install();
    QMainWindow window;
    window.setWindowTitle("Family - Kinloom");
    window.setWindowFilePath("/home/ann/KinloomData/Family.RezUdu");
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* events = new QTableView;
    auto* story = new QTextEdit;
    story->setAccessibleName("Family - Kinloom");
    auto* notes = new QPlainTextEdit;
    notes->setAccessibleName("family -  kinloom:");
    auto* familyRow = new QHBoxLayout;
    auto* family = new QLineEdit;
    familyRow->addWidget(new QLabel("Family:"));
    familyRow->addWidget(family);
    for (QWidget* w : std::initializer_list<QWidget*> { events, story, notes })
        column->addWidget(w);
    column->addLayout(familyRow);
    window.setCentralWidget(central);
    auto* bar = window.addToolBar("Format");
    auto* size = new QComboBox;
    size->addItems({ "10", "12" });
    size->setFocusPolicy(Qt::TabFocus);
    bar->addWidget(size);

    QWidget dialog;
    dialog.setWindowTitle("Duplicate People");
    auto* dialogColumn = new QVBoxLayout(&dialog);
    auto* found = new QTableView;
    auto* again = new QPushButton("&Duplicate People");
    dialogColumn->addWidget(new QLabel("duplicate people:"));
    dialogColumn->addWidget(found);
    dialogColumn->addWidget(again);
    window.show();
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(AccessibleNames::nameOf(events), "") << "never its window's title";

    const auto faultsOf = [](QWidget* w) { return AccessibleNames::faults(w, "here"); };
    const QString byTitle = "is named by its window's title";
    const std::tuple<QWidget*, QString, bool> cases[] = {
        { events, "has no name", true }, { story, byTitle, true }, { notes, byTitle, true },
        { family, byTitle, false }, { size, "has no name", true }, { found, byTitle, true }, { again, byTitle, false },
    };
    for (const auto& [control, fault, said] : cases) {
        const QStringList faults = faultsOf(control->window());
        EXPECT_EQ(!faults.filter(TabOrder::nameOf(control) + " " + fault).isEmpty(), said)
            << TabOrder::nameOf(control).toStdString() << ": " << faults.join('\n').toStdString();
    }

    events->setAccessibleName("Events of Ann Lee");
    story->setAccessibleName("Story of Ann Lee");
    notes->setAccessibleName("Notes of Ann Lee");
    size->setAccessibleName("Font size of the story");
    found->setAccessibleName("People who may be entered twice");
    for (QWidget* w : std::initializer_list<QWidget*> { &window, &dialog })
        EXPECT_EQ(faultsOf(w), QStringList()) << w->windowTitle().toStdString();
}
