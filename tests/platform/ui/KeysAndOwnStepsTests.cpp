// The undo and redo keys in every kind of text field: the field's own step first, else the window's Undo and Redo.

#include "platform/ui/UndoKeys.h"

#include "KeyStrokes.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {
// The text a field shows, whatever kind it is.
QString textOf(const QWidget* field)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->toPlainText();
    return {};
}
}

TEST(KeysAndOwnSteps, UndoAndRedoKeysGoToTheWindowUnlessTheFieldHasAStepOfItsOwn)
{
    UndoKeys::install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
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
    for (QWidget* w : { static_cast<QWidget*>(line), static_cast<QWidget*>(readOnly), static_cast<QWidget*>(area),
             static_cast<QWidget*>(plain), static_cast<QWidget*>(combo), static_cast<QWidget*>(spin) })
        layout->addWidget(w);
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
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    TestSupport::waitUntil([&] { return QApplication::activeWindow() == &window; }, "the window to be active");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    for (QWidget* field : { static_cast<QWidget*>(line), static_cast<QWidget*>(readOnly), static_cast<QWidget*>(area),
             static_cast<QWidget*>(plain), static_cast<QWidget*>(combo), static_cast<QWidget*>(spin) }) {
        SCOPED_TRACE(field->metaObject()->className() + std::string(readOnly == field ? " read-only" : ""));
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field == QApplication::focusWidget() || field->isAncestorOf(QApplication::focusWidget()));
        QWidget* focus = QApplication::focusWidget();
        const QString shown = textOf(field);
        // Untouched: the window's.
        undos = redos = 0;
        strikeKey(focus, Qt::Key_Z, ctrl);
        strikeKey(focus, Qt::Key_Z, ctrlShift);
        EXPECT_EQ(undos, 1);
        EXPECT_EQ(redos, 1);
        EXPECT_FALSE(UndoKeys::hasOwnStep(focus, false));
        if (field == readOnly)
            continue;
        // Typed into: the field's own, undone and redone; the window's again once the field has nothing to undo.
        strikeKey(focus, Qt::Key_End);
        strikeKeys("7");
        ASSERT_NE(textOf(field), shown);
        EXPECT_TRUE(UndoKeys::hasOwnStep(focus, false));
        const QString typed = textOf(field);
        undos = redos = 0;
        strikeKey(focus, Qt::Key_Z, ctrl);
        EXPECT_EQ(textOf(field), shown);
        EXPECT_TRUE(UndoKeys::hasOwnStep(focus, true));
        strikeKey(focus, Qt::Key_Z, ctrlShift);
        EXPECT_EQ(textOf(field), typed);
        EXPECT_EQ(undos, 0);
        EXPECT_EQ(redos, 0);
        strikeKey(focus, Qt::Key_Z, ctrl);
        strikeKey(focus, Qt::Key_Z, ctrl);
        EXPECT_EQ(textOf(field), shown);
        EXPECT_EQ(undos, 1);
    }
}
