// A file opened with a mode that a function member gives: set wherever its owner likes.
#include <QFile>

#include <functional>

struct Keeper {
    std::function<QIODevice::OpenMode()> mode;
    bool keep(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        return file.open(mode()) && file.write(bytes) == bytes.size();
    }
};
