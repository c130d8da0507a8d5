#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class ManagedObject;
class ObjectContext;

// The longest text one attribute can hold in a store: SQLite's length limit on the store's connection
// (SQLITE_LIMIT_LENGTH, read as the store is used, so a connection's lower limit counts), less room for the rest of
// its row. A save keeps a longer text cut at this length, in the file and in memory, and lists it here; a data value
// that large fails the save instead (a cut one would be damaged), and is never written empty.
class StoreTextLimit {
public:
    // UTF-8 bytes; 0 when no store is open.
    static qint64 maxTextBytes(const ObjectContext& context);
    // How many characters of `text` fit in `maxBytes` bytes of UTF-8, never splitting a character.
    static qsizetype charactersWithin(QStringView text, qint64 maxBytes);

    struct CutText {
        ManagedObject* object;
        QString key;
        qsizetype characters;      // as it was given
        qsizetype keptCharacters;  // as it was saved
    };
    // The texts the context's saves cut to fit since the last call, in the order they were written.
    static std::vector<CutText> takeCutTexts(ObjectContext& context);
};
