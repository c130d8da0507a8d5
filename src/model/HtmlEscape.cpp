/*
 * Turns stored text into HTML in one pass over its UTF-16 units, with a different rule for each
 * place the text can land. Element content, titles and attributes share escape(), which differs
 * for them only in whether quotes are replaced and how right-to-left runs are isolated; comments
 * and anchors have loops of their own. multiline() and httpLink() build on text() and attribute().
 * A text may pass through only once, since a second pass would escape the ampersands written by
 * the first.
 */
#include "model/HtmlEscape.h"

#include "model/BidiText.h"

#include <QUrl>

namespace {
// A NUL, and a direction control that would reach past the text it came with, never reach a page.
bool dropped(QChar c) { return c.unicode() == 0 || BidiText::isScopedControl(c.unicode()); }

// How a right-to-left run is isolated: by markup in element content, by the isolate characters where no markup
// goes (a title).
enum class Isolate { None, Markup, Characters };

QString escape(const QString& value, bool quotes, Isolate isolate = Isolate::None)
{
    QString out;
    out.reserve(value.size() + value.size() / 8);
    const QList<std::pair<qsizetype, qsizetype>> runs
        = isolate == Isolate::None ? QList<std::pair<qsizetype, qsizetype>>() : BidiText::rightToLeftRuns(value);
    const QString open = isolate == Isolate::Markup ? QStringLiteral("<bdi>") : QString(BidiText::kFirstStrongIsolate);
    const QString close
        = isolate == Isolate::Markup ? QStringLiteral("</bdi>") : QString(BidiText::kPopDirectionalIsolate);
    qsizetype run = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Runs are half-open ranges and have to come in ascending order, as one index follows them
        // all. The close comes before the open, so of two runs that touch, the first ends before
        // the second begins. Both stand before the test for dropped characters, so a boundary on
        // such a character is not lost.
        if (run < runs.size() && runs[run].second == i) {
            out += close;
            ++run;
        }
        if (run < runs.size() && runs[run].first == i)
            out += open;
        const QChar c = value.at(i);
        if (dropped(c))
            continue;
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '\'':
            out += quotes ? QLatin1String("&#39;") : QLatin1String("'");
            break;
        case '"':
            out += quotes ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        default:
            out += c;
        }
    }
    // A run that reaches the end of the text ends at value.size(), an index the loop does not
    // visit, so it is closed here.
    if (run < runs.size())
        out += close;
    return out;
}
} // namespace

QString HtmlEscape::text(const QString& value)
{
    return value.isNull() ? value : escape(value, false, Isolate::Markup);
}

QString HtmlEscape::title(const QString& value)
{
    return value.isNull() ? value : escape(value, false, Isolate::Characters);
}

QString HtmlEscape::attribute(const QString& value)
{
    return value.isNull() ? value : escape(value, true);
}

QString HtmlEscape::comment(const QString& value)
{
    if (value.isEmpty())
        return value;
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (dropped(c))
            continue;
        // The test looks at what was written, not at the input, so two hyphens parted only by a
        // dropped character are caught too. "---" becomes "- - -" before the ends are treated.
        if (c == QLatin1Char('-') && out.endsWith(QLatin1Char('-')))
            out += QLatin1Char(' ');
        out += c;
    }
    if (out.startsWith(QLatin1Char('>')) || out.startsWith(QLatin1Char('-')))
        out.prepend(QLatin1Char(' '));
    if (out.endsWith(QLatin1Char('-')))
        out += QLatin1Char(' ');
    return out;
}

QString HtmlEscape::anchor(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("_");
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // The underscore is not kept, because it begins an escape: written as "_005F" it cannot be
        // confused with one, and a bare "_" stays free for the empty text.
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-') {
            out += c;
            continue;
        }
        out += QLatin1Char('_');
        out += QLatin1Char(hex[(u >> 12) & 0xF]);
        out += QLatin1Char(hex[(u >> 8) & 0xF]);
        out += QLatin1Char(hex[(u >> 4) & 0xF]);
        out += QLatin1Char(hex[u & 0xF]);
    }
    return out;
}

QString HtmlEscape::httpLink(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    // Full encoding leaves the "&" between query parameters as it is, so the URL still needs the
    // attribute's escaping.
    return attribute(url.toString(QUrl::FullyEncoded));
}

QString HtmlEscape::httpLink(const QString& url)
{
    return httpLink(QUrl(url.trimmed()));
}

QString HtmlEscape::multiline(const QString& value)
{
    if (value.isNull())
        return value;
    // Escaped before the breaks go in, otherwise the inserted break tags would be escaped
    // themselves.
    const QString escaped = text(value.trimmed());
    QString out;
    out.reserve(escaped.size() + 16);
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char16_t u = escaped.at(i).unicode();
        if (u == '\r' || u == '\n' || u == 0x2028 || u == 0x2029) {
            if (u == '\r' && i + 1 < escaped.size() && escaped.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\n<br/>");
        } else {
            out += escaped.at(i);
        }
    }
    return out;
}

QString HtmlEscape::shown(const QString& value)
{
    QString out = value.toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QLatin1String("<br />"));
    return out;
}
