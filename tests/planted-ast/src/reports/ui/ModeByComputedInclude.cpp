// A file opened to write in a header that the unit reaches by a name a macro makes.
#define MODE_HEADER "ModeByName.h"
#include MODE_HEADER

bool keepByName(QFile& file)
{
    return openToKeepByName(file);
}
