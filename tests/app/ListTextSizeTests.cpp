// The lists of people are drawn in the text size of the labels beside them, at the first setting of any font-size
// stepper: one size for the lists of every window.

#include "MenuWalkFixture.h"

#include "Screenshot.h"

#include "editor/ui/SelectExistingPerson.h"
#include "reports/ui/IndexOfPeople.h"
#include "tools/ui/FamilyNamesEditor.h"
#include "editor/ui/EditorTableView.h"

#include "model/FTMoc.h"

#include <QAbstractItemView>
#include <QListView>
#include <QTableView>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class ListTextSize : public MenuWalkFixture {};

// The size a list's first row is drawn in: its model's font, where it gives one, else the list's own.
int listPointSize(const QAbstractItemView* list)
{
    const QVariant font = list->model()->index(0, 0).data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>().pointSize() : list->font().pointSize();
}

// The size of the window's plain labels (not its headings in bold); a window of buttons and boxes alone, its own.
int labelPointSize(const QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty() && !label->font().bold())
            return label->font().pointSize();
    return window->font().pointSize();
}

}

TEST_F(ListTextSize, ListsOfPeopleUseTheirLabelsSize)
{
    AppController controller;
    QPointer<QMainWindow> main = openSample(controller);
    ASSERT_TRUE(main);
    FTMoc* moc = document->moc();
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<QAbstractItemView*(QWidget*)> list;
    };
    const Case cases[] = {
        {"People Index", [&] { return std::make_unique<IndexOfPeople>(moc, document.data()); },
         [](QWidget* w) -> QAbstractItemView* { return static_cast<IndexOfPeople*>(w)->table(); }},
        {"Select a Person", [&] { return std::make_unique<SelectExistingPerson>(moc); },
         [](QWidget* w) -> QAbstractItemView* { return static_cast<SelectExistingPerson*>(w)->peopleList(); }},
        {"Edit Family Names", [&] { return std::make_unique<FamilyNamesEditor>(moc); },
         [](QWidget* w) -> QAbstractItemView* { return static_cast<FamilyNamesEditor*>(w)->tv1(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> window = c.make();
        window->show();
        QApplication::processEvents();
        QAbstractItemView* list = c.list(window.get());
        ASSERT_GT(list->model()->rowCount(), 0);
        const int label = labelPointSize(window.get());
        ASSERT_GT(label, 0);
        EXPECT_EQ(listPointSize(list), label);
        saveScreenshot(window.get(), QStringLiteral("ListTextSize_") + QString(c.window).remove(' '));
        window->close();
    }
}
