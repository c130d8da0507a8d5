// The site's one style sheet: the rules of the index pages, then those of the person pages. Class names are the
// texts of the "css..." keys, as on the pages.

#include "publishing/PublishAsHtml.h"

#include "publishing/HtmlWords.h"

#include "platform/Localizer.h"

#include <algorithm>

namespace {
// Builds the CSS text in one string by filling rule templates with class names, font, sizes and
// widths, then writes it as a single file. writeStyleSheet has writeStyleSheetForIndexes fill the
// string first and appends the person-page rules after it. A table's own rule comes before the
// rules for its cells. A class name has to come out the same here as on the pages, or its rule
// matches nothing. After a successful write the path is kept in m_cssFilename, from which
// documentHead builds the pages' link, so the sheet has to be written before the pages.
const QString& L(const char* key)
{
    return htmlWord(key);
}
// Numbers become text first so that a template can be filled by the form of arg that takes several
// strings at once. That form replaces all markers in one pass, so a percent sign and digit inside
// a font name are not mistaken for a later marker.
QString N(int n)
{
    return QString::number(n);
}

// The table rules, each filled with the class and then its values in order.
const QLatin1String kH0("table.%1\n{\n-webkit-text-size-adjust:200%;\nfont-family:       %2;\nfont-weight:       "
                        "normal;\nfont-size:         %3px;\ncolor:             #404040;\nwidth:             %4px;\n"
                        "border:            %5px solid #CEDCEA;\nborder-collapse:   collapse;\nborder-spacing:    0px;\n"
                        "margin-top:        0px;\n}\n\n");
// Takes the same five values as kH0: class, font, font size, width and border width. It differs in
// the 20px gap that sets the table off from what stands above it.
const QLatin1String kH20("table.%1\n{\n-webkit-text-size-adjust:200%;\nfont-family:       %2;\nfont-weight:       "
                         "normal;\nfont-size:         %3px;\ncolor:             #404040;\nwidth:             %4px;\n"
                         "border:            %5px solid #CEDCEA;\nborder-collapse:   collapse;\nborder-spacing:    0px;\n"
                         "margin-top:        20px;\n}\n\n");
// The same five values again, with a gap of 10px.
const QLatin1String kH10("table.%1\n{\n-webkit-text-size-adjust:200%;\nfont-family:       %2;\nfont-weight:       "
                         "normal;\nfont-size:         %3px;\ncolor:             #404040;\nwidth:             %4px;\n"
                         "border:            %5px solid #CEDCEA;\nborder-collapse:   collapse;\nborder-spacing:    0px;\n"
                         "margin-top:        10px;\n}\n\n");
// The width is fixed at 100%, so the fourth value is the border width here and not the table
// width. Filled with the values meant for kH20, a width of 800 would become a border of 800px.
const QLatin1String kHFull("table.%1\n{\n-webkit-text-size-adjust:200%;\nfont-family:       %2;\nfont-weight:       "
                           "normal;\nfont-size:         %3px;\ncolor:             #404040;\nwidth:             100%;\n"
                           "border:            %4px solid #CEDCEA;\nborder-collapse:   collapse;\nborder-spacing:    0px;\n"
                           "margin-top:        20px;\n}\n\n");
// The frame is fixed at 3px, so this takes four values and the fourth is the width.
const QLatin1String kHRel("table.%1\n{\n-webkit-text-size-adjust:200%;\nfont-family:       %2;\nfont-weight:       "
                          "normal;\nfont-size:         %3px;\ncolor:             #404040;\nwidth:             %4px;\n"
                          "border:            3px solid #CEDCEA;\nborder-collapse:   collapse;\nborder-spacing:    0px;\n"
                          "margin-top:        20px;\n}\n\n");
// Takes seven values, the last three being the border widths at the left, right and bottom. The
// table has no top border of its own.
const QLatin1String kHEv("table.%1\n{\n-webkit-text-size-adjust:200%;\nfont-family:       %2;\nfont-weight:       "
                         "normal;\nfont-size:         %3px;\ncolor:             #404040;\nwidth:             %4px;\n"
                         "border-left:       %5px solid #CEDCEA;\nborder-right:      %6px solid #CEDCEA;\n"
                         "border-bottom:     %7px solid #CEDCEA;\nborder-collapse:   collapse;\n"
                         "border-spacing:    0px;\nmargin-top:        20px;\n}\n\n");
// The # stands in the template, so the colour is passed as bare hex digits. The same holds for the
// two templates that follow.
const QLatin1String kIHead("table.%1\n{\nfont-family:       %2;\nfont-weight:       normal;\nfont-size:         %3px;\n"
                           "color:             #404040;\nwidth:\t\t\t\t\t%4px;\nbackground-color:  #%5;\n"
                           "border:            0px;\nborder-collapse:   collapse;\nborder-spacing:    10px;\n"
                           "margin-top:        20px;\n}\n\n");
const QLatin1String kINames("table.%1\n{\nfont-family:       %2;\nfont-weight:       normal;\nfont-size:         %3px;\n"
                            "color:             #404040;\nwidth:             %4px;\nbackground-color:  #%5;\n"
                            "border:            3px solid #CEDCEA;\nborder-collapse:   collapse;\n"
                            "border-spacing:    10px;\nmargin-top:        20px;\n}\n\n");
const QLatin1String kIPeople("table.%1\n{\nfont-family:       %2;\nfont-weight:       normal;\nfont-size:         %3px;\n"
                             "color:             #404040;\nwidth:\t\t\t\t\t%4px;\nbackground-color:  #%5;\n"
                             "border-collapse:   collapse;\nborder-spacing:    10px;\nmargin-top:        10px;\n}\n\n");

const QLatin1String kCellsCentred3("table.%1 td\n{\nborder:            3px solid #CEDCEA;\ntext-align:        center;\n"
                                   "padding:           3px;\n}\n\n");
const QLatin1String kCellsAligned("table.%1 td\n{\ntext-align:        %2;\n}\n\n");
const QLatin1String kHeaderCells("table.%1 td.%2\n{\nbackground-color:  #CEDCEA;\ntext-align:        center;\n"
                                 "font-weight:       bold;\n}\n\n");
// A selector with a class on the cell outweighs the plain "table.x td" rule, so these cells differ
// from their neighbours whatever the order of the two rules.
const QLatin1String kBoldCells("table.%1 td.%2\n{\nfont-weight:       bold;\n}\n\n");
const QLatin1String kLeftCells("table.%1 td.%2\n{\ntext-align:        left;\n}\n\n");
// An empty rule: cells of the class look as the table's general cell rule makes them, and the
// class still has its place in the sheet.
const QLatin1String kPlainCells("table.%1 td.%2\n{\n}\n\n");

// The text lands inside a CSS comment, so it must not hold a star followed by a slash, which would
// close the comment early.
QString comment(const char* key)
{
    return QStringLiteral("/* %1 */\n").arg(L(key));
}

// A font name as a CSS value: nothing that would end the declaration or the rule, and a generic family last, so
// that a browser without the named font (Verdana on most Linux systems) still shows text of the same kind rather
// than its default serif.
QString cssValue(QString text)
{
    // A space replaces the character, rather than nothing, so that the words around it do not run
    // together: "Times;Bold" becomes "Times Bold".
    for (QChar& c : text)
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    // Trimmed after the replacement, because a character replaced at either end leaves a space
    // there: "{Times}" becomes "Times".
    text = text.trimmed();
    static const QStringList generic{QStringLiteral("serif"), QStringLiteral("sans-serif"),
        QStringLiteral("monospace"), QStringLiteral("cursive"), QStringLiteral("fantasy"), QStringLiteral("system-ui")};
    // Without a comma the last section is the whole text. "Georgia, Serif" gives "serif" and is
    // returned as it stands, while "Georgia" gives "georgia", which is no generic family, and goes
    // on to the guess below.
    const QString last = text.section(QLatin1Char(','), -1).trimmed().toLower();
    if (generic.contains(last))
        return text;
    const QString lower = text.toLower();
    // Takes precedence over the other two kinds: a name such as "Sans Mono" holds both words and
    // has to end in monospace.
    const bool mono = lower.contains(QLatin1String("mono")) || lower.contains(QLatin1String("courier"))
        || lower.contains(QLatin1String("consol"));
    // The word "sans" rules serif out first, because "Sans Serif" also contains "serif". "Times"
    // passes and becomes "Times, serif"; a name that matches nothing gets sans-serif.
    const bool serif = !lower.contains(QLatin1String("sans"))
        && (lower.contains(QLatin1String("serif")) || lower.contains(QLatin1String("times"))
            || lower.contains(QLatin1String("georgia")) || lower.contains(QLatin1String("garamond"))
            || lower.contains(QLatin1String("palatino")) || lower.contains(QLatin1String("book")));
    const QString family
        = mono ? QStringLiteral("monospace") : serif ? QStringLiteral("serif") : QStringLiteral("sans-serif");
    // An empty name gives the generic family alone, since a leading comma would make the
    // declaration invalid and browsers would drop it.
    return text.isEmpty() ? family : text + QStringLiteral(", ") + family;
}
} // namespace

