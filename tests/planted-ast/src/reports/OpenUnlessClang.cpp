// A file opened to write only where a macro of Qt's says the compiler is not clang: the check, which reads as clang,
// cannot read what the build's compiler compiled here, and says so.
#include <QFile>

bool keepUnlessClang(QFile& file)
{
#ifndef Q_CC_CLANG
    return file.open(QIODevice::WriteOnly);
#else
    return file.isOpen();
#endif
}
