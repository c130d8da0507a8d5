/*
 * Writes a person's story as a rich-text document and can insert such a document into another one.
 * generateStory sets the document, cursor and person that the printing methods share, lets them
 * run in page order and clears them again, so those methods work only during that call. Text
 * passes through appendAsString, which turns line feeds into paragraphs and a style name into
 * formats; pictures pass through appendImage. The birth rules in m_births decide where a birth, a
 * year or an age is held back. insertGeneratedText uses none of this state.
 */
#include "editor/StoryGenerator.h"

#include "model/EventInfo.h"
#include "model/EventListOptions.h"
#include "model/FTEvent.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/LinkKinds.h"
#include "model/UtilsPics.h"

#include "model/BidiText.h"
#include "model/PlaceParts.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "platform/Localizer.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {
// The tab stop of the events rows, in points: the dates stand before it, the rest of the row after it.
constexpr double kEventsTab = 100;
// Paragraphs that wrap go on this much further in than their first line.
constexpr double kHangingIndent = 30;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

// The clock is held as a callable, so the time in the header line is read when a story is
// generated, not when the generator is built.
StoryGenerator::StoryGenerator(const StoryOptions& options)
    : m_options(options)
    , m_births(options.livingBirths())
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

StoryGenerator::~StoryGenerator() = default;

// Without a screen, or with one that reports no positive resolution, 96 dots per inch are taken,
// which makes 96 / 72 = 1.33 pixels to a point.
double StoryGenerator::pixelsPerPoint()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return (dpi > 0 ? dpi : 96.0) / 72.0;
}

// Looks the style up by name and converts its points to pixels for the paragraph. A name that is
// not in the table, such as "PictureText", gets plain black 12 point text.
StoryGenerator::Style StoryGenerator::attributesForStyle(const QString& name) const
{
    struct Row {
        double size;
        bool bold;
        bool underline;
        int colour; // 0 black, 1 notes, 2 comments, 3 sources, 4 events
        double spacingBefore;
        double lineSpacing;
        double tab;
    };
    // Built once and shared by all generators, so it must hold nothing that depends on the
    // options: colours are stored as indexes.
    static const QHash<QString, Row> table = {
        {QStringLiteral("ReportHeader"), {12, false, false, 0, 0, 0, 0}},
        {QStringLiteral("Name"), {16, true, false, 0, 14, 5, 0}},
        {QStringLiteral("BDM"), {12, false, false, 0, 0, 0, 0}},
        {QStringLiteral("OtherLabel"), {12, true, false, 0, 0, 0, 0}},
        {QStringLiteral("Other"), {12, false, false, 0, 0, 0, 0}},
        {QStringLiteral("RelsLabel"), {12, true, false, 0, 0, 0, 0}},
        {QStringLiteral("Rels"), {12, false, false, 0, 0, 0, 0}},
        {QStringLiteral("NotesHeader"), {12, true, true, 1, 0, 0, 0}},
        {QStringLiteral("Notes"), {12, false, false, 1, 0, 0, 0}},
        {QStringLiteral("CommentsHeader"), {12, true, true, 2, 0, 0, 0}},
        {QStringLiteral("Comments"), {12, false, false, 2, 0, 0, 0}},
        {QStringLiteral("SourcesHeader"), {12, true, true, 3, 0, 0, 0}},
        {QStringLiteral("Sources"), {12, false, false, 3, 0, 0, 0}},
        {QStringLiteral("EventsHeader"), {12, true, true, 4, 0, 0, 0}},
        {QStringLiteral("Events"), {12, false, false, 4, 0, 0, kEventsTab}},
    };
    static const Row plain {12, false, false, 0, 0, 0, 0};
    const Row row = table.value(name, plain);
    // The order must match the colour indexes in the table; the options' colours are read afresh
    // on each call.
    const QColor colours[] = {Qt::black, m_options.notesColour, m_options.commentsColour, m_options.sourcesColour,
                              m_options.eventsColour};
    const double px = pixelsPerPoint();

    Style s;
    s.chars.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    s.chars.setFontPointSize(row.size);
    s.chars.setFontWeight(row.bold ? QFont::Bold : QFont::Normal);
    s.chars.setFontUnderline(row.underline);
    s.chars.setForeground(colours[row.colour]);
    // The first line starts at the margin, the lines it wraps into hang further in; the events rows hang
    // past their tab stop.
    const double headIndent = (row.tab + kHangingIndent) * px;
    // At 96 dots per inch an events row gets (100 + 30) * 96 / 72 = 173.3 pixels of margin and the
    // same as a negative first-line indent, so its first line begins at 0. A row without a tab
    // gets 40 pixels.
    s.block.setLeftMargin(headIndent);
    s.block.setTextIndent(-headIndent);
    s.block.setAlignment(Qt::AlignLeading);
    s.block.setTopMargin(row.spacingBefore * px);
    // LineDistanceHeight adds space between the lines instead of fixing their height, so larger
    // glyphs are not cut.
    if (row.lineSpacing > 0)
        s.block.setLineHeight(row.lineSpacing * px, QTextBlockFormat::LineDistanceHeight);
    if (row.tab > 0)
        s.block.setTabPositions({QTextOption::Tab(row.tab * px, QTextOption::LeftTab)});
    return s;
}

