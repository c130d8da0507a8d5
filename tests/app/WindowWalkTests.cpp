// The walk of every window (WindowWalk) and the reader's rules (ReaderRules), on a window planted here that no list
// names: the walk leaves out only the whole labels of its table, presses what deletes or empties after everything
// else of its window, answers the question that asks first as Escape would, and presses the places and keys a view
// that draws itself lists; the rules find each kind of fault a reader must never see, planted once, and pass the
// texts that only look like one.

#include "FilesNamed.h"
#include "InstalledPrompts.h"
#include "ReaderRules.h"
#include "RecordingPrompts.h"
#include "WindowTexts.h"
#include "TestSupport.h"
#include "WindowWalk.h"

#include "diagrams/ClickTargets.h"

#include "platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {
// A view that draws itself: a press at (20, 20) opens a window, a double press at (60, 20) asks a question, the key
// N opens a window, and Delete asks before deleting.
class PlantedDrawing : public QWidget, public ClickTargets {
public:
    explicit PlantedDrawing(QStringList& done) : m_done(done) { setFixedSize(100, 40); setFocusPolicy(Qt::StrongFocus); }
    QList<Target> clickTargets() const override
    {
        Target line;
        line.at = QPointF(20, 20);
        line.opens = "the line's notes";
        Target box;
        box.way = Way::DoubleClick;
        box.at = QPointF(60, 20);
        box.opens = "the box's question";
        Target key;
        key.way = Way::Key;
        key.hasPoint = false;
        key.key = Qt::Key_N;
        key.keyText = "n";
        key.opens = "the notes by key";
        Target remove = key;
        remove.key = Qt::Key_Delete;
        remove.keyText.clear();
        remove.opens = "the question before deleting";
        // A second line of the same kind: one of each kind is pressed.
        Target again = line;
        again.at = QPointF(30, 20);
        return {line, box, key, remove, again};
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->position().x() < 40)
            openNotes("line");
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->position().x() >= 40) {
            m_done << "box";
            Prompts::current().choose("Planted box question", {}, {"Yes", "No"});
        }
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_N)
            openNotes("key");
        else if (e->key() == Qt::Key_Delete) {
            m_done << "delete key";
            Prompts::current().choose("Planted delete question", {}, {"Delete", "Cancel"});
        }
    }

private:
    void openNotes(const QString& how)
    {
        m_done << how;
        auto* notes = new QDialog(this);
        notes->setAttribute(Qt::WA_DeleteOnClose);
        notes->setWindowTitle("Planted notes " + how);
        new QLabel("Notes", notes);
        notes->show();
    }
    QStringList& m_done;
};

// The planted window: buttons that delete or empty among others, a table whose menu holds a Delete item, a drawn
// view, and OK.
QDialog* plantedWindow(QWidget* parent, QStringList& done)
{
    auto* window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("Planted window");
    auto* layout = new QVBoxLayout(window);
    for (const char* label : {"Delete Row", "Add", "Clear", "Remove Indentation", "Cancel", "Close Without Saving",
             "Delete Lines Containing Filter", "Sort", "OK"}) {
        auto* b = new QPushButton(QString::fromLatin1(label), window);
        layout->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, window, [&done, b] {
            done << b->text();
            if (b->text() == "Delete Row")
                Prompts::current().choose("Planted row question", {}, {"Delete", "Cancel"});
        });
    }
    auto* model = new QStandardItemModel(2, 1, window);
    model->setItem(0, 0, new QStandardItem("first"));
    model->setItem(1, 0, new QStandardItem("second"));
    auto* table = new QTableView(window);
    table->setModel(model);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [table, &done](const QPoint& at) {
        QMenu menu;
        menu.addAction("Delete Event", [&done] { done << "menu Delete Event"; });
        menu.addAction("Edit", [&done] { done << "menu Edit"; });
        menu.exec(table->viewport()->mapToGlobal(at));
    });
    layout->addWidget(table);
    layout->addWidget(new PlantedDrawing(done));
    return window;
}
}

