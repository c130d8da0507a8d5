/*
 * Reuses stored check results where they still hold and runs the check again for the other units.
 * `read` drives it: it asks the check for its version once, then puts each kept result through
 * `parse` and `isFresh`, and what fails there goes to child processes whose output files pass
 * through the same `parse`. One `Digests` serves the whole pass, so a file shared by many units is
 * hashed once, and a change made to it during the pass goes unseen.
 */
#include "UnitResults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/prctl.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <memory>

namespace UnitResults {

QString digestOfText(const QByteArray& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// The first answer for a path stays for the life of the object. A file that can't be opened gets
// the word "missing", which can't equal an MD5 in hex, so a recorded digest no longer matches once
// its file is gone.
QString Digests::of(const QString& path)
{
    auto it = m_digests.find(path);
    if (it == m_digests.end()) {
        QFile file(path);
        it = m_digests.insert(path, file.open(QIODevice::ReadOnly) ? digestOfText(file.readAll()) : QStringLiteral("missing"));
    }
    return *it;
}

QString keptPath(const QString& oneWayDir, const QString& key)
{
    return oneWayDir + QStringLiteral("/units/") + key + QStringLiteral(".result");
}

// The first line must match exactly, format number included; lines of an unknown kind are skipped.
// List fields are appended to, so `result` must come in fresh, and after a false return it may be
// partly filled.
bool parse(const QByteArray& text, Result* result)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != "kinloom-oneway 2")
        return false;
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("check"))
            result->check = rest;
        else if (kind == QLatin1String("source"))
            result->source = rest;
        else if (kind == QLatin1String("command"))
            result->command = rest;
        else if (kind == QLatin1String("cpu"))
            result->seconds = rest.toDouble();
        else if (kind == QLatin1String("object"))
            result->objectTime = rest.toLongLong();
        else if (kind == QLatin1String("file"))
            result->files << qMakePair(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
        else if (kind == QLatin1String("headers")) {
            result->headers = rest.section(QLatin1Char(' '), 0, 0);
            result->headersList = rest.section(QLatin1Char(' '), 1);
        } else if (kind == QLatin1String("hit"))
            result->hits << Hit {rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 2),
                rest.section(QLatin1Char(' '), 1, 1).toInt()};
        else if (kind == QLatin1String("read")) {
            result->readWithClang = rest != QLatin1String("none");
            result->knownFromBefore = rest.endsWith(QLatin1String("(kept from before)"));
        } else if (kind == QLatin1String("error"))
            result->errors << rest;
    }
    return !result->source.isEmpty() && !result->command.isEmpty();
}

