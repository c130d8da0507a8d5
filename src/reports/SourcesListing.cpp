/*
 * Lists the sources of a database as rich text or comma-separated values. The sources are fetched
 * in order, the output file is opened in the chosen format, and each source is then turned into
 * one paragraph, block or line and written at once. A single flag carries the success of the
 * writes: the first failure ends the loop, and the closing step for the format decides what
 * becomes of the file. Both formats go through the caller's writer, which needs its date and file
 * type set before the file is begun.
 */
#include "reports/SourcesListing.h"

#include "model/ResultReads.h"

#include "platform/store/TextMatch.h"

#include "reports/ListingReport.h"
#include "reports/NarrativeReport.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelProgress.h"

#include "shell/CsvWriter.h"
#include "shell/RtfWriter.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

namespace {
const QString& kCrLf = ListingReport::kCrLf;
// L fetches a label as plain text and t turns plain text into RTF. Rich text output needs both,
// while the CSV heading and the alerts take the label alone.
const auto L = ListingReport::label;
const auto t = ListingReport::rtf;
// A multi-line field inside a labelled line: carriage returns become blanks, each line feed a new tabbed
// paragraph.
QString continued(const QString& text)
{
    // Each line is converted before the join, so the paragraph and tab control words stay outside
    // the conversion and still work as RTF. "Leeds", carriage return, line feed, "York" becomes
    // "Leeds " and, in a new tabbed paragraph, "York".
    QString s = text;
    s.replace('\r', ' ');
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = t(line);
    return lines.join(QStringLiteral("\\par \\tab "));
}
}

SourcesListing::SourcesListing(FTMoc* moc)
    : m_moc(moc)
{
}

QList<FTSource*> SourcesListing::sources() const
{
    // Copied to a local so that the comparison does not depend on this object.
    const bool byType = sortByType;
    return m_moc->fetch<FTSource>({}, [byType](const FTSource* a, const FTSource* b) {
        if (byType) {
            // The number breaks ties between equal types, which keeps the order the same from run
            // to run. Book 9, Census 7 and Book 3 come out as Book 3, Book 9, Census 7; without
            // sorting by type they come out as 3, 7, 9.
            const int order = a->type().compare(b->type());
            if (order != 0)
                return order < 0;
        }
        return a->numericId() < b->numericId();
    });
}

QString SourcesListing::paragraph(const FTSource* s) const
{
    // The number is always there, and every later field brings its own leading comma, so an empty
    // field leaves no gap or doubled separator.
    QString out = QString::number(s->numericId());
    // Trimmed before the test, so a type of blanks alone counts as empty and is left out.
    const QString type = s->type().trimmed();
    if (!type.isEmpty())
        out += QStringLiteral(", %1 = %2").arg(t(L("SourceSearchType")), t(type));
    if (!s->title().isEmpty())
        out += QStringLiteral(", %1 = \\i %2\\i0  ").arg(t(L("SourceSearchTitle")), t(s->title()));
    if (!s->author().isEmpty())
        out += QStringLiteral(", %1 = %2").arg(t(L("SourceSearchAuth")), t(s->author()));
    if (!s->publisher().isEmpty())
        out += QStringLiteral(", %1 = %2").arg(t(L("SourceSearchPubl")), continued(s->publisher()));
    if (!s->date().isEmpty())
        out += QStringLiteral(", %1 = %2").arg(t(L("SourceSearchDate")), t(s->date()));
    if (!s->location().isEmpty())
        out += QStringLiteral(", %1 = %2").arg(t(L("SourceSearchLocn")), continued(s->location()));
    // Only the count appears in this layout, and a source without citations shows 0; the citations
    // themselves are listed in the block layout.
    if (includeReferences)
        out += QStringLiteral(", %1 %2").arg(s->numSourceRels()).arg(t(L("References")));
    // Notes keep their line breaks as in the block layout, so a long note stays readable.
    if (!s->notes().isEmpty())
        out += QStringLiteral(", %1 = %2").arg(t(L("SourceSearchNotes")), continued(s->notes()));
    return out + QStringLiteral(" \\par ") + kCrLf;
}

