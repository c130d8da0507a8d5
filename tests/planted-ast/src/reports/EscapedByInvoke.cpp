// Notes turned into a page's paragraphs by Qt's own converter, handed to std::invoke.
#include <QTextDocument>

#include <functional>

QString paragraphsOf(const QString& notes)
{
    return std::invoke(&Qt::convertFromPlainText, notes, Qt::WhiteSpaceNormal);
}
