// Every window and every file the program opens or writes, found by walking it rather than from a list: the walk of
// every window (WindowWalk) presses every button of the database's window, of each window every item of its menus
// opens and of each window those open, opens every context menu (tables, lists, trees, the family diagram, the
// charts) and every menu a button shows, and chooses each item in turn. The family below is small; its living
// members were born, christened, baptised and married on known days at known places, and its names hold Hebrew,
// Arabic and stray right-to-left overrides. Every option that leaves out the births of living people is set to
// leave them out.
//
// A window that writes an output (a report's, a listing's, an export's options) has every box that adds to what it
// writes ticked before its buttons are pressed, so that its Generate writes all it can: the people index's CSV file
// with every column, among them.
//
// In every window that opens, every alert and every file written, the sweep reads all the text (titles, labels,
// buttons, fields, tool tips, every cell and heading of every table, list and tree, every paragraph of every text
// area, every item of every menu, the texts a window paints itself, and the files' text) and checks:
//   - where a window, or a window opened from it by a button, offers to leave the births out, none of its texts,
//     nor the files its steps write, tells a living person's birth date, year, place or age, nor a christening's or
//     baptism's (a window a context menu's item opens, an editor of the person in the box chosen, is held to its own
//     options; what a window writes while it shows the births on purpose, a set of options the user chose or a
//     preview that says so, to none);
//   - no text on screen shows a name that turns the text after it around (ReadingOrder), and no file but the
//     GEDCOM export (which keeps names as the user typed them) holds a stray override;
//   - every label, read-only field, read-only text area and cell that shows a right-to-left name is drawn laid out
//     in the window's direction, the words around the name in their places (LaidOut);
//   - in each window, Tab reaches every control in the order they stand on screen and Shift+Tab walks it back
//     (TabOrder), and every control has a name a screen reader can say (a tool bar's boxes and fields too), a box's
//     not its value, none its window's title (which says where it stands, not what it holds), and no two controls of
//     one window the same one (AccessibleNames);
//   - every alert that names a file or folder names one that is there, or gives the system's reason it is not
//     (FilesNamed);
//   - no text on screen shows what no reader may see (ReaderRules): "Y" as a date, "None" or "(null)" as a value, a
//     direction mark in a table's cell, a count that contradicts the list under it, a place with an empty part, a
//     person of unknown sex named by a word of one sex, a link of unknown kind said to be no blood relationship, a
//     relative named by a word of another kind than their link's, a list of relatives that leaves one out. EveryValueShown holds what the
//     program writes (reports, listings, web pages, calendars, contact cards, the GEDCOM export) and the texts the
//     charts draw to the same rules, on the same family.
// The walk runs with the dead father as focal person, and again with the living woman whose name holds an
// override, whose own pages and charts show her name beside other text. It prints the windows and files it read and
// the actions it did not drive, each with why.
//
//   Jeff Blyth's place is taken by a Hebrew name:
//   <Hebrew> (27 Apr 1918 Sherman - 3 Mar 1950) + Vera Kell (6 Jun 1923 Bodcaw - 6 Jan 1994), married 1943
//     Stella Kell (4 Jul 1941 Bodcaw - 9 Sep 1999), Vera's daughter, his step daughter
//     <Arabic> (19 Aug 1946 Hope, christened 8 Sep 1946 Texarkana, living)
//     + Evil<U+202E>gnp.exe Override (26 Oct 1947 Chicago, baptised 2 Nov 1947 Evanston, living),
//       married 11 Oct 1975 Fayetteville
//       Chessa Blyth (27 Feb 1980 Little Rock, christened 4 Aug 1982 Buckingham, living)
//       Ruth Blyth (3 May 1985 Conway - 9 Jan 1986)
//   Ruth Blyth, of the same name, unconnected, died at York on no date given
//   Ann Clin<U+202E>ton (1867 - 1957), unconnected
//   The Hebrew-named father's parents, of unknown sex: Sam van der Berg (1876 "Nashville, , , USA", died on no known
//   date) + Alex Lopez Garcia (1874, died on no known date at ", Miller, Arkansas, USA"), married on no known date at
//   ", , Texas, USA"; the father their child by a link of unknown kind (Sam) and a step link (Alex); Mae van der
//   Berg (2 Feb 1912 - 5 May 1985) their foster (Sam) and adopted (Alex) daughter; Kit van der Berg (1870, before
//   Sam, died on no known date), of unknown sex, Sam's natural child and linked to Alex as not related, married to
//   Mae on no known date at "Memphis, , Tennessee, USA".
//   A picture of the wedding is both Evil<U+202E>gnp.exe Override's and the father's; a source is cited for her with
//   a page, and for the father without one.
//   Jeffrey Blyth (1918), the father entered a second time, unconnected: Merge Two People offers him.
//   Albert, Edith, Harold (born fifty years ago), Edna, Nora, Cyril and Walter Dale, unconnected, whose deaths are
//   known on no date by a place, a cause (Edith's on her death, Harold's kept on him alone, Edna's kept on her beside
//   a death event the editor left empty), notes, a citation and a name of its own ("Killed in action", as a file's
//   TYPE line gives it).

#include "MenuWalkFixture.h"

#include "AccessibleNames.h"
#include "CsvReader.h"
#include "FilesNamed.h"
#include "DrawnTexts.h"
#include "LaidOut.h"
#include "LivingBirthsFamily.h"
#include "LivingLeaks.h"
#include "PdfTools.h"
#include "ReaderRules.h"
#include "ReadingOrder.h"
#include "RtfText.h"
#include "Screenshot.h"
#include "TabOrder.h"
#include "WindowTexts.h"
#include "WindowWalk.h"

#include "diagrams/CdTimeline.h"
#include "gedcom/ExportToGedcom.h"
#include "publishing/AddressBookExport.h"
#include "diagrams/HdPainter.h"

#include "model/BidiText.h"

#include "model/Dates.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/MadeUpPartner.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

namespace {
struct Seen {
    QString where;
    QString text;
    bool typed = false; // a line the user types into: it holds the text as typed, as a field must
    QString node {}; // the window (or the step's window) it was seen in, as the walk names it
    ReaderRules::Place place = ReaderRules::Place::Text; // which of the reader's rules hold it
};

// The options that leave the births of living people out, by their texts in the windows: ticked to leave them
// out, or ticked to show them.
struct WithholdingOption {
    const char* textKey;
    bool tickedWithholds;
};
const WithholdingOption kWithholdingOptions[] = {
    { "HdExcludeBirthDatesOfLiving", true },
    { "ExcludeLiving", true },
    { "StoryOpt_soIncludeBirthsOfLiving", false },
    { "ReportOption_bIncludeLivingBirthDates", false },
    { "FgsShowBirthDatesOfLiving", false },
};
// The items the sweep cannot drive, for each asks a person to choose a file or a folder on the desktop's own
// panel: named here so that an item that starts asking (and so drops out of the sweep) fails the test.
const std::pair<const char*, const char*> kChoosesAFile[] = {
    { "File > Open...", "opens another database, which the person chooses" },
    { "File > Backup Current Database...", "writes the backup where the person chooses" },
    { "File > Import Gedcom...", "reads a GEDCOM file the person chooses" },
    { "Reports > Previous Reports...", "opens a report the person chooses" },
    { "Publish > Burn Other Folder to CD or DVD...", "burns a folder the person chooses" },
    { "Merge > Compare and Merge...", "compares this database with one the person chooses" },
};

// Faults the sweep finds that are left for a change of their own, by where they are seen and what they are, with
// the reason. A listed fault that no longer shows fails the test, so that its line goes when it is mended.
struct LeftForLater {
    const char* where;
    const char* what;
    const char* why;
    // Which of the two finds it: the sweep in the windows, every value shown in the files and painted texts.
    enum Found { InWindows = 1, InFiles = 2, InBoth = 3 } found;
};
const std::vector<LeftForLater> kLeftForLater {
    // The windows that edit places list them as stored, for the user to find, change and clean them, and so do
    // what they write and what Clean Place Names says it will change.
    {"Events > Edit Event Places...", "a place shows an empty part", "kept: the places as stored are what it edits",
        LeftForLater::InBoth},
    {"Events > Find and Replace Event Places...", "a place shows an empty part",
        "kept: the places as stored are what it finds", LeftForLater::InBoth},
};

// The sweep's walk in shares, each a test of its own, so that each has room within its time limit on a loaded
// machine: the steps of the database's window (its pages, buttons, context menus and drawn views), and the items of
// the menus named. Every menu of the database's window is in exactly one share (SharesTakeEveryMenuOnce), so that
// a window a new item reaches is walked by one of them.
struct Share {
    const char* name;
    bool databaseWindow;
    std::vector<const char*> menus;

