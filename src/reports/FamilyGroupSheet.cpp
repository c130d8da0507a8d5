/*
 * Builds a person's family group sheet as a text document of two-column tables, pictures on the
 * left and text on the right, and can write such a document out as RTF. generateTables() goes
 * through the person's couples, one table each with the partners and the children they share, and
 * gathers the children not yet shown into a last table. For each person's row fillRow() asks
 * blockForPerson() for the text, and nearly all dates and places in it pass through
 * eventStringFor(), where the births of living people are withheld. The table count that
 * windowTitle() shows is set by generateTables(), so the tables have to be generated before that
 * title is read.
 */
#include "reports/FamilyGroupSheet.h"

#include "model/LivingBirths.h"
#include "reports/NarrativePersonWriter.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/UtilsPics.h"

#include "model/BidiText.h"
#include "model/PlaceParts.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"
#include "shell/RtfWriter.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"

#include <QLocale>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
// With the births of living people left out, the word stands for a living person's birth year wherever a name
// comes with its years: in headings and titles, parents, spouses and the file's name alike.
LivingBirths birthsFor(const FamilyGroupSheet::Options& options)
{
    return LivingBirths(options.showBirthDatesOfLiving, L("IsAlive"));
}
// The sheet is read on screen before it is saved: each name keeps to itself, so that a Hebrew name or a stray
// override in one never turns its years, or the words after it, around.
QString nameOf(const FTPerson* p, const FamilyGroupSheet::Options& options)
{
    // A null person gives an empty text, which lets callers pass a missing partner, father or
    // mother without checking first.
    return p ? BidiText::shownName(birthsFor(options).nameWithBirthAndDeathYears(p), p->name().size()) : QString();
}
// Both values go in by one call of arg(), so a "%1" or "%2" inside a label or a name is left as it
// stands. An empty value still writes its label.
QString line(const QString& label, const QString& value) { return QStringLiteral("%1: %2\n").arg(label, value); }

// The kind of the link from the sheet's person to a child of theirs, natural when one of the links is (or there is
// none): a child listed among the other children is often adopted, fostered or of a link of unknown kind, and
// must not read as a natural child.
int kindOfChild(const FTPerson* parent, const FTPerson* child)
{
    // Three results are possible: natural as soon as one link says so, otherwise the kind of the
    // first link to the child, otherwise natural for want of a link. Links "adopted, natural" give
    // natural; "adopted, step" give adopted. A caller that must tell "natural" from "no link" has
    // to check for the link itself, as childrenInCommon() does.
    int kind = FTPcRel::kNatural;
    bool found = false;
    for (const FTPcRel* link : parent ? parent->childRels() : QList<FTPcRel*>()) {
        if (link->child() != child)
            continue;
        if (link->intPcRelType() == FTPcRel::kNatural)
            return FTPcRel::kNatural;
        if (!found)
            kind = link->intPcRelType();
        found = true;
    }
    return kind;
}

// The kept values of the run: only two of them ever change.
FamilyGroupSheet::Options& keptOptions()
{
    // Made at the first call and shared by every sheet until the program ends; nothing here stores
    // it on disk.
    static FamilyGroupSheet::Options kept;
    return kept;
}

// Other events of one tag, by date: the store keeps them unordered.
QList<FTEvent*> byDate(QList<FTEvent*> events)
{
    // Stable, so events with the same date stay in the order they came in. The comparison reads
    // both pointers unchecked: null events must be gone before this point, which withSubtype()
    // sees to.
    std::stable_sort(events.begin(), events.end(), [](const FTEvent* a, const FTEvent* b) {
        return a->lDate() < b->lDate();
    });
    return events;
}

// Drops null events first and sorts what is left, so callers can read each event of the result
// without a check.
QList<FTEvent*> withSubtype(const QList<FTEvent*>& events, const QString& subtype)
{
    QList<FTEvent*> out;
    for (FTEvent* e : events)
        if (e && e->subtype() == subtype)
            out << e;
    return byDate(out);
}

