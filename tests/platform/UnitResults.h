#pragma once

// What the one-way check's step of the build (kinloom-oneway-check, cmake/OneWay.cmake) kept of each unit, and whether
// it is still true of the unit: a result names every file the compiler read for the unit with the digest of its text
// (the system's headers in a list of their own), so that a file changed since, whatever its time says (a file put
// back with its old time, a build that did not run), makes the result stale, and a stale result is never used: the
// unit is read again.
#include "CompiledUnits.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace UnitResults {

struct Hit {
    QString rule;
    QString file; // relative to the checkout
    int line = 0;
};

struct Result {
    QString check; // the check that wrote it (the digest of its sources)
    QString source;
    QString command; // the digest of the unit's command
    double seconds = 0; // the check's processor time for the unit
    bool readWithClang = false; // else it names nothing a rule follows
    bool knownFromBefore = false; // read with clang in an earlier build, of the same files (the check's cache)
    // The time of the unit's object (nanoseconds), where the check found it newer than every file it read; else -1.
    qint64 objectTime = -1;
    QList<QPair<QString, QString>> files; // digest, absolute path
    QString headers; // the system's headers it read: the digest of their list, and the list's file
    QString headersList;
    QList<Hit> hits;
    QStringList errors;
};

// Digests of files' texts, each file read once; and whether each list of the system's headers still holds, each
// list read once.
class Digests {
public:
    QString of(const QString& path);
    bool listHolds(const QString& list, const QString& digest);

private:
    QHash<QString, QString> m_digests;
    QHash<QString, bool> m_lists;
};

QString digestOfText(const QByteArray& text);

// Where the build keeps the result of a unit (CompiledUnits::Unit::key) under the check's folder `oneWayDir`.
QString keptPath(const QString& oneWayDir, const QString& key);
bool parse(const QByteArray& text, Result* result);
// The check `check` is (its digest, as its results name it).
QString versionOf(const QString& check);
// Whether `result` was made from the unit as it is now, by the check as it is now (`version`): its command and every
// file it read unchanged.
bool isFresh(const Result& result, const CompiledUnits::Unit& unit, const QString& version, Digests& digests);

struct Reading {
    QHash<QString, Result> results; // by the unit's key
    int kept = 0; // results the build kept and still true
    int readNow = 0; // units read by this call (no result kept, or a stale one)
    QStringList errors;
};

// The result of every unit given: the one the build kept where it is fresh, else read now with `check` (the units
// read as many at once as the machine has cores, over the build's precompiled headers in `oneWayDir`/pch) into
// `workFolder`.
Reading read(const QList<CompiledUnits::Unit>& units, const QString& buildDir, const QString& sourceDir,
    const QString& oneWayDir, const QString& check, const QString& workFolder);

}