    // Whether the share takes the step or item at `path` (its focal person's label left off).
    bool takes(const QString& path) const
    {
        const QString first = path.section(QStringLiteral(" > "), 0, 0);
        if (first == QLatin1String("Main window"))
            return databaseWindow;
        return std::any_of(menus.cbegin(), menus.cend(), [&](const char* m) { return first == QLatin1String(m); });
    }
};
void PrintTo(const Share& share, std::ostream* out) { *out << share.name; }
const std::vector<Share> kShares {
    { "DatabaseWindow", true, {} },
    { "Reports", false, { "Reports" } },
    { "PublishSourcesMerge", false, { "Publish", "Sources", "Merge" } },
    { "TheOtherMenus", false, { "File", "Edit", "People", "Events", "Project Views", "Window", "To Do", "Help" } },
};

// The charts' option leaves out birth dates only: their boxes show the birth place on purpose, and so does what
// is read in a window that offers it.
const char* const kDatesOnlyOption = "HdExcludeBirthDatesOfLiving";

bool isRightToLeft(QChar c)
{
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

// Where a text shows a name that turns what follows it on its line around, as Qt lays it out; empty when none.
QString reorderingName(const QString& text)
{
    for (const ReadingOrder::Name& name : ReadingOrder::kNames) {
        for (const QString& variant : { name.name, BidiText::withoutControls(name.name) }) {
            for (qsizetype from = text.indexOf(variant); from >= 0; from = text.indexOf(variant, from + 1)) {
                const qsizetype end = from + variant.size();
                const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), from) + 1;
                qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), end);
                if (lineEnd < 0)
                    lineEnd = text.size();
                // What follows, up to another right-to-left word or direction control.
                QString after = text.mid(end, lineEnd - end);
                qsizetype stop = 0;
                while (stop < after.size() && !isRightToLeft(after[stop])
                    && !BidiText::isScopedControl(after[stop].unicode()))
                    ++stop;
                after = after.left(stop).trimmed();
                if (std::none_of(after.cbegin(), after.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
                    continue;
                const QString line = text.mid(lineStart, lineEnd - lineStart);
                if (const ::testing::AssertionResult r = ReadingOrder::readsInOrder(line, after); !r)
                    return QString::fromUtf8(r.message());
                // Nor may the rest of the sentence come before the name, as it does on a line that takes its
                // direction from a right-to-left name at its start.
                for (Qt::LayoutDirection d : { Qt::LeftToRight, ReadingOrder::firstStrongDirection(line) })
                    if (const ::testing::AssertionResult r
                        = ReadingOrder::followsInOrder(line, from - lineStart, end - lineStart, end - lineStart, d);
                        !r)
                        return QString::fromUtf8(r.message());
            }
        }
    }
    return {};
}

// Every text of a window a reader sees, each with where it is (WindowTexts).
// `typedFields` gets the fields the user types into, whose text stands as typed.
QList<Seen> textsOf(QWidget* window, const QString& where, QSet<const QWidget*>* typedFields = nullptr)
{
    using WindowTexts::Kind;
    QList<Seen> out;
    for (const WindowTexts::Text& t : WindowTexts::read(window, where)) {
        if (typedFields && t.typed && t.widget)
            typedFields->insert(t.widget);
        const bool control = t.kind == Kind::Button || t.kind == Kind::ChoiceItem || t.kind == Kind::Choice
            || t.kind == Kind::Tab || t.kind == Kind::Action;
        out << Seen {t.where, t.text, t.typed, {},
            t.kind == Kind::Cell ? ReaderRules::Place::Cell
                : control        ? ReaderRules::Place::Control
                                 : ReaderRules::Place::Text};
    }
    return out;
}

// Whether `image` shows one of `texts` drawn as the context diagrams draw their years along the top (9 points,
// dark grey, from the top left of a 60 x 16 strip): each is drawn the same way and looked for, pixel by pixel. A
// picture kept as JPEG blurs the edges of its letters on the diagram's grey, so a few pixels may differ (another
// year differs in a whole digit).
QStringList paintedAlongTheTop(const QImage& picture, const QStringList& texts)
{
    QStringList found;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.width() < 60 || image.height() < 16)
        return found;
    for (const QString& text : texts) {
        QImage mark(60, 16, QImage::Format_RGB32);
        mark.fill(Qt::white);
        {
            QPainter painter(&mark);
            QFont font = painter.font();
            font.setPointSizeF(9);
            painter.setFont(font);
            painter.setPen(QColor(64, 64, 64));
            painter.drawText(QRectF(0, -1, 60, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        // The ink of the text, and the gaps around it.
        QList<QPoint> ink, gaps;
        int right = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 60; ++x) {
                const int grey = qGray(mark.pixel(x, y));
                if (grey < 110) {
                    ink << QPoint(x, y);
                    right = std::max(right, x);
                }
            }
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x <= right; ++x)
                if (qGray(mark.pixel(x, y)) == 255)
                    gaps << QPoint(x, y);
        if (ink.isEmpty())
            continue;
        for (int left = 0; left + right < image.width(); ++left) {
            const auto dark = [&](const QPoint& p) { return qGray(image.pixel(left + p.x(), p.y())) < 140; };
            const auto inkMissed = ink.size() - std::count_if(ink.cbegin(), ink.cend(), dark);
            const auto gapsInked = std::count_if(gaps.cbegin(), gaps.cend(), dark);
            if (inkMissed <= ink.size() / 25 && gapsInked <= gaps.size() / 100) {
                found << text;
                break;
            }
        }
    }
    return found;
}

// What the sweep reached from one item of a menu, one page, or one context menu item: the windows it opened, and
// those their buttons opened, the alerts and the files.
struct Family {
    Family() = default;
    explicit Family(const QString& reachedBy)
        : path(reachedBy)
    {
    }
    QString path;
    // The windows of it that offer to leave the births of living people out, by their nodes, each with whether
    // that option leaves out the dates only.
    QHash<QString, bool> offers;
    QList<Seen> texts; // the texts on screen
    QList<Seen> painted; // the texts windows paint themselves, in pieces
    QList<Seen> fileTexts; // the files' texts
    QStringList pictures; // the pictures written
};

