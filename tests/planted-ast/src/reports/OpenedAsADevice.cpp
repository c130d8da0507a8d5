// A file opened for writing through the device it is: the call names no file.
#include <QFile>

bool keep(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QIODevice& device = file;
    return device.open(QIODevice::WriteOnly) && device.write(bytes) == bytes.size();
}
