// Windows whose texts were cut on a 1024x700 screen, each filled with long texts of the sample database: every text
// field, label, list cell and entry box shows its text whole, or its start with the whole text in its tool tip,
// and nothing needs scrolling sideways. Runs with the windows of EveryWindowOnASmallScreen, on a screen of that size.

#include "MenuWalkFixture.h"

#include "PendingWork.h"
#include "Screenshot.h"

#include "diagrams/CdPerson.h"
#include "diagrams/ui/CdDiagram.h"
#include "diagrams/ui/CdEditBox.h"
#include "editor/ui/InfoAreaController.h"
#include "merge/ui/DuplicatePeople.h"
#include "merge/ui/MergeMenuActions.h"
#include "reports/ui/IndexOfPeople.h"
#include "reports/ui/PeopleIndexTableModel.h"
#include "sources/ui/SourcesAddModDel.h"
#include "sources/ui/SourcesMenuActions.h"

#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// What of the window's texts is cut: a field that hides its start, or hides its end without the whole text in its
// tool tip; a one-line label or a button narrower than its text; a list cell narrower than its text with no tool tip of it, or
// lying beyond the list's right edge; an entry box that scrolled its first line away; a sideways scroll bar.
QStringList cutTexts(QWidget* window)
{
    QStringList cut;
    const auto seen = [window](QWidget* w) { return w->isVisibleTo(window) && w->width() > 0; };
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!seen(edit) || edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
            continue;
        const QRect room = edit->contentsRect();
        const int middle = room.center().y();
        const bool start = edit->cursorPositionAt(QPoint(room.left() + 1, middle)) == 0;
        const bool end = edit->cursorPositionAt(QPoint(room.right() - 1, middle)) == edit->text().size();
        if (!start || (!end && edit->toolTip() != edit->text()))
            cut << QStringLiteral("field %1: \"%2\"").arg(edit->objectName(), edit->text());
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!seen(label) || label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        if (label->minimumSizeHint().width() > label->width() && label->toolTip() != label->text())
            cut << QStringLiteral("label \"%1\"").arg(label->text());
    }
    // A button's text (the Family page's partner labels are buttons that choose the labels) shows whole too.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!seen(button) || button->text().isEmpty())
            continue;
        if (button->width() < button->sizeHint().width() && button->toolTip() != button->text())
            cut << QStringLiteral("button \"%1\"").arg(button->text());
    }
    for (QTableView* table : window->findChildren<QTableView*>()) {
        if (!seen(table) || !table->model())
            continue;
        QAbstractItemModel* model = table->model();
        const QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            if (header->sectionViewportPosition(column) + header->sectionSize(column) > table->viewport()->width() + 1)
                cut << QStringLiteral("column %1 of %2 ends beyond the list").arg(column).arg(table->objectName());
            for (int row = 0; row < std::min(model->rowCount(), 40); ++row) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                // In the cell's own font, where its list gives one (the people index's size).
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
                const int needed = metrics.horizontalAdvance(text) + 6;
                if (!text.isEmpty() && needed > header->sectionSize(column)
                    && index.data(Qt::ToolTipRole).toString() != text)
                    cut << QStringLiteral("cell %1,%2 of %3: \"%4\"").arg(row).arg(column).arg(table->objectName(), text);
            }
        }
    }
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
        if (seen(box) && !box->toPlainText().isEmpty() && box->verticalScrollBar()->value() != 0)
            cut << QStringLiteral("entry box \"%1\" shows its end only").arg(box->toPlainText());
    }
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
        if (seen(area) && area->horizontalScrollBar()->isVisible())
            cut << QStringLiteral("%1 scrolls sideways").arg(area->objectName() + area->metaObject()->className());
    return cut;
}

struct TextsCase {
    const char* name;
    // Opens the window filled with its long texts and answers the part of it to look at.
    QWidget* (*open)(DOvurDocument* doc, QMainWindow* main);
};

void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

FTPerson* albert(FTMoc* moc) { return moc->findPeopleWithName("Albert Augustus Charles*").value(0); }

// A person whose death is known by its place alone, which every Died column writes "date unknown".
FTPerson* diedUndated(FTMoc* moc)
{
    FTPerson* edith = FTPerson::initInMoc(moc, QStringLiteral("Edith Zzyzx"), QStringLiteral("F"));
    edith->setValueForKeyPath("birth.year", 1850);
    edith->setValueForKeyPath("death.place", "York");
    return edith;
}

// Types `text` into `field` as the user does.
void type(QWidget* field, const QString& text)
{
    field->setFocus();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
    QApplication::processEvents();
}

