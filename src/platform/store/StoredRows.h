#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class EntityDescription;
class ManagedObject;
class ObjectContext;
struct PropertyDescription;
class SqliteStatement;

// A few stored values of every live record of an entity, for a check or a count of the whole database that needs
// some numbers, links and texts of each record and not the records themselves. In a database too large to read
// whole, the records not in memory are answered by one statement over their table and are not read (nor kept: no
// record is made for them); the records in memory (read, changed, new) answer from memory, so that changes not saved
// yet count. In any other database every record answers from memory.
//
//   StoredRows::forEach(moc, "PcRel", { "pcRelType", "parent", "child" }, [&](const StoredRows::Row& r) {
//       if (r.number(1) == 0) ...      // a link without a parent
//   });
namespace StoredRows {
class Row {
public:
    qint64 key() const { return m_key; }
    // Whether a record in memory answers (read, changed or new), rather than the file's row.
    bool inMemory() const { return m_object != nullptr; }
    const EntityDescription* entity() const { return m_entity; }
    // The value of the key asked for at `i`: a number attribute (nil: 0), or a to-one relationship held by a key
    // column of the record's own table, as the key of the record it names (0: none). A key the file holds is given
    // as it stands, whether a row has it or not (a broken link, which the record would drop when read); a record in
    // memory that names a deleted record, or one of another store, gives -1. A key the record's entity lacks: 0.
    qint64 number(int i) const;
    // A text attribute (nil: a null string); anything else: a null string.
    QString text(int i) const;
    // The same as UTF-8 (valid until the next row): no text made for a value only compared.
    QByteArray utf8(int i) const;
    // A binary attribute's bytes (nil: empty; valid until the next row); anything else: empty.
    QByteArray data(int i) const;
    // Whether the value of an attribute is nil (number() and text() give 0 and a null string for it, which a record
    // tells apart from a stored 0); a key the record's entity lacks counts as nil.
    bool isNull(int i) const;
    // The record of the row: the one in memory, or one made now as a fault, which reads its row when first used
    // (a list of everybody that reads only the records it shows).
    ManagedObject* record() const;

private:
    friend struct RowReader;
    qint64 m_key = 0;
    const EntityDescription* m_entity = nullptr;
    const ObjectContext* m_context = nullptr;
    const ManagedObject* m_object = nullptr; // answers from memory
    const SqliteStatement* m_statement = nullptr; // or from the file's row
    const int* m_columns = nullptr; // by key: the statement's column, or -1
    const QStringList* m_keys = nullptr;
    const PropertyDescription* const* m_properties = nullptr; // by key, for the record's entity (or null)
};

// Calls fn for every live record of the entity and its sub-entities, in key order.
void forEach(const ObjectContext& context, const QString& entityName, const QStringList& keys,
             const std::function<void(const Row&)>& fn);
// The same for the live records of these keys alone (ascending; keys that name none are passed over), in key order:
// for the records a pass picked out of the whole, read many to a statement.
void forKeys(const ObjectContext& context, const QString& entityName, const std::vector<qint64>& records,
             const QStringList& keys, const std::function<void(const Row&)>& fn);
// How many live records the entity and its sub-entities have, changes not saved yet counted: in a database too
// large to read whole, the file's rows are counted by one statement (through the table's smallest index) and no
// record is read. For the counts a report of a whole import gives.
qint64 count(const ObjectContext& context, const QString& entityName);
// About how many records the entity's table holds (its rows when the file opened): for reserving room.
qint64 sizeHint(const ObjectContext& context, const QString& entityName);
// Reads the records of these keys not in memory yet, 64 to a statement, for a pass about to use the records its
// stored rows named: each would otherwise be read alone when first used.
void read(const ObjectContext& context, const QString& entityName, const std::vector<qint64>& keys);
// Calls fn for the live records of the entity whose relationships are in memory, and may so name what no row of
// the file does (a record deleted since, one of another store): in a database answered from the file, those whose
// values are in memory; in any other, every one. In key order within a table.
void forEachInMemory(const ObjectContext& context, const QString& entityName,
                     const std::function<void(ManagedObject*)>& fn);
// Calls fn with the keys of both ends of every pair of a many-to-many relationship of the entity (the entity's
// record first), in no particular order; changes not saved yet count. A pair may name a record no row has (a
// broken link).
void forEachPair(const ObjectContext& context, const QString& entityName, const QString& relationship,
                 const std::function<void(qint64 key, qint64 other)>& fn);
}
