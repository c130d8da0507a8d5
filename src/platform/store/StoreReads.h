#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class ObjectContext;

// A context reads rows only from the database it opened, one opened only to read as well (docs/store.md, "The
// store's file"; StoreFile). Once another program has copied another database over its file, or this one at an
// earlier state, nothing more is read from it: records not in memory read as nil and stay to be read, links not in
// memory read as none, searches and walks find only the records in memory, and each such read counts; what a burst
// of reads or a walk read while the copy was written goes again as it ends. The context's lastErrorCode() is then
// Replaced or Reverted, and lastError() says what happened. Reading goes on once the file is this database again,
// as the context left it. A file moved or deleted is still this database, and is read as before.
namespace StoreReads {
// Whether reads are refused now (as the file was when a read last asked).
bool refused(const ObjectContext& context);
// Why reads are refused now, in the store's own words ("Nothing more can be read from ..."); empty while they are
// not. Never a save's message: a window that saved nothing says why it read nothing.
QString whyRefused(const ObjectContext& context);
// Whether the user has been told of the refusal now under way by what it stopped (a file not made, which names
// the database and says why): the window that would say so once more, as reads stopped, says nothing. A new
// refusal is not told until told() again.
void told(const ObjectContext& context);
bool toldAlready(const ObjectContext& context);
// How many reads were refused since the context opened: work that compares it before and after knows whether it
// saw everything it asked for (UndoStep takes back a command that did not).
quint64 refusedCount(const ObjectContext& context);
// Called once each time reads begin to be refused, with the message that says why, from inside the read that
// found it out: whatever it shows waits for the event loop. One for each context; empty: none.
void onStopped(ObjectContext& context, std::function<void(const QString& message)> fn);
// Each read refused by `reader`, another store that commands of `context` read (the other database of a merge), counts
// in refusedCount(context) too: an UndoStep of `context` during which the other store refused a read takes its changes
// back as for a refused read of its own. For as long as both live.
void countAlsoIn(const ObjectContext& reader, const ObjectContext& context);
}
