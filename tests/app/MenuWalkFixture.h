#pragma once

// The real program with the sample database open, for tests that choose every item of its menus in turn: alerts
// are answered as Escape would and recorded, and nothing is handed to another program (no application is known,
// the desktop's opener does nothing).

#include "app/InstallApplication.h"

#include "platform/Prompts.h"
#include "platform/Workspace.h"

#include "../shell/ui/ApplicationFixture.h"
#include "MenuItems.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Answers every alert as Escape would (the last button, mostly Cancel) and keeps its title and texts; a question
// that offers one of `preferred` (while a window is being closed, the buttons that let it go) is answered with the
// first it offers.
class RecordingPrompts : public Prompts {
public:
    QStringList seen;
    QStringList preferred;
    void message(const QString& text, const QString& info) override { seen << kAlertTitle << text << info; }
    void messageAsSheet(QObject*, const QString& text) override { seen << kAlertTitle << text; }
    void showMe(const QString& windowTitle, const QString& text) override { seen << windowTitle << text; }
    int choose(const QString& text, const QString& info, const QStringList& buttons) override
    {
        return chooseWithTitle(kAlertTitle, text, info, buttons);
    }
    int chooseWithTitle(const QString& windowTitle, const QString& text, const QString& info,
                        const QStringList& buttons) override
    {
        seen << windowTitle << text << info << buttons;
        return preferredOr(buttons, int(buttons.size()) - 1);
    }
    int chooseWithEscape(const QString& windowTitle, const QString& text, const QString& info,
                         const QStringList& buttons, int escapeButton) override
    {
        seen << windowTitle << text << info << buttons;
        return preferredOr(buttons, escapeButton >= 0 ? escapeButton : int(buttons.size()) - 1);
    }

private:
    int preferredOr(const QStringList& buttons, int otherwise) const
    {
        for (const QString& p : preferred)
            if (const qsizetype at = buttons.indexOf(p); at >= 0)
                return int(at);
        return otherwise;
    }
};

// Items that end the program, close the database or reach outside this machine.
inline const QSet<QString>& itemsLeftOut()
{
    static const QSet<QString> left {"Quit Kinloom", "Close", "Close Window", "Discussion Forums",
                                     "Frequently Asked Questions", "Download Latest Release..."};
    return left;
}

// Why a test of the windows on a small screen cannot run here: they are made for a screen of 1024x700 or more, and
// ctest runs those suites on one of just that size. Empty when the screen is large enough.
inline std::string screenTooSmall()
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    if (screen.width() >= 1024 && screen.height() >= 700)
        return {};
    return "a screen of 1024x700 or more is needed; this one is " + std::to_string(screen.width()) + "x"
           + std::to_string(screen.height());
}

class MenuWalkFixture : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        QDir().mkpath(dir.path() + "/empty/applications");
        QDir().mkpath(dir.path() + "/bin");
        QFile opener(dir.path() + "/bin/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nexit 0\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", (dir.path() + "/bin:").toUtf8() + savedPath);
        Workspace::shared().setSearchPaths({dir.path() + "/empty"}, {dir.path() + "/empty"});
    }
    void TearDown() override
    {
        Workspace::shared().setSearchPaths({}, {});
        qputenv("PATH", savedPath);
        ApplicationFixture::TearDown();
    }

    // Starts the program as main() does and opens a copy of the sample database in its window, shown.
    QMainWindow* openSample(AppController& controller)
    {
        return openDatabase(controller, [this] { return copySampleDatabase(data); });
    }

    // The same with the database `database` gives the path of once the program has started.
    QMainWindow* openDatabase(AppController& controller, const std::function<QString()>& database)
    {
        installApplication(controller);
        if (!controller.awakeFromNib())
            return nullptr;
        document = controller.openDocumentWithContentsOfURL(database());
        if (!document)
            return nullptr;
        QMainWindow* window = document->dovurWindow();
        window->show();
        QApplication::processEvents();
        return window;
    }

    RecordingPrompts recorder;
    PromptsInPlace recording {recorder};
    QByteArray savedPath;
    QPointer<DOvurDocument> document;
};
