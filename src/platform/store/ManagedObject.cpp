/*
 * Reads and writes a record's properties by key. The key is resolved to a property description,
 * whose slot and type decide between direct access to the stored value and the slower path through
 * QVariant. Attribute writes through the change path compare first, then store the value between
 * willChangeValueForKey() and didChangeValueForKey(), which also keep a depth counter in the
 * context; relationship changes are handed to the context's private part with a notification mode.
 * The access by name and by key path at the end builds on the same read and write functions,
 * following records and lists of records one path step at a time.
 */
#include "platform/store/ManagedObject.h"

#include "platform/FTLog.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ObjectContextPrivate.h"

using Private = ObjectContext::Private;

ManagedObject::ManagedObject() = default;

ManagedObject::~ManagedObject()
{
    Private::freeValues(this);
}

void ManagedObject::operator delete(void* memory)
{
    ::operator delete(memory);
}

const QString& ManagedObject::entityName() const
{
    return m_entity->name();
}

bool ManagedObject::isKindOfEntity(const QString& entityName) const
{
    // Climbs from the record's own entity through its parents, so a record of a sub-entity also
    // answers true for the names of its ancestors.
    for (const EntityDescription* e = m_entity; e; e = e->parent())
        if (e->name() == entityName)
            return true;
    return false;
}

QString ManagedObject::objectURI() const
{
    // The path ends in entity name and primary key: a Person with key 12 gives "/Person/p12" after
    // the store's UUID.
    return QStringLiteral("x-kinloom://%1/%2/p%3").arg(m_context->storeUUID(), m_entity->name()).arg(m_pk);
}

bool ManagedObject::isInserted() const
{
    // A record that was never saved counts as inserted whatever its Updated flag says, because
    // isUpdated() asks for Persisted as well.
    return !hasFlag(Persisted) && !hasFlag(Deleted);
}
bool ManagedObject::isUpdated() const
{
    return hasFlag(Updated) && hasFlag(Persisted) && !hasFlag(Deleted);
}
bool ManagedObject::isDeleted() const
{
    return hasFlag(Deleted);
}
bool ManagedObject::hasChanges() const
{
    // A deletion is a change only if the record had been saved: one created and deleted between
    // two saves fails all three terms and reports no changes.
    return isInserted() || isUpdated() || (hasFlag(Deleted) && hasFlag(Persisted));
}

// Null means the entity lacks the key; callers then return an empty value or write nothing. The
// text in `use` only names the calling operation in the warning.
const PropertyDescription* ManagedObject::property(const Key& key, const char* use) const
{
    const PropertyDescription* p = m_entity->property(key);
    if (!p)
        qWarning("%s: %s has no key \"%s\"", use, qPrintable(m_entity->name()), qPrintable(key.name()));
    return p;
}

// Typed reads ----------------------------------------------------------------------------------------------------

QString ManagedObject::stringValue(const Key& key) const
{
    const PropertyDescription* p = property(key, "stringValue");
    if (!p)
        return {};
    // Has to come before the slot is touched, since the direct read below bypasses
    // Private::read().
    Private::ensureLoaded(this);
    if (p->slot == PropertyDescription::Slot::String)
        return *slot<QString>(p);
    const QVariant v = Private::read(this, p);
    return v.isValid() ? v.toString() : QString();
}

qint64 ManagedObject::integerValue(const Key& key) const
{
    const PropertyDescription* p = property(key, "integerValue");
    if (!p)
        return 0;
    Private::ensureLoaded(this);
    // Nil is kept outside the number, as one bit per property: for bit 3 the mask is 8, and if it
    // is set the answer is 0 whatever the slot holds. Doubles are left to the conversion below
    // because their value is in `d`, not `i`.
    if (p->slot == PropertyDescription::Slot::Number && p->type != AttributeType::Double)
        return (m_nilBits & (quint64(1) << p->bit)) ? 0 : slot<NumberSlot>(p)->i;
    return Private::read(this, p).toLongLong();
}

double ManagedObject::doubleValue(const Key& key) const
{
    const PropertyDescription* p = property(key, "doubleValue");
    if (!p)
        return 0;
    Private::ensureLoaded(this);
    // The mirror of integerValue(): only a Double may be read from `d`, and an integer attribute
    // is converted through read().
    if (p->slot == PropertyDescription::Slot::Number && p->type == AttributeType::Double)
        return (m_nilBits & (quint64(1) << p->bit)) ? 0 : slot<NumberSlot>(p)->d;
    return Private::read(this, p).toDouble();
}