namespace {
// A window that waits for its answer (exec), as the byline window a chart's option box opens; with `stubborn` it
// will not close by any way a user has.
class WaitingWindow : public QDialog {
public:
    WaitingWindow(QWidget* parent, const QString& title, bool stubborn) : QDialog(parent), m_stubborn(stubborn)
    {
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Planted", this));
        if (!stubborn) {
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
            connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
            layout->addWidget(buttons);
        }
    }
    void reject() override
    {
        if (!m_stubborn)
            QDialog::reject();
    }

private:
    bool m_stubborn;
};

// A window whose box opens a window that waits for its answer, from inside whatever ticks it.
QDialog* optionsWindow(QWidget* parent, bool stubborn)
{
    auto* window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("Planted options");
    auto* layout = new QVBoxLayout(window);
    auto* box = new QCheckBox("Byline", window);
    layout->addWidget(box);
    QObject::connect(box, &QCheckBox::toggled, window, [window, stubborn](bool on) {
        if (on) {
            WaitingWindow byline(window, "Planted byline", stubborn);
            byline.exec();
        }
    });
    return window;
}

// What a walk of the planted options saw, its hook ticking the box as a test's check of each box does, inside a
// step (the menu item's window) or outside any (the database's own window walked).
struct CallbackWalk {
    QStringList looked;
    bool hookReturned = false;
};
CallbackWalk walkTickingTheBox(bool fromTheWalkedWindow, bool stubborn)
{
    RecordingPrompts recorder;
    PromptsInPlace inPlace(recorder);
    QMainWindow main;
    main.menuBar()->addMenu("Tools")->addAction("Options...", &main, [&] { optionsWindow(&main, stubborn)->show(); });
    auto* box = new QCheckBox("Byline", &main);
    QObject::connect(box, &QCheckBox::toggled, &main, [&main, stubborn](bool on) {
        if (on) {
            WaitingWindow byline(&main, "Planted byline", stubborn);
            byline.exec();
        }
    });
    main.setCentralWidget(box);
    main.show();
    CallbackWalk seen;
    WindowWalk walk(&main, recorder);
    walk.onWindow = [&](QWidget* w, const QString& where, const QString&) {
        seen.looked << where;
        auto* tick = w->findChild<QCheckBox*>();
        if (!tick || tick->isChecked() || where.contains("byline"))
            return;
        tick->click(); // opens the byline window and waits in it
        seen.hookReturned = true;
    };
    if (fromTheWalkedWindow)
        walk.walkWindow(&main, "Main window");
    else
        walk.walkMenus();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == "Planted byline") << "the byline window stayed open";
    return seen;
}
}

// A window that a hook of the walk opens, and that waits for its answer, is answered by the walk: walked and closed
// as any other, whether the hook runs inside a step or outside any.
TEST(WindowWalk, AnswersAWindowOpenedFromItsHooks)
{
    for (const bool fromTheWalkedWindow : {false, true}) {
        SCOPED_TRACE(fromTheWalkedWindow ? "outside any step" : "inside a step");
        const CallbackWalk seen = walkTickingTheBox(fromTheWalkedWindow, false);
        EXPECT_TRUE(seen.hookReturned);
        EXPECT_FALSE(seen.looked.filter("\"Planted byline\"").isEmpty()) << seen.looked.join('\n').toStdString();
    }
}

// One that will not close fails the test at once, named, and the walk goes on.
TEST(WindowWalk, AWindowThatWillNotCloseFailsNamed)
{
    CallbackWalk seen;
    EXPECT_NONFATAL_FAILURE(seen = walkTickingTheBox(false, true), "\"Planted byline\" (QDialog) reached by");
    EXPECT_TRUE(seen.hookReturned);
}

TEST(WindowWalk, LeftOutIsATableOfWholeLabels)
{
    // What only begins like a control left out is walked: the labels a prefix once left out among them.
    for (const char* walked : {"Remove Indentation", "Delete Lines Containing Filter", "Clear Map Information",
             "Remove Identical", "Close Without Saving", "Cancel the Report", "Quit"})
        EXPECT_EQ(WindowWalk::whyLeftOut(QString::fromLatin1(walked)), QString()) << walked;
    for (const char* left : {"Close", "&Cancel", "Quit Kinloom", "Show on Map", "Download Latest Release..."})
        EXPECT_NE(WindowWalk::whyLeftOut(QString::fromLatin1(left)), QString()) << left;
    // Each with its reason; none deletes or empties, for those are pressed last, not left out.
    for (const WindowWalk::LeftOut& l : WindowWalk::leftOut()) {
        EXPECT_GT(qstrlen(l.why), 10) << l.control;
        EXPECT_FALSE(WindowWalk::isPressedLast(QString::fromUtf8(l.control))) << l.control;
    }
    for (const char* last : {"Delete", "Delete Person...", "Remove Indentation (All)", "Clear All", "&Clear Story"})
        EXPECT_TRUE(WindowWalk::isPressedLast(QString::fromLatin1(last))) << last;
    for (const char* notLast : {"Deleted Items", "Removed", "Clearance", "Add", "Undo Delete"})
        EXPECT_FALSE(WindowWalk::isPressedLast(QString::fromLatin1(notLast))) << notLast;
}