// Paragraphs without a tab list of their own step by the same 100 points as the tab stop of the
// events rows.
void StoryGenerator::prepareStoryDocument(QTextDocument& document)
{
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(kEventsTab * pixelsPerPoint());
    document.setDefaultTextOption(option);
}

QString StoryGenerator::jpegDataUrl(const QImage& image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency: a clear background shows white, as on the page.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        // The painter has a block of its own so that it has finished with the image before the
        // image is saved.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    opaque.save(&buffer, "JPEG", 100);
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
}

// Without a person the document comes back prepared but empty. The caller owns the document.
std::unique_ptr<QTextDocument> StoryGenerator::generateStory(FTPerson* person)
{
    auto document = std::make_unique<QTextDocument>();
    prepareStoryDocument(*document);
    m_document = document.get();
    m_cursor = QTextCursor(m_document);
    m_paragraphStarted = false;
    m_person = person;
    // One edit: the document lays itself out once, not after every piece.
    m_cursor.beginEditBlock();
    if (person) {
        // Day and month names are English whatever the language of the localised words around
        // them.
        const QString when = QLocale(QLocale::English).toString(m_clock(), QStringLiteral("dddd dd-MMM-yy 'at' HH:mm"));
        appendAsString(
            QStringLiteral("%1 %2 %3 %4\n").arg(L("TheStoryOf"), BidiText::shownNameOf(person), L("CreatedOn"), when),
            QStringLiteral("ReportHeader"));
        printIndividualsInfo(person);
    }
    m_cursor.endEditBlock();
    // The cursor and the pointers are dropped before the document is handed over, so the generator
    // keeps no reference to something the caller may destroy.
    m_cursor = QTextCursor();
    m_document = nullptr;
    m_person = nullptr;
    return document;
}

// Each line feed starts a paragraph: "a\n\nb" gives "a", an empty paragraph and "b". Text that
// does not end in a line feed leaves its paragraph open, so the next call goes on in the same
// line; that is how a bold label and its plain value share one paragraph.
void StoryGenerator::appendAsString(const QString& text, const QString& style)
{
    const Style s = attributesForStyle(style);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // A paragraph left empty gets the format of this style here, since no text will come
            // to set it.
            if (!m_paragraphStarted)
                m_cursor.setBlockFormat(s.block);
            m_cursor.insertBlock(s.block, s.chars);
            m_paragraphStarted = false;
        }
        if (lines[i].isEmpty())
            continue;
        // A paragraph takes the paragraph format of the first text written into it.
        if (!m_paragraphStarted)
            m_cursor.setBlockFormat(s.block);
        m_cursor.insertText(lines[i], s.chars);
        m_paragraphStarted = true;
    }
}

// Puts the picture at the cursor as a character of the current paragraph, so names, signs and
// further pictures can follow it in the same row. The size is given in the image's own pixels.
void StoryGenerator::appendImage(const QImage& image)
{
    // The name is the picture's own data: equal images share one resource, and HTML written from
    // the document carries the picture within it.
    const QString name = jpegDataUrl(image);
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    // A picture that opens a paragraph clears the format taken over from the paragraph before, so
    // the row has no hanging indent from it.
    if (!m_paragraphStarted)
        m_cursor.setBlockFormat(QTextBlockFormat());
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    m_cursor.insertImage(format);
    m_paragraphStarted = true;
}

