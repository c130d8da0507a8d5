#pragma once

#include <QStringList>

#include <vector>

class ObjectContext;

// Stored numbers and links of every live record of an entity (and its sub-entities) in one pass, without reading the
// records: for a tool that needs a few of them of everybody (the birth years of all people, say) in a database too
// large to read whole, where the records not in memory are answered by one statement over the columns. Records in
// memory (unsaved changes, new records) answer from memory; deleted ones are left out.
namespace StoredColumns {
// A row of 1 + keys.size() numbers a record, in key order and end to end: the record's key, then each key's value.
// A key names a stored number attribute (nil reads as 0) or a to-one relationship whose key the entity's table
// holds (the related record's key, 0 for none). Empty, with a warning, when a key is neither.
std::vector<qint64> integers(const ObjectContext& context, const QString& entityName, const QStringList& keys);
}
