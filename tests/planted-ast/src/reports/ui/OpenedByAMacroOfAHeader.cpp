// A file opened to write by a macro the header of another unit defines.
#include "../KeepOpen.h"

bool keepWindowList(QFile& file)
{
    return KL_KEEP_OPEN(file);
}