// The black is set outright, because text without a colour of its own is drawn in the palette's
// text colour. Text inserted with a plain QTextCharFormat instead takes the document's default
// font.
QTextCharFormat textFormat(const QString& family, double points, bool bold)
{
    QTextCharFormat f;
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    f.setFont(font);
    f.setForeground(Qt::black);
    return f;
}
}

// Starts from fresh options and copies just the two remembered values; the other options come back
// at their defaults whatever the last sheet used.
FamilyGroupSheet::Options FamilyGroupSheet::Options::kept()
{
    Options o;
    o.showBirthDatesOfLiving = keptOptions().showBirthDatesOfLiving;
    o.showLDSEvents = keptOptions().showLDSEvents;
    return o;
}

// The counterpart of kept(): a further option that is to last from sheet to sheet must be added in
// both.
void FamilyGroupSheet::Options::remember(const Options& options)
{
    keptOptions().showBirthDatesOfLiving = options.showBirthDatesOfLiving;
    keptOptions().showLDSEvents = options.showLDSEvents;
}

// Builds nothing yet. The moment is handed in, not read from the clock, so each "printed on" line
// of a sheet shows the same time.
FamilyGroupSheet::FamilyGroupSheet(FTPerson* person, const Options& options, const QDateTime& moment)
    : m_person(person)
    , m_options(options)
    , m_moment(moment)
{
}

// Needs no count of tables, so it can be shown before generateTables() has run.
QString FamilyGroupSheet::initialWindowTitle(const FTPerson* person, const Options& options)
{
    return QStringLiteral("%1 %2").arg(L("CustomiseFgsFor"), nameOf(person, options));
}

// The count is that of the latest generateTables(): two couples and a table of other children make
// 3, a person with neither couple nor child makes 1.
QString FamilyGroupSheet::windowTitle() const
{
    return QStringLiteral("%1 %2 %3")
        .arg(Counted::text(m_tableCount, "CustomiseFgsFor"), L("ConjunctiveFor"), nameOf(m_person, m_options));
}

