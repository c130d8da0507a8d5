// A file written below Qt, its stream built inside the standard library's make_unique.
#include <QString>

#include <fstream>
#include <memory>

void keep(const QString& path, const QByteArray& bytes)
{
    auto out = std::make_unique<std::ofstream>(path.toStdString());
    out->write(bytes.constData(), bytes.size());
}
