/*
 * Builds the save path of a diagram from a folder, a person and an extension, passing the person's
 * name through the file name rules first.
 */
#include "diagrams/DiagramFileName.h"

#include "model/FTPerson.h"

#include "shell/FileNames.h"

QString DiagramFileName::baseName(const FTPerson* person)
{
    return safeBaseName(person ? person->nameWithBirthAndDeathYears() : QString(), QStringLiteral("Family Diagram"));
}

QString DiagramFileName::safeBaseName(QString name, const QString& fallback)
{
    return FileNames::safeFileName(name, fallback);
}

QString DiagramFileName::path(const QString& folder, const FTPerson* person, const QString& extension)
{
    // The three-argument form fills all places at once, so a "%1" inside a folder or name is not
    // replaced again. The extension comes without its dot.
    return QStringLiteral("%1/%2.%3").arg(folder, baseName(person), extension);
}
