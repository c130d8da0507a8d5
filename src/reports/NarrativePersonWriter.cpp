/*
 * Writes one person's section of a narrative report as RTF. printIndividualsInfo() is the way in:
 * it writes either a single line or a run of paragraphs, from the name through relatives, sources
 * and notes to the events. The methods take g, the person's distance in generations from the
 * selected person, and w, the indent of one generation; headings stand at g * w and most other
 * paragraphs one step deeper. The first name of the person being written is kept for the headings
 * of relatives, m_births decides what may be told of living people, and m_ok records whether a
 * write failed.
 */
#include "reports/NarrativePersonWriter.h"

#include "reports/ReportEventList.h"

#include "model/EventInfo.h"
#include "model/FTEvent.h"
#include "model/FTOriginalPicture.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTProjectView.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/FTSpouseRel.h"
#include "model/FamilyNames.h"
#include "model/LinkKinds.h"
#include "model/UtilsPics.h"
#include "model/PlaceParts.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "shell/RtfWriter.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/store/TextMatch.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSizeF>

#include <QSet>

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// User text inside RTF, in the paragraph it is written into.
QString t(const QString& text)
{
    return RtfWriter::rtfText(text, false);
}

// The test for no event has to come first, since a member function cannot be called through a null
// pointer. Fields other than the place are read directly through the pointer passed.
QString eventText(const FTEvent* event, QString (FTEvent::*field)() const)
{
    // A place shows the parts that hold something.
    return !event ? QString() : field == &FTEvent::place ? PlaceParts::shownOf(event) : (event->*field)();
}

// Ahnentafel numbers double for a father and double plus one for a mother, so the binary form
// spells out the path. 12 is 1100: after the leading 1 for the root person, 1 is the mother, 0 her
// father and 0 his father.
QString numberText(quint64 n, bool binary)
{
    return QString::number(n, binary ? 2 : 10);
}

enum EventType { kBirth = 300, kDeath = 301, kOtherPersonal = 303 };
}

// m_births is given the result of isAliveText(), which reads m_layout, so m_layout has to be
// declared before m_births in the class: members are initialized in the order of their
// declaration. Without a selected person the first name kept for the relationship lines is empty.
NarrativePersonWriter::NarrativePersonWriter(RtfWriter& writer, const NarrativeReportOptions& options, Layout layout,
    FTProjectView* view, FTPerson* selectedPerson)
    : m_writer(writer)
    , m_options(options)
    , m_layout(layout)
    , m_view(view)
    , m_selected(selectedPerson)
    , m_selectedPersonsFirstName(firstWord(selectedPerson ? selectedPerson->name() : QString()))
    , m_binaryNumbers(UserDefaults::standard().boolForKey(QStringLiteral("binaryAhnentafelNumbers")))
    , m_births(options.bIncludeLivingBirthDates, isAliveText())
{
}

// A failure is kept in m_ok instead of being returned, so the printing methods need not test each
// piece. A later write that succeeds does not clear it.
void NarrativePersonWriter::write(const QString& rtf)
{
    if (!m_writer.write(rtf))
        m_ok = false;
}

// "Ann Mary Hart" gives "Ann", and leading spaces are passed over. A name of nothing but spaces
// has no words and is returned as it is, since first() must not be called on an empty list.
QString NarrativePersonWriter::firstWord(const QString& name)
{
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? name : words.first();
}

// The link kinds are flags that combine into a mask, so one call fetches natural and adopted
// children together when the option treats them alike.
QList<FTPerson*> NarrativePersonWriter::childrenOf(const FTPerson* person) const
{
    return person->childrenOfType(
        m_options.showAdoptedChildrenAsNaturalChildren ? FTPcRel::kNatural | FTPcRel::kAdopted : FTPcRel::kNatural);
}

QString NarrativePersonWriter::isAliveText() const
{
    return m_layout == Layout::ByGeneration ? QStringLiteral("Living") : L("IsAlive");
}

// Answers "?" without a view and for a person the view has no number for, so a heading has
// something before its full stop in either case.
QString NarrativePersonWriter::firstNumberText(const FTPerson* person) const
{
    const QList<quint64> numbers = m_view ? m_view->ahnentafelNumbersFor(person) : QList<quint64>();
    return numbers.isEmpty() ? QStringLiteral("?") : QString::number(numbers.first());
}

// ---- The entry ---------------------------------------------------------------------------------------------------

