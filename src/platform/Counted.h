#pragma once

#include <QString>

// A number said with what it counts, as a person says it: "1 citation moved", "3 citations moved", never
// "1 citations" nor "citation(s)". Every message, label and report line that counts something says it this way.
//
// A text that counts holds its words for one and for any other number, parted by "|", with the number as %1:
//   "CitationsMovedCount" = "%1 citation moved|%1 citations moved";
//   DisplayMsg(Counted::text(moved, "CitationsMovedCount"));
//   Counted::text(total, "SourcesCount").arg(shown)    // "%2 of %1 source|%2 of %1 sources": the forms follow %1
// The other places of the text are filled with arg() afterwards, %2 first. A text without "|" reads the same for
// every number.
namespace Counted {
// The form of the "Localizable" text of `key` for `count`, with the number in place of %1.
QString text(qint64 count, const char* key);
QString text(qint64 count, const QString& key);
// The same for forms given as they are ("%1 byte|%1 bytes"), for a text that is no key of the table.
QString form(qint64 count, const QString& forms);
// Whether `count` takes the form for one.
bool isOne(qint64 count);
// "2 minutes and 5 seconds", "59 seconds".
QString timeToText(int seconds);
}
