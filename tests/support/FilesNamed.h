#pragma once

// What a message says of the files and folders it names, as the reader of it finds them on disk: a message that
// names one that is not there says so, that it is missing or could not be made, or gives the system's reason why
// ("No space left on device"). A message that names a file as kept or written ("The report is kept in ...") where
// none is, is a fault.
//
//   EXPECT_THAT(FilesNamed::faultsIn(prompts.records[0].text), ::testing::IsEmpty());
//
// Paths are read as absolute ones ("/..."), standing at the start of a line or after a blank, a quote or a bracket;
// a path with blanks in it is the longest that is there. A sentence's full stop, colon or comma after a path is not
// part of it.

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace FilesNamed {

// Whether `message` gives a reason in the system's own words (strerror's).
inline bool givesSystemReason(const QString& message)
{
    static const QStringList reasons = [] {
        QStringList out;
        for (int error = 1; error < 134; ++error)
            if (const char* text = std::strerror(error); text && *text && !QByteArray(text).startsWith("Unknown error"))
                out << QString::fromLocal8Bit(text);
        return out;
    }();
    return std::any_of(reasons.cbegin(), reasons.cend(), [&](const QString& r) { return message.contains(r); });
}

// The absolute paths `message` names, each as read: the longest that is there, else up to the first blank.
inline QStringList pathsIn(const QString& message)
{
    static const QRegularExpression start(QStringLiteral("(?:^|(?<=[\\s\"'(\\x{201C}\\x{2018}]))/(?=[^\\s/])"));
    const auto trimmed = [](QString path) {
        while (!path.isEmpty() && QStringLiteral(".,:;!?)\"'\u201D\u2019").contains(path.back()))
            path.chop(1);
        return path;
    };
    QStringList out;
    for (auto it = start.globalMatch(message); it.hasNext();) {
        const qsizetype from = it.next().capturedStart();
        qsizetype lineEnd = message.indexOf(QLatin1Char('\n'), from);
        if (lineEnd < 0)
            lineEnd = message.size();
        const QString line = message.mid(from, lineEnd - from);
        QString found;
        for (qsizetype end = line.size(); end > 0 && found.isEmpty(); --end) {
            if (end < line.size() && !line[end].isSpace())
                continue;
            const QString candidate = trimmed(line.left(end));
            if (candidate.size() > 1 && QFileInfo::exists(candidate))
                found = candidate;
        }
        if (found.isEmpty()) {
            qsizetype blank = 0;
            while (blank < line.size() && !line[blank].isSpace())
                ++blank;
            found = trimmed(line.left(blank));
        }
        if (found.size() > 1)
            out << found;
    }
    return out;
}

// Whether `message` says that what it names is not there or was not made.
inline bool saysNotThere(const QString& message)
{
    static const QRegularExpression words(QStringLiteral(
        "\\b(missing|not found|no such|not there|does not exist|no longer exists|could not|couldn't|cannot|can't|"
        "unable|was not|were not|failed)\\b"), QRegularExpression::CaseInsensitiveOption);
    return words.match(message).hasMatch();
}

// What `message` says of a file that is not there as if it were: one line a path, "<path> is not there, and the
// message says neither so nor why".
inline QStringList faultsIn(const QString& message)
{
    QStringList faults;
    if (givesSystemReason(message) || saysNotThere(message))
        return faults;
    for (const QString& path : pathsIn(message))
        if (!QFileInfo::exists(path))
            faults << path + QStringLiteral(" is not there, and the message says neither so nor why");
    return faults;
}

} // namespace FilesNamed