class Sweep : public MenuWalkFixture {
protected:
    void SetUp() override
    {
        MenuWalkFixture::SetUp();
        // Every option that leaves the births of living people out, set to leave them out.
        UserDefaults& d = UserDefaults::standard();
        d.setBool("hdExcludeBirthDatesOfLiving", true);
        d.setBool("soIncludeBirthsOfLiving", false);
        d.setBool("htmlExcludeLivingPeople", true);
        // The dead of the family died long enough ago to be published, so that their pages (and the context
        // diagrams that show their living children) are written.
        d.setInteger("htmlYearsSinceDeath", 20);
        d.setBool("arIncludeLivingBirthDates", false);
        for (const WithholdingOption& o : kWithholdingOptions)
            optionTexts[LocalizedString(QString::fromLatin1(o.textKey))] = o;
    }

    // ---- The family ----

    static FTEvent* dated(FTMoc* moc, FTPerson* p, const QString& which, int d, int m, int y, const QString& place = {})
    {
        p->setValueForKeyPath(which + ".year", y);
        auto* e = static_cast<FTEvent*>(ManagedObject::fromVariant(p->valueForKey(which)));
        e->setMonth(m);
        e->setDay(d);
        e->setDate(Dates::dateStringFor(0, d, m, y));
        if (!place.isEmpty())
            e->setPlace(place);
        Q_UNUSED(moc);
        return e;
    }
    static FTSpouseRel* couple(FTMoc* moc, FTPerson* a, FTPerson* b)
    {
        FTSpouseRel* c = FTSpouseRel::initInMoc(moc);
        c->addPartnersObject(a);
        c->addPartnersObject(b);
        return c;
    }
    static void link(FTMoc* moc, FTPerson* parent, FTPerson* child, int kind = FTPcRel::kNatural)
    {
        FTPcRel* l = FTPcRel::initInMoc(moc);
        l->setParent(parent);
        l->setChild(child);
        l->setPcRelType(kind);
    }