// Sets the order of the page. The name and the birth, marriage and death lines are written
// whatever the options say; the other parts depend on them.
void StoryGenerator::printIndividualsInfo(FTPerson* person)
{
    // The page shows its text as the page's own: every name in it keeps to itself (the copy for a word processor
    // isolates right-to-left text again as it writes it).
    appendAsString(
        BidiText::shownName(m_births.nameWithBirthAndDeathYears(person), person->name().size()) + QLatin1Char('\n'),
        QStringLiteral("Name"));
    if (m_options.defaultPicture)
        printPictureRow(person);
    printPersonsBirthMarriageAndDeathInfo(person);

    // Parents and children of every kind, each kind under its heading: the natural ones with their group, step
    // and adoptive ones with theirs, and those of the kinds no option leaves out (foster, a kind the file left
    // open, not related) with the parents or the children.
    const auto kindBit = [](int kind, qlonglong group) {
        // Step and adoptive links are tested against their own bit alone: a step parent is listed
        // with StepRels set even when Parents is not, and a foster parent follows Parents.
        return kind == FTPcRel::kStep  ? qlonglong(StoryOptions::StepRels)
            : kind == FTPcRel::kAdopted ? qlonglong(StoryOptions::AdoptedRels)
                                        : group;
    };
    for (const LinkKinds::Group& group : LinkKinds::parentsByKind(person))
        if (m_options.scope & kindBit(group.kind, StoryOptions::Parents))
            printRelatives(group.people, LinkKinds::parentsHeading(group.kind));
    for (const LinkKinds::Group& group : LinkKinds::childrenByKind(person))
        if (m_options.scope & kindBit(group.kind, StoryOptions::Children))
            printRelatives(group.people, LinkKinds::childrenHeading(group.kind));

    struct Group {
        qlonglong bit;
        // A function rather than a list, so that the relatives of a group that is switched off are
        // not gathered.
        std::function<QList<FTPerson*>()> people;
        const char* label;
    };
    const QList<Group> groups = {
        {StoryOptions::Siblings, [person] { return person->siblings(); }, "Siblings"},
        {StoryOptions::Grandparents, [person] { return person->naturalGrandParents(); }, "Grandparents"},
        {StoryOptions::Grandchildren, [person] { return person->grandChildren(); }, "Grandchildren"},
        {StoryOptions::GreatGrandchildren, [person] { return person->greatGrandChildren(); }, "GGrandchildren"},
        {StoryOptions::ParentsInLaw, [person] { return person->parentsInLaw(); }, "ParentsInLaw"},
        {StoryOptions::AuntsAndUncles, [person] { return person->auntsAndUncles(); }, "AuntsAndUncles"},
        {StoryOptions::Cousins, [person] { return person->cousins(); }, "Cousins"},
        {StoryOptions::SiblingsInLaw, [person] { return person->siblingsInLaw(); }, "SiblingsInLaw"},
        {StoryOptions::NephewsAndNieces, [person] { return person->nephewsAndNieces(); }, "NephewsAndNieces"},
    };
    // Only the siblings are given the person, which makes printRelatives add the sibling mark
    // after a name that has one.
    for (const Group& group : groups)
        if (m_options.scope & group.bit)
            printRelatives(group.people(), LocalizedString(QString::fromLatin1(group.label)),
                group.bit == StoryOptions::Siblings ? person : nullptr);

    if (m_options.includeSources)
        printPersonsSourceReferences(person);
    if (m_options.includeNotes)
        printPersonsText(person->notes(), QStringLiteral("Notes"), QStringLiteral("Notes"));
    if (m_options.includeComments)
        printPersonsText(person->comments(), QStringLiteral("Comments"), QStringLiteral("Comments"));
    if (m_options.includeEvents)
        printPersonsEvents(person);
}