std::unique_ptr<QTextDocument> FamilyGroupSheet::generateTables()
{
    auto document = std::make_unique<QTextDocument>();
    QFont body(QStringLiteral("Arial"));
    body.setPointSizeF(12);
    document->setDefaultFont(body);
    // Both counters start again with each new document, so that generating twice does not double
    // the count in the title. This comes before the check for a null person, whose empty document
    // counts 0 tables.
    m_tableCount = 0;
    m_pictureCount = 0;
    if (!m_person)
        return document;
    QTextCursor cursor(document.get());

    // The children already shown under a couple. It only keeps them out of the last table; a child
    // two couples share is still shown under both.
    QSet<const FTPerson*> listed;
    bool first = true;
    for (FTSpouseRel* couple : m_person->spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(m_person);
        // Closes the page of the couple before, ahead of the page break that the heading brings.
        // The last page gets its line after all tables are done.
        if (!first)
            appendPrintedOn(cursor);
        appendHeading(cursor,
            QStringLiteral("\n%1\n %2 %3\n")
                .arg(nameOf(m_person, m_options), L("ConjunctiveAnd"), nameOf(partner, m_options)),
            !first);
        first = false;
        const QList<FTPerson*> children = childrenInCommon(m_person, partner);
        // A couple without a partner has no partner's row.
        const int partnerRows = partner ? 1 : 0;
        // One row for the person, one for the children's heading, one for a partner, one for each
        // child: with a partner and three children 2 + 1 + 3 = 6. The calls below that advance the
        // row must add up to the same number, or a row stays empty or a cell is asked for that
        // does not exist.
        QTextTable* table = appendTable(cursor, 2 + partnerRows + int(children.size()));
        int row = 0;
        fillRow(*document, table, row++, m_person, PersonRow, partner, couple);
        if (partner)
            fillRow(*document, table, row++, partner, SpouseRow, m_person, couple);
        // Written for a couple without children too, with 0 as the number.
        fillHeaderRow(table, row++,
            QStringLiteral("\n%1 %2 %3 %4 %5 = %6\n\n")
                .arg(L("Children"), L("ConjunctiveOf"), BidiText::shownName(m_person->firstName()), L("ConjunctiveAnd"),
                    partner ? BidiText::shownName(partner->firstName()) : QString())
                .arg(children.size()));
        for (FTPerson* child : children) {
            // The partner goes along so that childLabel() can compare both parents' links; a
            // child's row has no marriage lines, hence no couple.
            fillRow(*document, table, row++, child, ChildRow, partner, nullptr);
            listed.insert(child);
        }
        // insertTable() leaves the cursor in the table's first cell. Without this step the next
        // heading would be written inside the table.
        cursor.movePosition(QTextCursor::End);
    }

    // Someone with neither couple nor child link still gets a row of their own; with no couple
    // given, its marriage line has a label and no value.
    if (m_person->spouseRelsArray().isEmpty() && m_person->childRels().isEmpty()) {
        appendHeading(cursor, QStringLiteral("\n%1\n").arg(nameOf(m_person, m_options)), false);
        QTextTable* table = appendTable(cursor, 1);
        fillRow(*document, table, 0, m_person, PersonRow, nullptr, nullptr);
        cursor.movePosition(QTextCursor::End);
    }

    // Adopted, step and foster children land here, as do those linked to this person but to no
    // partner. Several links to one child give one row, in the order of the first link.
    QList<FTPerson*> others;
    for (const FTPcRel* link : m_person->childRels())
        if (FTPerson* child = link->child(); child && !listed.contains(child) && !others.contains(child))
            others << child;
    if (!others.isEmpty()) {
        appendHeading(
            cursor, QStringLiteral("\n%1 %2\n").arg(L("OtherChildrenOf"), nameOf(m_person, m_options)), false);
        QTextTable* table = appendTable(cursor, int(others.size()));
        // The partner is looked up child by child, since these children may belong to different
        // couples or to none.
        for (int row = 0; row < others.size(); ++row)
            fillRow(*document, table, row, others[row], ChildRow, partnerLinkedTo(others[row]), nullptr);
        cursor.movePosition(QTextCursor::End);
    }

    appendPrintedOn(cursor);
    cursor.insertText(QStringLiteral("\n\n\n"), QTextCharFormat());
    return document;
}

// Each line break in the text starts a new block: "\nA\n" splits into an empty line, "A" and
// another empty line. With a new page, the first of these lines goes into the block that carries
// the page break.
void FamilyGroupSheet::appendHeading(QTextCursor& cursor, const QString& text, bool newPage)
{
    const QTextCharFormat heading = textFormat(QStringLiteral("Arial"), 16, true);
    if (newPage) {
        // The next couple starts a page of its own; the blocks after the first do not.
        QTextBlockFormat page;
        page.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(page);
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The plain block format is given on purpose: a line break inserted as text would copy the
        // current block's format, page break included.
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), heading);
        cursor.insertText(lines[i], heading);
    }
}

// Appends an empty table of two fixed columns at the cursor and counts it for the window title.
// Filling it and moving the cursor out of it are left to the caller.
QTextTable* FamilyGroupSheet::appendTable(QTextCursor& cursor, int rows)
{
    QTextTableFormat format;
    format.setBorder(kBorderWidth);
    format.setBorderBrush(Qt::black);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // The cells draw their own borders, so that two neighbours never draw one line twice.
    format.setBorderCollapse(true);
    format.setCellPadding(kCellMargin);
    format.setCellSpacing(0);
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, kPictureColumnWidth),
        QTextLength(QTextLength::FixedLength, kDetailsColumnWidth)});
    format.setAlignment(Qt::AlignLeft);
    QTextTable* table = cursor.insertTable(rows, 2, format);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 2; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            // Starts from the format the cell already has, so that its other properties survive
            // setFormat().
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            // Every cell draws its right and bottom border, only the first row a top and only the
            // first column a left one. The line above the cell at row 1, column 1 is thus the
            // bottom border of the cell at row 0.
            f.setTopBorder(r == 0 ? kBorderWidth : 0);
            f.setLeftBorder(c == 0 ? kBorderWidth : 0);
            f.setRightBorder(kBorderWidth);
            f.setBottomBorder(kBorderWidth);
            f.setBorderBrush(Qt::black);
            f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setPadding(kCellMargin);
            f.setVerticalAlignment(QTextCharFormat::AlignTop);
            cell.setFormat(f);
        }
    }
    ++m_tableCount;
    return table;
}