    // Makes the family's database; its path.
    QString makeFamily()
    {
        const QString path = data + "/Sweep.RezUdu";
        QDir().mkpath(data);
        QFile empty(path);
        EXPECT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        EXPECT_TRUE(moc);
        if (!moc)
            return {};
        FTMoc* m = moc.get();
        // The one-time repairs of older files (one of them drops the links marked not related that older versions
        // left behind) run on the empty database and are marked done, as an import marks them: the family keeps a
        // link of every kind.
        m->databaseIntegrityChecks();
        const QString female = LocalizedString("FemaleShort");
        const LivingBirthsFamily family(m,
            { .jeff = ReadingOrder::kNames[0].name, .will = ReadingOrder::kNames[1].name,
                .hilda = ReadingOrder::kNames[2].name });
        FTPerson* jeff = family.jeff;
        will = family.will;
        FTPerson* hilda = family.hilda;
        hilda->setNotes("Kept the family's letters.");
        FTPerson* chessa = family.chessa;
        // Vera's daughter by an earlier marriage, the father's step daughter and his son's half sister, dead long ago.
        FTPerson* stella = FTPerson::initInMoc(m, "Stella Kell", female);
        dated(m, stella, "birth", 4, 7, 1941, "Bodcaw, Nevada, Arkansas, USA");
        dated(m, stella, "death", 9, 9, 1999);
        link(m, family.vera, stella);
        link(m, jeff, stella, FTPcRel::kStep);
        // A family record that named the father alone: the import's made-up "Wife of ..." beside him, and their son,
        // Will's brother (the mother nobody named may be Vera), dead long ago.
        FTPerson* madeUpWife = FTPerson::initInMoc(m, QString(), female);
        MadeUpPartner::make(madeUpWife, MadeUpPartner::Role::Wife, jeff,
            QStringLiteral("F%1").arg(couple(m, jeff, madeUpWife)->numericId()));
        FTPerson* otto = FTPerson::initInMoc(m, "Otto Blyth", LocalizedString("MaleShort"));
        dated(m, otto, "birth", 6, 3, 1944, "Conway, Faulkner, Arkansas, USA");
        dated(m, otto, "death", 2, 8, 2001);
        link(m, jeff, otto);
        link(m, madeUpWife, otto);
        // A daughter who died a baby, and a woman of her name whom Find Duplicate People pairs with her, showing
        // each one's father and mother with their years.
        FTPerson* ruth = FTPerson::initInMoc(m, "Ruth Blyth", female);
        dated(m, ruth, "birth", 3, 5, 1985, "Conway, Faulkner, Arkansas, USA");
        dated(m, ruth, "death", 9, 1, 1986);
        link(m, will, ruth);
        link(m, hilda, ruth);
        // Her namesake is known only to have died at York, on no date the file gives.
        FTPerson::initInMoc(m, "Ruth Blyth", female)->setValueForKeyPath("death.place", "York, Yorkshire, England");
        // A woman of long ago, unconnected too, whose family name holds a stray override.
        FTPerson* ann = FTPerson::initInMoc(m, QStringLiteral("Ann Clin\u202Eton"), female);
        ann->setValueForKeyPath("birth.year", 1867);
        ann->setValueForKeyPath("death.year", 1957);
        // The values an import keeps that the family above does not hold, as the import keeps them (born where no
        // living person was, at ages no living person has reached, so as not to be taken for one): the father's
        // parents, of unknown sex, married and dead on no known date ("Y"), with family names of several words and
        // places with empty parts; he is linked to them by links of unknown and step kind, and his sister by
        // foster and adopted links.
        FTPerson* sam = FTPerson::initInMoc(m, "Sam van der Berg", QString());
        sam->setValueForKeyPath("birth.year", 1876);
        sam->setValueForKeyPath("birth.place", "Nashville, , , USA");
        sam->setValueForKeyPath("death.date", "Y");
        FTPerson* alex = FTPerson::initInMoc(m, "Alex Lopez Garcia", QString());
        alex->setValueForKeyPath("birth.year", 1874);
        alex->setValueForKeyPath("death.date", "Y");
        alex->setValueForKeyPath("death.place", ", Miller, Arkansas, USA");
        FTSpouseRel* theirs = couple(m, sam, alex);
        theirs->setValueForKeyPath("marriage.date", "Y");
        theirs->setValueForKeyPath("marriage.place", ", , Texas, USA");
        link(m, sam, jeff, FTPcRel::kUnknown);
        link(m, alex, jeff, FTPcRel::kStep);
        FTPerson* mae = FTPerson::initInMoc(m, "Mae van der Berg", female);
        dated(m, mae, "birth", 2, 2, 1912, "Nashville, , , USA");
        dated(m, mae, "death", 5, 5, 1985);
        link(m, sam, mae, FTPcRel::kFoster);
        link(m, alex, mae, FTPcRel::kAdopted);
        // Their natural child, of unknown sex too, who married their foster daughter on no known date at a place
        // with an empty part, and whom the other is linked to as not related: a person of unknown sex as a partner
        // of a woman, a parent's natural child and a child, and a link of each kind. Born (as the file says) before
        // that parent, so that the checks of the data speak of them both.
        FTPerson* kit = FTPerson::initInMoc(m, "Kit van der Berg", QString());
        kit->setValueForKeyPath("birth.year", 1870);
        kit->setValueForKeyPath("death.date", "Y");
        link(m, sam, kit);
        link(m, alex, kit, FTPcRel::kNotRelated);
        FTSpouseRel* kitAndMae = couple(m, kit, mae);
        kitAndMae->setValueForKeyPath("marriage.date", "Y");
        kitAndMae->setValueForKeyPath("marriage.place", "Memphis, , Tennessee, USA");
        // The father entered a second time under another spelling, as files often hold one person twice: Merge
        // Two People offers him beside the father, and its lists show the father's relatives of every kind.
        FTPerson* again = FTPerson::initInMoc(m, "Jeffrey Blyth", LocalizedString("MaleShort"));
        again->setValueForKeyPath("birth.year", 1918);
        // Deaths known by all they state but a date, each as a file or the editor keeps it, of people unconnected:
        // a place, a cause on the event and one kept on the person alone, notes, a citation, a name of its own. The
        // one born fifty years ago only the known death keeps from being taken for living.
        const auto deathOf = [m](FTPerson* p) { return FTEvent::initInMoc(m, FTEvent::DeathEvent, p, QString()); };
        FTPerson* albert = FTPerson::initInMoc(m, "Albert Dale", LocalizedString("MaleShort"));
        albert->setValueForKeyPath("birth.year", 1841);
        albert->setValueForKeyPath("death.place", "Leeds, Yorkshire, England");
        FTPerson* edith = FTPerson::initInMoc(m, "Edith Dale", female);
        edith->setValueForKeyPath("birth.year", 1845);
        deathOf(edith)->setCauseOfEvent("Consumption");
        FTPerson* harold = FTPerson::initInMoc(m, "Harold Dale", LocalizedString("MaleShort"));
        harold->setValueForKeyPath("birth.year", QDate::currentDate().year() - 50);
        harold->setCauseOfDeath("Pneumonia");
        FTPerson* edna = FTPerson::initInMoc(m, "Edna Dale", female);
        edna->setValueForKeyPath("birth.year", 1850);
        deathOf(edna);
        edna->setCauseOfDeath("Typhus");
        FTPerson* nora = FTPerson::initInMoc(m, "Nora Dale", female);
        nora->setValueForKeyPath("birth.year", 1848);
        nora->setValueForKeyPath("death.notes", "Drowned off Whitby");
        FTPerson* cyril = FTPerson::initInMoc(m, "Cyril Dale", LocalizedString("MaleShort"));
        cyril->setValueForKeyPath("birth.year", 1852);
        FTSource* burials = FTSource::initInMoc(m);
        burials->setTitle("Burials");
        FTSourceRel::initInMoc(m, burials, deathOf(cyril), "his burial");
        FTPerson* walter = FTPerson::initInMoc(m, "Walter Dale", LocalizedString("MaleShort"));
        walter->setValueForKeyPath("birth.year", 1895);
        deathOf(walter)->setName("Killed in action");
        for (const FTPerson* p : { sam, alex, kit })
            EXPECT_EQ(p->valueForKeyPath("death.date").toString(), "Y");
        for (const FTSpouseRel* c : { theirs, kitAndMae })
            EXPECT_EQ(c->valueForKeyPath("marriage.date").toString(), "Y");
        // What the reader must know of them to hold one meaning per value.
        readerFamily.unknownSex = QStringList { sam->name(), alex->name(), kit->name() };
        readerFamily.unknownKind = { { sam->name(), jeff->name() } };
        // Every link by its kind as stored, and how the siblings of other kinds than natural are siblings, worked
        // out here by hand: the father and Mae share Sam by a link of unknown kind (his) and a foster one (hers), so
        // their kind is open; the father and Kit likewise; Kit and Mae share Sam by a natural and a foster link, and
        // Alex by one not related and an adoption: foster.
        readerFamily.links = linksOf(m);
        readFamilyEvents(m);
        EXPECT_EQ(readerFamily.diedUndated,
            (QStringList { sam->name(), alex->name(), kit->name(), albert->name(), edith->name(), harold->name(),
                edna->name(), nora->name(), cyril->name(), walter->name() }));
        EXPECT_TRUE(std::any_of(readerFamily.links.cbegin(), readerFamily.links.cend(),
            [](const ReaderRules::Family::Tie& t) { return t.kind == FTPcRel::kNotRelated; }));
        readerFamily.siblings = { { jeff->name(), mae->name(), FTPcRel::kUnknown },
            { jeff->name(), kit->name(), FTPcRel::kUnknown }, { mae->name(), kit->name(), FTPcRel::kFoster },
            { chessa->name(), ruth->name(), FTPcRel::kNatural }, { will->name(), stella->name(), -1 },
            { will->name(), otto->name(), FTPcRel::kNatural }, { otto->name(), stella->name(), FTPcRel::kStep } };
        // A source cited for a living person, and a picture of her.
        FTSource* letters = FTSource::initInMoc(m);
        letters->setTitle("Family letters");
        FTSourceRel::initInMoc(m, letters, hilda, "letters")->setReference("bundle 3");
        // And one cited for the father without a page: it names what it describes alone.
        FTSourceRel::initInMoc(m, letters, jeff, "his letter home");
        const QString picture = dir.path() + "/Wedding_1975.png";
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(picture));
        FTPicture::initInMoc(m, picture, hilda);
        // The same picture of the father's, whose editor lists her as another who has it.
        FTPicture::initInMoc(m, picture, jeff);
        // The dead father is chosen: his pages, stories and charts list his living son, daughter-in-law and
        // granddaughter among the people whose births an output may leave out.
        m->setSelectedPerson(jeff);
        EXPECT_TRUE(m->saveMoc());
        fatherURI = jeff->objectURI();
        hildaURI = hilda->objectURI();

