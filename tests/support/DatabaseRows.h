#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <functional>

// Every row of a family database as text, by what it holds and not by where it lies: two databases that describe
// the same family in rows made in another order (an import of the same people from another file, say) give the same
// list. Each row is its table and its columns; a key is left out, and a reference to another row is that row's
// identity: a person "I<number>", a couple "F<number>", a source "S<number>", an event type its GEDCOM code, a
// picture its owner and place among the owner's pictures, an event its owner, kind, date and name. What a database
// holds of its own making is left out: the store's metadata (its identity, the file it was read from), the numbers
// of events and pictures and their counters (a GEDCOM file gives them none) and the time an event type was made. Extra data is shown
// as CBOR's diagnostic text, other blobs as their size. `apart` names a key of extra data shown at the end of the row
// instead, as " | <key>=<value>", for a comparison that takes that value its own way.
inline QStringList databaseRows(const QString& path, const QString& apart = QString())
{
    struct Table {
        QStringList columns;
        QList<QStringList> rows;     // values as text, in the columns' order; null values as "NULL"
        QStringList apart;           // what each row shows of the key taken apart
        QHash<qint64, int> byKey;    // _pk -> row
        QMap<QString, QString> refs; // column -> referenced table
    };
    QMap<QString, Table> tables;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    const auto query = [db](const QString& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                row(st);
        sqlite3_finalize(st);
    };
    const auto text = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    };
    QStringList names;
    query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN ('_metadata', "
                         "'sqlite_sequence')"),
          [&](sqlite3_stmt* st) { names << text(st, 0); });
    for (const QString& name : std::as_const(names)) {
        Table& t = tables[name];
        query(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(name),
              [&](sqlite3_stmt* st) { t.refs.insert(text(st, 3), text(st, 2)); });
        if (name.endsWith(QLatin1String("_words")))
            t.refs.insert(QStringLiteral("pk"), name.section(u'_', 0, 0));
        query(QStringLiteral("SELECT * FROM \"%1\"").arg(name), [&](sqlite3_stmt* st) {
            if (t.columns.isEmpty())
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    t.columns << QString::fromUtf8(sqlite3_column_name(st, c));
            QStringList values;
            QString keptApart;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const int type = sqlite3_column_type(st, c);
                if (type == SQLITE_NULL) {
                    values << QStringLiteral("NULL");
                } else if (type == SQLITE_BLOB && t.columns[c] == QLatin1String("extraData")) {
                    QCborMap map = QCborValue::fromCbor(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                                                   sqlite3_column_bytes(st, c))).toMap();
                    const QCborValue kept = apart.isEmpty() ? QCborValue() : map.take(apart);
                    values << (map.isEmpty() ? QStringLiteral("NULL") : QCborValue(map).toDiagnosticNotation());
                    if (!kept.isUndefined())
                        keptApart = QStringLiteral(" | %1=%2").arg(apart, kept.toString());
                } else if (type == SQLITE_BLOB) {
                    values << QStringLiteral("<%1 bytes>").arg(sqlite3_column_bytes(st, c));
                } else {
                    values << text(st, c);
                }
            }
            if (t.columns.first() == QLatin1String("_pk"))
                t.byKey.insert(values.first().toLongLong(), int(t.rows.size()));
            t.rows << values;
            t.apart << keptApart;
        });
    }
    sqlite3_close(db);

    const auto value = [&tables](const QString& table, qint64 key, const char* column) {
        const Table& t = tables[table];
        const int row = t.byKey.value(key, -1);
        const int c = t.columns.indexOf(QLatin1String(column));
        return row < 0 || c < 0 ? QStringLiteral("?") : t.rows[row][c];
    };
    std::function<QString(const QString&, const QString&)> identity = [&](const QString& table, const QString& keyText) {
        if (keyText == QLatin1String("NULL"))
            return keyText;
        const qint64 key = keyText.toLongLong();
        if (table == QLatin1String("Person"))
            return QStringLiteral("I") + value(table, key, "numericId");
        if (table == QLatin1String("SpouseRel"))
            return QStringLiteral("F") + value(table, key, "numericId");
        if (table == QLatin1String("Source"))
            return QStringLiteral("S") + value(table, key, "numericId");
        if (table == QLatin1String("EventType"))
            return value(table, key, "gedcomCode");
        if (table == QLatin1String("ProjectView"))
            return QStringLiteral("view '%1'").arg(value(table, key, "name"));
        if (table == QLatin1String("Picture")) {
            const QString owner = value(table, key, "owner");
            return QStringLiteral("picture %1 of %2")
                .arg(value(table, key, "seqNo"),
                     owner != QLatin1String("NULL") ? identity(QStringLiteral("Person"), owner)
                                                    : identity(QStringLiteral("Source"), value(table, key, "source")));
        }
        if (table == QLatin1String("Event")) {
            const QString person = value(table, key, "person");
            return QStringLiteral("event %1 %2 '%3' '%4' of %5")
                .arg(value(table, key, "type"), value(table, key, "subtype"), value(table, key, "date"),
                     value(table, key, "name"),
                     person != QLatin1String("NULL") ? identity(QStringLiteral("Person"), person)
                                                     : identity(QStringLiteral("SpouseRel"), value(table, key, "spouseRel")));
        }
        return QStringLiteral("%1 %2").arg(table, keyText);
    };

    QStringList out;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString& name = it.key();
        const Table& t = it.value();
        for (qsizetype r = 0; r < t.rows.size(); ++r) {
            const QStringList& values = t.rows[r];
            QStringList row{name};
            for (int c = 0; c < t.columns.size(); ++c) {
                const QString& column = t.columns[c];
                if (column == QLatin1String("_pk")
                    || (column == QLatin1String("numericId") && (name == QLatin1String("Event") || name == QLatin1String("Picture")))
                    || column == QLatin1String("maxEventId") || column == QLatin1String("maxPictureId")
                    || (column == QLatin1String("lastChange") && name == QLatin1String("EventType")))
                    continue;
                const QString referenced = t.refs.value(column);
                row << QStringLiteral("%1=%2").arg(column, referenced.isEmpty() ? values[c] : identity(referenced, values[c]));
            }
            out << row.join(QLatin1Char(' ')) + t.apart[r];
        }
    }
    out.sort();
    return out;
}