bool ManagedObject::boolValue(const Key& key) const
{
    const PropertyDescription* p = property(key, "boolValue");
    if (!p)
        return false;
    Private::ensureLoaded(this);
    // Nil reads as false, and an integer attribute counts as true for any value but 0, so 2 is
    // true.
    if (p->slot == PropertyDescription::Slot::Number && p->type != AttributeType::Double)
        return !(m_nilBits & (quint64(1) << p->bit)) && slot<NumberSlot>(p)->i != 0;
    return Private::read(this, p).toBool();
}

QDateTime ManagedObject::dateValue(const Key& key) const
{
    const PropertyDescription* p = property(key, "dateValue");
    // Dates have no direct path here; a nil value arrives as an invalid variant and becomes an
    // invalid QDateTime.
    return p ? Private::read(this, p).toDateTime() : QDateTime();
}

QByteArray ManagedObject::dataValue(const Key& key) const
{
    const PropertyDescription* p = property(key, "dataValue");
    if (!p)
        return {};
    Private::ensureLoaded(this);
    if (p->slot == PropertyDescription::Slot::Binary) {
        // Binary values can stay unloaded after the rest of the record is loaded, which their bit
        // in m_unloadedBits tells. The bytes are fetched on this first read, hence the const_cast
        // in a const method.
        if (m_unloadedBits & (quint64(1) << p->bit))
            m_context->d->loadLazy(const_cast<ManagedObject*>(this), p);
        return *slot<QByteArray>(p);
    }
    return Private::read(this, p).toByteArray();
}

bool ManagedObject::isNil(const Key& key) const
{
    const PropertyDescription* p = property(key, "isNil");
    if (!p)
        return true;
    // Relationships are left out because they are reached through Private::one() below, or need no
    // value at all.
    if (p->isAttribute())
        Private::ensureLoaded(this);
    switch (p->slot) {
    case PropertyDescription::Slot::Number:
        return m_nilBits & (quint64(1) << p->bit);
    case PropertyDescription::Slot::String:
        return slot<QString>(p)->isNull();
    case PropertyDescription::Slot::Binary:
        // An unloaded binary is reported as not nil straight from its bit, without fetching the
        // bytes.
        return !(m_unloadedBits & (quint64(1) << p->bit)) && slot<QByteArray>(p)->isNull();
    case PropertyDescription::Slot::Object:
        return Private::one(this, p) == nullptr;
    // A to-many relationship is never nil, even with no members; its emptiness shows in objects().
    case PropertyDescription::Slot::Set:
        return false;
    case PropertyDescription::Slot::None:
        return !Private::read(this, p).isValid();
    }
    return true;
}

ManagedObject* ManagedObject::objectValue(const Key& key) const
{
    const PropertyDescription* p = property(key, "objectValue");
    if (!p)
        return nullptr;
    if (p->isToOne())
        return Private::one(this, p);
    // A key that is not a to-one relationship can still yield a record if its value is one; any
    // other value gives null.
    return fromVariant(Private::read(this, p));
}

const ObjectSet& ManagedObject::objects(const Key& key) const
{
    // The method returns a reference, so the empty answer must outlive the call; one shared set
    // serves unknown keys and wrong kinds alike.
    static const ObjectSet none;
    const PropertyDescription* p = property(key, "objects");
    if (!p || !p->isToMany()) {
        if (p)
            qWarning("objects: %s.%s is not a to-many relationship", qPrintable(m_entity->name()), qPrintable(p->name));
        return none;
    }
    return Private::many(this, p);
}

// Writes ---------------------------------------------------------------------------------------------------------

// The typed setters write a value of the slot's own kind straight into it; any other pairing (a number into a
// date, a text into a derived key ...) takes setValue()'s conversions.
template <class Same, class Write>
static void writeTyped(ManagedObject* self, const PropertyDescription* p, Same&& same, Write&& write)
{
    // An equal value leaves before the bracket opens, so neither the change hooks nor the
    // observers hear of it.
    if (same())
        return;
    self->willChangeValueForKey(p->key);
    write();
    self->didChangeValueForKey(p->key);
}

