#pragma once

#include <QColor>
#include <QString>

// Plain functions every subsystem uses.

// A colour from 0-255 components, fully opaque.
QColor RGB(int red, int green, int blue);

// The text without leading and trailing white space and line ends, also stored back; empty for no text.
QString TrimString(QString* text);
