/*
 * Carries out the publishing commands on the current document. A command asks
 * AppController::documentForCommand for that document and opens nothing when there is none;
 * passing true also has the changes saved first. The exports, the preparation for another site and
 * the upload run as modal local dialogs, while the page generator and the disc window are handed
 * to the document's beginSheet. Burning has the longest path: choose or find a folder, refuse
 * working folders, look for drives, then open the sheet.
 */
#include "publishing/ui/PublishingMenuActions.h"

#include "publishing/ui/ExportBirthdaysTo_iCal.h"
#include "publishing/ui/ExportPeopleToAddressBook.h"
#include "publishing/ui/GoogleMaps.h"
#include "publishing/ui/PublishAsHtmlSheet.h"
#include "publishing/ui/BurnDiscSheet.h"
#include "publishing/ui/PrepareForUpload.h"
#include "publishing/ui/UploadToSiteFolder.h"

#include "publishing/DiscBurner.h"
#include "publishing/WebPageSets.h"

#include "model/FTEvent.h"
#include "model/ModelHooks.h"

#include "platform/AlertStyle.h"
#include "shell/Alerts.h"
#include "shell/DataFolders.h"
#include "shell/ui/AppController.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/DocumentController.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

void PublishingMenuActions::registerMenuItems(AppController& app)
{
    const QString file = QStringLiteral("File");
    app.addMenuItem(file, QStringLiteral("Export Birthdays to Calendar (iCal)..."), [] { exportBirthDaysToICal(); });
    app.addMenuItem(file, QStringLiteral("Export People as Contact Cards (vCard)..."),
                    [] { exportPeopleToAddressBook(); });
    app.addMenuItem(file, QStringLiteral("Export to XML File..."), [] { exportToXMLFile(); });
    const QString publish = QStringLiteral("Publish");
    app.addMenuItem(publish, QStringLiteral("Generate Web Pages..."), [] { generateHtmlWebPages(); });
    app.addMenuItem(publish, QStringLiteral("Prepare Pages for Another Web Site..."),
                    [] { prepareForUploadToOtherWebSite(); });
    app.addMenuItem(publish, QStringLiteral("Publish to a Site Folder..."), [] { uploadToSiteFolder(); });
    // The user default is read when the item is chosen, not at registration, so a set generated
    // during this session is the one burnt.
    app.addMenuItem(publish, QStringLiteral("Burn Latest Web Pages to CD or DVD..."), [] {
        burnCdOrDvd(UserDefaults::standard().stringForKey(QStringLiteral("mostRecentWebPagesFolder")));
    });
    // The text is matched by its beginning in burnCdOrDvd, so it must go on starting with "Other"
    // and must not be translated.
    app.addMenuItem(publish, QStringLiteral("Burn Other Folder to CD or DVD..."),
                    [] { burnCdOrDvd(QStringLiteral("Other...")); });
}

void PublishingMenuActions::install()
{
    ModelHooks::shared().openMapWindow = [](FTEvent& event, QObject* parent, std::function<void()> didEnd) {
        // The cast gives null for a null parent and for one that is not a widget; the current
        // document's window then takes its place. With neither, no map opens.
        QWidget* window = qobject_cast<QWidget*>(parent);
        if (!window)
            if (DOvurDocument* doc = DocumentController::shared().currentDocument())
                window = doc->dovurWindow();
        if (window)
            GoogleMaps::beginSheet(event, window->window(), std::move(didEnd));
    };
}

void PublishingMenuActions::exportBirthDaysToICal()
{
    if (DOvurDocument* doc = AppController::documentForCommand(false)) {
        // The dialog is a local object: exec returns only when it closes, and it is destroyed at
        // the end of this block.
        ExportBirthdaysTo_iCal window(doc->moc(), doc->dovurWindow());
        window.setWindowModality(Qt::ApplicationModal);
        window.exec();
    }
}

void PublishingMenuActions::exportPeopleToAddressBook()
{
    if (DOvurDocument* doc = AppController::documentForCommand(false)) {
        ExportPeopleToAddressBook window(doc->moc(), doc->dovurWindow());
        window.setWindowModality(Qt::ApplicationModal);
        window.exec();
    }
}