QWidget* topLevelTitled(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

const TextsCase kCases[] = {
    {"People_FamilyPage",
     [](DOvurDocument* doc, QMainWindow*) -> QWidget* {
         FTMoc* moc = doc->moc();
         FTPerson* prince = albert(moc);
         if (!prince)
             return nullptr;
         moc->setFocalPerson(prince);
         moc->modelDefaults()->setSelectedPerson(prince);
         auto* editor = qobject_cast<InfoAreaController*>(doc->pInfoArea());
         if (!editor || !editor->choosePage("pFamily2"))
             return nullptr;
         return editor->findChild<QWidget*>("pFamily2");
     }},
    // A couple without a marriage: the partners' labels read "Spouse/Partner", the longest of them.
    {"People_FamilyPageOfAnUnmarriedCouple",
     [](DOvurDocument* doc, QMainWindow*) -> QWidget* {
         UserDefaults::standard().setInteger("familyLabelStyle", 4);
         FTMoc* moc = doc->moc();
         FTPerson* him = FTPerson::initInMoc(moc, QStringLiteral("John KEYBOARD"), QStringLiteral("M"));
         him->addSpouse(QStringLiteral("Mary Lee"), QStringLiteral("F"));
         moc->setFocalPerson(him);
         moc->modelDefaults()->setSelectedPerson(him);
         auto* editor = qobject_cast<InfoAreaController*>(doc->pInfoArea());
         if (!editor || !editor->choosePage("pFamily2"))
             return nullptr;
         return editor->findChild<QWidget*>("pFamily2");
     }},
    {"Publish_GenerateWebPages_OptionsTexts",
     [](DOvurDocument*, QMainWindow* main) -> QWidget* {
         QAction* item = menuItem(main->menuBar(), "Publish > Generate Web Pages...");
         if (!item)
             return nullptr;
         PendingWork work;
         item->trigger();
         QWidget* options = nullptr;
         work.waitUntilOver(10000, [&] { return (options = topLevelTitled("Web Page Options")) != nullptr; });
         return options;
     }},
    {"Sources_AddEditSources",
     [](DOvurDocument* doc, QMainWindow*) -> QWidget* {
         FTMoc* moc = doc->moc();
         FTSource* census = FTSource::initInMoc(moc);
         census->setValueForKey("type", QStringLiteral("Census"));
         census->setValueForKey("title", QStringLiteral("1851 England, Wales and Scotland Census, Kensington"));
         census->setValueForKey("author", QStringLiteral("General Register Office"));
         census->setValueForKey("publisher", QStringLiteral("Ancestry.com Operations, Inc., www.ancestry.com"));
         census->setValueForKey("location", QStringLiteral("The National Archives, Kew, Richmond, Surrey"));
         SourcesMenuActions::sourcesAddModDel(moc, census);
         QApplication::processEvents();
         for (QWidget* w : QApplication::topLevelWidgets())
             if (auto* sources = qobject_cast<SourcesAddModDel*>(w); sources && sources->isVisible())
                 return sources;
         return nullptr;
     }},
    // The Died column of a death known without a year: "date unknown" whole, as the compare window shows it.
    {"People_PeopleIndex",
     [](DOvurDocument* doc, QMainWindow*) -> QWidget* {
         diedUndated(doc->moc());
         IndexOfPeople* index = IndexOfPeople::peopleIndexWindow(doc);
         if (!index)
             return nullptr;
         type(index->filterField(IndexOfPeople::FamilyNameFilter), QStringLiteral("Zzyzx"));
         return index->tableModel()->rowCount() == 1 ? index : nullptr;
     }},
    {"People_FindDuplicatePeople",
     [](DOvurDocument* doc, QMainWindow*) -> QWidget* {
         diedUndated(doc->moc());
         diedUndated(doc->moc());
         MergeMenuActions::findDuplcatePeople();
         QApplication::processEvents();
         auto* sheet = doc->dovurWindow()->findChild<DuplicatePeople*>();
         if (!sheet)
             return nullptr;
         type(sheet->findChild<QLineEdit*>("nameFilter"), QStringLiteral("Zzyzx"));
         sheet->findChild<QAbstractButton*>("find")->click();
         QApplication::processEvents();
         auto* list = sheet->findChild<QTableView*>("tv");
         return list && list->model()->rowCount() == 2 ? sheet : nullptr;
     }},
    {"Diagram_NewPersonEntryBox",
     [](DOvurDocument* doc, QMainWindow* main) -> QWidget* {
         auto* diagram = main->findChild<CdDiagram*>();
         if (!diagram)
             return nullptr;
         CdPerson* slot = nullptr;
         for (const auto& b : diagram->cdLayout().cdPersonsArray())
             if (b->isGhost() && b->ancLevel() == CdPerson::kChild)
                 slot = b.get();
         if (!slot)
             return nullptr;
         (void)doc;
         diagram->editBox()->activateForCdPerson(slot);
         for (const QChar ch : QStringLiteral("Albert Augustus Charles Emmanuel of Saxe-Coburg and Gotha, m")) {
             QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
             QApplication::sendEvent(diagram->editBox(), &press);
         }
         QApplication::processEvents();
         return diagram;
     }},
};

class TextsWhole : public MenuWalkFixture, public ::testing::WithParamInterface<TextsCase> {};

}

TEST_P(TextsWhole, OnASmallScreenEveryTextShowsWholeOrFromItsStart)
{
    const TextsCase& c = GetParam();
    if (const std::string why = screenTooSmall(); !why.empty())
        GTEST_SKIP() << why;
    AppController controller;
    QPointer<QMainWindow> main = openSample(controller);
    ASSERT_TRUE(main);
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QApplication::processEvents();
    QPointer<QWidget> shown = c.open(document, main);
    ASSERT_TRUE(shown) << c.name << " did not open";
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    saveScreenshot(shown->window(), QStringLiteral("TextsWhole_") + c.name);
    const QStringList cut = cutTexts(shown);
    EXPECT_TRUE(cut.isEmpty()) << c.name << ":\n" << cut.join("\n").toStdString();
    if (shown && shown->window() != main)
        shown->window()->close();
}

INSTANTIATE_TEST_SUITE_P(EveryWindowOnASmallScreen, TextsWhole, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextsCase>& info) { return std::string(info.param.name); });
