// A box ticked through the accessibility interface, as a screen reader ticks it (its toggle action), is used as a
// box ticked with the mouse is: in every window the walk reaches (WindowWalk, from the program's own menus, its
// database window's pages and every button), each check box and radio button is toggled both ways and each time
// leaves the options and the window as a click leaves them. The Web Page Options are then read as the generator
// reads them: the exclusions ticked by a screen reader are on.

#include "MenuWalkFixture.h"
#include "PendingWork.h"
#include "WindowWalk.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "publishing/HtmlOptions.h"
#include "publishing/ui/PublishAsHtml_Options.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {
// Ticks or unticks `box` as a screen reader does; false when its interface offers no toggle.
bool toggleAsAScreenReader(QAbstractButton* box)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
    const QString toggle = QAccessibleActionInterface::toggleAction();
    if (!actions || !actions->actionNames().contains(toggle))
        return false;
    actions->doAction(toggle);
    return true;
}

// Whatever the box's change set going is over (a list filled again, a preview made).
void settle()
{
    PendingWork work;
    work.waitUntilOver(4000);
}

// What the options and the window hold: every user default, and the state and text of each of the window's
// controls, labels and lists.
QStringList stateOf(QWidget* window)
{
    QStringList out;
    const UserDefaults& d = UserDefaults::standard();
    for (const QString& key : d.allKeys())
        out << key + " = " + d.objectForKey(key).toString();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString line = QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName()
            + (w->isEnabled() ? "" : " (disabled)");
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += " " + b->text() + (b->isChecked() ? " [x]" : " [ ]");
        else if (auto* label = qobject_cast<QLabel*>(w))
            line += " " + label->text();
        else if (auto* field = qobject_cast<QLineEdit*>(w))
            line += " " + field->text();
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int row = 0; row < std::min(view->model()->rowCount(view->rootIndex()), 30); ++row)
                line += " | " + view->model()->index(row, 0, view->rootIndex()).data().toString();
        out << line;
    }
    return out;
}

// The lines of `after` that `before` does not hold, for messages.
QString changes(const QStringList& before, const QStringList& after)
{
    QStringList out;
    for (const QString& line : after)
        if (!before.contains(line))
            out << line;
    return out.join("\n    ");
}

class OptionsTakeTheBoxState : public MenuWalkFixture {
protected:
    void SetUp() override
    {
        MenuWalkFixture::SetUp();
        // The web pages are made again only when asked: each box of their options would make them otherwise.
        UserDefaults::standard().setBool("htmlAutoRegenerate", false);
    }

