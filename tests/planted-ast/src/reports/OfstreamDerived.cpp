// A standard file stream built as a class derived from it.
#include "LogStream.h"

void noteDone(const char* path)
{
    LogStream log(path);
    log << "done\n";
}
