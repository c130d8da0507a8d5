// Planted for OneWayBySymbol: a file copied through a member pointer, past the whole-file writer.
#include <QFile>

bool plantedCopyThroughAPointer(const QString& from, const QString& to)
{
    bool (*copying)(const QString&, const QString&) = &QFile::copy;
    return copying(from, to);
}
