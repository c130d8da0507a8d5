/*
 * Doubles ampersands in a copy; a second pass would turn "&&" into "&&&&".
 */
#include "platform/ui/Mnemonics.h"

QString withLiteralAmpersands(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}
