#include "reports/PicturesListing.h"

#include "reports/ListingReport.h"
#include "reports/NarrativeReport.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FamilyNames.h"
#include "model/ModelProgress.h"

#include "shell/RtfWriter.h"

#include "platform/Localizer.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

namespace {
const QString& kCrLf = ListingReport::kCrLf;
const auto L = ListingReport::label;
const auto t = ListingReport::rtf;
// A description as indented paragraphs, one per line of it; `lastStart` starts the last of them (a paragraph
// takes the properties set where it starts).
QString description(const FTPicture* picture, const QString& lastStart = {})
{
    QString text = picture->pictureDescription();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = QStringLiteral("   ") + t(line);
    lines.last().prepend(lastStart);
    return lines.join(QStringLiteral("\\par "));
}

// The file a picture shows: the one in the pictures folder, or, when that is missing, the path it came from.
QString namedFile(const FTPicture* picture)
{
    const QString file = picture->filename();
    return file.isEmpty() ? picture->originalFilename() : file;
}

struct PicRecord {
    QString name;
    QString familyName;
    QString filename;
    QString title;
    FTPicture* picture;
    // The names as they sort.
    TextMatch::SortName sortName = TextMatch::SortName(name);
    TextMatch::SortName sortFamily = TextMatch::SortName(familyName);
};

// Pictures are of one file when they name the same one: a picture that names none is an entry of its own.
bool sameFile(const PicRecord& r, const PicRecord* other)
{
    return other && !r.filename.isEmpty() && r.filename == other->filename;
}
}

PicturesListing::PicturesListing(FTMoc* moc)
    : m_moc(moc)
{
}

bool PicturesListing::generate(RtfWriter& writer, ModelProgress* progress) const
{
    if (moment.isValid())
        writer.setDateTime(moment);
    writer.setFileType(QStringLiteral("rtf"));
    ModelProgress::begin(progress, L("ExtractingData"));
    if (!ListingReport::begin(writer, QStringLiteral("PicturesReport"), 9, RtfWriter::standardStyles({ 0 })))
        return false;
    bool written = writer.write(t(QStringLiteral("%1%2 %3 %4")
                                      .arg(L("PicsFrom"), modelName, L("ConjunctiveOn"), writer.titleDateText()))
                                + QStringLiteral(" \\par \\par ") + kCrLf);
    if (progress)
        progress->setPercent(5);

    ReleasingWalk walk(*m_moc);
    const QList<FTPicture*> pictures = m_moc->fetch<FTPicture>();
    QList<PicRecord> records;
    for (FTPicture* picture : pictures) {
        walk.releasePoint();
        // Pictures of sources are not anyone's.
        if (const FTPerson* owner = picture->owner())
            records.push_back({ owner->nameWithBirthAndDeathYears(),
                order == ByFamilyName ? FamilyNames::listedUnder(*owner) : QString(), namedFile(picture),
                picture->name(), picture });
        m_moc->releaseLazyValues(picture);
    }
    if (progress) {
        progress->setStatus(L("SortingData"));
        progress->setPercent(10);
    }
    const int by = order;
    std::stable_sort(records.begin(), records.end(), [by](const PicRecord& a, const PicRecord& b) {
        if (by < 0 || by > 3)
            return false;
        const int order = by == 0 ? a.sortName.compareKey(b.sortName)
            : by == 1             ? a.sortFamily.compareKey(b.sortFamily)
            : by == 2             ? a.filename.compare(b.filename)
                                  : a.title.compare(b.title);
        return order != 0 ? order < 0 : a.sortName.compareKey(b.sortName) < 0;
    });
    if (progress)
        progress->setPercent(50);

    const bool byOwner = order == ByOwner || order == ByFamilyName;
    const bool byFile = order == ByFileName || order == ByTitle;
    // A picture's lines (and an owner's name with the first of them) keep together, each with the next; the last
    // line of a picture starts without "keep with next", so that a page holds as many pictures as fit.
    // The listing by owner is in 16 points; the one by file keeps the document's own size.
    const QString font = byOwner ? QStringLiteral("\\f0\\fs32") : QString();
    const QString together = QStringLiteral("\\pard\\plain \\s0%1\\keepn ").arg(font) + kCrLf;
    const QString breakAfter = QStringLiteral("\\pard\\plain \\s0%1 ").arg(font);
    for (qsizetype i = 0; i < records.size() && written; ++i) {
        walk.releasePoint();
        const PicRecord& r = records[i];
        QString s;
        if (byOwner) {
            s += together;
            if (i == 0 || r.name != records[i - 1].name)
                s += QStringLiteral("\\par \\b %1\\b0\\par \\par ").arg(t(r.name));
            s += description(r.picture, breakAfter) + QStringLiteral("\\par \\par ");
        } else if (byFile) {
            if (!sameFile(r, i > 0 ? &records[i - 1] : nullptr)) {
                s += together;
                if (i > 0)
                    s += QStringLiteral("\\par \\par ");
                s += description(r.picture) + QStringLiteral("\\par \\par ");
            }
            const bool lastOfFile = i + 1 == records.size() || !sameFile(records[i + 1], &r);
            s += (lastOfFile ? breakAfter : QString()) + QStringLiteral("      %1\\par ").arg(t(r.name));
        }
        written = writer.write(s);
        if (progress && i % 10 == 0) {
            progress->setStatus(
                QStringLiteral("%1 %2 %3 %4").arg(L("Printed")).arg(i).arg(L("ConjunctiveOf")).arg(records.size()));
            progress->setPercent(50 + int(50 * i / records.size()));
        }
        m_moc->releaseLazyValues(r.picture);
    }
    if (progress)
        progress->setPercent(100);
    return NarrativeReport::endReportFile(writer, written);
}