// Writes one row of the form "person + spouse => child + child", with a first name where there is
// no thumbnail. For a person with a picture, a spouse Ann without one and two children this reads:
// picture + Ann => child + child.
void StoryGenerator::printPictureRow(FTPerson* person)
{
    auto thumbnailOf = [](FTPerson* p) {
        FTPicture* picture = p->defaultPicture();
        return picture ? picture->thumbnailImage() : QImage();
    };
    const QString text = QStringLiteral("PictureText");
    // A first name stands among pictures and signs as any name of the page does (printIndividualsInfo).
    const auto name = [](const FTPerson* p) { return BidiText::shownName(p->firstName()); };
    int own = 0;
    int spouses = 0;
    int children = 0;
    if (const QImage image = thumbnailOf(person); !image.isNull() && image.width() != 0)
        printDefaultPicture(person, image, &own);
    else
        appendAsString(name(person), text);
    for (FTPerson* spouse : person->spouses()) {
        if (const QImage image = thumbnailOf(spouse); !image.isNull() && image.width() != 0) {
            appendAsString(QStringLiteral(" + "), text);
            printDefaultPicture(spouse, image, &spouses);
        } else {
            appendAsString(QStringLiteral(" + ") + name(spouse), text);
        }
    }
    // Pictures are counted, not people: one's own and four spouses' make 5, which moves the
    // children to a new row, while a spouse shown by name adds nothing.
    own += spouses;
    if (m_options.defaultPicturesOfChildren) {
        // Five pictures fill a row: the children's start on a row of their own.
        if (own > 4) {
            appendAsString(QStringLiteral("\n"), text);
            own = 0;
        }
        bool first = true;
        for (FTPerson* child : person->naturalChildren()) {
            appendAsString(first ? QStringLiteral(" => ") : QStringLiteral(" + "), text);
            first = false;
            if (const QImage image = thumbnailOf(child); !image.isNull())
                printDefaultPicture(child, image, &children);
            else
                appendAsString(name(child), text);
        }
    }
    appendAsString(QStringLiteral("\n\n"), text);
}

// Adds the thumbnail to the row and raises the caller's counter. A map picture that the options
// exclude is neither drawn nor counted.
void StoryGenerator::printDefaultPicture(FTPerson* person, const QImage& thumbnail, int* counter)
{
    const FTPicture* picture = person->defaultPicture();
    // The slash in front ties the prefix to the start of a file name, so the same word further
    // inside a name does not match.
    if (m_options.excludeGoogleMaps && picture
        && picture->filename().contains(QStringLiteral("/%1_").arg(L("MapImageFilenamePrefix"))))
        return;
    if (thumbnail.isNull())
        return;
    QRectF crop(0, 0, thumbnail.width(), thumbnail.height());
    if (m_options.cropTo4x3) {
        const double w = thumbnail.width();
        const double h = thumbnail.height();
        // The crop is upright, three wide to four high, and centred. A 200 x 100 thumbnail is
        // wider than 75, so it keeps 75 x 100 from x = 62.5; a 60 x 100 one keeps its width and 80
        // of its height from y = 10.
        if (w > 0.75 * h)
            crop = QRectF((w - 0.75 * h) * 0.5, 0, 0.75 * h, h);
        else
            crop = QRectF(0, (h - w / 0.75) * 0.5, w, w / 0.75);
    }
    const QImage image = UtilsPics::makeThumbnailImageFrom(thumbnail, crop);
    ++*counter;
    if (!image.isNull())
        appendImage(image);
}