void PublishingMenuActions::generateHtmlWebPages()
{
    // The pages are written from the saved database: editing ends and the changes are saved first.
    if (DOvurDocument* doc = AppController::documentForCommand(true))
        doc->beginSheet(new PublishAsHtmlSheet(doc->moc()));
}

void PublishingMenuActions::prepareForUploadToOtherWebSite()
{
    if (DOvurDocument* doc = AppController::documentForCommand(true)) {
        PrepareForUpload window(doc->moc(), doc->dovurWindow());
        window.setWindowModality(Qt::ApplicationModal);
        window.exec();
    }
}

void PublishingMenuActions::uploadToSiteFolder()
{
    // Only asks whether there is a document, without saving, so that the privacy question is not
    // put when nothing could be published.
    if (!AppController::documentForCommand(false))
        return;
    if (!Alerts::displayYesNoQuery(L("UploadPrivacyAcknowledgement"), L("Continue"), L("Cancel")))
        return;
    // The document is fetched again, this time with saving, only after the user has agreed: Cancel
    // leaves the database unsaved.
    if (DOvurDocument* doc = AppController::documentForCommand(true)) {
        UploadToSiteFolder window(doc->moc(), doc->dovurWindow());
        window.setWindowModality(Qt::ApplicationModal);
        window.exec();
    }
}

PublishingMenuActions::BurnPanels& PublishingMenuActions::burnPanels()
{
    // Made at the first call and kept for the whole run, so a function replaced through the
    // returned reference stays replaced.
    static BurnPanels panels {
        [](QWidget* parent, const QString& start) {
            return QFileDialog::getExistingDirectory(parent, L("SelectCdFolder"), start);
        },
        [](QString* error) { return DiscBurner::drives(error); },
    };
    return panels;
}

void PublishingMenuActions::burnCdOrDvd(const QString& title)
{
    // No save is asked for, because the burn works from page files already on disk and not from
    // the database.
    DOvurDocument* doc = AppController::documentForCommand(false);
    if (!doc)
        return;
    const QString reports = DataFolders::reportsDirectory();
    QString folder;
    if (title.startsWith(QLatin1String("Other"))) {
        // A missing chooser function counts as a cancelled panel: both give an empty folder, and
        // the command ends without a message.
        folder = burnPanels().chooseFolder ? burnPanels().chooseFolder(doc->dovurWindow(), reports) : QString();
        if (folder.isEmpty())
            return;
    } else {
        // A remembered name is relative to the reports folder: "Smith" becomes the reports path
        // followed by "/Smith".
        folder = reports + QLatin1Char('/') + title;
        // No name at all is a folder that is gone too: never the whole Reports folder.
        if (title.isEmpty() || !QFileInfo(folder).isDir()) {
            DisplayAlert(AlertStyle::Warning, L("BurnCdError"));
            UserDefaults::standard().removeObject(QStringLiteral("mostRecentWebPagesFolder"));
            return;
        }
    }
    // Chosen, typed into the chooser or named by the remembered folder: a working folder is never burnt.
    if (const QString refusal = WebPageSets::workingFolderRefusal(folder, reports); !refusal.isEmpty()) {
        // A remembered name refused here would be refused at every Burn Latest: it is forgotten.
        if (!title.startsWith(QLatin1String("Other")))
            UserDefaults::standard().removeObject(QStringLiteral("mostRecentWebPagesFolder"));
        DisplayAlert(AlertStyle::Warning, refusal);
        return;
    }
    QString error;
    // A missing drives function gives an empty list and leaves the error empty, which is reported
    // below as having no drive.
    const QStringList drives = burnPanels().drives ? burnPanels().drives(&error) : QStringList();
    if (drives.isEmpty()) {
        // The error text decides between the two messages: empty means no drive, otherwise the
        // program message is followed by the error on a second line. Both values go into one arg
        // call, so a "%1" inside the error text is not replaced.
        DisplayAlert(AlertStyle::Warning,
            error.isEmpty() ? L("NoBurnDrive") : QStringLiteral("%1\n%2").arg(L("NoBurnProgram"), error));
        return;
    }
    doc->beginSheet(new BurnDiscSheet(folder, drives));
}

void PublishingMenuActions::exportToXMLFile()
{
    // The returned document is not used, so the warning appears with or without one.
    AppController::documentForCommand(false);
    DisplayAlert(AlertStyle::Warning, L("ExportXmlWarn"));
}