    // Each check box and radio button of `window` that shows in `part` (the window, or a page of it), toggled by a
    // screen reader and then clicked, from the same state: the two leave the same options and the same window.
    // Each is put back as it was.
    void checkBoxes(QWidget* window, QWidget* part, const QString& where)
    {
        // Qt's own dialogs (page setup, printing) are Qt's to mend.
        if (WindowWalk::isQtsOwn(window))
            return;
        QPointer<QWidget> alive = window;
        QList<QPointer<QAbstractButton>> boxes;
        QStringList kind {QString::fromLatin1(window->metaObject()->className())};
        for (QAbstractButton* b : part->findChildren<QAbstractButton*>())
            if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && b->window() == window
                && !b->property(kChecked).toBool()) {
                boxes << b;
                kind << b->objectName() + " " + b->text();
            }
        // A window of the same kind with the same boxes (the citation of one event, then of another) once.
        if (const QString key = kind.join('\n'); kindsChecked.contains(key))
            return;
        else
            kindsChecked << key;
        for (const QPointer<QAbstractButton>& box : std::as_const(boxes)) {
            if (!alive)
                return;
            if (!box || !box->isVisibleTo(window) || !box->isEnabled())
                continue;
            box->setProperty(kChecked, true); // each box once, on whichever page it shows
            const QString name = where + " > \"" + box->text().remove('&') + "\" (" + box->objectName() + ")";
            // A radio button is put back by clicking the one chosen before it.
            QPointer<QAbstractButton> chosenBefore;
            if (qobject_cast<QRadioButton*>(box.data())) {
                if (box->isChecked())
                    continue; // toggling it does nothing
                for (QAbstractButton* other : box->group() ? box->group()->buttons() : QList<QAbstractButton*>())
                    if (other->isChecked())
                        chosenBefore = other;
                if (!box->group() && box->autoExclusive() && box->parentWidget())
                    for (QRadioButton* other : box->parentWidget()->findChildren<QRadioButton*>(
                             Qt::FindDirectChildrenOnly))
                        if (other->isChecked())
                            chosenBefore = other;
            }
            const auto putBack = [&] {
                if (!box)
                    return;
                if (chosenBefore)
                    chosenBefore->click();
                else if (!qobject_cast<QRadioButton*>(box.data()))
                    box->click();
                settle();
            };
            const QStringList before = stateOf(window);
            const bool wasChecked = box->isChecked();
            if (!toggleAsAScreenReader(box)) {
                untoggled << name;
                continue;
            }
            settle();
            if (!alive || !box)
                return;
            ++toggled;
            const QStringList byScreenReader = stateOf(window);
            EXPECT_NE(box->isChecked(), wasChecked) << name.toStdString() << ": the toggle did not tick it";
            // Back as it was, the same way.
            if (chosenBefore)
                chosenBefore->click();
            else
                toggleAsAScreenReader(box);
            settle();
            if (!alive || !box)
                return;
            const QStringList between = stateOf(window);
            box->click();
            settle();
            if (!alive || !box)
                return;
            const QStringList byClick = stateOf(window);
            putBack();
            if (byScreenReader != byClick)
                faults << name + ": a screen reader's tick " + (byClick == before ? "did what no click does" : "is not used as a click is")
                        + "; a click changes:\n    " + changes(between, byClick) + "\n  the toggle changed:\n    "
                        + changes(before, byScreenReader);
        }
    }

    static constexpr const char* kChecked = "checkedAsAScreenReaderTicksIt";
    int toggled = 0;
    QSet<QString> kindsChecked;
    QStringList untoggled, faults, windows;
};
}

TEST_F(OptionsTakeTheBoxState, EveryBoxTickedByAScreenReaderIsUsedAsAClick)
{
    AppController controller;
    QPointer<QMainWindow> main = openSample(controller);
    ASSERT_TRUE(main);
    // A source cited for the focal person, so that the citation windows (and their topics) open too.
    FTMoc* moc = document->moc();
    FTSource* source = FTSource::initInMoc(moc);
    source->setTitle("Parish register");
    FTSourceRel::initInMoc(moc, source, moc->focalPerson(), "baptism");
    ASSERT_TRUE(moc->saveMoc());
    WindowWalk walk(main, recorder);
    walk.stillOpen = [this] { return DocumentController::shared().documents().contains(document); };
    bool webOptionsSeen = false;
    walk.onWindow = [&](QWidget* w, const QString& where, const QString&) {
        // Each window and each page of it once, as it opens.
        if (where.endsWith(")") || windows.contains(where))
            return;
        windows << where;
        checkBoxes(w->window(), w, where);
        // The web pages' generator reads the exclusions a screen reader ticked.
        if (auto* options = qobject_cast<PublishAsHtml_Options*>(w); options && !webOptionsSeen) {
            webOptionsSeen = true;
            for (const char* key : {"htmlExcludeLivingPeople", "htmlExcludeRecentlyDeadPeople"}) {
                auto* box = qobject_cast<QCheckBox*>(options->controlFor(QString::fromLatin1(key)));
                ASSERT_TRUE(box) << key;
                UserDefaults::standard().setBool(QString::fromLatin1(key), false);
                options->refresh();
                ASSERT_FALSE(box->isChecked()) << key;
                ASSERT_TRUE(toggleAsAScreenReader(box)) << key;
                EXPECT_TRUE(box->isChecked()) << key;
            }
            const HtmlOptions used = HtmlOptions::fromUserDefaults();
            EXPECT_TRUE(used.excludeLivingPeople);
            EXPECT_TRUE(used.excludeRecentlyDeadPeople);
        }
    };
    walk.walkWindow(main, "Main window");
    walk.walkMenus();
    std::cout << "Boxes toggled: " << toggled << " in " << windows.size() << " windows\n";
    EXPECT_TRUE(webOptionsSeen) << "the walk did not reach the Web Page Options";
    EXPECT_GT(toggled, 100);
    EXPECT_TRUE(untoggled.isEmpty()) << "boxes a screen reader cannot toggle:\n" << untoggled.join('\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " boxes:\n" << faults.join('\n').toStdString();
}
