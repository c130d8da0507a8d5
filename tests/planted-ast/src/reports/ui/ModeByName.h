/*
 * Opens the given file for appending, so existing content stays.
 */
#pragma once
#include <QFile>

inline bool openToKeepByName(QFile& file) { return file.open(QIODevice::Append); }
