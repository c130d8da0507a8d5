#include "shell/UtilsFunctions.h"
#include "shell/DataFolders.h"

#include "platform/AlertStyle.h"
#include "platform/FreeName.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

QString CreateUniquePathNameForNewModel(const QString& name, const QString& kind)
{
    QString extension;
    if (kind.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral("RezUdu");
    else if (kind.compare(QLatin1String("GED"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral("GED");
    else {
        DisplayAlert(AlertStyle::Critical,
            QStringLiteral("CreateUniquePathNameForNewModel : unrecognised file type: %1").arg(kind));
        return {};
    }
    const QString folder = DataFolders::KinloomDataDirectory();
    if (folder.isEmpty())
        return {};
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    QString error;
    const QString path = FreeName::inFolder(folder, name, extension, 1000, &error);
    if (path.isEmpty())
        DisplayAlert(AlertStyle::Warning, error);
    return path;
}

QColor RGB(int red, int green, int blue)
{
    return QColor(red, green, blue);
}

QColor PanelColour()
{
    const QColor c = UserDefaults::standard().colorForKey(QStringLiteral("panelsBgColour"));
    return c.isValid() ? c : RGB(230, 230, 230);
}

QString TrimString(QString* text)
{
    if (!text)
        return {};
    *text = text->trimmed();
    return *text;
}
