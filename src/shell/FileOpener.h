#pragma once

#include <QString>
#include <QStringList>

// Opening a file in an application, and the applications that open a kind of file.
class FileOpener {
public:
    // Opens a file in the named application ("defaultRtfApp": the user default "rtfApplication"; empty: the
    // system's default for the file); a message when that fails. `anchor` is a place in an HTML page that the
    // browser shows; `failure`, when given, is the message instead of the usual one (%1: the path).
    static bool displayFile(
        const QString& path, const QString& application, const QString& anchor = {}, const QString& failure = {});

    // The applications (desktop-file ids) that open the file, sorted, the default one first.
    static QStringList applicationsThatOpenFile(const QString& path);

    // The applications that open an RTF file, and those that open a CSV file.
    static QStringList rtfApplications();
    static QStringList csvApplications();
};
