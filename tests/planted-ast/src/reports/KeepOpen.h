#pragma once
// A file opened to write by a macro, for whichever unit uses it.
#include <QFile>

#define KL_KEEP_OPEN(f) (f).open(QIODevice::WriteOnly | QIODevice::Truncate)

bool keepOpenReady();