void ManagedObject::setString(const Key& key, const QString& value)
{
    const PropertyDescription* p = property(key, "setValue");
    if (p && p->isAttribute() && p->slot == PropertyDescription::Slot::String) {
        Private* d = m_context->d.get();
        writeTyped(this, p, [&] { return Private::sameText(this, p, value); },
            [&] { d->writeText(this, p, value); });
    } else if (p) {
        // A null text becomes an invalid variant, that is nil, while an empty but non-null one is
        // passed on as a text.
        setValue(key, value.isNull() ? QVariant() : QVariant(value));
    }
}

namespace {
bool isIntegerType(AttributeType type)
{
    return type == AttributeType::Integer16 || type == AttributeType::Integer32 || type == AttributeType::Integer64;
}
}

void ManagedObject::setInteger(const Key& key, qint64 value)
{
    const PropertyDescription* p = property(key, "setValue");
    // Boolean and Double attributes also use number slots but fail the type test, so they take the
    // conversions of setValue().
    if (p && p->isAttribute() && p->slot == PropertyDescription::Slot::Number && isIntegerType(p->type)) {
        NumberSlot n { 0 };
        // Narrowed to the attribute's width before the comparison, so that sameNumber() sees
        // exactly what would be stored: 70000 for an Integer16 becomes 4464.
        n.i = p->type == AttributeType::Integer16 ? qint16(value)
            : p->type == AttributeType::Integer32 ? qint32(value)
                                                  : value;
        Private* d = m_context->d.get();
        writeTyped(this, p, [&] { return Private::sameNumber(this, p, n); }, [&] { d->writeNumber(this, p, n); });
    } else if (p) {
        setValue(key, QVariant(qlonglong(value)));
    }
}
void ManagedObject::setDouble(const Key& key, double value)
{
    const PropertyDescription* p = property(key, "setValue");
    if (p && p->isAttribute() && p->slot == PropertyDescription::Slot::Number && p->type == AttributeType::Double) {
        NumberSlot n { 0 };
        n.d = value;
        Private* d = m_context->d.get();
        writeTyped(this, p, [&] { return Private::sameNumber(this, p, n); }, [&] { d->writeNumber(this, p, n); });
    } else if (p) {
        setValue(key, QVariant(value));
    }
}
void ManagedObject::setBool(const Key& key, bool value)
{
    const PropertyDescription* p = property(key, "setValue");
    if (p && p->isAttribute() && p->slot == PropertyDescription::Slot::Number && p->type == AttributeType::Boolean) {
        NumberSlot n { value ? 1 : 0 };
        Private* d = m_context->d.get();
        writeTyped(this, p, [&] { return Private::sameNumber(this, p, n); }, [&] { d->writeNumber(this, p, n); });
    } else if (p) {
        setValue(key, QVariant(value));
    }
}
void ManagedObject::setDate(const Key& key, const QDateTime& value)
{
    // An invalid date is written as nil, matching what dateValue() returns for nil.
    setValue(key, value.isValid() ? QVariant(value) : QVariant());
}
void ManagedObject::setData(const Key& key, const QByteArray& value)
{
    const PropertyDescription* p = property(key, "setValue");
    if (p && p->isAttribute() && p->slot == PropertyDescription::Slot::Binary) {
        Private* d = m_context->d.get();
        writeTyped(this, p, [&] { return Private::sameData(this, p, value); },
            [&] { d->writeData(this, p, value); });
    } else if (p) {
        setValue(key, value.isNull() ? QVariant() : QVariant(value));
    }
}

void ManagedObject::setObject(const Key& key, ManagedObject* value)
{
    const PropertyDescription* p = property(key, "setObject");
    // An unknown key ends here after the warning from property(); a known key of another kind is
    // written as a variant, with a null record as nil.
    if (!p || !p->isToOne()) {
        if (p)
            setValue(key, toVariant(value));
        return;
    }
    m_context->d->setToOne(this, p, value, Private::Notify::Full);
}

void ManagedObject::setObjectOnEmptyInverse(const Key& key, ManagedObject* value)
{
    const PropertyDescription* p = property(key, "setObjectOnEmptyInverse");
    // A known key that is not to-one is ignored here, whereas setObject() would pass it to
    // setValue().
    if (p && p->isToOne())
        m_context->d->setToOne(this, p, value, Private::Notify::Full, true);
}

void ManagedObject::addObject(const Key& key, ManagedObject* value)
{
    const PropertyDescription* p = property(key, "addObject");
    if (p && p->isToMany())
        m_context->d->addToMany(this, p, value, Private::Notify::Full);
    else if (p)
        qWarning("addObject: %s.%s is not a to-many relationship", qPrintable(m_entity->name()), qPrintable(p->name));
}

