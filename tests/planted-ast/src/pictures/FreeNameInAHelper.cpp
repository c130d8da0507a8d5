// The next free name found by a loop of its own, its numbered name and its test in helpers.
#include <QFileInfo>
#include <QString>

namespace {
QString candidate(const QString& base, int n) { return QStringLiteral("%1_%2.jpg").arg(base).arg(n); }
bool taken(const QString& path) { return QFileInfo::exists(path); }
}

QString freeName(const QString& base)
{
    int n = 1;
    while (taken(candidate(base, n)))
        ++n;
    return candidate(base, n);
}
