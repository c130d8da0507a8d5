// A screen reader tells every control of every window apart by its name, where the eye tells them apart by where
// they stand: the two partners' fields of a couple of one name and no years, the tool bar's buttons that show a
// picture alone, a list by what it holds and never by its window's title. The walk of every window (WindowWalk)
// reads each window the program opens on a family of just such a couple (AccessibleNames::faults).

#include "MenuWalkFixture.h"
#include "AccessibleNames.h"
#include "TabOrder.h"
#include "WindowWalk.h"

#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/ToolbarController.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace {
class ControlsToldApart : public MenuWalkFixture {
protected:
    // Lee Hart and Lee Hart, husband and wife with no dates at all, and their son Sam; one of another couple of one
    // name, both of unknown sex, is his wife.
    QString makeFamily()
    {
        const QString path = TestSupport::writtenFile(data + "/OneName.RezUdu", {});
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        if (!moc)
            return {};
        FTMoc* m = moc.get();
        FTPerson* husband = FTPerson::initInMoc(m, "Lee Hart", "M");
        FTPerson* wife = FTPerson::initInMoc(m, "Lee Hart", "F");
        husband->addSpouseRel(wife);
        FTPerson* sam = FTPerson::initInMoc(m, "Sam Hart", "M");
        husband->attachChild(sam, 1, false, nullptr);
        wife->attachChild(sam, 1, false, nullptr);
        FTPerson* kim = FTPerson::initInMoc(m, "Kim Ash", QString());
        FTPerson::initInMoc(m, "Kim Ash", QString())->addSpouseRel(kim);
        sam->addSpouseRel(kim);
        m->setFocalPerson(husband);
        m->setSelectedPerson(husband);
        EXPECT_TRUE(m->saveMoc());
        return path;
    }
};
}

TEST_F(ControlsToldApart, EveryWindowTellsACoupleOfOneNameAndNoYearsApart)
{
    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [this] { return makeFamily(); });
    ASSERT_TRUE(main);
    WindowWalk walk(main, recorder);
    walk.stillOpen = [this] { return DocumentController::shared().documents().contains(document); };
    QStringList faults;
    std::set<QString> seen;
    walk.onWindow = [&](QWidget* page, const QString& where, const QString&) {
        // Each window once as it shows its controls, a page of its tabs too, as the sweep reads it.
        QWidget* w = page->window();
        if (!w || WindowWalk::isQtsOwn(w))
            return;
        QStringList controls;
        for (const QWidget* c : TabOrder::controlsOf(w))
            controls << TabOrder::nameOf(c);
        if (seen.insert(QString::fromLatin1(w->metaObject()->className()) + "|" + controls.join("|")).second)
            faults << AccessibleNames::faults(w, where);
    };
    walk.walkWindow(main, "Main window");
    walk.walkMenus();
    std::cout << "Windows walked: " << walk.windowsWalked << ", looked at: " << seen.size() << "\n";
    EXPECT_GE(walk.windowsWalked, 20);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

// The tool bar's items are told by the label under each; where an item holds a second button (the active source's
// menu arrow) or a field holds one (the find field's picture that opens where it searches), that button has a name
// of its own.
TEST_F(ControlsToldApart, EveryButtonOfTheToolBarHasANameOfItsOwn)
{
    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [this] { return makeFamily(); });
    ASSERT_TRUE(main);
    QToolBar* bar = document->toolbarController()->toolbar();
    ASSERT_TRUE(bar);
    QHash<QString, QStringList> named;
    int buttons = 0;
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
        // The tool bar's own button for the items that do not fit, and the find field's clear button, which are
        // Qt's own.
        const auto* tool = qobject_cast<QToolButton*>(b);
        if (!b->isVisible() || b->objectName().startsWith("qt_")
            || (tool && tool->defaultAction() && tool->defaultAction()->objectName().startsWith("_q_")))
            continue;
        ++buttons;
        named[AccessibleNames::nameOf(b)] << TabOrder::nameOf(b);
    }
    EXPECT_FALSE(named.contains(QString())) << named.value(QString()).join("; ").toStdString();
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << it.key().toStdString() << ": " << it->join("; ").toStdString();
    EXPECT_TRUE(named.contains(LocalizedString("ChooseActiveSourceSaid")));
    EXPECT_TRUE(named.contains(LocalizedString("SearchMenuSaid")));
    EXPECT_GE(buttons, 9);
}
