// The Window menu's page stepping and the Help menu's guide and web pages.
#include "shell/ui/AppController.h"

#include "shell/FileOpener.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"
#include "shell/ui/PersonEditorPane.h"

#include "platform/AlertStyle.h"
#include "platform/AppPaths.h"
#include "platform/Localizer.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// Has no slash at the end, since the paths added to it begin with one.
const QString kWebSite = QStringLiteral("https://kinloom.org");

// Null without a front document that has a main window; the page commands then do nothing.
PersonEditorPane* frontEditor()
{
    DOvurDocument* doc = DocumentController::shared().currentDocument();
    return doc && doc->dovurWindow() ? doc->pInfoArea() : nullptr;
}

void openWebPage(const QString& address)
{
    // Holds its own copy of the address, so it can still be called after this function has
    // returned. It serves twice: as the handler given to openUrl() and for a false answer from it.
    const auto tell = [address] {
        DisplayAlert(AlertStyle::Critical, LocalizedString(QStringLiteral("WebPageNotOpened")).arg(address));
    };
    if (!Workspace::shared().openUrl(QUrl(address), tell))
        tell();
}
}

void AppController::selectNextTabViewItem()
{
    if (PersonEditorPane* editor = frontEditor())
        editor->selectNextTabViewItem();
}

void AppController::selectPreviousTabViewItem()
{
    if (PersonEditorPane* editor = frontEditor())
        editor->selectPreviousTabViewItem();
}

QString AppController::helpBookPath()
{
    return QDir(AppPaths::sharedSupportDirectory()).absoluteFilePath(QStringLiteral("help/index.html"));
}

void AppController::showHelp()
{
    const QString index = helpBookPath();
    // Tested first, so that a missing guide gets its own message and not the one about a guide
    // that did not open. path() drops "index.html", so the message names the folder.
    if (!QFileInfo::exists(index)) {
        DisplayAlert(AlertStyle::Critical,
            LocalizedString(QStringLiteral("HelpBookMissing")).arg(QDir::toNativeSeparators(QFileInfo(index).path())));
        return;
    }
    FileOpener::displayFile(
        index, QString(), QStringLiteral("start_here"), LocalizedString(QStringLiteral("HelpBookNotOpened")));
}

void AppController::kinloomForum()
{
    openWebPage(kWebSite + QStringLiteral("/forums"));
}

void AppController::frequentlyAskedQuestions()
{
    openWebPage(kWebSite + QStringLiteral("/forums/viewforum.php?f=4"));
}
