// Every text the program shows says a count as a person says it: "1 picture", "3 pictures", never "1 pictures",
// "citation(s)" or "There are 1". The walk of every window (WindowWalk) reads, on a family where most things come one
// at a time (one picture, one source cited once, one duplicate of the focal person), the database's window and each
// window that its buttons and menus, and the items of every menu of its menu bar, open (title, labels, buttons,
// fields, lists, the cells and headings of its tables), and every menu and alert it meets.

#include "MenuWalkFixture.h"
#include "WindowTexts.h"
#include "WindowWalk.h"

#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include <QImage>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
// Words after a "1 " that end in "s" and are no plural noun.
const QSet<QString> kNotPlural { "is", "was", "has", "does", "this", "his", "as", "its", "us", "yes", "plus", "thus",
    "always", "across", "unless", "less", "perhaps", "towards", "upwards", "onwards", "afterwards", "backwards",
    "forwards", "besides" };
// Words after a "1 " that say nothing is counted ("from 1 up shows", "1 or more").
const QSet<QString> kNoCount { "up", "or", "and", "to", "in", "on", "at", "by", "for" };

// Where a text says a count as no person would: "1 ...s" (a noun, or an adjective and a noun), "1 people",
// "(s)", "There are 1".
QStringList countFaults(const QString& text)
{
    QStringList found;
    static const QRegularExpression one(R"((?<![\d.,])\b1 (?:([A-Za-z]+) )?([A-Za-z]+)\b)");
    for (auto it = one.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString first = m.captured(1).toLower(), last = m.captured(2).toLower();
        if (kNoCount.contains(first))
            continue;
        const auto plural = [](const QString& w) {
            return (w.endsWith(u's') && w.size() > 2 && !kNotPlural.contains(w)) || w == u"people" || w == u"children";
        };
        // "1 pictures", "1 more reasons"; not "1 person was" nor "1 of 3 people".
        if ((first.isEmpty() && plural(last)) || (!first.isEmpty() && !kNotPlural.contains(last) && plural(last)
                                                     && !plural(first) && first != u"of"))
            found << m.captured(0);
        else if (!first.isEmpty() && plural(first))
            found << QStringLiteral("1 ") + m.captured(1);
    }
    static const QRegularExpression others(R"(\w\(s\)|\b[Tt]here are 1\b)");
    for (auto it = others.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// Every text a window shows, hidden ones too.
QStringList textsOf(QWidget* w)
{
    return WindowTexts::plain(WindowTexts::read(w, {}, WindowTexts::HiddenToo));
}
}

class CountWords : public MenuWalkFixture {
protected:
    // A family where things come one at a time: Frank Moss (1850) and his duplicate without a birth year, his wife
    // and son, one source cited once, one picture (with its file) and one place.
    QString makeFamily()
    {
        // A new database is an empty file, opened.
        const QString path = TestSupport::writtenFile(data + "/Counts.RezUdu", {});
        std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
        if (!moc)
            return {};
        FTMoc* m = moc.get();
        FTPerson* frank = FTPerson::initInMoc(m, "Frank Moss", "M");
        frank->setValueForKeyPath("birth.date", "2 May 1850");
        frank->setValueForKeyPath("birth.place", "Bath");
        FTPerson::initInMoc(m, "Frank Moss", "M")->setTitle("Farmer");
        FTPerson* ann = FTPerson::initInMoc(m, "Ann Lee", "F");
        frank->addSpouseRel(ann);
        frank->attachChild(FTPerson::initInMoc(m, "Tom Moss", "M"), 1, false, nullptr);
        FTSource* census = FTSource::initInMoc(m);
        census->setTitle("1881 census");
        FTSourceRel::initInMoc(m, census, frank, QString())->setReference("RG11");
        const QString picture = dir.path() + "/Frank.png";
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(picture));
        FTPicture::initInMoc(m, picture, frank);
        m->setFocalPerson(frank);
        m->setSelectedPerson(frank);
        EXPECT_TRUE(m->saveMoc());
        return path;
    }

    void read(const QString& where, const QStringList& texts)
    {
        for (const QString& text : texts)
            for (const QString& fault : countFaults(text))
                m_faults << QStringLiteral("%1: \"%2\" in \"%3\"").arg(where, fault, text.left(160));
    }

    QStringList m_faults;
};

TEST_F(CountWords, EveryMessageAndWindowSaysACountWithItsNoun)
{
    // The check itself: the faults it is there to find, and texts that say their counts right.
    for (const char* wrong : { "There are 1 pictures without thumbnails.", "1 citation(s) moved", "and 1 more reasons",
             "1 picture files copied to:", "1 Source References have also been cloned." })
        EXPECT_FALSE(countFaults(QString::fromLatin1(wrong)).isEmpty()) << wrong;
    for (const char* right : { "1 picture file copied to:", "1 person was deleted.", "1 of 3 people in the other database",
             "21 pictures", "1 citation has been moved from", "Born 1 May 1850", "1.5 seconds",
             "A number from 1 up shows the relatives" })
        EXPECT_TRUE(countFaults(QString::fromLatin1(right)).isEmpty()) << right;

    AppController controller;
    QPointer<QMainWindow> main = openDatabase(controller, [this] { return makeFamily(); });
    ASSERT_TRUE(main);
    WindowWalk walk(main, recorder);
    walk.stillOpen = [this] { return DocumentController::shared().documents().contains(document); };
    walk.onWindow = [this](QWidget* w, const QString& where, const QString&) { read(where, textsOf(w)); };
    walk.onMenu = [this](QMenu* menu, const QString& where, const QString&) {
        QStringList items;
        for (const QAction* a : menu->actions())
            items << a->text() << a->toolTip();
        read(where, items);
    };
    walk.afterStep = [this](const QString& what, const QString&, const QStringList& alerts) {
        read(what + " (alert)", alerts);
    };
    walk.walkWindow(main, "Main window");
    walk.walkMenus();
    EXPECT_GE(walk.windowsWalked, 20);
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join('\n').toStdString();
}
