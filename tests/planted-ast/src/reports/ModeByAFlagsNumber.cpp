// A file opened with a mode given by its bits as a number, through the flag that carries them.
#include <QFile>

bool keepByBits(const QString& path)
{
    QFile file(path);
    return file.open(QFlag(0x2));
}