// `spouse` and `spouseRel` are only passed on to blockForPerson(). A person without a usable
// picture gets a blank in the left cell.
void FamilyGroupSheet::fillRow(QTextDocument& document, QTextTable* table, int row, FTPerson* person, int relType,
    FTPerson* spouse, FTSpouseRel* spouseRel)
{
    QTextCursor left = table->cellAt(row, 0).firstCursorPosition();
    const QImage picture = defaultPictureForPerson(person);
    if (!picture.isNull()) {
        // The image in the text finds its data by this name, so it must be unique within the
        // document and equal to the name set on the image format below. The counter gives one
        // person a new name in each row they appear in.
        const QString name = QStringLiteral("fgs-picture-%1").arg(++m_pictureCount);
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        // Fits the column, inside its margins.
        const double width = kPictureColumnWidth - 2 * kCellMargin - 8;
        QTextImageFormat image;
        image.setName(name);
        image.setWidth(width);
        // Keeps the picture's proportions: one of 300 by 400 shown 150 wide becomes 200 high. The
        // lower bound of 1 rules out a division by zero.
        image.setHeight(width * picture.height() / std::max(1, picture.width()));
        left.insertImage(image);
    } else {
        left.insertText(QStringLiteral(" "), QTextCharFormat());
    }
    left.insertText(QStringLiteral("\n \n"), QTextCharFormat());
    QTextCursor right = table->cellAt(row, 1).firstCursorPosition();
    right.insertText(blockForPerson(person, relType, spouse, spouseRel) + QLatin1Char('\n'), QTextCharFormat());
}

void FamilyGroupSheet::fillHeaderRow(QTextTable* table, int row, const QString& header)
{
    table->cellAt(row, 0).firstCursorPosition().insertText(QStringLiteral("\n \n"), QTextCharFormat());
    table->cellAt(row, 1).firstCursorPosition().insertText(header, QTextCharFormat());
}

QString FamilyGroupSheet::printedOnText() const
{
    // The English locale fixes the month names and AM/PM whatever the user's language. The quotes
    // around "at" are needed, as a bare "a" in the format would be read as the AM/PM mark. A
    // quarter past two in the afternoon reads "02:15 PM".
    const QString when = QLocale(QLocale::English).toString(m_moment, QStringLiteral("dd MMM yyyy 'at' hh:mm AP"));
    const FTMoc* moc = m_person ? m_person->moc() : nullptr;
    return QStringLiteral("\n%1 %2 %3 %4\n")
        .arg(L("PrintedOn"), when, L("ConjunctiveFrom"), moc ? moc->modelName() : QString());
}

void FamilyGroupSheet::appendPrintedOn(QTextCursor& cursor)
{
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(printedOnText(), textFormat(QStringLiteral("Arial"), 10, false));
}

