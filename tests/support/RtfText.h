#pragma once

// The text an RTF file shows, as a reader would find it: control words dropped, "\par" and "\line" as line ends,
// "\tab" as a tab, "\uN" and "\'hh" as their characters, escaped braces and backslashes as themselves; the
// "{\*...}" destinations and the bytes of "\binN" pictures are skipped.
//
//   const QString text = RtfText::plain(readAll(writer.rtfFilePath()));
//   EXPECT_TRUE(text.contains("b. 1946 at Hope"));

#include <QByteArray>
#include <QString>

#include <cctype>

namespace RtfText {
inline QString plain(const QByteArray& rtf)
{
    QString out;
    // The depth at which a skipped destination began; -1 while nothing is skipped.
    int depth = 0;
    int skipFrom = -1;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            if (skipFrom < 0 && rtf.mid(i + 1, 2) == "\\*")
                skipFrom = depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipFrom)
                skipFrom = -1;
            --depth;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (skipFrom < 0)
                out += QLatin1Char(c);
            continue;
        }
        if (i + 1 >= rtf.size())
            break;
        const char next = rtf[i + 1];
        if (next == '\\' || next == '{' || next == '}') {
            if (skipFrom < 0)
                out += QLatin1Char(next);
            ++i;
            continue;
        }
        if (next == '\'') {
            if (skipFrom < 0)
                out += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(next))) {
            // A control symbol: "\~" a blank that does not break, the others ("\-", "\*") nothing.
            if (next == '~' && skipFrom < 0)
                out += QChar(0x00A0);
            ++i;
            continue;
        }
        // A control word: letters, an optional signed number, an optional blank that ends it.
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        const qsizetype numberStart = j;
        if (j < rtf.size() && rtf[j] == '-')
            ++j;
        while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j])))
            ++j;
        const long long number = rtf.mid(numberStart, j - numberStart).toLongLong();
        if (j < rtf.size() && rtf[j] == ' ')
            ++j;
        i = j - 1;
        if (word == "bin") {
            i += number;
            continue;
        }
        if (skipFrom >= 0)
            continue;
        if (word == "par" || word == "line")
            out += QLatin1Char('\n');
        else if (word == "tab")
            out += QLatin1Char('\t');
        else if (word == "u")
            out += QChar(char16_t(number < 0 ? number + 65536 : number));
    }
    return out;
}
}