TEST(WindowWalk, PressesWhatDeletesLastAndThePlacesOfADrawnView)
{
    RecordingPrompts recorder;
    PromptsInPlace inPlace(recorder);
    QMainWindow main;
    QStringList done;
    QMenu* tools = main.menuBar()->addMenu("Tools");
    tools->addAction("Planted...", &main, [&] { plantedWindow(&main, done)->show(); });
    main.show();
    WindowWalk walk(&main, recorder);
    QStringList alerts;
    walk.afterStep = [&](const QString&, const QString&, const QStringList& seen) { alerts << seen; };
    walk.walkMenus();

    ASSERT_EQ(walk.chosen, QStringList {"Tools > Planted..."});
    EXPECT_EQ(walk.windowsWalked, 2); // the planted window and the notes its drawing opens
    // Left out: only the whole labels of the table.
    EXPECT_FALSE(done.contains("Cancel"));
    EXPECT_EQ(walk.notDriven.filter("left out").size(), 1) << walk.notDriven.join('\n').toStdString();
    // Every other control; what deletes or empties after the rest, OK last of all.
    const QStringList others {"Add", "Close Without Saving", "Sort", "menu Edit", "line", "box", "key"};
    const QStringList last {"menu Delete Event", "Delete Row", "Clear", "Remove Indentation",
        "Delete Lines Containing Filter", "delete key"};
    for (const QString& d : others + last)
        EXPECT_TRUE(done.contains(d)) << d.toStdString() << " not pressed: " << done.join(", ").toStdString();
    for (const QString& o : others)
        for (const QString& l : last)
            EXPECT_LT(done.indexOf(o), done.indexOf(l)) << o.toStdString() << " after " << l.toStdString();
    EXPECT_EQ(done.last(), "OK") << done.join(", ").toStdString();
    // One of each kind of the drawn view's places: the second line is not pressed again.
    EXPECT_EQ(done.count("line"), 1);
    EXPECT_EQ(walk.targets.size(), 4) << walk.targets.join('\n').toStdString();
    EXPECT_TRUE(walk.targetsThatOpenedNothing.isEmpty()) << walk.targetsThatOpenedNothing.join('\n').toStdString();
    // The questions were read, and answered as Escape would: nothing was deleted that asked first.
    for (const char* q : {"Planted row question", "Planted delete question", "Planted box question"})
        EXPECT_TRUE(alerts.contains(QString::fromLatin1(q))) << q;
    EXPECT_EQ(walk.pressedLast.size(), last.size()) << walk.pressedLast.join('\n').toStdString();
}