// The text of one row, a line for each fact. What `spouse` means depends on the row: in a person's
// or spouse's row it is the other partner, left out of the other spouses; in a child's row it is
// the partner whose link is compared with the person's for the label.
QString FamilyGroupSheet::blockForPerson(FTPerson* person, int relType, FTPerson* spouse, FTSpouseRel* spouseRel) const
{
    if (!person)
        return {};
    QString out;
    QString label;
    if (relType == PersonRow)
        label = L("Name");
    else if (relType == SpouseRow)
        label = L("Spouse");
    else
        label = childLabel(person, spouse);
    out += line(label, BidiText::shownName(person->name()));
    if (m_options.showTitleOccupation)
        out += line(L("TitOcc"), person->title());
    const QList<FTEvent*> others = person->otherEvents();
    // Written even without a birth, with nothing after the label. Baptisms and burials get a line
    // for each event and none when there is no such event.
    out += line(L("Born"), eventStringFor(person->birth()));
    for (const FTEvent* e : withSubtype(others, QStringLiteral("BAPM")))
        out += line(L("Baptised"), eventStringFor(e));
    // Every death known is written, "date unknown" where it has no date (KnownDeath), as a living person's is not.
    const QString died = KnownDeath::shownDate(person);
    // An empty text means no known death, and the event is then not read at all. Otherwise the
    // text stands in for the event's own date, and even without an event it is what the line
    // shows.
    out += line(L("Died"), died.isEmpty() ? QString() : eventStringFor(person->death(), &died));
    for (const FTEvent* e : withSubtype(others, QStringLiteral("BURI")))
        out += line(L("Buried"), eventStringFor(e));

    if (relType == PersonRow || relType == SpouseRow) {
        const QList<FTEvent*> coupleEvents = spouseRel ? spouseRel->otherMarriageEvents() : QList<FTEvent*>();
        out += line(L("Marriage"), eventStringFor(spouseRel ? spouseRel->marriage() : nullptr));
        for (const FTEvent* e : withSubtype(coupleEvents, QStringLiteral("DIV")))
            out += line(L("Divorce"), eventStringFor(e));
        out += line(L("Father"), nameOf(person->naturalFather(), m_options));
        out += line(L("Mother"), nameOf(person->naturalMother(), m_options));
        out += QLatin1Char('\n');
        out += otherSpouses(person, spouse);
        if (m_options.showLDSEvents) {
            out += ldsInfoForEvents(others);
            // The sealing to a spouse is an event of the couple, so it is taken from the couple's
            // events and not from the person's as the others are.
            for (const FTEvent* e : withSubtype(coupleEvents, QStringLiteral("SLGS")))
                out += line(L("LDSSpouseSealing"), eventStringFor(e));
        }
    } else {
        const QList<FTPerson*> spouses = person->spouses();
        if (!spouses.isEmpty()) {
            // Nobody is left out here, so the number counts every spouse: with two it reads as
            // label, "(2): " and both names, parted by a comma.
            if (spouses.size() == 1)
                out += QStringLiteral("%1: %2").arg(L("Spouse"), nameOf(spouses.first(), m_options));
            else
                out += QStringLiteral("%1(%2): %3")
                           .arg(L("Spouses"))
                           .arg(spouses.size())
                           .arg(nameOf(spouses.first(), m_options));
            for (qsizetype i = 1; i < spouses.size(); ++i)
                out += QStringLiteral(", %1").arg(nameOf(spouses[i], m_options));
            out += QLatin1Char('\n');
        }
        if (m_options.showLDSEvents)
            out += ldsInfoForEvents(others);
    }
    out += QStringLiteral(" \n");
    return out;
}

// The first partner, in the order of the couples, with a link of any kind to the child; null when
// there is none, and childLabel() then speaks of this person's link alone.
FTPerson* FamilyGroupSheet::partnerLinkedTo(const FTPerson* child) const
{
    for (FTSpouseRel* couple : m_person->spouseRelsArray())
        if (FTPerson* partner = couple->partnerOf(m_person))
            for (const FTPcRel* link : partner->childRels())
                if (link->child() == child)
                    return partner;
    return nullptr;
}

QString FamilyGroupSheet::childLabel(const FTPerson* child, const FTPerson* partner) const
{
    const int kind = kindOfChild(m_person, child);
    // Without a partner both kinds are equal and a single word is returned. The partners passed in
    // do have a link to the child, so the "natural" that kindOfChild() gives for a missing link
    // does not slip in here.
    const int partnersKind = partner ? kindOfChild(partner, child) : kind;
    if (partnersKind == kind)
        return LinkKinds::childWord(kind, child);
    // The child is the couple's, but not in the same way: each link is said, so that neither partner reads as
    // the natural parent where only one is, and the partner's adoption is named as theirs.
    return QStringLiteral("%1 %2 %3, %4 %5 %6")
        .arg(LinkKinds::childWord(kind, child), L("ConjunctiveOf"), BidiText::shownName(m_person->firstName()),
            LinkKinds::childWord(partnersKind, child), L("ConjunctiveOf"),
            BidiText::shownName(partner->firstName()));
}

