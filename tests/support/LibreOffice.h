#pragma once

// LibreOffice headless, as a user's office program reads the files the program writes: a report (RTF) converted to
// PDF, a listing (CSV) to HTML through Calc. Tests that need it skip when it is not installed.
//
//   if (LibreOffice::program().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
//   const QString pdf = LibreOffice::convert(rtfPath, "pdf", outFolder);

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

// `path` converted to `format` ("pdf", "html") in `folder`, with a user profile of its own there (so that no
// other LibreOffice running holds it up); `filter` chooses the import filter and its options ("CSV:44,34,76"
// reads a UTF-8 CSV). The converted file's path, empty when it failed.
inline QString convert(const QString& path, const QString& format, const QString& folder, const QString& filter = {})
{
    QStringList arguments{
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
        QStringLiteral("--headless")};
    if (!filter.isEmpty())
        arguments << QStringLiteral("--infilter=") + filter;
    arguments << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << folder << path;
    QProcess process;
    process.start(program(), arguments);
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        return {};
    const QString out = folder + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QLatin1Char('.') + format;
    return QFileInfo::exists(out) ? out : QString();
}
}