        // What the living people's births give away: the dates, years (and the five-year marks a timeline rounds
        // them to), the first part of the places, the christenings and baptisms, and every age counted from such a
        // birth or falling on it, at an event or now.
        for (const FTPerson* p : { will, hilda, chessa }) {
            EXPECT_TRUE(p->isLiving());
            living.add(p, { HdPainter::timelineYear, CdTimeline::roundedToFive });
        }
        living.ages << 2 << 3 << 23 << 27 << 28 << 29 << 32 << 33 << 34 << 35 << 47;
        return path;
    }

    LivingLeaks living;
    ReaderRules::Family readerFamily;

    // Every parent-child link of the database by the kind it has now: the walk's buttons link and unlink people on
    // the throw-away database as it goes, and a text is read against the family it shows.
    static QList<ReaderRules::Family::Tie> linksOf(FTMoc* m)
    {
        QList<ReaderRules::Family::Tie> links;
        for (const FTPcRel* l : m->fetch<FTPcRel>())
            if (!l->isDeleted() && l->parent() && l->child() && !l->parent()->isDeleted() && !l->child()->isDeleted())
                links << ReaderRules::Family::Tie { l->parent()->name(), l->child()->name(), l->intPcRelType() };
        return links;
    }
    void refreshReaderLinks()
    {
        if (documentStillOpen() && document->moc()) {
            readerFamily.links = linksOf(document->moc());
            readFamilyEvents(document->moc());
        }
    }
    // Whether the person's death is known and its year is not: its date "Y", or anything else its death event states
    // (a place, a cause, notes, a citation, a name other than "Death", which the import gives every death), or a
    // cause kept on the person.
    static bool diedUndated(const FTPerson* p)
    {
        const FTEvent* death = p->death();
        if (death && death->year() != 0)
            return false;
        if (!p->causeOfDeath().trimmed().isEmpty())
            return true;
        if (!death)
            return false;
        for (const char* key : { "date", "place", "notes", "causeOfEvent" })
            if (!death->valueForKey(QString::fromLatin1(key)).toString().trimmed().isEmpty())
                return true;
        const QString name = death->stringValue("name").trimmed();
        return (!name.isEmpty() && name != QLatin1String("Death")) || !death->sourceRels().isEmpty();
    }
    // Whose death is known but undated, and whose birth an events list names, by the database as it is now (a name
    // two people share left out).
    void readFamilyEvents(FTMoc* m)
    {
        readerFamily.diedUndated.clear();
        readerFamily.born.clear();
        QStringList seen, shared;
        for (const FTPerson* p : m->fetch<FTPerson>()) {
            if (p->isDeleted())
                continue;
            (seen.contains(p->name()) ? shared : seen) << p->name();
            if (diedUndated(p))
                readerFamily.diedUndated << p->name();
            if (p->birth() && p->birth()->year() != 0)
                readerFamily.born << p->name();
        }
        for (const QString& name : std::as_const(shared)) {
            readerFamily.born.removeAll(name);
            readerFamily.diedUndated.removeAll(name);
        }
    }

    bool documentStillOpen() const { return DocumentController::shared().documents().contains(document); }

    // ---- Reading ----

    void readWindow(Family& family, QWidget* w, const QString& where, const QString& node)
    {
        windowsRead << where;
        refreshReaderLinks();
        setToWithhold(family, w, node);
        QSet<const QWidget*> typedFields;
        for (Seen& s : textsOf(w, where, &typedFields)) {
            s.node = node;
            family.texts << s;
        }
        // What a field the user types into draws is the text as typed (a date of "Y" too), held as a field must.
        QStringList painted = drawnTexts(w);
        for (const QWidget* field : std::as_const(typedFields))
            for (const QString& t : drawnTexts(const_cast<QWidget*>(field)))
                painted.removeOne(t);
        for (const QString& t : std::as_const(painted))
            family.painted << Seen { where + " painted", t, false, node };
        if (!valuesOnly) {
            checkLaidOutAndTabOrder(w, where);
            checkNames(w, where);
            for (const QString& f : ReaderRules::countsThatContradict(w))
                faults << where + ": a count contradicts the list under it: " + f;
            for (const QString& f : ReaderRules::linksThatContradict(w, readerFamily))
                faults << where + ": a link of unknown kind is said to be none: " + f;
            for (const QString& f : ReaderRules::kindsThatContradict(w, readerFamily))
                faults << where + ": a relative's kind or a relative left out: " + f;
            for (const QString& f : ReaderRules::choicesThatContradict(w, readerFamily))
                faults << where + ": a link's kind chosen is not the link's: " + f;
        }
    }

    // ---- As drawn, and as the keyboard goes ----

    // Every label and cell with a name laid out in the window's direction (LaidOut), and Tab through every control
    // of the window in screen order, Shift+Tab back (TabOrder): each window once, as it first shows its controls.
    void checkLaidOutAndTabOrder(QWidget* w, const QString& where)
    {
        for (const QString& fault : LaidOut::notInWindowDirection(w, where, &namesLaidOut))
            faults << fault + " (LaidOut)";
        if (!w->isWindow() || WindowWalk::isQtsOwn(w))
            return;
        QStringList controls;
        for (const QWidget* c : TabOrder::controlsOf(w))
            controls << TabOrder::nameOf(c);
        const QString seen = QString::fromLatin1(w->metaObject()->className()) + "|" + controls.join("|");
        if (tabOrderSeen.contains(seen))
            return;
        tabOrderSeen.insert(seen);
        for (const QString& fault : TabOrder::faults(w, where))
            faults << fault + " (TabOrder)";
    }
    int namesLaidOut = 0;
    QSet<QString> tabOrderSeen;

    // Every control of the window has a name a screen reader can say, of its own, a box's not its value
    // (AccessibleNames): each window once, as it first shows its controls; a page of its tabs (the person editor's
    // Events or Story page) as the window shows it with that page.
    void checkNames(QWidget* page, const QString& where)
    {
        QWidget* w = page->window();
        if (!w || WindowWalk::isQtsOwn(w))
            return;
        QStringList controls;
        for (const QWidget* c : TabOrder::controlsOf(w))
            controls << TabOrder::nameOf(c);
        if (!namesSeen.insert(QString::fromLatin1(w->metaObject()->className()) + "|" + controls.join("|")).second)
            return;
        for (const QString& fault : AccessibleNames::faults(w, where))
            faults << fault + " (AccessibleNames)";
    }
    std::set<QString> namesSeen;

    // Finds the window's options that leave out the births of living people, and sets them to, as the user ticks
    // them; a window can change them back (its factory settings), so this runs again before each of its buttons.
    void setToWithhold(Family& family, QWidget* w, const QString& node)
    {
        for (QCheckBox* box : w->findChildren<QCheckBox*>()) {
            const auto o = optionTexts.constFind(box->text().remove('&'));
            if (o == optionTexts.constEnd())
                continue;
            family.offers[node] = family.offers.value(node)
                || QLatin1String(o->textKey) == QLatin1String(kDatesOnlyOption);
            // Set to leave the births out, as the user would tick it.
            if (box->isChecked() != o->tickedWithholds && box->isEnabled())
                box->click();
        }
    }

    // A window that writes an output (its button begins Generate, Write, Export, Create or Publish) writes all it
    // can: each of its boxes that adds to what it writes is ticked before its first button is pressed, as a user
    // who wants everything ticks them (a box that leaves something out, "Exclude ...", "Omit ...", "Only ...", stays as
    // it is; those that leave the births of living people out are set by setToWithhold).
    void tickEveryOption(QWidget* window)
    {
        if (optionsTicked.contains(window))
            return;
        static const QStringList writes { "Generate", "Write", "Export", "Create", "Publish" };
        const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
        if (std::none_of(buttons.cbegin(), buttons.cend(), [window](const QAbstractButton* b) {
                const QString text = b->text().remove('&').trimmed();
                return b->window() == window && b->isVisible() && !qobject_cast<const QCheckBox*>(b)
                    && std::any_of(writes.cbegin(), writes.cend(), [&](const QString& w) { return text.startsWith(w); });
            }))
            return;
        optionsTicked << window;
        static const QStringList leavesOut { "Exclude", "Omit", "Only", "Hide", "Leave", "Don't", "Do not", "Without" };
        for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
            const QString text = box->text().remove('&').trimmed();
            if (box->window() != window || !box->isVisible() || !box->isEnabled() || box->isChecked()
                || optionTexts.contains(text) || besideAnEmptyField(box)
                || std::any_of(leavesOut.cbegin(), leavesOut.cend(), [&](const QString& w) { return text.startsWith(w); }))
                continue;
            box->click();
            optionsTickedCount++;
        }
    }
    // A box on the row of an empty field asks for what the field takes (an alarm by email, its address): ticked
    // alone, it stops the window from writing anything.
    static bool besideAnEmptyField(const QCheckBox* box)
    {
        const QWidget* window = box->window();
        const QRect row(box->mapTo(window, QPoint(0, 0)), box->size());
        for (const QLineEdit* field : window->findChildren<QLineEdit*>()) {
            const QRect at(field->mapTo(window, QPoint(0, 0)), field->size());
            if (field->window() == window && field->isVisible() && field->text().isEmpty() && at.top() < row.bottom()
                && row.top() < at.bottom())
                return true;
        }
        return false;
    }
    QList<QPointer<QWidget>> optionsTicked;
    int optionsTickedCount = 0;

    // Whether a window open now shows the births of living people on purpose: it offers an option that leaves
    // them out and is set to show them (a set of options the user chose, the web pages' Small Screen), or it says
    // that it shows them (a preview of a first circle that is all living or recently deceased, which cannot be
    // saved).
    bool birthsShownOnPurpose() const
    {
        static const QString saysSo = L("WebPreviewMsg");
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            for (QCheckBox* box : w->findChildren<QCheckBox*>()) {
                const auto o = optionTexts.constFind(box->text().remove('&'));
                if (o != optionTexts.constEnd() && box->isChecked() != o->tickedWithholds)
                    return true;
            }
            for (QLabel* label : w->findChildren<QLabel*>())
                if (label->isVisibleTo(w) && label->text().contains(saysSo))
                    return true;
        }
        return false;
    }

    QStringList filesNow() const
    {
        QStringList out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

    void readNewFiles(Family& family, const QString& node = {})
    {
        for (const QString& path : filesNow()) {
            const QFileInfo info(path);
            const QString stamp = QString::number(info.size()) + "@" + info.lastModified().toString(Qt::ISODateWithMs);
            if (known.value(path) == stamp)
                continue;
            known[path] = stamp;
            const QString name = info.fileName();
            const QString suffix = info.suffix().toLower();
            if (name.startsWith(".kinloom-part") || path.startsWith(dir.path() + "/bin")
                || QStringList { "rezudu", "journal", "wal", "shm", "ini", "conf", "lock", "plist" }.contains(suffix)
                || name.endsWith("-journal") || name.endsWith("-wal") || name.endsWith("-shm"))
                continue;
            const QString where = family.path + " > file " + QDir(dir.path()).relativeFilePath(path);
            QString text;
            if (suffix == "rtf")
                text = RtfText::plain(readFile(path));
            else if (suffix == "pdf")
                text = PdfTools::pageTexts(path).join('\n');
            else if (QStringList { "png", "jpg", "jpeg", "gif" }.contains(suffix)) {
                family.pictures << path;
                filesRead << where;
                continue;
            } else if (QStringList {
                           "txt", "csv", "html", "htm", "ics", "vcf", "ged", "xml", "js", "css", "json", "md" }
                           .contains(suffix))
                text = QString::fromUtf8(readFile(path));
            else {
                notRead << where + " (not a text this sweep reads)";
                continue;
            }
            filesRead << where;
            if (suffix == "csv") {
                // A listing is read as a spreadsheet shows it: cell by cell.
                const QList<QStringList> rows = CsvReader::parse(readFile(path));
                for (qsizetype row = 0; row < rows.size(); ++row)
                    for (const QString& cell : rows[row])
                        if (!cell.isEmpty())
                            family.fileTexts << Seen { where + QStringLiteral(" row %1").arg(row + 1), cell, false, node,
                                ReaderRules::Place::Cell };
            } else {
                family.fileTexts << Seen { where, text, false, node,
                    suffix == "ged" ? ReaderRules::Place::Gedcom : ReaderRules::Place::Text };
            }
            // Names as the user typed them are what a GEDCOM file is for; every other file drops a stray override.
            if (suffix != "ged" && text.contains(QChar(0x202E)))
                faults << where + ": holds a stray right-to-left override";
        }
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // ---- Walking ----

    static QStringList menuTexts(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions()) {
            out << a->text() << a->toolTip();
            if (a->menu())
                out << menuTexts(a->menu());
        }
        return out;
    }

    // The walk of every window with the sweep's readings: each of its steps (a menu item; a page, a button or a
    // context menu of the database's window) a family of its own, judged as it ends.
    void prepare(WindowWalk& walk, const std::function<void()>& chooseFocal)
    {
        walk.stillOpen = [this] { return documentStillOpen(); };
        walk.around = [this](const QString& step, const std::function<void()>& run) {
            Family family {step};
            Family* outer = current;
            current = &family;
            run();
            current = outer;
            judge(family);
        };
        walk.beforeItem = [chooseFocal](const QString&) { chooseFocal(); };
        walk.onWindow = [this](QWidget* w, const QString& where, const QString& node) {
            readWindow(*current, w, where, node);
            // A picture of each window for a person to look at, where one is asked for.
            if (qEnvironmentVariableIsSet("KINLOOM_SCREENSHOT_DIR") && w->isWindow() && !where.contains(" (")
                && shot < 1000) {
                const QString name = QStringLiteral("EveryWindowSweep_%1").arg(++shot, 3, 10, QLatin1Char('0'));
                saveScreenshot(w, name);
                std::cout << name.toStdString() << ": " << where.toStdString() << "\n";
            }
        };
        walk.onMenu = [this](QMenu* menu, const QString& where, const QString& node) {
            current->texts << Seen {where, menuTexts(menu).join('\n'), false, node, ReaderRules::Place::Control};
        };
        walk.beforePress = [this](QWidget* window, const QString& node) {
            tickEveryOption(window);
            setToWithhold(*current, window, node);
            clickFirstPicture(window);
        };
        walk.afterStep = [this](const QString& what, const QString& node, const QStringList& alerts) {
            for (const QString& t : alerts)
                current->texts << Seen {what + " alert", t, false, node};
            // A message that names a file names one that is there, or says why it is not (FilesNamed).
            if (!valuesOnly)
                for (const QString& t : alerts)
                    for (const QString& f : FilesNamed::faultsIn(t))
                        faults << what + " alert: " + f + ": " + t.left(300).replace('\n', " | ");
            // A step that left the births shown on purpose wrote what it wrote with them shown: those files are
            // held to no option.
            readNewFiles(*current, birthsShownOnPurpose() ? QString() : node);
        };
        walk.onFileDialog = [this, &walk](const QString& what, int depth) {
            // Once for each menu item that asks at once (the panel alone, or beside the item's window), whoever is
            // the focal person.
            const QString& item = walk.item();
            if (depth == 1
                && (what == item
                    || (what.startsWith(item + " > \"") && what.count(" > ") == item.count(" > ") + 1)))
                choosesAFile << (item.startsWith(focalLabel) ? item.mid(focalLabel.size()) : item);
        };
    }

    // The first picture of a pictures page is clicked, so that the page's buttons act on it.
    static void clickFirstPicture(QWidget* window)
    {
        QWidget* pictures = window->findChild<QWidget*>("picturesView");
        if (!pictures || !pictures->isVisible())
            return;
        const QPointF at(40, 40);
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent click(type, at, pictures->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(pictures, &click);
        }
        QApplication::processEvents();
    }

    // ---- Judging ----

    void judge(const Family& family)
    {
        refreshReaderLinks();
        // What no reader may see: in the windows (the sweep), in what the program writes (every value shown).
        for (const Seen& s : valuesOnly ? family.fileTexts + family.painted : family.texts)
            if (!s.typed)
                for (const QString& f : ReaderRules::faultsIn(s.text, s.place, &readerFamily))
                    faults << s.where + ": " + f;
        if (valuesOnly)
            return;
        for (const Seen& s : family.texts) {
            if (s.typed)
                continue;
            if (const QString why = reorderingName(s.text); !why.isEmpty())
                faults << s.where + ": a name turns the text after it around: " + why;
            // A name shown keeps no stray override: it would turn around what follows in its cell (or show
            // "gnp.exe" as "exe.png").
            else if (s.text.contains(QChar(0x202E)) || s.text.contains(QChar(0x202D)))
                faults << s.where + ": shows a stray direction override: " + s.text.left(200);
        }
        // The timeline's years along the top of a context diagram, looked for in each picture written.
        QStringList years;
        for (int y : living.years)
            years << QString::number(y);
        years.removeDuplicates();
        for (const QString& path : family.pictures)
            for (const QString& y : paintedAlongTheTop(QImage(path), years))
                faults << family.path + " > picture " + QFileInfo(path).fileName() + ": paints the year " + y
                        + " along its top, a living person's birth year";
        if (family.offers.isEmpty())
            return;
        // What a window shows, or a step in it writes, where it or a window opened from it offers the option; not
        // one that a context menu's item opens (an editor of the person in the box chosen, a chart of theirs).
        const auto governs = [](const QString& offering, const QString& node) {
            if (offering == node)
                return true;
            if (!offering.startsWith(node + " > "))
                return false;
            return !offering.mid(node.size() + 3).section(" > ", 0, 0).endsWith(" menu");
        };
        Found all;
        const auto check = [&](const QList<Seen>& seen) {
            for (const Seen& s : seen) {
                bool offered = false, datesOnly = false;
                for (auto o = family.offers.cbegin(); o != family.offers.cend(); ++o)
                    if (governs(o.key(), s.node)) {
                        offered = true;
                        datesOnly = datesOnly || o.value();
                    }
                if (!offered)
                    continue;
                const Found f = living.in(s.text, datesOnly);
                all += f;
                if (f.total() > 0)
                    faults << s.where + ": tells a living person's birth (" + f.text()
                            + "): " + s.text.left(300).replace('\n', " | ");
            }
        };
        check(family.texts);
        check(family.painted);
        check(family.fileTexts);
        withheldCounts << family.path + ": " + all.text();
    }

    // Takes the faults kLeftForLater lists out of `faults`, each of those this test finds expected where it
    // `reaches` them (everywhere when unset); what was set aside, with the reasons.
    QStringList setAsideFaultsLeftForLater(const std::function<bool(const QString&)>& reaches = {})
    {
        const LeftForLater::Found finds = valuesOnly ? LeftForLater::InFiles : LeftForLater::InWindows;
        QStringList left;
        for (const LeftForLater& l : kLeftForLater) {
            const qsizetype before = faults.size();
            const QString where = QString::fromUtf8(l.where), what = QString::fromUtf8(l.what);
            faults.removeIf([&](const QString& f) { return f.contains(where) && f.contains(what); });
            if ((l.found & finds) && (!reaches || reaches(where))) {
                EXPECT_LT(faults.size(), before) << "no longer found, so mended: " << l.where << ": " << l.what;
            }
            left << QStringLiteral("%1, %2 (%3 times): %4").arg(where, what).arg(before - faults.size()).arg(QString::fromUtf8(l.why));
        }
        return left;
    }

    // Every value shown (EveryValueShown): only the reader's rules, over what the program writes and draws.
    bool valuesOnly = false;
    QHash<QString, WithholdingOption> optionTexts;
    QHash<QString, QString> known;
    FTPerson* will = nullptr;
    QString fatherURI, hildaURI;
    QString focalLabel; // put before the paths of the pass of the living woman as focal person
    Family outside {"Outside the walk's steps"};
    Family* current = &outside; // what the step being walked reached
    int shot = 0;
    QStringList windowsRead, filesRead, notRead, choosesAFile, faults, withheldCounts;
};
}

