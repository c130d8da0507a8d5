// The person editor's own page in the real program, whose place fields are the tools' place lists: Tab from a
// date goes to its place, then on along its row to the event's notes.

#include "MenuWalkFixture.h"

#include "editor/ui/InfoArea_Self.h"
#include "editor/ui/EditorLineEdit.h"
#include "editor/ui/PlaceField.h"

#include <QKeyEvent>
#include <QTabWidget>

namespace {
class SelfPageTab : public MenuWalkFixture {};

void pressTab(QWidget* target)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(target, &down);
}
}

TEST_F(SelfPageTab, GoesFromEachDateToItsPlace)
{
    AppController controller;
    QMainWindow* main = openSample(controller);
    ASSERT_TRUE(main);
    auto* self = main->findChild<InfoArea_Self*>();
    ASSERT_TRUE(self);
    auto* tabs = main->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    tabs->setCurrentWidget(self);
    main->activateWindow();
    QApplication::processEvents();

    using S = InfoArea_Self;
    self->field(S::BirthDate)->setFocus(Qt::TabFocusReason);
    pressTab(QApplication::focusWidget());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(self->placeField(S::BirthPlace)->isAncestorOf(focus)) << focus->metaObject()->className();
    pressTab(focus);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(self->field(S::BirthNotes)));
}