// Collects the birth, couple and death lines in one text and writes them together, then adds title
// and cause of death as labelled lines when they are wanted and not empty.
void StoryGenerator::printPersonsBirthMarriageAndDeathInfo(FTPerson* person)
{
    const QString at = L("ConjunctiveAt");
    // Both parts bring their own leading blank, so the result can follow an abbreviation directly
    // and is empty when neither is known.
    auto datePlace = [&at](const FTEvent* e) {
        QString s;
        if (!ShownDates::of(e).isEmpty())
            s += QLatin1Char(' ') + ShownDates::of(e);
        if (const QString place = PlaceParts::shownOf(e); !place.isEmpty())
            s += QStringLiteral(" %1 %2").arg(at, place);
        return s;
    };
    QString text;
    // The test uses the real date and place, so a birth that states nothing has no line. For a
    // withheld birth a single word stands in for both, so the place does not show either.
    if (const FTEvent* birth = person->birth(); birth && !datePlace(birth).isEmpty()) {
        text += L("BirthShort") + QLatin1Char('.');
        if (m_births.withholdsBirthOf(person))
            text += QLatin1Char(' ') + m_births.word();
        else
            text += datePlace(birth);
        text += QLatin1Char('\n');
    }
    // Every couple has a line, with or without a marriage. Numbers appear from two couples on: the
    // second starts with the marriage abbreviation and "(2)", or with "+ (2)" when it has no
    // marriage.
    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    for (qsizetype i = 0; i < couples.size(); ++i) {
        const FTEvent* marriage = couples[i]->marriage();
        text += marriage ? L("MarriageShort") + QLatin1Char('.') : QStringLiteral("+");
        if (couples.size() > 1)
            text += QString::fromLatin1(marriage ? "(%1)" : " (%1)").arg(i + 1);
        if (marriage && !ShownDates::of(marriage).isEmpty())
            text += QLatin1Char(' ') + ShownDates::of(marriage);
        // A couple may have no partner recorded; its line then goes on without a name.
        if (const FTPerson* partner = couples[i]->partnerOf(person))
            text += QLatin1Char(' ') + BidiText::shownNameOf(partner);
        if (const QString place = PlaceParts::shownOf(marriage); !place.isEmpty())
            text += QStringLiteral(" %1 %2").arg(at, place);
        text += QLatin1Char('\n');
    }
    // Every death known has its "d." line, "date unknown" where it has no date (KnownDeath); none for a death
    // nothing states.
    if (const QString died = KnownDeath::shownDate(person); !died.isEmpty()) {
        text += L("DeathShort") + QStringLiteral(". ") + died;
        if (const QString place = PlaceParts::shownOf(person->death()); !place.isEmpty())
            text += QStringLiteral(" %1 %2").arg(at, place);
        text += QLatin1Char('\n');
    }
    // With none of these lines the text is empty, and appendAsString then writes nothing, not even
    // a paragraph.
    appendAsString(text, QStringLiteral("BDM"));

    if (m_options.titleOrOccupation && !person->title().isEmpty()) {
        // The text before ended its line, so the leading line feed leaves one empty paragraph
        // above the label.
        appendAsString(QStringLiteral("\n%1: ").arg(L("TitleOccu")), QStringLiteral("OtherLabel"));
        appendAsString(person->title() + QLatin1Char('\n'), QStringLiteral("Other"));
    }
    if (m_options.causeOfDeath && !person->causeOfDeath().isEmpty()) {
        appendAsString(QStringLiteral("\n%1: ").arg(L("CauseOfDeath")), QStringLiteral("OtherLabel"));
        appendAsString(person->causeOfDeath() + QLatin1Char('\n'), QStringLiteral("Other"));
    }
}

// Writes a bold heading and, in the same paragraph, the names separated by commas; an empty list
// writes no heading. The heading names m_person, so this needs a running generateStory.
void StoryGenerator::printRelatives(const QList<FTPerson*>& people, const QString& label, const FTPerson* siblingsOf)
{
    if (people.isEmpty())
        return;
    appendAsString(
        QStringLiteral("\n%1'%2 %3: ")
            .arg(BidiText::shownName(m_person->firstName()), L("possessiveSuffix"), label),
        QStringLiteral("RelsLabel"));
    QStringList names;
    names.reserve(people.size());
    for (const FTPerson* p : people) {
        const QString kind = siblingsOf ? LinkKinds::siblingMark(siblingsOf, p) : QString();
        // The year is taken from m_births, not from the birth event, so that the rule for withheld
        // births holds in these lists too.
        names << BidiText::shownNameOf(p) + m_births.birthYearSuffix(p)
                + (kind.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(kind));
    }
    appendAsString(names.join(QStringLiteral(", ")) + QLatin1Char('\n'), QStringLiteral("Rels"));
}

// Lists each cited source once, by number, with the references to it indented below.
void StoryGenerator::printPersonsSourceReferences(FTPerson* person)
{
    QList<FTSourceRel*> citations = person->allSourceRels();
    if (citations.isEmpty())
        return;
    appendAsString(QStringLiteral("\n%1\n").arg(L("SourceReferences")), QStringLiteral("SourcesHeader"));
    // A citation without a source counts as number 0 and so sorts before sources with positive
    // numbers.
    auto number = [](const FTSourceRel* c) { return c->source() ? c->source()->numericId() : 0; };
    // Sorting brings the citations of one source together, which the loop relies on since it
    // compares only with the one before. The stable sort keeps their given order within a source.
    std::stable_sort(citations.begin(), citations.end(),
                     [&number](const FTSourceRel* a, const FTSourceRel* b) { return number(a) < number(b); });
    QString list;
    const FTSource* previous = nullptr;
    bool first = true;
    for (const FTSourceRel* citation : std::as_const(citations)) {
        const FTSource* source = citation->source();
        // The first citation needs its own test: previous starts as null, so a citation without a
        // source would otherwise look like a repeat and get no numbered line.
        if (first || source != previous) {
            if (!first)
                list += QLatin1Char('\n');
            QString description = source ? source->shortDescription() : QString();
            // A description of several lines is folded into one, so that the numbered entry stays
            // a single paragraph.
            description.replace(QLatin1Char('\n'), QStringLiteral(", "));
            list += QStringLiteral("\n%1. %2").arg(number(citation)).arg(description);
        }
        first = false;
        previous = source;
        // A citation without a reference adds no line of its own, but its source is still listed.
        if (!citation->reference().isEmpty()) {
            list += QStringLiteral("\n  -  %1 = %2").arg(L("Reference"), citation->reference());
            if (!citation->itemDescribed().isEmpty())
                list += QStringLiteral(" (%1)").arg(citation->itemDescribed());
        }
    }
    appendAsString(list + QStringLiteral("\n\n"), QStringLiteral("Sources"));
}

