// The next free name found by a loop of its own that asks through a table of tests.
#include <QFile>
#include <QString>

namespace {

bool (*const taken[])(const QString&) = {&QFile::exists};

}

QString freeNameByTable(const QString& pattern)
{
    int n = 1;
    while (taken[0](pattern.arg(n)))
        ++n;
    return pattern.arg(n);
}
