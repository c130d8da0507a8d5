// Planted for OneWayBySymbol: a file written whole by Qt's own saver, named by an alias.
#include <QSaveFile>

using Whole = QSaveFile;

bool plantedSaveFileByAlias(const QString& path)
{
    Whole out(path);
    return out.commit();
}