// Joins date, place and, if chosen, notes: "1900" and "York" with the note "twins" give "1900 at
// York. twins", the "at" being the localized word. Without a date or a place, the one there is
// stands alone. `shownDate`, when given, replaces the event's own date and is the whole result for
// a null event.
QString FamilyGroupSheet::eventStringFor(const FTEvent* event, const QString* shownDate) const
{
    if (!event)
        return shownDate ? *shownDate : QString();
    // Comes before anything of the event is read into the text, so a withheld birth gives away
    // neither its date nor its place nor its notes. An owner that is not a person becomes null in
    // the cast.
    if (const LivingBirths births = birthsFor(m_options);
        births.withholdsEvent(event, dynamic_cast<const FTPerson*>(event->owner())))
        return births.word();
    const QString date = shownDate ? *shownDate : ShownDates::of(event);
    const QString place = PlaceParts::shownOf(event);
    QString out;
    if (!date.isEmpty() && !place.isEmpty())
        out = QStringLiteral("%1 %2 %3").arg(date, L("ConjunctiveAt"), place);
    else
        out = !date.isEmpty() ? date : place;
    if (m_options.includeEventNotes && !event->notes().isEmpty())
        out += QStringLiteral(". %1").arg(event->notes());
    return out;
}

// One line for each event with a tag in the table, other tags being skipped. The lines follow the
// tags' alphabetical order, and events of one tag keep the order of the list, not that of their
// dates.
QString FamilyGroupSheet::ldsInfoForEvents(const QList<FTEvent*>& events) const
{
    static const QList<std::pair<const char*, const char*>> kLabels = {
        {"BAPL", "LDSBaptism"}, {"CONL", "LDSConfirmation"}, {"ENDL", "LDSEndowment"}, {"SLGC", "LDSSealingParents"}};
    QList<FTEvent*> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const FTEvent* a, const FTEvent* b) {
        return a->subtype() < b->subtype();
    });
    QString out;
    for (const FTEvent* e : sorted)
        for (const auto& [tag, key] : kLabels)
            if (e->subtype() == QLatin1String(tag))
                out += line(L(key), eventStringFor(e));
    return out;
}

QString FamilyGroupSheet::otherSpouses(const FTPerson* person, const FTPerson* spouse) const
{
    QList<FTPerson*> others = person ? person->spouses() : QList<FTPerson*>();
    // The const_cast only matches the list's element type; nothing is changed through it. With
    // spouses A, B and C and B as the partner, the line counts 2 and names A and C. A null partner
    // leaves everyone in.
    others.removeAll(const_cast<FTPerson*>(spouse));
    if (others.isEmpty())
        return {};
    QString out = others.size() == 1
        ? QStringLiteral("%1: %2").arg(L("OtherSpouse"), nameOf(others.first(), m_options))
        : QStringLiteral("%1(%2): %3").arg(L("OtherSpouses")).arg(others.size()).arg(nameOf(others.first(), m_options));
    for (qsizetype i = 1; i < others.size(); ++i)
        out += QStringLiteral(", %1").arg(nameOf(others[i], m_options));
    return out + QLatin1Char('\n');
}

