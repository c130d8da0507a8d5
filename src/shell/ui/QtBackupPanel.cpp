/*
 * Asks where to save a backup, showing the same dialog again until DatabaseBackup accepts the
 * chosen name; cancelling gives an empty string.
 */
#include "shell/ui/QtBackupPanel.h"

#include "shell/DatabaseBackup.h"

#include <QApplication>
#include <QFileDialog>

QString QtBackupPanel::run(const QString& title, const QString& message, const QString& folder,
                           const QString& proposedName)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder, QStringLiteral("Kinloom databases (*.RezUdu)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("RezUdu"));
    // Qt's own overwrite question stays off, since panelUserEnteredFilename in the loop below
    // decides whether a name will do.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    dialog.selectFile(proposedName);
    dialog.setToolTip(message);
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            break;
        if (DatabaseBackup::panelUserEnteredFilename(files.first()))
            return files.first();
    }
    return {};
}