void NarrativePersonWriter::printIndividualsInfo(FTPerson* person, int g, int w)
{
    if (!person)
        return;
    // Must be set before any section is printed: printRelatives() heads its lists with this name,
    // and a stale one would put the previous person's name over them.
    m_currentPersonsFirstName = firstWord(person->name());
    // The one-line form replaces the whole section: pictures, relatives, sources, notes and events
    // are all left out, whatever their own options say.
    if (m_options.oneLinePerPerson) {
        printIndentedInfoFor(person, g, w);
        return;
    }
    printPersonsName(person, g, w);
    if (m_options.includeDefaultPicture)
        printPictureLine(person, g, w);
    printPersonsRelationshipToSelectedPerson(person, g, w);
    printPersonsBirthMarriageAndDeathInfo(person, g, w);
    printParentsAndChildren(person, g, w);
    printRelatives(person->siblings(), g, w, L("Siblings"),
        [person](const FTPerson* sibling) { return LinkKinds::siblingMark(person, sibling); });
    // Only the selected person, at generation 0, gets the wider circle of grandparents, cousins
    // and in-laws.
    if (g == 0 && m_options.printRelsOfSelectedPerson)
        printPersonsRelatives(person, 0, w);
    if (m_options.includeSourceRefs)
        printPersonsSourceReferences(person, g, w);
    printPersonsNotes(person, g, w);
    if (m_options.bPrintComments)
        printPersonsComments(person, g, w);
    printPersonsEvents(person, g, w);
}

void NarrativePersonWriter::printIndentedInfoFor(FTPerson* person, int g, int w)
{
    QString s;
    if (m_layout == Layout::ByGeneration) {
        // A line of its own, not kept with the next: kept, every line would be.
        s += QStringLiteral("\\pard\\plain \\s5\\f0\\fs28\\li%1\\sb280\\sa100\\b ").arg(g * w) + kCrLf;
        s += firstNumberText(person) + QLatin1Char('.');
    } else {
        // The outline is indented by one tab per generation. At g = 2 the line starts with two
        // tabs and "-2." in an ancestors report or "2." in a descendants report; the selected
        // person, at 0, has no number.
        s += QStringLiteral("\\tab ").repeated(g);
        if (g > 0)
            s += QString::fromLatin1(m_options.reportType == NarrativeReportOptions::Ancestors ? "-%1." : "%1.").arg(g);
    }
    s += QLatin1Char(' ') + t(person->name());
    s += QStringLiteral(", ") + t(person->gender());
    const FTEvent* birth = person->birth();
    if (m_births.withholdsBirthOf(person))
        s += QStringLiteral(", Living");
    else if (const QString date = ShownDates::of(birth); !date.isEmpty())
        s += QStringLiteral(", %1. ").arg(t(L("BirthShort"))) + t(date);
    if (const QString date = KnownDeath::shownDate(person); !date.isEmpty())
        s += QStringLiteral(", %1. ").arg(t(L("DeathShort"))) + t(date);
    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    for (qsizetype i = 0; i < couples.size(); ++i) {
        const FTSpouseRel* couple = couples[i];
        // The comma stands before a partner without a marriage as well as before one with it.
        s += couple->marriage() ? QStringLiteral(", %1.").arg(t(L("MarriageShort"))) : QStringLiteral(", +.");
        if (couples.size() > 1)
            s += QStringLiteral("(%1)").arg(i + 1);
        if (const QString date = ShownDates::of(couple->marriage()); !date.isEmpty())
            s += QLatin1Char(' ') + t(date);
        const FTPerson* partner = couple->partnerOf(person);
        s += QLatin1Char(' ') + t(partner ? partner->name() : QString()) + QLatin1Char(' ');
    }
    // The line's paragraph is closed here whichever way it was opened. In the outline form no
    // paragraph formatting was set above, so the line takes what is in force before it.
    s += QStringLiteral("\\par ") + kCrLf;
    write(s);
}

void NarrativePersonWriter::printReferAbove(FTPerson* person, int g, int w)
{
    if (!person)
        return;
    // Stands in place of the section of a person already written. By generation, someone with the
    // numbers 4 and 12 reads "12. (...) Ann Hart has occurred previously as number 4". The other
    // layouts point back to that person's ancestors or descendants, as tabs in the one-line form
    // and as an indented paragraph otherwise.
    QString s;
    if (m_layout == Layout::ByGeneration) {
        const QList<quint64> numbers = m_view ? m_view->ahnentafelNumbersFor(person) : QList<quint64>();
        s += QStringLiteral("\\pard\\plain \\s7\\f0\\fs20\\li%1\\cf6\\par \\b0 ").arg(g * w) + kCrLf;
        s += QStringLiteral("%1. (...) ").arg(numbers.size() > 1 ? QString::number(numbers[1]) : QStringLiteral("?"));
        s += t(person->name());
        s += QStringLiteral(" has occurred previously as number %1")
                 .arg(numbers.isEmpty() ? QStringLiteral("?") : QString::number(numbers.first()));
    } else {
        if (m_options.oneLinePerPerson)
            s += QStringLiteral("\\tab ").repeated(g);
        else
            s += QStringLiteral("\\pard\\plain \\s7\\qj\\f0\\fs20\\li%1\\cf6\\par \\b0 ").arg((g + 1) * w) + kCrLf;
        s += QStringLiteral(" (...) ") + t(L("ReferAbove")) + QLatin1Char(' ') + t(person->name())
            + QStringLiteral("'s ")
            + t(L(m_options.reportType == NarrativeReportOptions::Ancestors ? "Ancestors" : "Descendants"));
    }
    s += QStringLiteral(" \\par ") + kCrLf;
    write(s);
}