// Text of nothing but white space writes no heading. The heading's style is the given style name
// with "Header" added, so a new style needs both entries in the table of attributesForStyle.
void StoryGenerator::printPersonsText(const QString& text, const QString& headingKey, const QString& style)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    appendAsString(QStringLiteral("\n%1\n\n").arg(LocalizedString(headingKey)), style + QStringLiteral("Header"));
    appendAsString(trimmed + QLatin1Char('\n'), style);
}

// Writes one row per event: date, age, label and place, then the temple details and a note number.
// The notes themselves are gathered separately and follow after the last row.
void StoryGenerator::printPersonsEvents(FTPerson* person)
{
    Rows rows = createEventInfoArray(person);
    // The reordering comes before the loop, so that the note numbers follow the order on the page.
    m_births.putWithheldFirst(rows);
    const FTEvent* birth = person->birth();
    // Every age in the list is counted from the person's birth: none is given while that birth is left out.
    const bool agesWithheld = m_births.withholdsYearOf(person);
    const QString noteWord = L("Note");
    QString list;
    QString notesText;
    long noteNumber = 0;
    if (!rows.empty()) {
        appendAsString(QStringLiteral("\n%1 %2'%3 %4\n\n")
                           .arg(L("EventsIn"), BidiText::shownNameOf(person), L("possessiveSuffix"), L("life")),
            QStringLiteral("EventsHeader"));
        for (const auto& row : rows) {
            const FTEvent* event = row->pEvent();
            const FTPerson* owner = row->owner();
            // A relative's age in the row's text ("Married Ann Hart (aged 27)") would give that relative's birth.
            row->setOwnersAgeShown(!m_births.withholdsYearOf(owner));
            // Date and place can still be changed by withholdDateAndPlace below, so the row may be
            // put together only after that call.
            QString date = KnownDeath::shownDateOf(event, owner);
            QString place = PlaceParts::shownOf(event);
            // A birth left out, or the christening or baptism it could be taken from, keeps neither its date nor
            // its place, nor the age at it.
            const bool birthWithheld = m_births.withholdDateAndPlace(event, owner, date, place);
            const int age = agesWithheld || birthWithheld ? 0 : event->yearsSince(birth);
            // A withheld age reads "-", as in the reports: a "0" would be taken for an age. Without the year of
            // the event or of the birth there is no age to give, and the column stays blank; a "0" is an age
            // only when both years are known.
            const bool ageKnown = event->year() != 0 && birth && birth->year() != 0;
            // The withheld case must be tested first, because the age was set to 0 for it. An
            // event 27 years after the birth gives "27", one in the year of birth "0".
            const QString ageText = agesWithheld || birthWithheld ? QStringLiteral("  - ")
                : age > 0                                         ? QString::number(age)
                : ageKnown                                        ? QStringLiteral("  0 ")
                                                                  : QStringLiteral("    ");
            // Must come after setOwnersAgeShown, since the label can contain the owner's age.
            const QString label = row->eventName([](const QString& name) { return BidiText::shownName(name); });
            const QString lds = event->ldsStatusAndTempleCode();
            QString notes = event->notes();
            // Relatives' own events are listed without their notes; marriages keep theirs.
            const int type = event->type();
            if ((type == FTEvent::BirthEvent || type == FTEvent::DeathEvent || type == FTEvent::OtherPersonalEvent)
                && row->owner() != person)
                notes.clear();
            // Dates are padded to 12 characters and longer ones are kept whole; the tab then
            // brings the age to the common tab stop.
            const QString start =
                QStringLiteral("%1\t %2 - %3; %4").arg(date.leftJustified(12), ageText, label, place);
            if (!notes.isEmpty()) {
                // Counted after relatives' notes were cleared, so the numbers have no gaps. The
                // same number stands in the row and before the note's text.
                ++noteNumber;
                list += QStringLiteral("%1 %2 (%3.%4)").arg(start, lds, noteWord, QString::number(noteNumber));
                notesText += QStringLiteral("\n(%1.%2) %3\n").arg(noteWord, QString::number(noteNumber), notes);
            } else {
                list += start;
                if (!lds.isEmpty())
                    list += QStringLiteral("; ") + lds;
            }
            list += QLatin1Char('\n');
        }
    }
    list += notesText + QLatin1Char('\n');
    appendAsString(list, QStringLiteral("Events"));
}

