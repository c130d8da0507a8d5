#pragma once

#include "model/Relative.h"

#include <QList>
#include <QString>

class FTPerson;

// The relatives page's list as a comma-separated file in the reports folder (a CsvWriter listing: the first free
// name, never over a file already there, a UTF-8 byte-order mark first): the header text "RelativesCsvHeaderLine"
// as the string table gives it (its own line end included), then one line per row, ended by a line feed, of ten
// fields: number, relationship (as it stands), name, birth date, birth year, birth place, death date, death year,
// death place and age at death. A separator row is nine commas.
//
//   RelativesCsv::generateCsvReport(person, rows);   // writes, tells the user, opens the file
class RelativesCsv {
public:
    // A number: empty for 0, else its digits.
    static QString stringFromInt(int value);
    // A text: empty when empty, else between double quotes with its own double quotes doubled.
    static QString cleanString(const QString& text);
    // A date, as a text: empty when empty, else quoted with its double quotes doubled, so that a spreadsheet shows it
    // as typed with no quote marks of its own.
    static QString cleanDateString(const QString& text);

    static QString line(const Relative& row);
    // "<folder>/<name>_<Relatives>.csv", the name the person's first listing gets; a "/" or a control character of
    // the name cannot lead out of the folder, and a long name is cut before the "_<Relatives>".
    static QString pathFor(const FTPerson* person, const QString& reportsFolder);
    // Writes the person's listing under the first free name. Answers the path; empty, after a message that names
    // the path, when it could not be written (nothing is left then).
    static QString write(const FTPerson* person, const QList<Relative>& rows);

    // The page's command: writes the file for the person, says it was written ("CsvNote") and opens it with the
    // first application that opens it. A failed write says so with the path and opens nothing. Answers the
    // path written, empty when none was.
    static QString generateCsvReport(const FTPerson* person, const QList<Relative>& rows);
};
