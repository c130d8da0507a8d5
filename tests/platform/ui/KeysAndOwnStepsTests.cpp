// The keys every window shares, in every kind of text field: the undo and redo keys take back the field's own step
// first, else the window's Undo and Redo, or the database's where the window has no menu (or the window's own steps);
// Alt and a letter that names no command types nothing.

#include "platform/ui/WindowKeys.h"

#include "KeyStrokes.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Every kind of text field, one each (the second read-only), in `window`.
QList<QWidget*> everyKindOfField(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    auto* line = new QLineEdit("Armley");
    auto* readOnly = new QLineEdit("1900");
    readOnly->setReadOnly(true);
    auto* area = new QTextEdit("Buried at York.");
    auto* plain = new QPlainTextEdit("A draft.");
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItem("Leeds");
    auto* spin = new QSpinBox;
    spin->setValue(4);
    const QList<QWidget*> fields = { line, readOnly, area, plain, combo, spin };
    for (QWidget* w : fields)
        layout->addWidget(w);
    return fields;
}

bool isReadOnly(const QWidget* field)
{
    const auto* line = qobject_cast<const QLineEdit*>(field);
    return line && line->isReadOnly();
}

// The database's undo and redo, as the program gives them: each call counted, with its window.
struct DatabaseUndos {
    DatabaseUndos()
    {
        WindowKeys::install();
        WindowKeys::setDatabaseUndo([this](QWidget* window, bool redo) { calls << std::pair(window, redo); });
    }
    ~DatabaseUndos() { WindowKeys::setDatabaseUndo(nullptr); }
    QList<std::pair<QWidget*, bool>> calls;
};

void activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    TestSupport::waitUntil([&] { return QApplication::activeWindow() == window; }, "the window to be active");
}

// Gives `field` the keyboard; answers the widget that has it (the field, or the line of a combo or spin box).
QWidget* focused(QWidget* field)
{
    field->setFocus(Qt::TabFocusReason);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(field == focus || field->isAncestorOf(focus));
    return focus;
}

// What a failure names a field by.
std::string kindOf(const QWidget* field)
{
    return field->metaObject()->className() + std::string(isReadOnly(field) ? " read-only" : "");
}

const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
}

TEST(KeysAndOwnSteps, UndoAndRedoKeysGoToTheWindowUnlessTheFieldHasAStepOfItsOwn)
{
    DatabaseUndos database;
    QWidget window;
    const QList<QWidget*> fields = everyKindOfField(&window);
    // The window's Undo and Redo, as a main window's Edit menu has them.
    int undos = 0;
    int redos = 0;
    auto* undo = new QAction("Undo", &window);
    undo->setShortcuts(QKeySequence::Undo);
    QObject::connect(undo, &QAction::triggered, [&] { ++undos; });
    auto* redo = new QAction("Redo", &window);
    redo->setShortcuts(QKeySequence::Redo);
    QObject::connect(redo, &QAction::triggered, [&] { ++redos; });
    window.addActions({ undo, redo });
    activate(&window);

    for (QWidget* field : fields) {
        SCOPED_TRACE(kindOf(field));
        QWidget* focus = focused(field);
        const QString shown = fieldText(field);
        // Untouched: the window's.
        undos = redos = 0;
        strikeKey(focus, Qt::Key_Z, ctrl);
        strikeKey(focus, Qt::Key_Z, ctrlShift);
        EXPECT_EQ(undos, 1);
        EXPECT_EQ(redos, 1);
        EXPECT_FALSE(WindowKeys::hasOwnStep(focus, false));
        if (isReadOnly(field))
            continue;
        // Typed into: the field's own, undone and redone; the window's again once the field has nothing to undo.
        strikeKey(focus, Qt::Key_End);
        strikeKeys("7");
        ASSERT_NE(fieldText(field), shown);
        EXPECT_TRUE(WindowKeys::hasOwnStep(focus, false));
        const QString typed = fieldText(field);
        undos = redos = 0;
        strikeKey(focus, Qt::Key_Z, ctrl);
        EXPECT_EQ(fieldText(field), shown);
        EXPECT_TRUE(WindowKeys::hasOwnStep(focus, true));
        strikeKey(focus, Qt::Key_Z, ctrlShift);
        EXPECT_EQ(fieldText(field), typed);
        EXPECT_EQ(undos, 0);
        EXPECT_EQ(redos, 0);
        strikeKey(focus, Qt::Key_Z, ctrl);
        strikeKey(focus, Qt::Key_Z, ctrl);
        EXPECT_EQ(fieldText(field), shown);
        EXPECT_EQ(undos, 1);
    }
    EXPECT_TRUE(database.calls.isEmpty()) << "the window's own Undo took every key";
}

