#pragma once

#include <QString>
#include <QtGlobal>

class ObjectContext;

// What a result made from a database read of it: a list found, a page of a person's relatives, a diagram, a
// report or an export. While another program has put another database (or an earlier copy of this one) in place of
// the file, reads are refused (StoreReads) and a result made then holds only what was in memory: a search finds 4
// of 21 people, a page shows no children. Such a result is never shown as the whole answer: a list or page says so
// with note(), and a file is not made (notMade() says why). The same rule for every result, as UndoStep is for
// every command:
//
//   ResultReads reads(moc);
//   ... find, build, write ...
//   if (!reads.whole()) note->setText(reads.note());   // or: the file is dropped, reads.notMade() told
//
// A result counts as incomplete when a read of its database was refused while it was made, and also when reads
// are refused as it ends: what it read from memory then may be all it could get.
class ResultReads {
public:
    // A null context (no database): always whole.
    explicit ResultReads(const ObjectContext* context = nullptr);

    // The result is made again from here (another database, or the same one): counts from now.
    void restart(const ObjectContext* context);
    void restart() { restart(m_context); }
    const ObjectContext* context() const { return m_context; }

    // The result is made from a second database too (the other database of a merge or a copy, which may stop being
    // the database chosen while the open one reads on): its reads count from here as well, the result is whole only
    // when both were, and note() and notMade() name the database that could not be read. Null: from one again.
    void alsoFrom(const ObjectContext* other);
    const ObjectContext* other() const { return m_other; }

    // The result is made, and kept as made (a chart on screen, which a file or print made later shows as it is): from
    // here whole() answers as it did now, whatever is read later, until restart().
    void finish();

    // Whether every read the result asked for reached its database, and reads still do.
    bool whole() const;
    // The line a list, page or diagram shows beside what it made; empty when whole.
    QString note() const;
    // Why a file of this result was not made, in words true for the database it names (the open one can be
    // reloaded, the other database of a merge chosen again), with the store's reason while its reads are refused;
    // empty when whole. Asked for the message that tells it: the refusal counts as told (StoreReads::told()), and
    // the window that chose the other database does not say again that its reads stopped.
    QString notMade() const;

    // The database that note() and notMade() name: the other one when its reads were refused, else the first;
    // null when whole.
    const ObjectContext* notRead() const;

    // Whether reads of `context` are refused now, so that a file begun now would hold part of it at best.
    static bool refusedNow(const ObjectContext* context);

    // A file or print of a result kept as made (a chart saved or printed as it shows): why it is not made, when
    // `made` (finished) was made in part or `output`, counted while the file or print was made, is not whole;
    // empty when both are whole. Told as notMade() is.
    static QString notMade(const ResultReads& made, const ResultReads& output);

private:
    static bool wholeSince(const ObjectContext* context, quint64 refused);

    const ObjectContext* m_context = nullptr;
    quint64 m_refused = 0;
    // Once finished: whether it was whole then, and the database it could not read.
    bool m_finished = false;
    const ObjectContext* m_finishedNotRead = nullptr;
    const ObjectContext* m_other = nullptr;
    quint64 m_otherRefused = 0;
};
