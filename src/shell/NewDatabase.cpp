#include "shell/NewDatabase.h"

#include "shell/DataFolders.h"

#include "model/FTMoc.h"
#include "model/FTModelDefaults.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/WholeFile.h"

QString NewDatabase::create(const QString& modelName, const QString& personName, const QString& gender)
{
    const QString path = DataFolders::CreateUniquePathNameForNewModel(modelName, QStringLiteral("SQL"));
    if (path.isEmpty())
        return {};
    // Built under a temporary name and named only once saved: an existing file is never touched, and a failure or
    // a kill leaves nothing under the name. Another program may take the free name meanwhile: then the next one.
    WholeFile file(path);
    file.setFilledByCaller(true);
    file.setNameSynced(true);
    file.setNameChooser([&] { return DataFolders::CreateUniquePathNameForNewModel(modelName, QStringLiteral("SQL")); });
    if (!file.open()) {
        DisplayAlert(
            AlertStyle::Critical, QStringLiteral("Unable to create the file for the new database:\n\n %1").arg(path));
        return {};
    }
    {
        std::unique_ptr<FTMoc> moc = FTMoc::initForNewStoreIn(file, false);
        if (!moc)
            return {};
        FTPerson* person = FTPerson::initInMoc(moc.get(), personName, gender);
        moc->setFocalPerson(person);
        moc->setSelectedPerson(person);
        if (!moc->saveMoc())
            return {};
    }
    if (!file.commit()) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("Unable to create the file for the new database:\n\n %1\n\n%2")
                                               .arg(path, file.errorString()));
        return {};
    }
    FTLog(QStringLiteral("New database %1").arg(file.path()));
    return file.path();
}
