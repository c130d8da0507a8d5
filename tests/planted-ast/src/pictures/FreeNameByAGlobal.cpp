// The next free name found by a loop of its own that asks through a global std::function.
#include <QFile>
#include <QString>

#include <functional>

namespace {
const std::function<bool(const QString&)> taken = static_cast<bool (*)(const QString&)>(&QFile::exists);
}

QString backupName(const QString& pattern)
{
    int n = 1;
    for (; taken(pattern.arg(n)); ++n) {
    }
    return pattern.arg(n);
}
