// A file opened with a mode that a default argument gives.
#include <QFile>

namespace {

bool openToKeep(QFile& file, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    return file.open(mode);
}

}

bool keepByDefault(QFile& file)
{
    return openToKeep(file);
}
