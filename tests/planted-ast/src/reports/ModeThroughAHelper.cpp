// A file opened with a mode that comes as a helper's parameter, given where the helper is called.
#include <QFile>

namespace {
bool openAs(QFile& file, QIODevice::OpenMode mode) { return file.open(mode); }
}

bool keep(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return openAs(file, QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