// ---- The paragraphs of a section ---------------------------------------------------------------------------------

void NarrativePersonWriter::printPersonsName(FTPerson* person, int g, int w)
{
    // The \keepn holds the heading on the same page as the paragraph after it. The number in front
    // is the person's first ahnentafel number by generation, and otherwise the generation itself,
    // with a minus sign for ancestors.
    QString s = QStringLiteral("\\pard\\plain \\s1\\f2\\fs28\\li%1\\sb280\\sa100\\b\\keepn ").arg(g * w) + kCrLf;
    if (m_layout == Layout::ByGeneration) {
        s += t(firstNumberText(person)) + QStringLiteral(". ");
    } else if (g > 0) {
        s += QString::fromLatin1(m_options.reportType == NarrativeReportOptions::Ancestors ? "-%1. " : "%1. ").arg(g);
    }
    s += t(m_births.nameWithBirthAndDeathYears(person)) + kCrLf;
    s += QStringLiteral("\\par \\b0 ") + kCrLf;
    // The word processor's index: the family name a person is listed under, then the given names and the suffixes
    // ("SMITH, Tom Jr."), so that Tom SMITH Jr. stands among the SMITHs and apart from his father.
    if (m_layout == Layout::Narrative) {
        const QString family = person->familyName();
        const QString listed = FamilyNames::listedUnder(*person);
        // What the family name holds beyond the listed name is the suffix: "SMITH Jr." listed
        // under "SMITH" leaves "Jr.". When the family name does not start with the listed one
        // there is nothing to cut off, and the entry goes without a suffix.
        const QString suffixes = family.startsWith(listed) ? family.mid(listed.size()).trimmed() : QString();
        const QString given = suffixes.isEmpty() ? person->givenNames() : person->givenNames() + u' ' + suffixes;
        // The index's heading as it reads: an imported "St.\u00a0John" is one entry with a typed "St. John".
        s += QStringLiteral("{ \\xe \\v ") + t(TextMatch::asRead(listed)) + QStringLiteral(", ") + t(given)
            + QStringLiteral(" }");
    }
    write(s);
}

// The largest 3:4 portrait that fits the picture, centred along the side that is cut. A 400 by 400
// picture keeps 300 by 400 starting at x = 50; a 300 by 500 one keeps 300 by 400 starting at y =
// 50.
QRectF NarrativePersonWriter::portraitCrop(const QSizeF& size)
{
    const double W = size.width(), H = size.height();
    if (W > 0.75 * H)
        return QRectF((W - 0.75 * H) / 2, 0, 0.75 * H, H);
    return QRectF(0, (H - W / 0.75) / 2, W, W / 0.75);
}

// Picture data stored in the database comes before the file, which is read only when nothing is
// stored or the stored data is empty, and then with the picture's saved cut. The image is null for
// a person without a default picture, so callers test it.
QImage NarrativePersonWriter::defaultThumbnail(const FTPerson* person)
{
    FTPicture* picture = person ? person->defaultPicture() : nullptr;
    if (!picture)
        return {};
    if (const FTOriginalPicture* stored = picture->originalPicture()) {
        const QByteArray data = stored->data();
        if (!data.isEmpty())
            return QImage::fromData(data);
    }
    return UtilsPics::thumbnailImageForFile(picture->filename(), UtilsPics::rectFromString(picture->rclCut()));
}

// One paragraph of person, partners and, by option, children, joined by " + " with " => " before
// the first child. Whoever has no usable thumbnail stands there by first name. `count` goes up for
// pictures drawn, not for names.
void NarrativePersonWriter::printPictureLine(FTPerson* person, int g, int w)
{
    write(QStringLiteral("\\pard\\plain \\s26\\f2\\fs20\\li%1\\b0\\keepn ").arg(g * w) + kCrLf);
    int count = 0;
    if (const QImage thumbnail = defaultThumbnail(person); !thumbnail.isNull() && thumbnail.width() != 0)
        printDefaultPicture(person, thumbnail, &count, 1.0);
    else
        write(t(person->firstName()));
    for (FTPerson* spouse : person->spouses()) {
        const QImage thumbnail = defaultThumbnail(spouse);
        if (!thumbnail.isNull() && thumbnail.width() != 0) {
            write(QStringLiteral(" + "));
            printDefaultPicture(spouse, thumbnail, &count, 1.0);
        } else {
            write(QStringLiteral(" + ") + t(spouse->firstName()));
        }
    }
    // The line is broken only from five pictures on: a person with three partners, all with
    // pictures, makes four, and the children still follow on the same line.
    if (m_options.includeChildrensPictures) {
        // Many pictures of the couple put the children on a line of their own.
        if (count > 4) {
            write(QStringLiteral("\\par \n"));
            count = 0;
        }
        bool first = true;
        for (FTPerson* child : childrenOf(person)) {
            write(first ? QStringLiteral(" => ") : QStringLiteral(" + "));
            first = false;
            if (const QImage thumbnail = defaultThumbnail(child); !thumbnail.isNull())
                printDefaultPicture(child, thumbnail, &count, 0.5);
            else
                write(t(child->firstName()));
        }
    }
    write(QStringLiteral("\\par \n"));
}