void ManagedObject::removeObject(const Key& key, ManagedObject* value)
{
    const PropertyDescription* p = property(key, "removeObject");
    if (p && p->isToMany())
        m_context->d->removeToMany(this, p, value, Private::Notify::Full);
    else if (p)
        qWarning(
            "removeObject: %s.%s is not a to-many relationship", qPrintable(m_entity->name()), qPrintable(p->name));
}

QVariant ManagedObject::value(const Key& key) const
{
    const PropertyDescription* p = property(key, "value");
    return p ? Private::read(this, p) : QVariant();
}

QVariant ManagedObject::primitiveValue(const Key& key) const
{
    // Reading opens no change bracket, so there is nothing for the primitive form to leave out.
    return value(key);
}

namespace {
// Accepts a list of records, a single record or a list of variants, from which items that are not
// records are dropped. An invalid variant gives an empty list, so writing nil to a to-many
// relationship empties it.
QList<ManagedObject*> listFrom(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QList<ManagedObject*>>())
        return v.value<QList<ManagedObject*>>();
    QList<ManagedObject*> out;
    if (ManagedObject* o = ManagedObject::fromVariant(v))
        out << o;
    else
        for (const QVariant& item : v.toList())
            if (ManagedObject* o = ManagedObject::fromVariant(item))
                out << o;
    return out;
}
}

// Writes a stored property: the change path when `primitive` is false, a raw write otherwise (which the context
// records and announces to the other sides only inside an open change bracket).
static void write(
    ManagedObject* self, ObjectContext::Private* d, const PropertyDescription* p, const QVariant& v, bool primitive)
{
    // changeDepth belongs to the context, not to the record, so a bracket open on another record
    // of the same context also selects Bracketed.
    const Private::Notify others
        = primitive ? (d->changeDepth > 0 ? Private::Notify::Bracketed : Private::Notify::Raw) : Private::Notify::Full;
    if (p->isAttribute()) {
        if (primitive) {
            // The primitive path stores without comparing and without calling the hooks; a caller
            // that wants them opens the bracket itself.
            d->writeAttribute(self, p, v);
        } else if (!Private::sameValue(self, p, v)) {
            self->willChangeValueForKey(p->key);
            d->writeAttribute(self, p, v);
            self->didChangeValueForKey(p->key);
        }
    } else if (p->isToOne()) {
        d->setToOne(self, p, ManagedObject::fromVariant(v), others);
    } else if (p->isToMany()) {
        const QList<ManagedObject*> wanted = listFrom(v);
        const QList<ManagedObject*> current = Private::many(self, p).toList();
        // Order is not compared: writing b, a over a, b leaves the relationship alone and
        // announces nothing.
        const bool changes = wanted.size() != current.size()
            || std::any_of(wanted.begin(), wanted.end(), [&](ManagedObject* o) { return !current.contains(o); });
        if (!changes)
            return;
        // A single bracket on this record covers the whole replacement, so the separate removals
        // and additions are passed as Bracketed instead of Full.
        const Private::Notify inner = primitive ? others : Private::Notify::Bracketed;
        if (!primitive)
            self->willChangeValueForKey(p->key);
        // Iterates over the list copied above, so removing members from the live set does not
        // disturb the loop.
        for (ManagedObject* o : current)
            if (!wanted.contains(o))
                d->removeToMany(self, p, o, inner);
        for (ManagedObject* o : wanted)
            d->addToMany(self, p, o, inner);
        if (!primitive)
            self->didChangeValueForKey(p->key);
    } else if (p->setter) {
        // A derived key is left wholly to its setter, primitive or not: no comparison is made and
        // no bracket is opened here.
        p->setter(self, v);
    } else {
        qWarning("%s.%s cannot be set", qPrintable(self->entityName()), qPrintable(p->name));
    }
}

void ManagedObject::setValue(const Key& key, const QVariant& value)
{
    if (const PropertyDescription* p = property(key, "setValue"))
        write(this, m_context->d.get(), p, value, false);
}

void ManagedObject::setPrimitiveValue(const Key& key, const QVariant& value)
{
    if (const PropertyDescription* p = property(key, "setPrimitiveValue"))
        write(this, m_context->d.get(), p, value, true);
}