namespace {
class EveryWindowSweep : public Sweep, public ::testing::WithParamInterface<Share> { };
}

TEST_P(EveryWindowSweep, WithholdsWhatTheOptionsWithholdAndKeepsNamesToThemselves)
{
    const Share& share = GetParam();
    QElapsedTimer clock;
    clock.start();
    // The pictures' reading finds a year drawn as the diagrams draw their timeline, on the grey the diagrams'
    // background starts from, in a picture kept as JPEG as the web pages keep theirs (quality 40).
    {
        QImage drawn(300, 120, QImage::Format_RGB32);
        drawn.fill(QColor(175, 175, 170));
        {
            QPainter painter(&drawn);
            CdTimeline::displayTimeline(painter, { { 57, 1945 } });
        }
        const QString kept = dir.path() + "/probe.jpg";
        ASSERT_TRUE(drawn.save(kept, "JPG", 40));
        ASSERT_EQ(paintedAlongTheTop(QImage(kept), { "1945", "1946", "1940", "1980", "1950" }), QStringList { "1945" });
        QFile::remove(kept);
    }
    const QString path = makeFamily();
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [&] { return path; });
    ASSERT_TRUE(main);
    readNewFiles(*std::make_unique<Family>());

    // The walk, for the dead father as focal person and again for the living woman whose name holds the override:
    // her own pages, charts and pictures show her name beside other text.
    WindowWalk walk(main, recorder);
    for (const auto& [focalURI, label] :
        { std::pair { fatherURI, QString() }, std::pair { hildaURI, QStringLiteral("Hilda focal > ") } }) {
        if (!documentStillOpen() || !main)
            break;
        focalLabel = label;
        // Each step acts on the pass's person, whomever a window before it chose or made the focal person.
        const auto chooseFocal = [this, uri = focalURI] {
            if (auto* person = dynamic_cast<FTPerson*>(document->moc()->objectForURI(uri))) {
                document->moc()->setFocalPerson(person);
                document->moc()->setSelectedPerson(person);
                QApplication::processEvents();
            }
        };
        prepare(walk, chooseFocal);
        walk.only = [&share](const QString& item) { return share.takes(item); };
        walk.newPass();
        chooseFocal();
        if (share.databaseWindow)
            walk.walkWindow(main, label + "Main window");
        if (!documentStillOpen() || !main)
            break;
        QApplication::setActiveWindow(main);
        if (!share.menus.empty())
            walk.walkMenus(label);
    }
    focalLabel.clear();

    QSet<QString> windows;
    static const QRegularExpression again(" \\((after its buttons|row \\d+ chosen|every row chosen)\\).*$");
    for (const QString& w : std::as_const(windowsRead))
        windows << QString(w).remove(again);
    const qint64 seconds = clock.elapsed() / 1000;
    std::cout << "Windows read (" << windows.size() << " windows, read " << windowsRead.size() << " times):\n  "
              << windowsRead.join("\n  ").toStdString() << "\nFiles read (" << filesRead.size() << "):\n  "
              << filesRead.join("\n  ").toStdString() << "\nFiles not read (" << notRead.size() << "):\n  "
              << notRead.join("\n  ").toStdString() << "\nActions not driven (" << walk.notDriven.size() << "):\n  "
              << walk.notDriven.join("\n  ").toStdString() << "\nPressed after the rest of their window ("
              << walk.pressedLast.size() << "):\n  " << walk.pressedLast.join("\n  ").toStdString()
              << "\nPlaces and keys of drawn views pressed (" << walk.targets.size() << "):\n  "
              << walk.targets.join("\n  ").toStdString()
              << "\nLiving births found where an option leaves them out:\n  " << withheldCounts.join("\n  ").toStdString()
              << "\nMenu items chosen: " << walk.chosen.size() << "; walked " << walk.windowsWalked
              << " windows, read " << windows.size() << " windows and " << filesRead.size() << " files; "
              << walk.notDriven.size() << " actions not driven; " << namesLaidOut << " names' layouts and "
              << tabOrderSeen.size() << " windows' Tab orders checked; in " << seconds << " s\n";
    EXPECT_GT(namesLaidOut, 0) << "no text with a right-to-left name was found to check how it is laid out";
    // Both passes are offered and choose the same items: nothing about the focal person disables one.
    // (The first pass's Clear Menu, pressed last, has emptied the recent databases the second would open.)
    const auto ofPass = [](const QStringList& items, bool hilda) {
        QStringList out;
        for (const QString& item : items)
            if (item.startsWith("Hilda focal > ") == hilda)
                out << (hilda ? item.mid(QStringLiteral("Hilda focal > ").size()) : item);
        out.removeIf([](const QString& item) {
            return item.startsWith("File > Open Recent > ") && item != "File > Open Recent > Clear Menu";
        });
        return out;
    };
    EXPECT_EQ(ofPass(walk.notOffered, true), ofPass(walk.notOffered, false))
        << "menu items offered in one pass and not in the other";
    EXPECT_EQ(ofPass(walk.chosen, true), ofPass(walk.chosen, false)) << "menu items chosen in one pass only";
    EXPECT_EQ(ofPass(walk.chosen, false).isEmpty(), share.menus.empty());
    if (share.databaseWindow) {
        // The family diagram's line opens the parent-child link's notes, a chart's box its person's details.
        EXPECT_FALSE(walk.targets.filter("(the parent-child link)").isEmpty()) << walk.targets.join('\n').toStdString();
        EXPECT_FALSE(walk.targets.filter("HdView double click (the person's details)").isEmpty())
            << walk.targets.join('\n').toStdString();
    }
    EXPECT_TRUE(walk.targetsThatOpenedNothing.isEmpty()) << walk.targetsThatOpenedNothing.join('\n').toStdString();
    faults.removeDuplicates();
    QStringList expected;
    for (const auto& [item, why] : kChoosesAFile)
        if (share.takes(QString::fromLatin1(item)))
            expected << QString::fromLatin1(item);
    choosesAFile.removeDuplicates();
    choosesAFile.sort();
    expected.sort();
    EXPECT_EQ(choosesAFile, expected) << "the actions that ask a person to choose a file";
    const QStringList left = setAsideFaultsLeftForLater([&share](const QString& where) { return share.takes(where); });
    std::cout << "Faults left for a change of their own (" << left.size() << "):\n  " << left.join("\n  ").toStdString()
              << "\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shares, EveryWindowSweep, ::testing::ValuesIn(kShares),
    [](const ::testing::TestParamInfo<Share>& info) { return std::string(info.param.name); });

