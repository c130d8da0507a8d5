// A name made safe for a page by Qt's own escaper, named through a member pointer.
#include <QString>

QString cellOf(const QString& name)
{
    const auto escaped = &QString::toHtmlEscaped;
    return QStringLiteral("<td>") + (name.*escaped)() + QStringLiteral("</td>");
}