void ManagedObject::willChangeValueForKey(const Key& key)
{
    // Raised before the hook and lowered only after notify(), so primitive writes made in between
    // count as bracketed. Each call needs its didChangeValueForKey(); without it the counter stays
    // up and later primitive writes in the context are taken as bracketed too.
    ++m_context->d->changeDepth;
    keyWillChange(key);
}

void ManagedObject::didChangeValueForKey(const Key& key)
{
    // The record's own hook runs before notify(), so whatever it updates is in place when the
    // context is told.
    keyDidChange(key);
    m_context->d->notify(this, key);
    --m_context->d->changeDepth;
}

// By name --------------------------------------------------------------------------------------------------------

QVariant ManagedObject::valueForKey(const QString& key) const
{
    // Asks the entity directly instead of going through property(), so an unknown name ends in
    // valueForUndefinedKey() rather than in its warning.
    const PropertyDescription* p = m_entity->property(Key::find(key));
    return p ? Private::read(this, p) : valueForUndefinedKey(key);
}

void ManagedObject::setValueForKey(const QString& key, const QVariant& value)
{
    const PropertyDescription* p = m_entity->property(Key::find(key));
    if (p)
        write(this, m_context->d.get(), p, value, false);
    else
        setValueForUndefinedKey(key, value);
}

QVariant ManagedObject::valueForUndefinedKey(const QString& key) const
{
    FTLog(QStringLiteral("%1 - valueForUndefinedKey - %2").arg(m_entity->name(), key));
    return {};
}

void ManagedObject::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    Q_UNUSED(value);
    FTLog(QStringLiteral("%1 - setValueForUndefinedKey - %2").arg(m_entity->name(), key));
}

// Applies the rest of a path to a value already read. A record continues the path itself; a list
// of records gives a list with one result per member, so "children.name" over two children gives
// two names, and a second list on the way gives lists inside the list.
static QVariant follow(const QVariant& v, const QString& rest)
{
    const bool isList = v.metaType() == QMetaType::fromType<QList<ManagedObject*>>();
    if (rest == QLatin1String("@count")) {
        if (isList)
            return int(v.value<QList<ManagedObject*>>().size());
        // A text is ruled out by its type, so "@count" on it is nil rather than a number.
        return v.canConvert<QVariantList>() && v.metaType() != QMetaType::fromType<QString>()
            ? QVariant(int(v.toList().size()))
            : QVariant();
    }
    if (ManagedObject* o = ManagedObject::fromVariant(v))
        return o->valueForKeyPath(rest);
    if (isList) {
        QVariantList out;
        for (ManagedObject* o : v.value<QList<ManagedObject*>>())
            out << o->valueForKeyPath(rest);
        return out;
    }
    return {};
}

QVariant ManagedObject::valueForKeyPath(const QString& keyPath) const
{
    // Only the first dot splits: "mother.address.city" reads "mother" here and leaves
    // "address.city" to the record found.
    const qsizetype dot = keyPath.indexOf('.');
    if (dot < 0)
        return valueForKey(keyPath);
    return follow(valueForKey(keyPath.left(dot)), keyPath.mid(dot + 1));
}

void ManagedObject::setValueForKeyPath(const QString& keyPath, const QVariant& value)
{
    const qsizetype dot = keyPath.indexOf('.');
    if (dot < 0) {
        setValueForKey(keyPath, value);
        return;
    }
    // Each step before the last must lead to a single record; at nil or a list the path stops and
    // nothing is written.
    if (ManagedObject* o = fromVariant(valueForKey(keyPath.left(dot))))
        o->setValueForKeyPath(keyPath.mid(dot + 1), value);
}

ObserverToken ManagedObject::addObserver(const QString& keyPath, const void* owner, ObserverFunction fn)
{
    return m_context->addObserver(this, keyPath, owner, std::move(fn));
}

QVariant ManagedObject::toVariant(ManagedObject* o)
{
    // Null becomes an invalid variant rather than a variant holding a null pointer, so isValid()
    // is enough to test for nil.
    return o ? QVariant::fromValue(o) : QVariant();
}

ManagedObject* ManagedObject::fromVariant(const QVariant& v)
{
    // The type must match exactly: a variant made from a pointer to a subclass gives null, so
    // records should be wrapped with toVariant().
    return v.metaType() == QMetaType::fromType<ManagedObject*>() ? v.value<ManagedObject*>() : nullptr;
}
