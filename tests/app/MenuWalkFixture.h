#pragma once

// The real program with the sample database open, for tests that choose every item of its menus in turn: alerts
// are answered as Escape would and recorded, and nothing is handed to another program (no application is known,
// the desktop's opener does nothing).

#include "app/InstallApplication.h"

#include "platform/Prompts.h"
#include "platform/Workspace.h"

#include "../shell/ui/ApplicationFixture.h"
#include "MenuItems.h"
#include "RecordingPrompts.h"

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