// The shares take the database's window once and every menu of its menu bar once: a menu no share names would be
// walked by none, one that two name twice. What they take together is the whole walk, of more than forty items.
TEST_F(EveryWindowSweep, SharesTakeEveryMenuOnce)
{
    const QString path = makeFamily();
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [&] { return path; });
    ASSERT_TRUE(main);
    EXPECT_EQ(std::count_if(kShares.cbegin(), kShares.cend(), [](const Share& s) { return s.databaseWindow; }), 1);
    QStringList menus;
    for (QAction* top : main->menuBar()->actions())
        if (top->menu())
            menus << top->text().remove('&');
    for (const QString& menu : std::as_const(menus))
        EXPECT_EQ(std::count_if(kShares.cbegin(), kShares.cend(), [&](const Share& s) { return s.takes(menu); }), 1)
            << "the menu \"" << menu.toStdString() << "\" is not taken by exactly one share";
    for (const Share& s : kShares)
        for (const char* m : s.menus)
            EXPECT_TRUE(menus.contains(QString::fromLatin1(m))) << s.name << " names no menu of the bar: " << m;
    EXPECT_GT(menuItems(main->menuBar()).size(), 40);
}

namespace {
// The same family, what the program writes and draws from it held to the reader's rules alone.
class EveryValueShown : public Sweep {
protected:
    void SetUp() override
    {
        Sweep::SetUp();
        valuesOnly = true;
    }
};
}