// Draws the first name and a frame onto a copy and hands that to the writer. `scale` sets the size
// asked for: 60 by 80 for the couple at 1.0, 30 by 40 for a child at 0.5. The count is raised only
// once there is an image to write.
void NarrativePersonWriter::printDefaultPicture(FTPerson* person, const QImage& thumbnail, int* count, double scale)
{
    const FTPicture* picture = person ? person->defaultPicture() : nullptr;
    if (!picture || thumbnail.isNull())
        return;
    // Saved maps are known by their file name alone: the option leaves out a picture whose path
    // contains "/Map_".
    if (m_options.excludeGoogleMaps && picture->filename().contains(QLatin1String("/Map_")))
        return;
    const double W = thumbnail.width(), H = thumbnail.height();
    const QRectF crop = m_options.cropImagesTo4x3Portrait ? portraitCrop(QSizeF(W, H)) : QRectF(0, 0, W, H);
    // The conversion gives the painter a format it can draw on; QPainter does not paint on images
    // with a colour table, which a GIF or PNG may load as.
    QImage image
        = UtilsPics::makeThumbnailImageFrom(thumbnail, crop).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    {
        // The painter lives in a block of its own, so that drawing has ended before the image goes
        // to the writer.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(9);
        painter.setFont(font);
        // The first name along the foot of the picture, white on grey.
        const QString label = QStringLiteral(" %1 ").arg(person->firstName());
        // The band is 13 pixels high and ends one pixel above the foot: in an image 80 high it
        // runs from 66 to 79. The grey lies only behind the text and is clipped to the image when
        // a long name is wider than the picture.
        const QRectF band(0, image.height() - 14, image.width(), 13);
        const QRectF text = painter.boundingRect(band, Qt::AlignCenter, label);
        painter.fillRect(text.intersected(QRectF(image.rect())), Qt::gray);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, label);
        painter.setPen(QPen(Qt::black, 0.5));
        painter.setBrush(Qt::NoBrush);
        // A pen 0.5 wide reaches a quarter pixel to either side of its line, so the frame is drawn
        // a quarter pixel inside the edge and is not cut off.
        painter.drawRect(QRectF(image.rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
    ++*count;
    if (!m_writer.writePicture(
            image, person->name(), QString::number(person->numericId()), QSizeF(scale * 60, scale * 80)))
        m_ok = false;
}

// A parent or child is generation 1 and a grandparent or grandchild 2, so the number of "Great"s
// is g - 2. With the abbreviation "x Great ", g = 4 gives "Great Great Grandfather" and g = 6
// gives "4x Great Grandfather".
QString NarrativePersonWriter::relationshipWord(const FTPerson* person, int g) const
{
    QString word;
    const QString abbreviation = L("generationalAbbrev");
    if (g > 5) {
        word = QString::number(g - 2) + abbreviation;
    } else if (g >= 3) {
        // The abbreviation is worded to follow a count ("4x Great "); repeated, it goes without the count's sign.
        QString unit = abbreviation;
        if (unit.startsWith(QLatin1Char('x')))
            unit = unit.mid(1).trimmed() + QLatin1Char(' ');
        word = unit.repeated(g - 2);
    }
    const bool male = person->gender() == L("MaleShort");
    const bool female = person->gender() == L("FemaleShort");
    const bool up = m_layout == Layout::ByGeneration || m_options.reportType == NarrativeReportOptions::Ancestors;
    if (up) {
        // A person of unknown sex is a parent, not nothing.
        if (male)
            word += L(g == 1 ? "Father" : "Grandfather");
        else if (female)
            word += L(g == 1 ? "Mother" : "Grandmother");
        else
            word += L(g == 1 ? "Parent" : "Grandparent");
    } else if (g == 1) {
        // A child of the selected person by the kind of their link: the report follows adopted children too.
        int kind = FTPcRel::kNatural;
        // A person may be linked to the selected person more than once. A natural link settles the
        // matter and ends the search; otherwise the last link found gives the kind. With no link
        // at all the word is that for a natural child.
        for (const FTPcRel* link : m_selected ? m_selected->childRels() : QList<FTPcRel*>())
            if (link->child() == person) {
                kind = link->pcRelType();
                if (LinkKinds::kindOf(kind) == FTPcRel::kNatural)
                    break;
            }
        word += LinkKinds::childWord(kind, person);
    } else {
        word += L(male         ? "Grandson"
                : female ? "Granddaughter"
                         : "Grandchild");
    }
    return word;
}

void NarrativePersonWriter::printPersonsRelationshipToSelectedPerson(FTPerson* person, int g, int w)
{
    // The selected person has no relationship to themselves to print.
    if (g <= 0)
        return;
    const bool byGeneration = m_layout == Layout::ByGeneration;
    QString s = QStringLiteral("\\pard\\plain \\s8\\f0\\fs%1\\li%2\\b0 ").arg(byGeneration ? 24 : 20).arg((g + 1) * w)
        + kCrLf;
    s += QStringLiteral(" \\par ") + kCrLf;
    s += t(m_selectedPersonsFirstName) + QStringLiteral("'s ") + t(relationshipWord(person, g));
    // Left out by generation, where the heading already carries the person's number.
    if (!byGeneration && m_options.includeAhnentafelNumbers)
        s += ahnentafelNumbersText(person);
    s += QStringLiteral("\\par ") + kCrLf;
    write(s);
}

QString NarrativePersonWriter::ahnentafelNumbersText(const FTPerson* person) const
{
    if (!m_view)
        return QStringLiteral(", ");
    const QList<quint64> numbers = m_view->ahnentafelNumbersFor(person);
    // An ancestor reached along many lines would fill the paragraph with numbers. Above the limit
    // the text gives the count of paths and the name of the root person they lead from instead of
    // the list.
    if (numbers.size() > FTProjectView::kShownAhnentafelNumbers) {
        const FTPerson* root = m_view->rootPersonInAncestralView();
        return QStringLiteral(", %1").arg(m_view->ahnentafelPathCount(person)) + t(L("AhnentafelPaths"))
            + t(root ? root->name() : QString());
    }
    QString text;
    // The label goes in front of the first number written and a comma before each later one, so a
    // skipped zero leaves no stray comma. The numbers 4 and 12 read "= 4, 12", or "= 100, 1100" in
    // binary.
    for (quint64 n : numbers) {
        if (n == 0)
            continue;
        text += text.isEmpty()
            ? t(Counted::text(numbers.size(), "AhnentafelNumbers")) + QStringLiteral(" = ")
            : QStringLiteral(", ");
        text += numberText(n, m_binaryNumbers);
    }
    return QStringLiteral(", ") + text;
}

// Birth, couples and death are lines under one paragraph format, with title and cause of death set
// apart after them. All are gathered in one string and written once at the end, so a person with
// none of them still gets the opening format.
void NarrativePersonWriter::printPersonsBirthMarriageAndDeathInfo(FTPerson* person, int g, int w)
{
    const QString at = QLatin1Char(' ') + t(L("ConjunctiveAt")) + QLatin1Char(' ');
    QString s = QStringLiteral("\\pard\\plain \\s5\\f0\\fs20\\li%1\\b0 ").arg((g + 1) * w) + kCrLf;

    // No birth line for a person with no birth recorded: "b." alone, or the word standing for a birth left out,
    // would tell of one.
    const FTEvent* birth = person->birth();
    const QString birthDate = ShownDates::of(birth);
    const QString birthPlace = eventText(birth, &FTEvent::place);
    if (!birthDate.isEmpty() || !birthPlace.isEmpty()) {
        s += t(L("BirthShort")) + QLatin1Char('.');
        // The word stands for date and place together. The place is dropped as well, since it
        // would tell where a living person was born.
        if (m_births.withholdsBirthOf(person)) {
            s += QLatin1Char(' ') + t(m_births.word());
        } else {
            if (!birthDate.isEmpty())
                s += QLatin1Char(' ') + t(birthDate);
            if (!birthPlace.isEmpty())
                s += at + t(birthPlace);
        }
        s += QStringLiteral(" \\par ") + kCrLf;
    }

    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    for (qsizetype i = 0; i < couples.size(); ++i) {
        const FTSpouseRel* couple = couples[i];
        const FTEvent* marriage = couple->marriage();
        // "+." marks a couple without a marriage event. The number in brackets appears only with
        // two or more couples, so a single marriage reads "m." and not "m.(1)" where that is the
        // abbreviation.
        s += marriage ? t(L("MarriageShort")) + QLatin1Char('.') : QStringLiteral("+.");
        if (couples.size() > 1)
            s += QStringLiteral("(%1)").arg(i + 1);
        if (const QString date = ShownDates::of(marriage); !date.isEmpty())
            s += QLatin1Char(' ') + t(date);
        const FTPerson* partner = couple->partnerOf(person);
        s += QLatin1Char(' ') + t(partner ? partner->name() : QString()) + QLatin1Char(' ');
        if (const QString place = eventText(marriage, &FTEvent::place); !place.isEmpty())
            s += at + t(place);
        s += QStringLiteral("\\par ") + kCrLf;
    }

    // Every death known has its "d." line, "date unknown" where it has no date (KnownDeath); none for a person
    // with no death recorded.
    const FTEvent* death = person->death();
    const QString deathDate = KnownDeath::shownDate(person);
    const QString deathPlace = eventText(death, &FTEvent::place);
    if (!deathDate.isEmpty()) {
        s += t(L("DeathShort")) + QLatin1Char('.');
        s += QLatin1Char(' ') + t(deathDate);
        if (!deathPlace.isEmpty())
            s += at + t(deathPlace);
        s += QStringLiteral(" \\par ") + kCrLf;
    }

    const bool byGeneration = m_layout == Layout::ByGeneration;
    // Appends to `s` through a reference, so its paragraphs fall in the order of the calls. Each
    // call sets the format anew with \pard, because it changes the style from that of the lines
    // above.
    auto labelled = [&s, g, w](const QString& label, const QString& value) {
        s += QStringLiteral("\\pard\\plain \\s6\\f0\\fs20\\li%1\\b0 ").arg((g + 1) * w) + kCrLf;
        s += QStringLiteral("\\par ") + kCrLf;
        s += QStringLiteral("\\b ") + t(label) + QStringLiteral(" \\b0 ") + t(value) + QLatin1Char(' ');
        s += QStringLiteral("\\par ") + kCrLf;
    };
    if (const QString title = person->title(); !title.isEmpty())
        labelled(byGeneration ? QStringLiteral("Title/Occupation:") : L("TitleOccu"), title);
    if (const QString cause = person->causeOfDeath(); !cause.isEmpty())
        labelled(byGeneration ? QStringLiteral("Cause of Death:") : L("CauseOfDeath") + QLatin1Char(':'), cause);
    write(s);
}

void NarrativePersonWriter::printParentsAndChildren(FTPerson* person, int g, int w)
{
    // Every parent and child under the heading of their kind, as the events list names them: step parents only
    // with the step relations they bring into the events (step children are always listed), and adopted children
    // among the natural ones when the options say so, each named by the kind of their link.
    for (const LinkKinds::Group& group : LinkKinds::parentsByKind(person))
        if (group.kind != FTPcRel::kStep || m_options.showStepRels)
            printRelatives(group.people, g, w, LinkKinds::parentsHeading(group.kind));
    const QList<LinkKinds::Group> children = LinkKinds::childrenByKind(person);
    const bool together = m_options.showAdoptedChildrenAsNaturalChildren;
    // With adopted children among the natural ones, the list is built from the links themselves
    // and not from the groups, which would put each kind in a block of its own. A child with
    // several links is listed once, by the first natural or adopted link met.
    if (together) {
        // In the order of the person's children, as the descent below follows them.
        QList<FTPerson*> natural;
        QSet<const FTPerson*> adopted;
        for (const FTPcRel* link : person->childRels()) {
            const int kind = LinkKinds::kindOf(link->pcRelType());
            FTPerson* child = link->child();
            if (!child || (kind != FTPcRel::kNatural && kind != FTPcRel::kAdopted) || natural.contains(child))
                continue;
            natural << child;
            if (kind == FTPcRel::kAdopted)
                adopted.insert(child);
        }
        // The empty string for a natural child makes printRelatives() leave out the brackets, so
        // only adopted children carry a mark.
        printRelatives(natural, g, w, LinkKinds::childrenHeading(FTPcRel::kNatural), [&adopted](const FTPerson* child) {
            return adopted.contains(child) ? LinkKinds::childWord(FTPcRel::kAdopted, child) : QString();
        });
    }
    // Natural and adopted children have been listed above when they go together, so their groups
    // are skipped here and nobody appears twice. Step, foster and other groups are printed either
    // way.
    for (const LinkKinds::Group& group : children)
        if (!together || (group.kind != FTPcRel::kNatural && group.kind != FTPcRel::kAdopted))
            printRelatives(group.people, g, w, LinkKinds::childrenHeading(group.kind));
}

// Writes one paragraph such as "Tom's Siblings: Ann (1980), Hal (Living person)", or nothing for
// an empty list, so callers need not test first. The year comes from m_births, which keeps a
// withheld birth out of relatives' lists too. `kindOf` may be an empty function; a text it returns
// follows the year in brackets of its own.
void NarrativePersonWriter::printRelatives(const QList<FTPerson*>& people, int g, int w, const QString& label,
    const std::function<QString(const FTPerson*)>& kindOf)
{
    if (people.isEmpty())
        return;
    QString s = QStringLiteral("\\pard\\plain \\s7\\qj\\f0\\fs20\\li%1\\par \\b0 ").arg((g + 1) * w) + kCrLf;
    s += QStringLiteral("\\b ") + t(m_currentPersonsFirstName) + QStringLiteral("'s ") + t(label)
        + QStringLiteral(": \\b0 ");
    for (qsizetype i = 0; i < people.size(); ++i) {
        const FTPerson* relative = people[i];
        if (i > 0)
            s += QStringLiteral(", ");
        s += t(relative->name()) + t(m_births.birthYearSuffix(relative));
        if (const QString kind = kindOf ? kindOf(relative) : QString(); !kind.isEmpty())
            s += QStringLiteral(" (%1)").arg(t(kind));
    }
    s += QStringLiteral("\\b0 \\par ") + kCrLf;
    write(s);
}

void NarrativePersonWriter::printPersonsRelatives(FTPerson* person, int g, int w)
{
    printRelatives(person->naturalGrandParents(), g, w, L("Grandparents"));
    printRelatives(person->grandChildren(), g, w, L("Grandchildren"));
    printRelatives(person->greatGrandChildren(), g, w, L("GGrandchildren"));
    printRelatives(person->parentsInLaw(), g, w, L("ParentsInLaw"));
    printRelatives(person->auntsAndUncles(), g, w, L("AuntsAndUncles"));
    printRelatives(person->cousins(), g, w, L("Cousins"));
    printRelatives(person->siblingsInLaw(), g, w, L("SiblingsInLaw"));
    printRelatives(person->nephewsAndNieces(), g, w, L("NephewsAndNieces"));
}

// Citations are put in the order of their sources' numbers, so that those of one source come
// together and its description is printed once above them. The sort is stable, which keeps the
// citations of a source in the order they were given. A citation without a source counts as number
// 0.
void NarrativePersonWriter::printPersonsSourceReferences(FTPerson* person, int g, int w)
{
    QList<FTSourceRel*> citations = person->allSourceRels();
    if (citations.isEmpty())
        return;
    auto number = [](const FTSourceRel* c) { return c->source() ? c->source()->numericId() : 0; };
    std::stable_sort(citations.begin(), citations.end(),
        [&number](const FTSourceRel* a, const FTSourceRel* b) { return number(a) < number(b); });
    QString s = QStringLiteral("\\pard\\plain \\s9\\f0\\fs20\\ql\\li%1\\cf8\\par \\b ").arg((g + 1) * w)
        + t(L("SourceReferences")) + QStringLiteral("\\b0 ") + kCrLf;
    const FTSource* previous = nullptr;
    bool first = true;
    for (const FTSourceRel* citation : citations) {
        const FTSource* source = citation->source();
        // `first` is needed because `previous` starts as null: a leading citation without a source
        // would compare equal to it and get no entry of its own.
        if (first || source != previous) {
            QString description = source
                ? source->shortDescriptionWithTitleInItalics([](const QString& text) { return t(text); })
                : QString();
            description.replace(QLatin1Char('\n'), QStringLiteral("  "));
            // The description goes in without t(): its text was escaped piece by piece through the
            // function passed to it, and escaping it again would print the codes for the italics
            // as text.
            s += QStringLiteral(" \\par \\par %1. ").arg(number(citation)) + description + QLatin1Char(' ');
        }
        first = false;
        previous = source;
        if (const QString reference = citation->reference(); !reference.isEmpty()) {
            s += QStringLiteral(" \\par  -  Reference = ") + t(reference);
            if (const QString item = citation->itemDescribed(); !item.isEmpty())
                s += QStringLiteral(" (") + t(item) + QLatin1Char(')');
        }
    }
    s += QStringLiteral("\\b0 \\par ") + kCrLf;
    write(s);
}

void NarrativePersonWriter::printPersonsNotes(FTPerson* person, int g, int w)
{
    // Trimmed before the test, so notes of nothing but blank lines print no heading.
    const QString notes = person->notes().trimmed();
    if (notes.isEmpty())
        return;
    write(QStringLiteral("\\pard\\plain \\s2\\f0\\fs20\\li%1\\cf6\\par \\b ").arg((g + 1) * w) + t(L("NotesHeading"))
        + QStringLiteral("\\b0 \\par \\par ") + RtfWriter::rtfText(notes, true) + QStringLiteral("\\b0 \\par ")
        + kCrLf);
}

void NarrativePersonWriter::printPersonsComments(FTPerson* person, int g, int w)
{
    // Built like the notes but with a style and colour of its own. The option to print comments is
    // tested by the caller, not here.
    const QString comments = person->comments().trimmed();
    if (comments.isEmpty())
        return;
    write(QStringLiteral("\\pard\\plain \\s24\\f0\\fs20\\li%1\\cf9\\par\\b ").arg((g + 1) * w) + t(L("CommentsHeading"))
        + QStringLiteral("\\b0 \\par \\par ") + RtfWriter::rtfText(comments, true) + QStringLiteral("\\b0 \\par ")
        + kCrLf);
}

void NarrativePersonWriter::printPersonsEvents(FTPerson* person, int g, int w)
{
    // Only the second list takes the choice about step relations; by generation that option has no
    // effect on the events. Both are given m_births while the rows are made.
    std::vector<std::unique_ptr<EventInfo>> rows = m_layout == Layout::ByGeneration
        ? person->createEventInfoArray(m_options.includeRelatedEvents, &m_births)
        : ReportEventList::createEventInfoArray(
            person, m_options.includeRelatedEvents, m_options.showStepRels, &m_births);
    m_births.putWithheldFirst(rows);
    const int indent = (g + 1) * w;
    QString s;
    if (!rows.empty()) {
        const QString heading
            = QStringLiteral("%1 %2'%3 %4").arg(L("EventsIn"), person->name(), L("possessiveSuffix"), L("life"));
        s += QStringLiteral("\\pard\\plain \\s23\\f0\\fs20\\li%1\\cf2\\par\\b ").arg(indent) + t(heading)
            + QStringLiteral("\\b0 \\par ") + kCrLf;
        // A hanging indent: with an indent of 400 the first line starts at 2100 - 1400 = 700, the
        // tab carries the text after the date to 1800, and wrapped lines continue at 2100.
        s += QStringLiteral("\\pard\\plain \\s23\\ql\\f0\\fs16\\fi%1\\li%2\\tx%3\\cf2\\par\\b0 ")
                 .arg(-1400)
                 .arg(indent + 1700)
                 .arg(indent + 1400)
            + kCrLf;
    }
    const QString note = t(L("Note"));
    QString endNotes;
    int noteNumber = 0;
    // Every age in the list of a person whose birth is left out is counted from that birth.
    const bool agesWithheld = m_births.withholdsYearOf(person);
    for (const auto& row : rows) {
        const FTEvent* event = row->pEvent();
        const FTPerson* owner = row->owner();
        if (!event)
            continue;
        // The row has to know whether it may show its owner's age before eventName() is asked for
        // the text below.
        row->setOwnersAgeShown(!m_births.withholdsYearOf(owner));
        QString date = KnownDeath::shownDateOf(event, owner);
        QString place = PlaceParts::shownOf(event);
        // A birth left out keeps neither its date nor its place, nor the age at it that would give its year.
        const bool birthWithheld = m_births.withholdDateAndPlace(event, owner, date, place);
        // Years since this person's birth, not the owner's. A withheld age is set to 0 and so
        // prints as a dash, exactly as an event in the first year of life or before the birth
        // does.
        const int years = agesWithheld || birthWithheld ? 0 : event->yearsSince(person->birth());
        const QString age = years > 0 ? QString::number(years) : QStringLiteral(" - ");
        const QString name = row->eventName();
        const QString lds = event->ldsStatusAndTempleCode();
        QString notes = event->notes();
        // A relative's own birth, death or other event keeps its notes to itself; a marriage's are shared.
        const int type = event->type();
        if ((type == kBirth || type == kDeath || type == kOtherPersonal) && owner != person)
            notes.clear();

        // Padding to 12 characters lengthens short dates but cuts nothing from longer ones.
        s += t(date.leftJustified(12)) + QStringLiteral("\\tab ") + t(age) + QStringLiteral(" - ") + t(name)
            + QStringLiteral("; ") + t(place);
        // Notes go one of two ways. As endnotes the row gets a mark such as "(Note.1)" and the
        // text is collected for the end of the list, numbered from 1 again for each person.
        // Otherwise the text follows in the row, with its line breaks turned into spaces so that
        // the row stays one paragraph.
        if (notes.isEmpty()) {
            if (!lds.isEmpty())
                s += QStringLiteral("; ") + t(lds);
        } else if (m_options.showEventNotesAsEndnotes) {
            ++noteNumber;
            s += QLatin1Char(' ') + t(lds) + QStringLiteral(" (%1.%2)").arg(note).arg(noteNumber);
            endNotes += QStringLiteral("\\par (%1.%2) ").arg(note).arg(noteNumber) + RtfWriter::rtfText(notes, true)
                + QStringLiteral(" \\par ");
        } else {
            notes.replace(QLatin1Char('\n'), QLatin1Char(' '));
            s += QLatin1Char(' ') + t(lds) + QStringLiteral(". ") + RtfWriter::rtfText(notes, true);
        }
        s += QStringLiteral(" \\par ") + kCrLf;
    }
    // The endnotes follow the last row, in the order of their marks. This closing paragraph is
    // written for a person without events as well, though the heading is not.
    s += endNotes + QStringLiteral(" \\b0 \\par ") + kCrLf;
    write(s);
}
