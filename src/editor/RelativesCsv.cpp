/*
 * Writes a person's relatives to a CSV report and opens it. generateCsvReport checks that there is
 * a person and a reports folder, write makes the file with a heading and one line for each
 * relative, and the finished file goes to the first application that can open it. An empty path
 * means failure at every stage, and a file that could not be completed is discarded.
 */
#include "editor/RelativesCsv.h"

#include "shell/CsvWriter.h"
#include "shell/DataFolders.h"
#include "shell/DisplayMsg.h"
#include "shell/FileNames.h"
#include "shell/FileOpener.h"
#include "shell/ReportFile.h"

#include "model/FTMoc.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/PlaceParts.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

namespace {
// "<name>_<Relatives>", within the length of any report's base name: a long name is cut, never the suffix.
QString baseNameFor(const FTPerson* person)
{
    // The room is counted in UTF-8 bytes because file systems commonly limit names by bytes, and a
    // translated suffix may take several for one letter. A suffix of 10 bytes leaves 190 for the
    // name.
    const QString suffix = QLatin1Char('_') + LocalizedString("Relatives");
    const int room = 200 - int(suffix.toUtf8().size());
    return FileNames::safeFileName(person ? person->name() : QString(), {}, room) + suffix;
}
}

QString RelativesCsv::stringFromInt(int value)
{
    return CsvWriter::number(value);
}

QString RelativesCsv::cleanString(const QString& text)
{
    return CsvWriter::quoted(text);
}

QString RelativesCsv::cleanDateString(const QString& text)
{
    return CsvWriter::quoted(text);
}

QString RelativesCsv::line(const Relative& row)
{
    const FTPerson* p = row.person();
    const FTEvent* birth = p ? p->birth() : nullptr;
    const FTEvent* death = p ? p->death() : nullptr;
    // The heading is a separate localized text, so a change to the order or number of these ten
    // fields needs the same change there. A row without a person still gives ten fields, with 0
    // for the number and the years, so the columns stay aligned.
    return CsvWriter::line({
        stringFromInt(p ? p->numericId() : 0),
        row.relationship(),
        cleanString(p ? p->name() : QString()),
        cleanDateString(ShownDates::of(birth)),
        stringFromInt(birth ? birth->year() : 0),
        cleanString(PlaceParts::shownOf(birth)),
        cleanDateString(KnownDeath::shownDate(p)),
        stringFromInt(death ? death->year() : 0),
        cleanString(PlaceParts::shownOf(death)),
        cleanString(p ? p->ageAtDeath() : QString()),
    });
}

QString RelativesCsv::pathFor(const FTPerson* person, const QString& reportsFolder)
{
    // write takes its base name from the same helper, but answers the path the writer reports.
    return QStringLiteral("%1/%2.csv").arg(reportsFolder, baseNameFor(person));
}

QString RelativesCsv::write(const FTPerson* person, const QList<Relative>& rows)
{
    ReportFile file(QStringLiteral("csv"), person ? person->moc() : nullptr);
    // The page has always said that the file could not be created, whatever stopped it.
    file.setMessageWhenNotMade(QStringLiteral("UnableToCreateReport"));
    CsvWriter csv(file);
    if (!csv.create(baseNameFor(person)))
        return {};
    bool written = csv.writeHeading(LocalizedString("RelativesCsvHeaderLine"));
    // The first failed write ends the loop, so no later row is added after a gap.
    for (qsizetype i = 0; i < rows.size() && written; ++i)
        written = csv.write(line(rows[i]));
    if (!written)
        csv.discardOutputFile();
    // Closing is tried only when every line was written, and it can fail too; a path is returned
    // only after it succeeds.
    if (!written || !csv.close()) {
        // The writer may already have explained the failure, and then a second message is left
        // out.
        if (!csv.toldWhy())
            DisplayAlert(AlertStyle::Critical,
                QStringLiteral("%1: %2").arg(LocalizedString("UnableToCreateReport"), csv.outputPath()));
        return {};
    }
    return csv.outputPath();
}

QString RelativesCsv::generateCsvReport(const FTPerson* person, const QList<Relative>& rows)
{
    if (!person || DataFolders::reportsDirectory().isEmpty())
        return {};
    const QString path = write(person, rows);
    if (path.isEmpty())
        return {};
    // The note comes only once the file is complete, and before it is opened.
    DisplayMsg(LocalizedString("CsvNote"));
    const QStringList applications = FileOpener::applicationsThatOpenFile(path);
    // Having no application is only a warning: the report exists, so its path is still returned.
    if (applications.isEmpty())
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 %2 %3").arg(LocalizedString("FileNotOpened1"), path, LocalizedString("FileNotOpened2")));
    else
        FileOpener::displayFile(path, applications.constFirst());
    return path;
}
