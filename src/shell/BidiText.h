#pragma once

#include <QList>
#include <QString>

#include <utility>

// Right-to-left text (Hebrew, Arabic) among left-to-right text, as the writers of reports, listings, web pages and
// the family diagram put it out. A right-to-left name reorders what stands around it ("Cohen (1853)" in Hebrew
// letters shows the year as ")1853("), and a stray override character in a name turns the rest of the line
// around; each writer therefore isolates the right-to-left parts of what it writes and drops the characters that
// would reach past the text they came with.
//
//   for (auto [from, to] : BidiText::rightToLeftRuns(text)) ...   // wrap text.mid(from, to - from)
//   painter.drawText(rect, BidiText::isolated(name) + years);       // plain text: U+2068 ... U+2069
//   Utils::safeFileName(name)                                       // no direction controls in file names
class BidiText {
public:
    // The characters that set the direction of text: embeddings and overrides (U+202A-U+202E), isolates
    // (U+2066-U+2069), and the marks U+200E, U+200F and U+061C.
    static bool isControl(char16_t c);
    // The embeddings, overrides and isolates alone: those act on the text after them, up to their closing
    // character or the end of the paragraph. The marks act on their neighbours only.
    static bool isScopedControl(char16_t c);
    static QString withoutControls(const QString& text);
    static QString withoutScopedControls(const QString& text);

    // The runs of right-to-left text as [from, to) index pairs, in order. A run starts and ends with a
    // right-to-left letter (or a mark on one) and holds the blanks, digits, commas, hyphens and quotes between
    // its words, so that "דוד כהן" or a place "ירושלים, ישראל" is one run; anything else (a Latin letter, "+",
    // a bracket, an emoji) ends it, and digits after the last right-to-left word stay outside.
    static QList<std::pair<qsizetype, qsizetype>> rightToLeftRuns(const QString& text);

    // For plain text (a diagram box, a field): the text without its embeddings, overrides and isolates; when it
    // holds right-to-left letters or direction marks, between U+2068 FIRST STRONG ISOLATE and U+2069 POP
    // DIRECTIONAL ISOLATE, each right-to-left run of it isolated the same way inside.
    static QString isolated(const QString& text);

    static constexpr char16_t kFirstStrongIsolate = 0x2068;
    static constexpr char16_t kPopDirectionalIsolate = 0x2069;
};