void PublishAsHtml::writeStyleSheetForIndexes(QString& out) const
{
    // This method appends to out and neither clears it nor writes a file; both are left to
    // writeStyleSheet.
    const QString face = cssValue(m_options.defaultFontFace);
    const QString size = N(m_options.defaultFontSize);
    // The index tables follow the diagram width up to 750 pixels: 600 stays 600, 1000 becomes 750.
    // The person pages use the width without this limit.
    const QString iwidth = N(std::min(m_options.cdDiagramWidth, 750));
    // Used for the initials, family names and people tables. The heading table keeps the user's
    // own size even when the phone option sets this one to 14.
    const QString isize = N(m_options.oneColumnIndexForiPhone ? 14 : m_options.defaultFontSize);
    const QString align = m_options.centeredOnPage ? QStringLiteral("center") : QStringLiteral("left");
    const QString background = QStringLiteral("F8FFFF");

    out += comment("cssIndexHeadingTitle");
    const QString heading = L("cssIndexHeading");
    out += QString(kIHead).arg(heading, face, size, iwidth, background);
    out += QStringLiteral("table.%1 td\n{\nborder:            0px;\ntext-align:        center;\npadding:           3px;\n"
                          "}\n\n")
               .arg(heading);
    // Overrides the centring set for all cells of the heading just above, through the class on the
    // cell.
    out += QString(kLeftCells).arg(heading, L("cssHomeLine"));
    out += QStringLiteral("table.%1 td.%2\n{\nfont-weight:       bold;\ntext-align:        %3;\n"
                          "font-size:         14px;\n}\n\n")
               .arg(heading, L("cssPersonName"), align);

    // The line of initials above the family names, in the same face as they are.
    out += comment("cssInitialsTableTitle");
    // No width is set, so the line of initials is as wide as its content needs.
    out += QStringLiteral("table.%1\n{\nfont-family:       %2;\nfont-weight:       normal;\nfont-size:         %3px;\n"
                          "color:             #404040;\nmargin-top:        20px;\n}\n\n")
               .arg(L("cssInitialsTable"), face, isize);

    out += comment("cssFamilyNamesTitle");
    const QString names = L("cssFamilyNamesTable");
    out += QString(kINames).arg(names, face, isize, iwidth, background);
    out += QString(kCellsCentred3).arg(names);
    out += QString(kHeaderCells).arg(names, L("cssHeader"));

    out += comment("cssPeopleIndexTableTitle");
    const QString people = L("cssPeopleIndexTable");
    out += QString(kIPeople).arg(people, face, isize, iwidth, background);
    out += QStringLiteral("table.%1 td\n{\ntext-align:        left;\npadding:           3px;\n}\n\n").arg(people);
}