// Chooses whose events the story takes and lets the person build the rows.
StoryGenerator::Rows StoryGenerator::createEventInfoArray(FTPerson* person)
{
    const FTEvent* birth = person->birth();
    const FTEvent* death = person->death();
    // In both fields 0 stands for a missing event.
    m_lBirthDate = birth ? birth->lDate() : 0;
    m_lDeathDate = death ? death->lDate() : 0;
    EventListOptions options;
    // Without this option the setting keeps the default of EventListOptions.
    if (m_options.includeOthersEvents)
        options.relatives = EventListOptions::Relatives::CouplesChildrenAndParents;
    options.takesLinkType = [this](int type) { return takesEventsOfKind(type); };
    options.births = &m_births;
    return person->createEventInfoArray(options);
}

// Step-children and step-parents come in only with "soIncludeStepRels" (and the step relations' group), adopted
// children and parents with the adoptive relations' group: no row names a relative the Story's lists leave out, and
// of every relative taken the same events are (a step child's birth as a natural child's).
bool StoryGenerator::takesEventsOfKind(int type) const
{
    // A step link needs both the option and the group's bit, whereas the lists of relatives ask
    // for the bit alone. Kinds other than step and adopted, foster among them, pass without a
    // test.
    const int kind = LinkKinds::kindOf(type);
    if (kind == FTPcRel::kStep)
        return m_options.includeStepRels && (m_options.scope & StoryOptions::StepRels);
    return kind != FTPcRel::kAdopted || (m_options.scope & StoryOptions::AdoptedRels);
}

// Puts the generated document before, after or in place of the story's text. A mode that is none
// of these answers false and leaves the story as it was.
bool StoryGenerator::insertGeneratedText(QTextDocument& story, const QTextDocument& generated, qlonglong mode)
{
    QTextCursor cursor(&story);
    std::optional<QTextBlockFormat> joined;
    switch (mode) {
    case StoryOptions::Prepend:
        // The format has to be saved now, because the insertion will overwrite it. An empty story
        // has no paragraph worth keeping.
        if (!story.isEmpty())
            joined = story.begin().blockFormat();
        break;
    case StoryOptions::Append:
        cursor.movePosition(QTextCursor::End);
        // Generated text starts in a paragraph of its own, unless the story already ends with an
        // empty one.
        if (!cursor.block().text().isEmpty())
            cursor.insertBlock();
        break;
    case StoryOptions::Replace:
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        break;
    default:
        return false;
    }
    // A number is kept rather than a block: the insertion adds paragraphs from here on, so the
    // first generated one still has this number afterwards.
    const int first = cursor.blockNumber();
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&generated));
    // Where the two texts meet, Qt hands the paragraphs each other's formats: every generated paragraph gets
    // its own again, and the story's first paragraph, joined to the generated text's last (empty) one, its own.
    QTextBlock target = story.findBlockByNumber(first);
    // Walks both documents in step. With "A", "B" and an empty paragraph put before a story that
    // starts with "X", the pairs are A with A, B with B, and the empty one with X.
    for (QTextBlock source = generated.begin(); source.isValid() && target.isValid();
         source = source.next(), target = target.next()) {
        // True only for the last generated paragraph, when it is empty and the text was put before
        // a story that was not; "X" then gets its saved format back.
        const bool joins = joined && !source.next().isValid() && source.text().isEmpty();
        QTextCursor(target).setBlockFormat(joins ? *joined : source.blockFormat());
    }
    cursor.endEditBlock();
    return true;
}
