#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class EntityDescription;

// Texts a store file holds, read without opening the store: a file another program has open is read too.
class StoredTexts {
public:
    // The texts the store file at `path` holds in the attributes `attributes` of `entity` (a schema's), every row's,
    // as saved. Waits up to ObjectContext::kDefaultBusyTimeout for another program's write. False with `error` set
    // when the file cannot be read as such a store (not one, damaged, of another model without those columns, held
    // by a writer too long).
    static bool read(const QString& path, const EntityDescription& entity, const QStringList& attributes,
        const std::function<void(const QString& text)>& each, QString* error = nullptr);
};
