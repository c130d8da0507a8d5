// Words that belong to another platform never reach the user: not in any string table, not in the title or the
// texts of any window the menus open, not in any alert, not in any file the program exports. The search reads
// every table, walks every menu item of the running program and reads what each export writes, so windows, texts
// and exports that land later are searched too. Case does not matter; menu texts of the program's own that name a
// word ("Next TabView Pane") are not searched.

#include "MenuWalkFixture.h"
#include "WindowTexts.h"
#include "WindowWalk.h"

#include "gedcom/ExportToGedcom.h"
#include "publishing/AddressBookExport.h"
#include "publishing/ICalExport.h"
#include "publishing/PublishAsHtml.h"

#include "model/FTPerson.h"

#include "platform/AppPaths.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
const QRegularExpression kForeignWords(QStringLiteral("Vovadid|iMac|Photos|rtfd|iPhone|TabView"),
                                       QRegularExpression::CaseInsensitiveOption);
// The program's own texts that hold one of the words.
const QSet<QString> kOwnTexts {"Next TabView Pane", "Previous TabView Pane"};

// The title and every text a window shows, hidden ones too (a page shown later).
QStringList textsOf(QWidget* window)
{
    return WindowTexts::plain(WindowTexts::read(window, {}, WindowTexts::HiddenToo));
}

class ForeignWords : public MenuWalkFixture {
protected:
    // Where a text holds one of the words: "<where>: <text>".
    void search(const QString& where, const QStringList& texts)
    {
        for (const QString& t : texts)
            if (t.contains(kForeignWords) && !kOwnTexts.contains(t))
                found << where + ": " + t;
    }

    QStringList found;
};
}

TEST_F(ForeignWords, NoStringTableHoldsThem)
{
    const QDir tables(savedSupport);
    const QStringList files = tables.entryList({"*.strings"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << savedSupport.toStdString();
    for (const QString& name : files) {
        QFile file(tables.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        int line = 0;
        // The texts, not the keys ("FileValidationRtfd" names a text, the user never sees it).
        for (const QByteArray& text : file.readAll().split('\n')) {
            ++line;
            const qsizetype equals = text.indexOf("\" = \"");
            search(QStringLiteral("%1:%2").arg(name).arg(line), {QString::fromUtf8(text.mid(equals + 1))});
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// Every menu item of a database's window, chosen in turn: the windows it opens (and those that open with them),
// the alerts it raises and the texts of the main window itself.
TEST_F(ForeignWords, NoWindowOrAlertTheMenusOpenShowsThem)
{
    AppController controller;
    QPointer<QMainWindow> window = openSample(controller);
    ASSERT_TRUE(window);
    search("main window", textsOf(window));

    WindowWalk walk(window, recorder);
    walk.reach = WindowWalk::Reach::WindowsOnly;
    walk.stillOpen = [this] { return DocumentController::shared().documents().contains(document); };
    walk.onWindow = [&](QWidget* w, const QString& where, const QString&) { search(where, textsOf(w)); };
    walk.afterStep = [&](const QString& what, const QString&, const QStringList& alerts) {
        search(what + " (alerts)", alerts);
    };
    walk.walkMenus();
    EXPECT_GT(walk.chosen.size(), 40) << walk.chosen.join(", ").toStdString();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// What the exports write from the sample database: a GEDCOM file, a set of web pages, a calendar and contact cards.
TEST_F(ForeignWords, NoExportedFileHoldsThem)
{
    AppController controller;
    ASSERT_TRUE(openSample(controller));
    FTMoc* moc = document->moc();
    QStringList files;

    ExportToGedcom gedcom(moc);
    gedcom.setOutputFolder(dir.path());
    ASSERT_TRUE(gedcom.generationThread());
    files << gedcom.gedcomFilename();

    PublishAsHtml pages(moc);
    pages.setKinship(2);
    ASSERT_TRUE(pages.generateReport());
    QDirIterator it(pages.directory(), {"*.html", "*.htm", "*.css", "*.js", "*.txt"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();

    ICalExport ical(moc);
    ASSERT_TRUE(ical.exportToICal());
    files << ical.outputFilePath();

    const QList<FTPerson*> people = moc->fetch<FTPerson>().mid(0, 40);
    const QString cards = AddressBookExport::exportToGroup(people, "Family cards");
    ASSERT_FALSE(cards.isEmpty());
    files << cards;

    ASSERT_GT(files.size(), 4);
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        int line = 0;
        for (const QByteArray& text : file.readAll().split('\n')) {
            ++line;
            search(QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(line), {QString::fromUtf8(text)});
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