// With one partner missing, the other's natural children stand for the couple's. With both, a
// child counts once, in the order of the first partner's links: natural to one and unknown to the
// other is in, natural to one and adopted by the other is out.
QList<FTPerson*> FamilyGroupSheet::childrenInCommon(const FTPerson* first, const FTPerson* second)
{
    if (!first && !second)
        return {};
    if (!first || !second)
        return (first ? first : second)->naturalChildren();
    // Each partner is the child's natural parent, or may be: a link the file left of unknown kind is open, not
    // another kind. An adopted, step or foster child is one of the person's other children, each kind said there.
    const auto mayBeNatural = [](const FTPerson* parent, const FTPerson* child) {
        const int kind = kindOfChild(parent, child);
        return kind == FTPcRel::kNatural || kind == FTPcRel::kUnknown;
    };
    // Holds links of any kind, the kinds being judged below. The check against it cannot be
    // dropped: kindOfChild() answers "natural" for a child without a link, so every child of the
    // first partner would pass as the second's too.
    QSet<const FTPerson*> theirs;
    for (const FTPcRel* link : second->childRels())
        theirs.insert(link->child());
    QList<FTPerson*> out;
    for (const FTPcRel* link : first->childRels())
        if (FTPerson* child = link->child(); child && theirs.contains(child) && !out.contains(child)
            && mayBeNatural(first, child) && mayBeNatural(second, child))
            out << child;
    return out;
}

// A null image means no picture, and fillRow() then writes a blank.
QImage FamilyGroupSheet::defaultPictureForPerson(const FTPerson* person) const
{
    const FTPicture* picture = person ? person->defaultPicture() : nullptr;
    // The slash ties the prefix to the start of a name in the path, so a picture with the same
    // word further on in its name is still used.
    if (!picture || picture->filename().contains(QStringLiteral("/%1_").arg(L("MapImageFilenamePrefix"))))
        return {};
    const QImage thumbnail = NarrativePersonWriter::defaultThumbnail(person);
    if (thumbnail.isNull())
        return {};
    const QRectF crop = m_options.cropImagesTo4x3 ? NarrativePersonWriter::portraitCrop(QSizeF(thumbnail.size()))
                                                  : QRectF(QPointF(0, 0), QSizeF(thumbnail.size()));
    return UtilsPics::makeThumbnailImageFrom(thumbnail, crop);
}

// Inside a cell a change must end before the cell's last position, which keeps the line break that
// closes each cell's text. With the last position at 20, replacing 4 characters from 15 is allowed
// (19), 5 are refused (20), and so is typing at 20.
bool FamilyGroupSheet::shouldChangeText(const QTextDocument& document, int position, int length)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // The character count includes the final paragraph mark, so the last position a cursor can
    // take is one less.
    cursor.setPosition(std::clamp(position, 0, document.characterCount() - 1));
    const QTextTable* table = cursor.currentTable();
    if (!table)
        return true;
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid())
        return true;
    return position + length < cell.lastPosition();
}

// Keeps a selection that starts in a cell from running out of it, judged by the cell of its lower
// end. Only the higher end moves and the direction stays: with a cell ending at 20, 15 to 30
// becomes 15 to 20, and 30 to 15 becomes 20 to 15. A selection starting outside a table is
// returned unchanged.
std::pair<int, int> FamilyGroupSheet::adjustedSelection(const QTextDocument& document, int anchor, int position)
{
    if (anchor == position)
        return {anchor, position};
    const int start = std::min(anchor, position);
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(std::clamp(start, 0, document.characterCount() - 1));
    const QTextTable* table = cursor.currentTable();
    const QTextTableCell cell = table ? table->cellAt(cursor) : QTextTableCell();
    if (!cell.isValid())
        return {anchor, position};
    const int last = cell.lastPosition();
    if (anchor < position)
        return {anchor, std::min(position, last)};
    return {std::min(anchor, last), position};
}

// Gives the path of the written file, or an empty text when it could not be written whole.
QString FamilyGroupSheet::writeRtf(const QTextDocument& document, const FTPerson* person, const Options& options)
{
    ReportFile file(QStringLiteral("rtf"), person ? person->moc() : nullptr);
    // An RTF file has to begin with its opening brace, so no byte order mark may come before it.
    file.setByteOrderMark(false);
    file.setLastNumber(-1);
    file.setMessageWhenNotMade(QStringLiteral("FgsCannotWrite"));
    if (!file.writeWhole(fileName(person, options), RtfWriter::fromDocument(document).toLatin1()))
        return {};
    return file.outputPath();
}

QString FamilyGroupSheet::fileName(const FTPerson* person, const Options& options) { return nameOf(person, options); }