bool PublishAsHtml::writeStyleSheet()
{
    QString out;
    writeStyleSheetForIndexes(out);

    const QString face = cssValue(m_options.defaultFontFace);
    const QString size = N(m_options.defaultFontSize);
    const QString width = N(m_options.cdDiagramWidth);
    const QString align = m_options.centeredOnPage ? QStringLiteral("center") : QStringLiteral("left");
    // The border width for tables drawn without a frame, as text like the other values.
    const QString zero = N(0);

    out += comment("cssPageHeadingTableTitle");
    const QString heading = L("cssPageHeadingTable");
    out += QString(kH0).arg(heading, face, size, width, zero);
    out += QString(kLeftCells).arg(heading, L("cssIndex"));
    out += QStringLiteral("table.%1 td.%2\n{\ntext-align:        %3;\nfont-weight:       bold;\n"
                          "font-size:         16px;\n}\n\n")
               .arg(heading, L("cssPersonName"), align);
    out += QStringLiteral("table.%1 td.%2\n{\ntext-align:        %3;\nfont-weight:       bold;\n"
                          "font-size:         12px;\n}\n\n")
               .arg(heading, L("cssOccupation"), align);

    out += comment("cssContextDiagramTitle");
    // createTableFor writes the class names contextDiagram and ancestorsTable as literals, so the
    // texts of these two css keys have to equal them for the rules to apply there.
    const QString diagram = L("cssContextDiagram");
    // The option chooses between a heavy and a thin frame; the table is never left without one.
    out += QString(kH20).arg(diagram, face, size, width, N(m_options.cdBorder ? 10 : 1));
    out += QString(kCellsCentred3).arg(diagram);

    out += comment("cssAncestorsTableTitle");
    const QString ancestors = L("cssAncestorsTable");
    out += QString(kHFull).arg(ancestors, face, size, N(m_options.cdBorder ? 5 : 1));
    out += QString(kCellsCentred3).arg(ancestors);
    // Six generations are 64 rows: every cell at the top of its rows puts the person, the children and the father's
    // line on the first screen, the table reading from the person outward, rather than halfway down the page.
    out += QStringLiteral("table.%1 td\n{\nvertical-align:    top;\n}\n\n").arg(ancestors);
    // The heading's own rule gives it a width in pixels. This selector, with a class on the body
    // as well, carries more weight and wins, but just on pages whose body has the class, which
    // writeAncestorsTableFor sets.
    out += QStringLiteral("body.%1 table.%2\n{\nwidth:             100%;\n}\n\n").arg(L("cssAncestorsPage"), heading);

    // These three tables look alike. Another of the same look needs one more pair here: the key of
    // its comment, then the key of its class.
    for (const auto& [title, key] : {std::pair {"cssPicturesTableTitle", "cssPicturesTable"},
                                     std::pair {"cssBDMTableTitle", "cssBDMTable"},
                                     std::pair {"cssPcTableTitle", "cssPcTable"}}) {
        out += comment(title);
        const QString table = L(key);
        out += QString(kH20).arg(table, face, size, width, zero);
        out += QString(kCellsAligned).arg(table, align);
    }

    out += comment("cssRelativesTableTitle");
    const QString relatives = L("cssRelativesTable");
    out += QString(kHRel).arg(relatives, face, size, width);
    // Borders are collapsed, so where a cell meets the frame the wider line is drawn: the 3px
    // frame wins over these 2px lines.
    out += QStringLiteral("table.%1 td\n{\nborder:            2px solid #CEDCEA;\ntext-align:        left;\n"
                          "padding:           1px;\n}\n")
               .arg(relatives);
    out += QString(kHeaderCells).arg(relatives, L("cssRelativesHeader"));
    out += QString(kBoldCells).arg(relatives, L("cssRelativesColumnHeader"));
    // The tiny font keeps the separator row low, so that it reads as a band and not as an empty
    // line.
    out += QStringLiteral("table.%1 td.%2\n{\nfont-size:         5px;\nbackground-color:  #CEDCEA;\n}\n\n")
               .arg(relatives, L("cssRelativesSeparatorLine"));

    out += comment("cssEventsTableTitle");
    const QString events = L("cssEventsTable");
    // With 13 the frame wins over the 2px cell lines at the sides and the bottom, while the top
    // edge keeps the cells' 2px. With 0 the cell lines are still drawn all round.
    const QString border = N(m_options.eventsBorder ? 13 : 0);
    out += QString(kHEv).arg(events, face, size, width, border, border, border);
    out += QStringLiteral("table.%1 td\n{\nborder:            2px solid #CEDCEA;\ntext-align:        left;\n"
                          "padding:           3px;\n}\n")
               .arg(events);
    out += QString(kHeaderCells).arg(events, L("cssTableHeader"));
    out += QString(kBoldCells).arg(events, L("cssColumnHeader"));
    out += QString(kPlainCells).arg(events, L("cssDate"));
    // Keeps an age on one line, so a narrow column cannot break it between number and unit.
    out += QStringLiteral("table.%1 td.%2\n{\ntext-align:        center;\nwhite-space:       nowrap;\n}\n\n")
               .arg(events, L("cssAge"));
    out += QString(kPlainCells).arg(events, L("cssName"));
    out += QString(kPlainCells).arg(events, L("cssPlace"));
    out += QString(kPlainCells).arg(events, L("cssNotes"));
    out += QStringLiteral("table.%1 td.%2\n{\ntext-align:        center;\n}\n\n").arg(events, L("cssSourceRefs"));

    out += comment("cssNotesTableTitle");
    const QString notes = L("cssNotesTable");
    out += QString(kH10).arg(notes, face, size, width, zero);
    out += QStringLiteral("table.%1 td\n{\ntext-align:        left;\n}\n\n").arg(notes);

    out += comment("cssPageFooterTitle");
    const QString footer = L("cssPageFooter");
    out += QString(kH0).arg(footer, face, size, width, zero);
    out += QString(kCellsAligned).arg(footer, align);

    // The file goes directly into the site's folder, because the person pages look for it two
    // folders above themselves.
    const QString path = m_directory + QLatin1Char('/') + L("cssFilename");
    if (!writeFile(path, out))
        return false;
    // Set after the write has succeeded; on failure the member keeps its former value.
    m_cssFilename = path;
    return true;
}
