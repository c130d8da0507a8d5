#pragma once

#include <QList>
#include <QString>

#include <utility>

class FTEvent;
class FTPerson;

// Right-to-left text (Hebrew, Arabic) among left-to-right text, as the writers of reports, listings, web pages and
// the family diagram put it out. A right-to-left name reorders what stands around it ("Cohen (1853)" in Hebrew
// letters shows the year as ")1853("), and a stray override character in a name turns the rest of the line
// around; each writer therefore isolates the right-to-left parts of what it writes and drops the characters that
// would reach past the text they came with.
//
//   for (auto [from, to] : BidiText::rightToLeftRuns(text)) ...   // wrap text.mid(from, to - from)
//   painter.drawText(rect, BidiText::isolated(name) + years);       // plain text: U+2068 ... U+2069
//   window->setWindowTitle(title + BidiText::shownName(name));      // a name a window shows among other text
//   FileNames::safeFileName(name)                                       // no direction controls in file names
class BidiText {
public:
    // The characters that set the direction of text: embeddings and overrides (U+202A-U+202E), isolates
    // (U+2066-U+2069), and the marks U+200E, U+200F and U+061C.
    static bool isControl(char16_t c);
    // The embeddings, overrides and isolates alone: those act on the text after them, up to their closing
    // character or the end of the paragraph. The marks act on their neighbours only.
    // Inline: every writer asks it of every character it writes.
    static bool isScopedControl(char16_t c)
    {
        return char16_t(c - 0x202A) <= 0x202E - 0x202A || char16_t(c - 0x2066) <= 0x2069 - 0x2066;
    }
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

    // A name as a window shows it among other text (a title, a label, a table's cell, a sheet's heading):
    // isolated(), and, when that isolates it, between two LEFT-TO-RIGHT MARKs U+200E. The marks keep the
    // program's reading order where isolates are not honoured: a title bar, or a text block, that takes its
    // direction from the first strong letter it meets, inside an isolate or not, would otherwise read a line that
    // starts with a Hebrew name right to left, and an older engine would still carry the years after the name
    // into its run.
    static QString shownName(const QString& name);
    // A text that begins with a name `nameLength` units long (the name with its years, "Ann Hart (1850 - 1900)"):
    // the name as shownName() gives it, the rest as it stands.
    static QString shownName(const QString& text, qsizetype nameLength);
    // A text that ends with `nameWithYears`, a name `nameLength` units long and what follows it (a relationship,
    // "1st cousin of Ann Hart (1850 - 1900)"): that name as shownName() gives it; any other text as it stands.
    static QString shownNameAtEnd(const QString& text, const QString& nameWithYears, qsizetype nameLength);
    // A change of one text into another as a command's name tells it (an undo step's "Rename Family Name: <from> ->
    // <to>"): "<from> -> <to>", each so shown, so that two right-to-left names still read from the old to the new.
    static QString shownChange(const QString& from, const QString& to);
    // The person's name so shown; empty without a person.
    static QString shownNameOf(const FTPerson* person);
    // FTPerson::nameWithBirthAndDeathYears() so shown.
    static QString shownNameWithYears(const FTPerson* person);
    // FTPerson::nameWithIdBirthAndDeathYears() so shown: "[0012] " and the name with its years.
    static QString shownNameWithIdAndYears(const FTPerson* person);
    // FTPerson::extendedDescription(options) and extendedAttributedDescription(options) (FTPerson::Summary...
    // bits) with every name in them so shown; empty without a person.
    static QString shownDescriptionOf(const FTPerson* person, int options);
    static QString shownAttributedDescriptionOf(const FTPerson* person, int options);
    // FTEvent::ownerName() so shown: the person's name, or a couple's "<name> +. <name>" with each name so shown;
    // empty without an event.
    static QString shownOwnerNameOf(const FTEvent* event);

    static constexpr char16_t kFirstStrongIsolate = 0x2068;
    static constexpr char16_t kPopDirectionalIsolate = 0x2069;
    static constexpr char16_t kLeftToRightMark = 0x200E;
};