// Every item of the menus walked with the dead father as focal person, every button of each window pressed: every
// report, listing, web page, calendar, contact card and GEDCOM file it writes, and every text a window draws itself
// (the charts), shows no "Y" as a date (a GEDCOM file keeps it), no "(null)" or "None" standing for a value, and no direction
// mark in a cell of a CSV listing.
TEST_F(EveryValueShown, NoOutputShowsAStorageMarkerANullOrAMarkInACell)
{
    QElapsedTimer clock;
    clock.start();
    const QString path = makeFamily();
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [&] { return path; });
    ASSERT_TRUE(main);
    readNewFiles(*std::make_unique<Family>());
    WindowWalk walk(main, recorder);
    const auto chooseFocal = [this, uri = fatherURI] {
        if (auto* person = dynamic_cast<FTPerson*>(document->moc()->objectForURI(uri))) {
            document->moc()->setFocalPerson(person);
            document->moc()->setSelectedPerson(person);
            QApplication::processEvents();
        }
    };
    prepare(walk, chooseFocal);
    chooseFocal();
    walk.walkMenus();
    // The GEDCOM export and the contact cards end on the desktop's panel, which the walk does not answer: made here
    // as their windows make them.
    {
        Family exports {"The GEDCOM export and the contact cards"};
        ExportToGedcom gedcom(document->moc());
        gedcom.setOutputFolder(dir.path() + "/exports");
        QDir().mkpath(dir.path() + "/exports");
        EXPECT_TRUE(gedcom.generationThread());
        const QString cards = AddressBookExport::exportToGroup(document->moc()->fetch<FTPerson>(), "Family cards");
        EXPECT_FALSE(cards.isEmpty());
        readNewFiles(exports);
        if (!cards.startsWith(dir.path())) {
            filesRead << exports.path + " > file " + cards;
            exports.fileTexts << Seen { exports.path + " > file " + cards, QString::fromUtf8(readFile(cards)) };
        }
        judge(exports);
    }
    std::cout << "Files read (" << filesRead.size() << "):\n  " << filesRead.join("\n  ").toStdString()
              << "\nFiles not read (" << notRead.size() << "):\n  " << notRead.join("\n  ").toStdString() << "\nin "
              << clock.elapsed() / 1000 << " s\n";
    // The reports, the listings, the web pages, the GEDCOM export, the calendar and the contact cards.
    for (const char* kind : { ".rtf", ".csv", ".html", ".ged", ".ics", ".vcf" })
        EXPECT_FALSE(filesRead.filter(QString::fromLatin1(kind), Qt::CaseInsensitive).isEmpty()) << "no " << kind << " file was written";
    // The people index's listing, written through its options window with every column ticked.
    EXPECT_FALSE(filesRead.filter("_" + L("Index") + ".csv").isEmpty()) << "the people index's CSV file was not written";
    EXPECT_GT(optionsTickedCount, 0) << "no options window had a box ticked to write all it can";
    faults.removeDuplicates();
    setAsideFaultsLeftForLater();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}
