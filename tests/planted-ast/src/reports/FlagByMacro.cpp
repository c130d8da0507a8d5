// A file opened for writing whose mode a macro spells.
#include <QFile>

#define KEEP_MODE QIODevice::WriteOnly

bool keep(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(KEEP_MODE) && out.write(bytes) == bytes.size();
}