// Waits without a time limit. A check that can't be started yields an empty string, which
// `isFresh` refuses, so every unit is then read anew.
QString versionOf(const QString& check)
{
    QProcess p;
    p.start(check, {QStringLiteral("version")});
    p.waitForFinished(-1);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// The cheap comparisons of strings come first, before files are hashed. A result that names no
// files counts as stale, since nothing would tie it to the sources.
bool isFresh(const Result& result, const CompiledUnits::Unit& unit, const QString& version, Digests& digests)
{
    if (result.check != version || version.isEmpty() || result.source != unit.source || result.command != digestOfText(unit.command.toUtf8()) || result.files.isEmpty())
        return false;
    for (const auto& [digest, path] : result.files)
        if (digests.of(path) != digest)
            return false;
    // The system's headers: the list is the one the result was made with, and each is still the text it was.
    return !result.headers.isEmpty() && digests.listHolds(result.headersList, result.headers);
}

bool Digests::listHolds(const QString& path, const QString& digest)
{
    // The digest is part of the key because results may name the same list file with different
    // digests, and each pair has its own answer.
    const QString key = path + QLatin1Char(' ') + digest;
    if (const auto known = m_lists.constFind(key); known != m_lists.cend())
        return *known;
    QFile list(path);
    const QByteArray listed = list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
    const QList<QByteArray> lines = listed.split('\n');
    // The list's own text is checked before the files it names. Each line is a digest, a blank and
    // a path; empty lines pass, such as the one after the final newline.
    const bool holds = list.isOpen() && digestOfText(listed) == digest
        && std::all_of(lines.begin(), lines.end(), [&](const QByteArray& line) {
               const qsizetype blank = line.indexOf(' ');
               return line.isEmpty()
                   || (blank > 0
                       && of(QString::fromUtf8(line.mid(blank + 1))) == QString::fromLatin1(line.left(blank)));
           });
    m_lists.insert(key, holds);
    return holds;
}

namespace {

// A run of the check that the test leaves behind (stopped as hung, or by hand) ends with it.
void endsWithUs() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

}

Reading read(const QList<CompiledUnits::Unit>& units, const QString& buildDir, const QString& sourceDir,
    const QString& oneWayDir, const QString& check, const QString& workFolder)
{
    Reading reading;
    Digests digests;
    const QString version = versionOf(check);
    // Points into `units`, which therefore must not change until the last child is done.
    QList<const CompiledUnits::Unit*> stale;
    for (const CompiledUnits::Unit& unit : units) {
        QFile kept(keptPath(oneWayDir, unit.key()));
        Result result;
        if (kept.open(QIODevice::ReadOnly) && parse(kept.readAll(), &result) && isFresh(result, unit, version, digests)) {
            reading.results.insert(unit.key(), result);
            ++reading.kept;
        } else {
            stale << &unit;
        }
    }

    // The units to read now, as many at once as the machine has cores.
    const int lanes = std::max(1, QThread::idealThreadCount());
    std::deque<std::pair<std::unique_ptr<QProcess>, const CompiledUnits::Unit*>> running;
    qsizetype next = 0;
    // A crash, a nonzero exit or an unreadable output becomes an entry in `errors`, and the unit
    // gets no entry in `results`; the other units go on.
    const auto finish = [&](QProcess& p, const CompiledUnits::Unit& unit, const QString& out) {
        p.waitForFinished(-1);
        QFile file(out);
        Result result;
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !file.open(QIODevice::ReadOnly)
            || !parse(file.readAll(), &result)) {
            reading.errors << QStringLiteral("%1 could not be read: %2").arg(unit.source,
                                  QString::fromUtf8(p.readAllStandardError()).left(4000));
            return;
        }
        reading.results.insert(unit.key(), result);
        ++reading.readNow;
    };
    // Slashes in the key become underscores, so "a/b" is written to "a_b.result" directly in the
    // work folder and needs no subfolder.
    const auto outOf = [&](const CompiledUnits::Unit& unit) {
        return workFolder + QLatin1Char('/') + QString(unit.key()).replace(QLatin1Char('/'), QLatin1Char('_'))
            + QStringLiteral(".result");
    };
    // Runs until nothing is waiting and nothing is running. With two lanes and three stale units,
    // the first two start, the first is waited for, and only then does the third start.
    while (next < stale.size() || !running.empty()) {
        while (next < stale.size() && running.size() < size_t(lanes)) {
            const CompiledUnits::Unit* unit = stale[next++];
            auto p = std::make_unique<QProcess>();
            // Has to be set before `start`, as it runs in the child between fork and exec; the
            // death signal stays set across the exec.
            p->setChildProcessModifier(endsWithUs);
            p->start(check, {QStringLiteral("unit"), QStringLiteral("--build"), buildDir, QStringLiteral("--root"),
                                sourceDir, QStringLiteral("--pch-dir"), oneWayDir + QStringLiteral("/pch"),
                                QStringLiteral("--object"), unit->object, QStringLiteral("--out"), outOf(*unit),
                                QDir(sourceDir).filePath(unit->source)});
            running.push_back({std::move(p), unit});
        }
        // The first of those running that ends: each is waited for in turn, which keeps every lane busy enough.
        finish(*running.front().first, *running.front().second, outOf(*running.front().second));
        // Only after `finish`, because destroying a QProcess that still runs kills it.
        running.pop_front();
    }
    return reading;
}

}
