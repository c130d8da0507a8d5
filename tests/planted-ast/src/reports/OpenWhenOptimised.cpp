// A file opened to write only where the build optimises: what the compiler reads of the unit, the check reads.
#include <QFile>

bool keepWhenOptimised(QFile& file)
{
#ifdef __OPTIMIZE__
    return file.open(QIODevice::WriteOnly);
#else
    return file.isOpen();
#endif
}