// Each kind of fault the reader's rules hold a text to, planted once, and texts that only look like one.
// A dialog that waits for its answer, ended by an accepting button of its own name: the walk presses that button after
// the others and leaves the dialog as the button left it, so that the one who opened it reads it accepted (and
// writes what its options asked for).
TEST(WindowWalk, LeavesADialogItsAcceptingButtonEndedAccepted)
{
    RecordingPrompts recorder;
    PromptsInPlace inPlace(recorder);
    QMainWindow main;
    QStringList done;
    int result = -1;
    main.menuBar()->addMenu("People")->addAction("Index as CSV...", &main, [&] {
        QDialog options(&main);
        options.setWindowTitle("Planted CSV options");
        auto* layout = new QVBoxLayout(&options);
        auto* buttons = new QDialogButtonBox(&options);
        QObject::connect(buttons->addButton("Write CSV File", QDialogButtonBox::AcceptRole), &QPushButton::clicked,
            [&] { done << "Write CSV File"; });
        QObject::connect(buttons->addButton("Help", QDialogButtonBox::HelpRole), &QPushButton::clicked,
            [&] { done << "Help"; });
        QObject::connect(buttons, &QDialogButtonBox::accepted, &options, &QDialog::accept);
        layout->addWidget(buttons);
        result = options.exec();
    });
    main.show();
    WindowWalk walk(&main, recorder);
    walk.walkMenus();
    EXPECT_EQ(done, (QStringList {"Help", "Write CSV File"}));
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(ReaderRules, FindEachPlantedFaultAndPassWhatOnlyLooksLikeOne)
{
    using ReaderRules::Place;
    for (const char* planted : {"Tom Blyth, d. Y", "m. Y at Fayetteville", "Died: Y", "(Y - 1950)", "Married Y.",
             "(None)", "Born (null)", "Sam van der Berg (null)"})
        EXPECT_FALSE(ReaderRules::faultsIn(QString::fromLatin1(planted)).isEmpty()) << planted;
    EXPECT_FALSE(ReaderRules::faultsIn("None", Place::Cell).isEmpty());
    // In a cell: an override or embedding, an isolate left open, one closed that was never opened.
    for (const char16_t* stray : {u"x\u202By", u"\u202ETom Blyth", u"\u2068Tom Blyth", u"Tom\u2069 Blyth"})
        EXPECT_FALSE(ReaderRules::faultsIn(QString::fromUtf16(stray), Place::Cell).isEmpty());
    // A name isolated as BidiText isolates it lays its cell out as it reads.
    EXPECT_TRUE(ReaderRules::faultsIn(QStringLiteral("\u200E\u2068Tom\u2069\u200E (1950)"), Place::Cell).isEmpty());
    for (const char* plain : {"Yes", "Ctrl+Y", "John Y. Smith", "Y-DNA", "Y/N", "Noneuclidean", "None of these", "Filters: None",
             "Nonetheless", "YEAR", "d. 1950"})
        EXPECT_TRUE(ReaderRules::faultsIn(QString::fromLatin1(plain)).isEmpty()) << plain;
    // A choice may be called None, and a label say that none is chosen; a GEDCOM file keeps "Y"; a title may hold
    // a mark.
    EXPECT_TRUE(ReaderRules::faultsIn("None", Place::Control).isEmpty());
    EXPECT_TRUE(ReaderRules::faultsIn("Relationship notes\nNone", Place::Text).isEmpty());
    EXPECT_TRUE(ReaderRules::faultsIn("1 DEAT Y", Place::Gedcom).isEmpty());
    EXPECT_TRUE(ReaderRules::faultsIn(QStringLiteral("\u200ETom\u200E"), Place::Text).isEmpty());

    // A place with an empty part, in a text or a cell; a GEDCOM file keeps it as typed, and a comma that parts a
    // list or a number is none.
    for (const char* emptyPart : {"b. 1876 Nashville, , , USA", "Died: , Miller, Arkansas, USA", "m. Y at , , Texas, USA",
             "Memphis,  , Tennessee", "(, Miller, Arkansas)"})
        EXPECT_FALSE(ReaderRules::faultsIn(QString::fromLatin1(emptyPart)).isEmpty()) << emptyPart;
    EXPECT_FALSE(ReaderRules::faultsIn(", Miller, Arkansas, USA", Place::Cell).isEmpty());
    EXPECT_TRUE(ReaderRules::faultsIn("2 PLAC Nashville, , , USA", Place::Gedcom).isEmpty());
    // A choice of places in an editor offers them as typed; a piece of a painted text may begin with a comma.
    EXPECT_TRUE(ReaderRules::faultsIn("Nashville, , , USA", Place::Control).isEmpty());
    EXPECT_TRUE(ReaderRules::faultsIn(", ID 2").isEmpty());
    for (const char* plain : {"Nashville, Davidson, Tennessee, USA", "Tom, Ann and Sam", "1,234 people", "Smith, John"})
        EXPECT_TRUE(ReaderRules::faultsIn(QString::fromLatin1(plain)).isEmpty()) << plain;

    // One meaning per value, of a family with a person of unknown sex and a link of unknown kind.
    ReaderRules::Family family;
    family.unknownSex = QStringList {"Sam van der Berg"};
    family.unknownKind = {{"Sam van der Berg", "Jeff Blyth"}};
    for (const char16_t* wrong : {u"Father: Sam van der Berg (1876 - )", u"Jeff was born before his mother Sam van der Berg",
             u"Husband\tSam VAN DER BERG", u"Wife: \u200E\u2068Sam van der Berg\u2069\u200E",
             u"Sam van der Berg, who is Female", u"Jeff Blyth (1918 - 1950) - No blood relationship to Sam van der Berg",
             u"Sam van der Berg: No blood relationship to Jeff Blyth (1918 - 1950)"})
        EXPECT_FALSE(ReaderRules::faultsIn(QString::fromUtf16(wrong), Place::Text, &family).isEmpty())
            << QString::fromUtf16(wrong).toStdString();
    for (const char* right : {"Parent: Sam van der Berg", "Husband of Sam van der Berg", "Mother: Mae van der Berg",
             "Sam van der Berg, Parent of Jeff Blyth", "Ann Clinton: No blood relationship to Jeff Blyth",
             "Jeff Blyth\nNo blood relationship to Ann Clinton"})
        EXPECT_TRUE(ReaderRules::faultsIn(QString::fromLatin1(right), Place::Text, &family).isEmpty()) << right;

    // A relative's word names the kind of their link, and a list of a person's children or parents leaves none
    // out: of a family whose links are of every kind, siblings among them.
    family.links = {{"Sam van der Berg", "Jeff Blyth", 0}, {"Alex Lopez Garcia", "Jeff Blyth", 2},
        {"Sam van der Berg", "Mae van der Berg", 4}, {"Alex Lopez Garcia", "Mae van der Berg", 8},
        {"Sam van der Berg", "Kit van der Berg", 1}, {"Alex Lopez Garcia", "Kit van der Berg", 4096}};
    family.siblings = {{"Jeff Blyth", "Mae van der Berg", 0}, {"Jeff Blyth", "Kit van der Berg", 0},
        {"Mae van der Berg", "Kit van der Berg", 4}};
    const char* everyChildOfSam = "Sam's Children: Kit van der Berg (1870)\nSam's Foster Children: Mae van der Berg\n"
                                  "Sam's Children (kind unknown): Jeff Blyth";
    for (const char* wrong : {"Step Daughter: Mae van der Berg", "Birth of son Jeff Blyth",
             "Mae van der Berg (1912) (Step Sister)", "Mae VAN DER BERG (Sister by Adoption)", "Alex Lopez Garcia (kind unknown)",
             "<tr><td>Parents:</td></tr><tr><td>Alex Lopez Garcia</td></tr>",
             // Mae, a foster daughter the text names, is left out of the lists.
             "Sam's Children: Kit van der Berg (1870)\nSam's Children (kind unknown): Jeff Blyth\n"
             "1912 Birth of foster daughter Mae van der Berg"})
        EXPECT_FALSE(ReaderRules::faultsIn(QString::fromLatin1(wrong), Place::Text, &family).isEmpty()) << wrong;
    for (const char* right : {everyChildOfSam, "Foster Daughter: Mae van der Berg", "Adopted Daughter:\nMae van der Berg",
             "Mae van der Berg (1912 - 1985) (Sister (kind unknown))", "Mae van der Berg (Foster Sister)",
             "Alex Lopez Garcia (adopted)", "Daughter (kind unknown) of Sam van der Berg", "Sam's Foster Children: Mae van der Berg",
             "Sam's Children: Living person, Kit van der Berg\nBirth of foster daughter Mae van der Berg"})
        EXPECT_TRUE(ReaderRules::faultsIn(QString::fromLatin1(right), Place::Text, &family).isEmpty())
            << right << ReaderRules::faultsIn(QString::fromLatin1(right), Place::Text, &family).join('\n').toStdString();
    // A list of siblings says a half sister is one, in a text as in a window's list; no relative is of two kinds.
    {
        ReaderRules::Family halves;
        halves.links = {{"Vera Blyth", "Will Blyth", 1}, {"Vera Blyth", "Stella Kell", 1}};
        halves.siblings = {{"Will Blyth", "Stella Kell", -1}, {"Will Blyth", "Otto Blyth", 1}};
        // Otto, a full brother (his mother a made-up partner nobody named), is no half one either.
        for (const char* wrong : {"Will's Siblings: Stella Kell (1941)", "Siblings (1):\nStella Kell (1941 - 1999)",
                 "step or adoptive parent", "Foster or Adopted Children: Living person",
                 "Will's Siblings: Otto Blyth (1944) (Half Brother)", "Half Brother\nOtto Blyth"})
            EXPECT_FALSE(ReaderRules::faultsIn(QString::fromLatin1(wrong), Place::Text, &halves).isEmpty()) << wrong;
        for (const char* right : {"Will's Siblings: Stella Kell (1941) (Half Sister)", "Half Sister\nStella Kell",
                 "Will's Siblings: Otto Blyth (1944), Stella Kell (1941) (Half Sister)", "Brother\nOtto Blyth",
                 "Siblings (1):\nRecently deceased (Half Sister)", "Step Parent", "a step or adoptive relative",
                 "Make one of the two a step, adopted or foster father first."})
            EXPECT_TRUE(ReaderRules::faultsIn(QString::fromLatin1(right), Place::Text, &halves).isEmpty())
                << right << ReaderRules::faultsIn(QString::fromLatin1(right), Place::Text, &halves).join('\n').toStdString();
        QDialog siblings;
        auto* layout = new QVBoxLayout(&siblings);
        auto* rows = new QStandardItemModel(0, 2, &siblings);
        rows->appendRow({new QStandardItem("Sister"), new QStandardItem("Stella Kell (1941 - 1999)")});
        auto* view = new QTableView(&siblings);
        view->setModel(rows);
        layout->addWidget(view);
        siblings.show();
        EXPECT_EQ(ReaderRules::kindsThatContradict(&siblings, halves).size(), 1);
        rows->item(0, 0)->setText("Half Sister");
        EXPECT_TRUE(ReaderRules::kindsThatContradict(&siblings, halves).isEmpty())
            << ReaderRules::kindsThatContradict(&siblings, halves).join('\n').toStdString();
        rows->appendRow({new QStandardItem("Half Brother"), new QStandardItem("Otto Blyth (1944 - 2001)")});
        EXPECT_EQ(ReaderRules::kindsThatContradict(&siblings, halves).size(), 1);
        rows->item(1, 0)->setText("Brother");
        EXPECT_TRUE(ReaderRules::kindsThatContradict(&siblings, halves).isEmpty())
            << ReaderRules::kindsThatContradict(&siblings, halves).join('\n').toStdString();
    }

    // In a window's list, each row's word names its person's link, and the list leaves none of a person's children
    // out, of whatever kind.
    {
        QDialog merge;
        auto* layout = new QVBoxLayout(&merge);
        auto* relatives = new QStandardItemModel(0, 2, &merge);
        for (const auto& [word, name] : {std::pair{"Son (kind unknown)", "Jeff Blyth (1918 - 1950)"},
                 std::pair{"Foster Daughter", "Mae van der Berg (1912 - 1985)"}, std::pair{"Child", "Kit van der Berg"}})
            relatives->appendRow({new QStandardItem(word), new QStandardItem(name)});
        auto* view = new QTableView(&merge);
        view->setModel(relatives);
        layout->addWidget(view);
        merge.show();
        EXPECT_TRUE(ReaderRules::kindsThatContradict(&merge, family).isEmpty())
            << ReaderRules::kindsThatContradict(&merge, family).join('\n').toStdString();
        relatives->item(1, 0)->setText("Step Daughter");
        EXPECT_EQ(ReaderRules::kindsThatContradict(&merge, family).size(), 1);
        relatives->item(1, 0)->setText("Foster Daughter");
        relatives->removeRow(2);
        EXPECT_EQ(ReaderRules::kindsThatContradict(&merge, family).size(), 1) << "Kit is left out";
    }

    // A count above the list it counts, in a window no list names.
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* says = new QLabel("3 people", &window);
    layout->addWidget(says);
    auto* model = new QStandardItemModel(2, 1, &window);
    model->setItem(0, 0, new QStandardItem("Tom"));
    model->setItem(1, 0, new QStandardItem("Ann"));
    auto* table = new QTableView(&window);
    table->setModel(model);
    layout->addWidget(table);
    window.show();
    EXPECT_EQ(ReaderRules::countsThatContradict(&window).size(), 1);
    says->setText("Children (2)");
    EXPECT_TRUE(ReaderRules::countsThatContradict(&window).isEmpty());
    // A blank row that parts two groups counts nothing.
    model->insertRow(1);
    EXPECT_TRUE(ReaderRules::countsThatContradict(&window).isEmpty());
    says->setText("3 people");
    EXPECT_EQ(ReaderRules::countsThatContradict(&window).size(), 1);
    // The person of the row chosen is the one a window's relationship speaks of.
    {
        QDialog pane;
        auto* layout = new QVBoxLayout(&pane);
        auto* people = new QListView;
        auto* names = new QStringListModel({"Ann Clinton", "Jeff Blyth (1918 - 1950)"}, people);
        people->setModel(names);
        auto* relationship = new QLabel("No blood relationship to Sam van der Berg");
        layout->addWidget(people);
        layout->addWidget(relationship);
        ReaderRules::Family family;
        family.unknownKind = {{"Sam van der Berg", "Jeff Blyth"}};
        people->setCurrentIndex(names->index(0, 0));
        EXPECT_TRUE(ReaderRules::linksThatContradict(&pane, family).isEmpty());
        people->setCurrentIndex(names->index(1, 0));
        EXPECT_EQ(ReaderRules::linksThatContradict(&pane, family).size(), 1);
        relationship->setText("Son (kind unknown) of Sam van der Berg");
        EXPECT_TRUE(ReaderRules::linksThatContradict(&pane, family).isEmpty());
    }
    // And the one reader reads the cells as cells.
    model->setItem(0, 0, new QStandardItem(QStringLiteral("Tom\u202E")));
    window.show();
    bool cellRead = false;
    for (const WindowTexts::Text& t : WindowTexts::read(&window, "planted"))
        cellRead = cellRead || (t.kind == WindowTexts::Kind::Cell && !ReaderRules::faultsIn(t.text, Place::Cell).isEmpty());
    EXPECT_TRUE(cellRead);
}

// A message that names a file that is not there says so or why; one that names it as kept is a fault. A path with
// blanks is read whole where it is there, and the full stop after it is not part of it.
TEST(FilesNamed, FindEachPlantedClaimAndPassWhatSaysWhy)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/files-named-XXXXXX");
    const QString there = dir.path() + "/Kinloom Data/exceptionsLog.txt";
    QDir().mkpath(QFileInfo(there).path());
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString gone = dir.path() + "/Kinloom Data/gone.txt";
    const struct {
        QString message;
        bool fault;
    } cases[] = {
        { "The report is kept in " + gone + "; please send it to us.", true },
        { "The report is kept in " + there + "; please send it to us.", false },
        { "Saved as\n\n" + there + ".", false },
        { "The report could not be kept in " + gone + ".\n\nReason: No space left on device", false },
        { "The user guide is missing. It belongs in: " + gone, false },
        { "Written to " + gone + ".", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilesNamed::faultsIn(c.message).isEmpty(), !c.fault) << c.message.toStdString();
    EXPECT_EQ(FilesNamed::pathsIn("Saved as\n\n" + there + "."), QStringList { there });
}

// A label with nothing after it, a death known but undated written as a living person's years, a list that takes a
// child and not their birth, and a dialog that chooses another kind than the link's: each planted once, beside what
// only looks like one.
TEST(ReaderRules, FindALabelLeftEmptyAnUndatedDeathLeftOpenABirthLeftOutAndAKindNotTheLinks)
{
    using ReaderRules::Place;
    ReaderRules::Family family;
    family.links = {{"Sam van der Berg", "Jeff Blyth", 0}, {"Sam van der Berg", "Mae van der Berg", 4},
        {"Sam van der Berg", "Kit van der Berg", 1}};
    family.diedUndated = {"Sam van der Berg"};
    family.born = {"Jeff Blyth", "Mae van der Berg", "Kit van der Berg"};
    const char* const kinds = "Sam's Children: Kit van der Berg (1870)\nSam's Foster Children: Mae van der Berg\n"
                              "Sam's Children (kind unknown): Jeff Blyth\n";
    struct Case {
        const char* text;
        bool fault;
    };
    const Case cases[] = {
        // A label with nothing after it.
        {"Source 1\n    -    Reference = \n", true},
        {"<tr><td>\n    -    Reference =  (his letter home)</td></tr>", true},
        {"Ruth Blyth\n d.  at York, Yorkshire, England", true},
        {"Died: date unknown aged ", true},
        {"BEGIN:VCALENDAR\r\nDESCRIPTION:Birthday of Ann\\nBorn: 01 May 1900\\nDied: 1950 ag\r\n ed \r\n"
         "END:VCALENDAR", true},
        {"    -    Reference = bundle 3 (letters)\n    -    his letter home", false},
        {"Ruth Blyth\n d. at York, Yorkshire, England\n d. 1950 at York", false},
        {"Died: 05 May 1985 aged 73\nTitle: Sir\nBorn: 01 May 1900", false},
        {"Parents:\nSam van der Berg\nJohn D.\nx = 1\nCitations: \nTitle: Family letters", false},
        // A diagram's letter that is no kind's.
        {"??", true},
        {"?", false},
        // A death known but undated, written as the open end of a living person's years.
        {"Parents (kind unknown): Sam van der Berg (1876 - )", true},
        {"SAM VAN DER BERG (1876 \u2013 )", true},
        {"Sam van der Berg\n b.1876", true},
        {"Parents (kind unknown): Sam van der Berg (1876 - date unknown)", false},
        {"Sam van der Berg\n 1876 - date unknown\nMae van der Berg (1912 - )\nMae van der Berg\n b.1912", false},
        // The births of the children a list takes.
        {"Sam's Children: Kit van der Berg (1870)\nSam's Foster Children: Mae van der Berg\n"
         "1870 Birth of son Kit van der Berg\n1912 Birth of daughter (kind unknown) Jeff Blyth", true},
        {"Sam's Children: Kit van der Berg (1870)\nSam's Foster Children: Mae van der Berg\n"
         "Sam's Children (kind unknown): Jeff Blyth\n1870 Birth of son Kit van der Berg\n"
         "1912 Birth of foster daughter Mae van der Berg\n1918 Birth of son (kind unknown) Jeff Blyth", false},
        {kinds, false},
    };
    for (const Case& c : cases) {
        const QStringList found = ReaderRules::faultsIn(QString::fromUtf8(c.text), Place::Text, &family);
        EXPECT_EQ(!found.isEmpty(), c.fault) << c.text << "\n" << found.join('\n').toStdString();
    }

    // The parent-child type dialog of a link of unknown kind, with "Not related to" chosen, then with the kind
    // the link has.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Sam van der Berg (1876 - date unknown)"));
    QList<QRadioButton*> rows;
    for (const char* row : {"Not related to", " Natural parent of", " Step parent of", " Adopted parent of",
             " Foster parent of", " parent (kind unknown) of"}) {
        rows << new QRadioButton(row);
        layout->addWidget(rows.last());
    }
    layout->addWidget(new QLabel("Jeff Blyth (1918 - 1950)"));
    dialog.show();
    rows.first()->setChecked(true);
    EXPECT_EQ(ReaderRules::choicesThatContradict(&dialog, family).size(), 1);
    rows.last()->setChecked(true);
    EXPECT_TRUE(ReaderRules::choicesThatContradict(&dialog, family).isEmpty())
        << ReaderRules::choicesThatContradict(&dialog, family).join('\n').toStdString();
    // Between Sam and Mae, fostered, the foster row.
    qobject_cast<QLabel*>(layout->itemAt(layout->count() - 1)->widget())->setText("Mae van der Berg");
    EXPECT_EQ(ReaderRules::choicesThatContradict(&dialog, family).size(), 1);
    rows[4]->setChecked(true);
    EXPECT_TRUE(ReaderRules::choicesThatContradict(&dialog, family).isEmpty());
}

// A part of a CSV cell whose label has nothing after it ("Date = ; Year = ;") is a label left empty, as a line's is;
// a part with a value, a place whose parts a semicolon parts, is not.
TEST(ReaderRules, FindALabelLeftEmptyInsideACell)
{
    using ReaderRules::Place;
    struct Case {
        const char* text;
        bool fault;
    };
    const Case cases[] = {
        {"ID = 3; Name = Bea Cole; Date = ; Year = ; Place = York; England;", true},
        {"ID = 4; Name = Cy Brown; Date = date unknown; Year = ;", true},
        {"ID = ; Name = ; Date = 1960; Year = 1960; Place = Selby;", true},
        {"ID = 3; Name = Bea Cole; Place = York; England;", false},
        {"ID = 4; Name = Cy Brown; Date = date unknown;", false},
        {"Date = 1960; Year = 1960; Place = Selby;", false},
    };
    for (const Case& c : cases)
        for (const Place place : {Place::Cell, Place::Text}) {
            const QStringList found = ReaderRules::faultsIn(QString::fromUtf8(c.text), place);
            EXPECT_EQ(!found.isEmpty(), c.fault) << c.text << "\n" << found.join('\n').toStdString();
        }
}