// A window without a menu (one that holds the program until it closes): the keys that no field takes for its own
// typing undo and redo the database, which the program's hook is told of with the window; a window with steps of
// its own takes them instead.
TEST(KeysAndOwnSteps, WithoutAMenuTheKeysUndoAndRedoTheDatabaseOrTheWindowsOwnSteps)
{
    DatabaseUndos database;
    QDialog window;
    const QList<QWidget*> fields = everyKindOfField(&window);
    activate(&window);
    for (QWidget* field : fields) {
        SCOPED_TRACE(kindOf(field));
        QWidget* focus = focused(field);
        const QString shown = fieldText(field);
        database.calls.clear();
        strikeKey(focus, Qt::Key_Z, ctrl);
        strikeKey(focus, Qt::Key_Z, ctrlShift);
        EXPECT_EQ(database.calls, (QList<std::pair<QWidget*, bool>> { { &window, false }, { &window, true } }));
        EXPECT_EQ(fieldText(field), shown);
        if (isReadOnly(field))
            continue;
        // Typing of its own is the field's first; then the database's again.
        strikeKey(focus, Qt::Key_End);
        strikeKeys("7");
        database.calls.clear();
        strikeKey(focus, Qt::Key_Z, ctrl);
        EXPECT_EQ(fieldText(field), shown);
        EXPECT_TRUE(database.calls.isEmpty());
        strikeKey(focus, Qt::Key_Z, ctrl);
        EXPECT_EQ(database.calls, (QList<std::pair<QWidget*, bool>> { { &window, false } }));
    }

    // A button has no typing at all: the database's.
    auto* button = new QPushButton("Close", &window);
    button->show();
    focused(button);
    database.calls.clear();
    strikeKey(button, Qt::Key_Z, ctrl);
    EXPECT_EQ(database.calls.size(), 1);

    // Steps of its own: the window's, never the database's.
    QList<bool> own;
    WindowKeys::setOwnSteps(&window, [&own](bool redo) { own << redo; });
    database.calls.clear();
    strikeKey(button, Qt::Key_Z, ctrl);
    strikeKey(button, Qt::Key_Z, ctrlShift);
    EXPECT_EQ(own, (QList<bool> { false, true }));
    EXPECT_TRUE(database.calls.isEmpty());

    // A window of Qt's own asks one thing (here a question): no step of the database is taken back from inside it.
    QMessageBox question(QMessageBox::Question, "Kinloom", "Go on?", QMessageBox::Yes | QMessageBox::No);
    activate(&question);
    strikeKey(&question, Qt::Key_Z, ctrl);
    EXPECT_TRUE(database.calls.isEmpty());
}

// Alt and a letter, with Shift or without, types nothing into any kind of field: it names a command (a button's
// underlined letter presses it, as Qt's shortcut) or nothing at all.
TEST(KeysAndOwnSteps, AltAndALetterTypesNothingAndStillPressesAButtonsLetter)
{
    WindowKeys::install();
    QDialog window;
    const QList<QWidget*> fields = everyKindOfField(&window);
    auto* keep = new QPushButton("&Keep");
    int kept = 0;
    QObject::connect(keep, &QPushButton::clicked, [&kept] { ++kept; });
    window.layout()->addWidget(keep);
    activate(&window);
    for (QWidget* field : fields) {
        if (isReadOnly(field))
            continue;
        SCOPED_TRACE(kindOf(field));
        QWidget* focus = focused(field);
        const QString shown = fieldText(field);
        strikeKey(focus, Qt::Key_E, Qt::AltModifier, "e");
        strikeKey(focus, Qt::Key_V, Qt::AltModifier | Qt::ShiftModifier, "V");
        strikeKey(focus, Qt::Key_7, Qt::AltModifier, "7");
        EXPECT_EQ(fieldText(field), shown);
        // Without Alt the key types as ever.
        strikeKey(focus, Qt::Key_7, Qt::NoModifier, "7");
        EXPECT_NE(fieldText(field), shown);
    }
    // The button's letter is its shortcut, which takes the key before any field sees it.
    focused(fields.first());
    const QString shown = fieldText(fields.first());
    strikeKey(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier, "k");
    TestSupport::waitUntil([&kept] { return kept == 1; }, "the button of Alt+K to be pressed");
    EXPECT_EQ(fieldText(fields.first()), shown);
}
