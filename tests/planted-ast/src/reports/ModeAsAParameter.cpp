// A file opened with a mode that comes as a lambda's parameter, given where the lambda is called.
#include <QFile>

bool keep(const QString& path, const QByteArray& bytes)
{
    const auto openAs = [](QFile& file, QIODevice::OpenMode mode) { return file.open(mode); };
    QFile file(path);
    return openAs(file, QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
