// The next free name found by a loop of its own, each numbered name made by a helper of another file.
#include <QFileInfo>
#include <QString>

QString numberedName(const QString& base, int n);

QString freeName(const QString& base)
{
    int n = 1;
    while (QFileInfo::exists(numberedName(base, n)))
        ++n;
    return numberedName(base, n);
}
