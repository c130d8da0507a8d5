#pragma once

// What a round trip (import, export, import again) changed in a family database, row by row.

#include "DatabaseRows.h"

#include "gedcom/GedcomDate.h"

#include <QMultiHash>

#include <algorithm>
#include <iterator>
#include <utility>

// The rows of the second database that differ from the first's: "- <row>" for a row only the first holds, "+ <row>"
// for one only the second holds. The date text an event keeps from its file is the export's in the second database
// (FTEvent::gedcomDate), so two of its differences are none: where the file's text is no GEDCOM 5.5.1 date ("Q2 1850",
// "10 JAN"), the export writes the stored date, or the text as a date phrase, "(10 JAN)" (and the file's text stays in
// the event's notes); where it is one in small letters, the export writes it in GEDCOM's capitals.
inline QStringList roundTripDifferences(const QString& firstDatabase, const QString& secondDatabase)
{
    const QString kept = QStringLiteral("gedcomDate");
    const QString marker = QStringLiteral(" | ") + kept + u'=';
    const QStringList before = databaseRows(firstDatabase, kept), after = databaseRows(secondDatabase, kept);
    QStringList lost, gained;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    // A row without the kept text, and the text.
    const auto split = [&marker](const QString& row) {
        const qsizetype at = row.indexOf(marker);
        return at < 0 ? std::pair{row, QString()} : std::pair{row.left(at), row.mid(at + marker.size())};
    };
    QMultiHash<QString, std::pair<QString, QString>> unmatched; // row less its text -> (text, row)
    for (const QString& row : std::as_const(gained)) {
        const auto [rest, text] = split(row);
        unmatched.insert(rest, {text, row});
    }
    QStringList differ;
    for (const QString& row : std::as_const(lost)) {
        // Named, not bound: the lambda below uses the text, and clang 14 does not let a lambda capture a binding.
        const std::pair<QString, QString> parts = split(row);
        const QString& rest = parts.first;
        const QString& text = parts.second;
        const bool gedcomDate = GedcomDate::isGedcom551Date(text.simplified().toUpper());
        const auto excused = [&](const QString& written) {
            return !text.isEmpty() && (!gedcomDate || written.compare(text, Qt::CaseInsensitive) == 0);
        };
        auto it = unmatched.find(rest);
        while (it != unmatched.end() && it.key() == rest && !excused(it.value().first))
            ++it;
        if (it != unmatched.end() && it.key() == rest)
            unmatched.erase(it);
        else
            differ << QStringLiteral("- ") + row;
    }
    for (const auto& [text, row] : std::as_const(unmatched))
        differ << QStringLiteral("+ ") + row;
    return differ;
}
