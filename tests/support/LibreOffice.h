#pragma once

// LibreOffice headless, as a user's office program reads the files the program writes: a report (RTF) converted to
// PDF, a listing (CSV) to HTML through Calc. Tests that need it skip when it is not installed.
//
//   if (LibreOffice::program().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
//   const QString pdf = LibreOffice::convert(rtfPath, "pdf", outFolder);
//   const QStringList pdfs = LibreOffice::convertAll({first, second}, "pdf", outFolder);

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace LibreOffice {
inline QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Each of `paths` converted to `format` ("pdf", "html") in `folder` by one run of LibreOffice, with a user profile
// of its own there (so that no other LibreOffice running holds it up): its start costs more than converting a small
// file, so a test that compares files converts them together. Their names must differ. `filter` chooses the import
// filter and its options ("CSV:44,34,76" reads a UTF-8 CSV). The converted files' paths, in the order of `paths`,
// each empty where that one was not converted.
inline QStringList convertAll(const QStringList& paths, const QString& format, const QString& folder,
    const QString& filter = {})
{
    QStringList arguments{
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
        QStringLiteral("--headless")};
    if (!filter.isEmpty())
        arguments << QStringLiteral("--infilter=") + filter;
    arguments << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << folder << paths;
    QProcess process;
    process.start(program(), arguments);
    const bool ran = process.waitForFinished(180000) && process.exitCode() == 0;
    QStringList out;
    for (const QString& path : paths) {
        const QString converted
            = folder + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QLatin1Char('.') + format;
        out << (ran && QFileInfo::exists(converted) ? converted : QString());
    }
    return out;
}

// `path` converted as convertAll does: the converted file's path, empty when it failed.
inline QString convert(const QString& path, const QString& format, const QString& folder, const QString& filter = {})
{
    return convertAll({path}, format, folder, filter).constFirst();
}
}
