#pragma once

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

// Every row of every table of a database file, as text, in the order of the tables' names and of the rows' texts:
// what the file holds, whatever its pages look like. Two equal answers, two files that hold the same (as
// comparing sqlite3's dumps would tell). A long text or a blob is given as its MD5 sum; NULL as NULL.
// `keyCounters` false leaves out sqlite_sequence, the counters of keys given: a record added and then taken back
// by undo leaves its key used, since a key is never given twice.
inline QStringList databaseContents(const QString& path, bool keyCounters = true)
{
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (!keyCounters)
        tables.removeAll(QStringLiteral("sqlite_sequence"));
    for (const QString& table : tables) {
        // Sorted as text: a table without row ids (a join table) has no order of its own.
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            out << QStringLiteral("%1 cannot be read").arg(table);
            continue;
        }
        QStringList rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row{table};
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
                const QByteArray value(bytes, sqlite3_column_bytes(st, c));
                const int type = sqlite3_column_type(st, c);
                const bool text = type != SQLITE_BLOB && value.size() <= 80;
                row << QStringLiteral("%1=%2").arg(QString::fromUtf8(sqlite3_column_name(st, c)),
                                                   type == SQLITE_NULL ? QStringLiteral("NULL")
                                                   : text ? QString::fromUtf8(value)
                                                          : QString::fromLatin1(QCryptographicHash::hash(
                                                                value, QCryptographicHash::Md5).toHex()));
            }
            rows << row.join(QLatin1Char(' '));
        }
        sqlite3_finalize(st);
        rows.sort();
        out << rows;
    }
    sqlite3_close(db);
    return out;
}

// What `now` holds that `expected` does not ("+ ...") and what it lacks ("- ..."): empty when the two agree.
inline QStringList databaseDifferences(const QStringList& now, const QStringList& expected)
{
    // Looked up in sets: a walk compares whole databases after each of its steps.
    const QSet<QString> had(expected.cbegin(), expected.cend());
    const QSet<QString> has(now.cbegin(), now.cend());
    QStringList out;
    for (const QString& line : now)
        if (!had.contains(line))
            out << "+ " + line;
    for (const QString& line : expected)
        if (!has.contains(line))
            out << "- " + line;
    return out;
}

// The rows without the time each record last changed: a redo is a change of its own, and stamps its records afresh.
inline QStringList withoutChangeStamps(QStringList lines)
{
    static const QRegularExpression stamp(QStringLiteral(" lastChange=\\d+"));
    for (QString& line : lines)
        line.remove(stamp);
    return lines;
}
