/*
 * Builds colours and trims text in place, treating a null pointer as empty.
 */
#include "shell/UtilsFunctions.h"

#include <QColor>

QColor RGB(int red, int green, int blue)
{
    return QColor(red, green, blue);
}

QString TrimString(QString* text)
{
    if (!text)
        return {};
    *text = text->trimmed();
    return *text;
}
