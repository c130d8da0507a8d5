// A file opened to write by a macro that only the compile command defines (tests/CMakeLists.txt).
#include <QFile>

bool keepByCommand(QFile& file)
{
    return KL_COMMAND_OPEN(file);
}
