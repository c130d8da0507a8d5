/*
 * Walks numbered candidate names in rising order and stops at the first that nothing on disk
 * answers to. The path is only tested, never created, so the answer holds just for that moment.
 */
#include "FreeName.h"

#include <QFileInfo>

bool FreeName::isTaken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false for a dangling one, so isSymLink() is needed to catch
    // that.
    return info.exists() || info.isSymLink();
}

QString FreeName::first(int first, int last, const std::function<QString(int)>& candidate,
                        const std::function<bool(const QString&)>& takeAsItIs)
{
    // Counted in 64 bits so that last - first cannot overflow. With first 5 and last 2, the walk
    // ends at 100005.
    const qint64 end = last < first || qint64(last) - first > kLastNumber ? qint64(first) + kLastNumber : last;
    for (qint64 n = first; n <= end; ++n) {
        const QString path = candidate(int(n));
        // An empty candidate uses up its number without ending the walk.
        if (path.isEmpty())
            continue;
        if (!isTaken(path) || (takeAsItIs && takeAsItIs(path)))
            return path;
    }
    return {};
}

QString FreeName::inFolder(const QString& folder, const QString& name, const QString& extension, int lastNumber,
                           QString* error)
{
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no folder for %1.%2").arg(name, extension);
        return {};
    }
    const int last = lastNumber < 0 ? kLastNumber : lastNumber;
    const QString path = first(0, last, [&](int n) {
        return n == 0 ? QStringLiteral("%1/%2.%3").arg(folder, name, extension)
                      : QStringLiteral("%1/%2_%3.%4").arg(folder, name, QString::number(n), extension);
    });
    if (error) {
        if (path.isEmpty())
            *error = QStringLiteral("Every name from %1.%2 to %1_%3.%2 is already taken in %4. "
                                    "Please move or delete some of those files and try again.")
                         .arg(name, extension, QString::number(last), folder);
        else
            error->clear();
    }
    return path;
}
