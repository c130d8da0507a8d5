// A title escaped by a macro that pastes the escaper's name together.
#include <QString>

#define KL_SAFE(text, how) (text).to##how##Escaped()

QString titleOf(const QString& name)
{
    return QStringLiteral("<h1>") + KL_SAFE(name, Html) + QStringLiteral("</h1>");
}