QString SourcesListing::block(const FTSource* s) const
{
    QString out = QStringLiteral("\\b\\ul %1 %2 \\ul0\\b0 \\par ").arg(t(L("SourceNum"))).arg(s->numericId()) + kCrLf;
    const QString type = s->type().trimmed();
    // Unlike the other fields, the type keeps its line when empty, with a blank as its value.
    out += QStringLiteral("  \\par %1:\\tab %2").arg(t(L("SourceSearchType")), type.isEmpty() ? QStringLiteral(" ") : t(type));
    if (!s->title().isEmpty())
        out += QStringLiteral("  \\par %1:\\tab\\i %2\\i0  ").arg(t(L("SourceSearchTitle")), continued(s->title()));
    // Label, value and whether line breaks may occur, in the order printed. A new field needs only
    // a row here; a row marked false goes through the plain conversion, without tabbed
    // continuation paragraphs.
    const struct {
        const char* label;
        QString value;
        bool multiLine;
    } lines[] = { { "SourceSearchAuth", s->author(), false }, { "SourceSearchPubl", s->publisher(), true },
        { "SourceSearchDate", s->date(), false }, { "SourceSearchLocn", s->location(), true },
        { "SourceSearchNotes", s->notes(), true } };
    for (const auto& line : lines)
        if (!line.value.isEmpty())
            out += QStringLiteral("  \\par %1:\\tab %2")
                       .arg(t(L(line.label)), line.multiLine ? continued(line.value) : t(line.value));

    if (includeReferences) {
        // A copy, so sorting it leaves the order of the source's own list alone.
        QList<FTSourceRel*> citations = s->sourceRels();
        // By the person's name as names are sorted everywhere; citations without a person first.
        TextMatch::sortByName(
            citations, [](const FTSourceRel* c) { return c->person() ? c->person()->name() : QString(); });
        if (!citations.isEmpty())
            out += QStringLiteral("\\par\\par %1").arg(t(L("References")));
        for (qsizetype i = 0; i < citations.size(); ++i) {
            const FTSourceRel* c = citations[i];
            // The break goes between citations, not after the last, because the block ends with
            // its own paragraph breaks.
            if (i > 0)
                out += QStringLiteral(" \\par ");
            out += QStringLiteral("\\tab   -  ");
            const FTEvent* event = c->event();
            const FTPerson* person = c->person();
            // The event and the person are joined as plain text and converted once as a whole.
            // With just one of them that one names the citation, and with neither the dash is
            // followed directly by any reference and notes.
            if (event && person)
                out += t(QStringLiteral("%1 = %2 %3 %4")
                             .arg(L("Event"), event->name(), L("ConjunctiveOf"), person->nameWithBirthAndDeathYears()));
            else if (event)
                out += t(event->nameForSourceRefDialog());
            else if (person)
                out += t(person->nameWithBirthAndDeathYears());
            if (!c->reference().isEmpty())
                out += QStringLiteral(", %1 = %2").arg(t(L("RefShort")), t(c->reference()));
            if (!c->notes().isEmpty())
                out += QStringLiteral(", %1 = %2").arg(t(L("CitationNotes")), t(c->notes()));
        }
    }
    return out + QStringLiteral(" \\par  \\par ") + kCrLf;
}

QStringList SourcesListing::csvFields(const FTSource* s)
{
    // The order must match the columns of the heading that generate() writes first. Numbers go out
    // unquoted, text fields are escaped and quoted, and the citation count is present whatever
    // includeReferences says.
    return { QString::number(s->numericId()), CsvWriter::escapedQuoted(s->type()),
        CsvWriter::escapedQuoted(s->title()), CsvWriter::escapedQuoted(s->author()),
        CsvWriter::escapedQuoted(s->publisher()), CsvWriter::escapedQuoted(s->date()),
        CsvWriter::escapedQuoted(s->location()), QString::number(s->numSourceRels()),
        CsvWriter::escapedQuoted(s->notes()) };
}

bool SourcesListing::generate(RtfWriter& writer, ModelProgress* progress) const
{
    // Created before the fetch, so that an empty result can be told apart from a read that was not
    // whole.
    const ResultReads reads(m_moc);
    const QList<FTSource*> all = sources();
    if (all.isEmpty()) {
        // No source found is no answer when part of the database could not be read.
        DisplayAlert(AlertStyle::Warning, reads.whole() ? L("NoSourcesDefined") : reads.notMade());
        return false;
    }
    if (moment.isValid())
        writer.setDateTime(moment);
    writer.setFileType(fileType());
    const QString baseName = ListingReport::baseName(modelName, QStringLiteral("SourcesReportFilename"));
    // The listing's lines go into the writer's file, which the window hands over as it does a report.
    CsvWriter csv(writer);
    bool written = true;
    if (richTextFormat) {
        // The narrative styles less the citations' and the pictures', the comments in dark green.
        QStringList styles = RtfWriter::standardStyles({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 23, 24 });
        styles.last().replace(QStringLiteral("\\cf9"), QStringLiteral("\\cf8"));
        if (!ListingReport::begin(writer, baseName, 8, styles))
            return false;
        written = writer.write(QStringLiteral("\\pard\\plain \\s2\\f0\\fs20\\fi-1000\\li1000\\tx1000\\cf0\\par ") + kCrLf);
        // The write stands before the flag in the condition, so it is still attempted after a
        // failed first write, and the earlier failure is kept.
        written = writer.write(t(QStringLiteral("%1 %2 %3 %4")
                                     .arg(L("SourcesReportTitle"), modelName, L("CreatedOn"), writer.titleDateText()))
                               + QStringLiteral(" \\par \\par ") + kCrLf)
            && written;
    } else {
        if (!csv.create(baseName))
            return false;
        written = csv.writeHeading(L("SourcesReportCsvHeader"));
    }

    ModelProgress::begin(progress, QString());
    ModelProgress::Steps steps(progress, all.size(), 1);
    ReleasingWalk walk(*m_moc);
    // Ends at the first failed write; the failure then reaches the closing code below.
    for (qsizetype i = 0; i < all.size() && written; ++i) {
        // Placed between sources, when nothing taken from the previous one is still in use here.
        walk.releasePoint();
        const FTSource* s = all[i];
        if (progress)
            progress->setStatus(QString::number(s->numericId()));
        if (!richTextFormat)
            written = csv.writeLine(csvFields(s));
        else
            written = writer.write(oneLinePerSource ? paragraph(s) : block(s));
        steps.at(i);
    }
    if (progress)
        progress->setStatus(QString::number(all.size()));
    if (!richTextFormat) {
        // A partial file is discarded first, and the short circuit below then skips close() for
        // it.
        if (!written)
            csv.discardOutputFile();
        written = written && csv.close();
        // The alert appears only if the CSV writer has not already explained the failure, so the
        // user is not told twice.
        if (!written && !csv.toldWhy())
            DisplayAlert(
                AlertStyle::Critical, QStringLiteral("%1: %2").arg(L("UnableToCreateReport"), writer.outputPath()));
        return written;
    }
    return NarrativeReport::endReportFile(writer, written);
}
