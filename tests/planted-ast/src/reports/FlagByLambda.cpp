// A file opened for writing whose mode a lambda returns.
#include <QFile>

bool keep(const QString& path, const QByteArray& bytes)
{
    const auto mode = [] { return QIODevice::WriteOnly | QIODevice::Truncate; };
    QFile out(path);
    return out.open(mode()) && out.write(bytes) == bytes.size();
}
