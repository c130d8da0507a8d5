// A file written below Qt, its stream named without its namespace.
#include <QString>

#include <fstream>

using namespace std;

void keep(const QString& path, const QByteArray& bytes)
{
    ofstream out(path.toStdString());
    out.write(bytes.constData(), bytes.size());
}
