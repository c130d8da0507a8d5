/*
 * Finds the records of an entity that meet a tree of conditions, in SQL where the file can answer
 * and in memory otherwise. FetchRequest::compile() turns the tree into a statement through
 * Compiler; if a part has no SQL form, the whole request is judged by holds() instead. execute()
 * takes keys from the file, lets records with unsaved changes answer for themselves, checks again
 * where the SQL may find too much, and applies the residual predicate. Both ways end in sorted(),
 * which orders the records and cuts them to the limit. A condition must mean the same in holds()
 * and in Compiler, or the result would depend on the way taken.
 */
#include "platform/store/FetchRequest.h"

#include "platform/store/ObjectContextPrivate.h"

#include "platform/FTLog.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace {
using Condition = FetchRequest::Condition;
using Op = FetchRequest::Op;

// Above every text that begins with a given one (in the file's byte order of UTF-8): the largest code point.
const QString kAfterEveryText = QString::fromUcs4(U"\U0010FFFF", 1);

bool isText(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString;
}

// A number, boolean or date as the file stores it.
QVariant storedNumber(const QVariant& v)
{
    // The result is a qint64 or a double, the two forms that compareNumbers() and bindAll() tell
    // apart. A date becomes its milliseconds since 1970 in UTC, so one second past that start
    // gives 1000. A type not listed gives an invalid value.
    if (TextMatch::isWholeNumber(v))
        return v.toLongLong();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Bool:
        return qint64(v.toBool() ? 1 : 0);
    case QMetaType::QDateTime:
        return qint64(v.toDateTime().toMSecsSinceEpoch());
    default:
        return {};
    }
}

// -1, 0 or 1; nil (or a value that is no number) answers `ok` false.
int compareNumbers(const QVariant& a, const QVariant& b, bool& ok)
{
    const QVariant x = storedNumber(a);
    const QVariant y = storedNumber(b);
    ok = x.isValid() && y.isValid();
    if (!ok)
        return 0;
    // One double is enough to compare both sides as doubles: 3 against 3.5 gives -1. Two whole
    // numbers are compared as qint64, because a double holds whole numbers exactly only up to 2^53
    // and larger neighbours could look equal.
    if (x.metaType().id() == QMetaType::Double || y.metaType().id() == QMetaType::Double) {
        const double l = x.toDouble(), r = y.toDouble();
        return l < r ? -1 : (l > r ? 1 : 0);
    }
    const qint64 l = x.toLongLong(), r = y.toLongLong();
    return l < r ? -1 : (l > r ? 1 : 0);
}

QVariant valueOf(const ManagedObject* o, const QString& key)
{
    // An unknown key gives an invalid value, which IsNil accepts and the number comparisons
    // refuse.
    const PropertyDescription* p = o->entity()->property(key);
    if (!p)
        return {};
    return p->isAttribute() ? o->value(p->key) : o->valueForKey(key);
}

bool holds(const ManagedObject* o, const Condition& c)
{
    switch (c.kind) {
    case Condition::Kind::True:
        return true;
    case Condition::Kind::All:
        // Without terms, All holds and Any does not, as the standard algorithms answer for an
        // empty range. Compiler::compile() writes 1 and 0 for the same two cases.
        return std::all_of(c.terms.begin(), c.terms.end(), [o](const Condition& t) { return holds(o, t); });
    case Condition::Kind::Any:
        return std::any_of(c.terms.begin(), c.terms.end(), [o](const Condition& t) { return holds(o, t); });
    case Condition::Kind::Attribute:
        break;
    }
    const QVariant value = valueOf(o, c.key);
    bool ok = false;
    switch (c.op) {
    case Op::IsNil:
        return !value.isValid();
    case Op::IsNotNil:
        return value.isValid();
    case Op::Equals:
        if (isText(c.value))
            return TextMatch::equals(value, c.value.toString(), c.options);
        // compareNumbers() also returns 0 when a side is nil or no number, so `ok` must be tested
        // too, and after the call that sets it. Without it a nil value would equal any number. SQL
        // leaves such rows out as well, since a comparison with NULL is not true.
        return compareNumbers(value, c.value, ok) == 0 && ok;
    case Op::BeginsWith:
        return TextMatch::beginsWith(value, c.value.toString(), c.options);
    case Op::Contains:
        return TextMatch::contains(value, c.value.toString(), c.options);
    case Op::BeginsWord:
        return TextMatch::beginsWord(TextMatch::textOf(value), c.value.toString());
    case Op::Less:
        return compareNumbers(value, c.value, ok) < 0 && ok;
    case Op::LessOrEqual:
        return compareNumbers(value, c.value, ok) <= 0 && ok;
    case Op::Greater:
        return compareNumbers(value, c.value, ok) > 0 && ok;
    case Op::GreaterOrEqual:
        return compareNumbers(value, c.value, ok) >= 0 && ok;
    }
    return false;
}

// Turns conditions into SQL over one table; false for one the file cannot answer alone.
struct Compiler {
    const EntityDescription* entity;
    const StoreSchema::Table& table;
    bool folded; // the store's folded columns are there and kept
    // The values for the `?` marks, in the order in which the marks stand in the SQL text; code
    // that adds a mark must append its value in that order. After a false answer, values of an
    // abandoned part may remain here, so the compiler must not be used further.
    QVariantList binds;
    bool verify = false; // found rows need a look in memory (a word longer than the indexed word starts)

    bool textRange(const QString& column, const QString& start, QString& out)
    {
        // A plain range lets an ordinary index on the column serve the search. With the start
        // "ann", the text "anna" lies between "ann" and "ann" followed by the largest code point,
        // while "ano" lies above both.
        out = QStringLiteral("(%1>=? AND %1<?)").arg(column);
        binds << start << start + kAfterEveryText;
        return true;
    }

    // The keys of the records that meet the condition, from indexes alone: a search by word starts never reads
    // the records' own rows then. False for a condition that needs more.
    bool keys(const Condition& c, QString& out)
    {
        if (c.kind == Condition::Kind::All || c.kind == Condition::Kind::Any) {
            if (c.terms.empty())
                return false;
            QStringList parts;
            for (const Condition& t : c.terms) {
                QString part;
                if (!keys(t, part))
                    return false;
                // Each term gets a SELECT of its own because SQLite groups compound selects from
                // left to right with equal rank. The UNION ALL inside one term would otherwise mix
                // with the INTERSECT or UNION that joins the terms.
                parts << QStringLiteral("SELECT \"pk\" FROM (%1)").arg(part);
            }
            out = parts.join(c.kind == Condition::Kind::All ? QStringLiteral(" INTERSECT ") : QStringLiteral(" UNION "));
            return true;
        }
        if (c.kind != Condition::Kind::Attribute || c.op != Op::BeginsWord || !folded)
            return false;
        const PropertyDescription* p = entity->property(c.key);
        if (!p || !p->isAttribute() || p->column < 0)
            return false;
        const StoreSchema::FoldedColumn* f = table.foldedOf(p->column);
        // A word that folds to nothing gives no start to look up. False leaves it to compile(),
        // which accepts every record for it.
        if (!f || f->wordsTable.isEmpty() || TextMatch::foldWord(c.value.toString()).isEmpty())
            return false;
        out = wordKeys(*f, c.value.toString());
        return true;
    }

    // The keys of the records with a word that begins with `word`: the first word of the text (marked) or a later
    // one. With `firstOnly`, the start of the text only: a candidate for beginsWith and equals, checked on the
    // folded column after.
    QString wordKeys(const StoreSchema::FoldedColumn& f, const QString& word, bool firstOnly = false)
    {
        const QString needle = firstOnly ? TextMatch::fold(word) : TextMatch::foldWord(word);
        const QString start = TextMatch::cutWordStart(needle);
        // A needle that had to be cut finds too much: if starts were cut to four characters,
        // "johnson" would look up "john" and find "johnny" too. `verify` then has the records
        // checked by holds(), and it stays set once one term needs it. With `firstOnly` the caller
        // compares the whole folded text in SQL, so the cut does no harm.
        verify = verify || (!firstOnly && start != needle);
        const QString words = StoreSchema::quoted(f.wordsTable);
        QString first, later;
        // The marked range is bound before the plain one, as %2 stands before %3 in the statement
        // below.
        textRange(QStringLiteral("\"word\""), TextMatch::kFirstWordMark + start, first);
        if (firstOnly)
            return QStringLiteral("SELECT \"pk\" FROM %1 WHERE %2").arg(words, first);
        textRange(QStringLiteral("\"word\""), start, later);
        // A record may come twice (its first and a later word): execute() takes each key once.
        return QStringLiteral("SELECT \"pk\" FROM %1 WHERE %2 UNION ALL SELECT \"pk\" FROM %1 WHERE %3")
            .arg(words, first, later);
    }

    // Writes the condition as a WHERE expression into `out`; one term without an SQL form makes
    // the whole tree answer false. With `verify` set the expression may find too many rows but not
    // too few: terms are joined by AND and OR without negation, so a term that finds too much
    // cannot make the whole miss a record.
    bool compile(const Condition& c, QString& out)
    {
        switch (c.kind) {
        case Condition::Kind::True:
            out = QStringLiteral("1");
            return true;
        case Condition::Kind::All:
        case Condition::Kind::Any: {
            if (c.terms.empty()) {
                out = c.kind == Condition::Kind::All ? QStringLiteral("1") : QStringLiteral("0");
                return true;
            }
            QStringList parts;
            for (const Condition& t : c.terms) {
                QString part;
                if (!compile(t, part))
                    return false;
                parts << part;
            }
            // The parentheses keep a nested Any together inside an All, as in a AND (b OR c); SQL
            // would otherwise bind the AND first.
            out = '(' + parts.join(c.kind == Condition::Kind::All ? QStringLiteral(" AND ") : QStringLiteral(" OR "))
                + ')';
            return true;
        }
        case Condition::Kind::Attribute:
            break;
        }
        const PropertyDescription* p = entity->property(c.key);
        if (!p || !p->isAttribute() || p->transient || p->column < 0)
            return false;
        const QString column = StoreSchema::quoted(table.columns[size_t(p->column)].name);
        const bool textAttribute = p->type == AttributeType::String;
        const StoreSchema::FoldedColumn* f = folded ? table.foldedOf(p->column) : nullptr;
        switch (c.op) {
        case Op::IsNil:
            out = column + QStringLiteral(" IS NULL");
            return true;
        case Op::IsNotNil:
            out = column + QStringLiteral(" IS NOT NULL");
            return true;
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual:
        case Op::Equals:
            if (!isText(c.value)) {
                const QVariant number = storedNumber(c.value);
                // A number asked of a text attribute, or a value without a stored form, goes to
                // holds(), so that SQLite's own rules for comparing different types do not decide.
                if (textAttribute || !number.isValid())
                    return false;
                // Indexed by the numeric value of Op, so Equals must stay 0 and Less, LessOrEqual,
                // Greater and GreaterOrEqual must stay 4 to 7. A change to the order of Op has to
                // be made here too.
                static const char* const ops[] = { "=", "", "", "", "<", "<=", ">", ">=" };
                out = column + QLatin1String(ops[int(c.op)]) + '?';
                binds << number;
                return true;
            }
            if (c.op != Op::Equals)
                return false;
            break;
        default:
            break;
        }
        // Texts: as written on the column itself, ignoring case and diacritics on its folded copy.
        if (!textAttribute || !isText(c.value))
            return false;
        QString target = column;
        QString needle = c.value.toString();
        // The folded copy ignores both case and diacritics, so it can stand in only for a search
        // that ignores both. One that ignores just one of them goes to memory, and so does a
        // search by word starts when there is no folded column.
        if (c.op == Op::BeginsWord || c.options != TextMatch::Exact) {
            if (!f || (c.op != Op::BeginsWord && c.options != TextMatch::CaseAndDiacriticInsensitive))
                return false;
            target = StoreSchema::quoted(f->name);
            needle = c.op == Op::BeginsWord ? TextMatch::foldWord(needle) : TextMatch::fold(needle);
        }
        if (needle.isEmpty()) {
            // Nil reads as the empty text, which every text begins with and contains.
            out = c.op == Op::Equals ? QStringLiteral("(%1 IS NULL OR %1='')").arg(target) : QStringLiteral("1");
            return true;
        }
        // A text with its words indexed: the start of the text is found there, then compared whole.
        QString candidates;
        // wordKeys() binds its values here, before the needle or range of the comparison is bound
        // below. That fits the text, where the candidates stand first.
        if (f && target != column && !f->wordsTable.isEmpty() && (c.op == Op::Equals || c.op == Op::BeginsWith))
            candidates = QStringLiteral("\"_pk\" IN (%1) AND ").arg(wordKeys(*f, c.value.toString(), true));
        switch (c.op) {
        case Op::Equals:
            out = '(' + candidates + target + QStringLiteral("=?)");
            binds << needle;
            return true;
        case Op::BeginsWith: {
            QString range;
            textRange(target, needle, range);
            out = '(' + candidates + range + ')';
            return true;
        }
        case Op::Contains:
            // instr() compares exactly, which is right on both targets: the column for an exact
            // search, the folded copy for a folded needle. `%` and `_` are ordinary characters to
            // it, unlike with LIKE, and a NULL column gives NULL, so the row is left out.
            out = QStringLiteral("instr(%1,?)>0").arg(target);
            binds << needle;
            return true;
        case Op::BeginsWord: {
            // `f` is set here: without a folded column a word search has already answered false
            // above.
            if (f->wordsTable.isEmpty()) {
                // Whether the character before it parts words is for the records to say.
                out = QStringLiteral("instr(%1,?)>0").arg(target);
                binds << needle;
                verify = true;
                return true;
            }
            out = QStringLiteral("\"_pk\" IN (%1)").arg(wordKeys(*f, c.value.toString()));
            return true;
        }
        default:
            return false;
        }
    }
};

void bindAll(SqliteStatement& st, const QVariantList& binds)
{
    // SQLite numbers its parameters from 1, hence i + 1. What is neither a text nor a double is
    // bound as a whole number; compile() lets no invalid value through, which would otherwise
    // become 0.
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds.at(i);
        if (isText(v))
            st.bindText(i + 1, v.toString());
        else if (v.metaType().id() == QMetaType::Double)
            st.bindDouble(i + 1, v.toDouble());
        else
            st.bindInt(i + 1, v.toLongLong());
    }
}

Condition attributeCondition(const QString& key, Op op, const QVariant& value, int options)
{
    Condition c;
    c.kind = Condition::Kind::Attribute;
    c.key = key;
    c.op = op;
    c.value = value;
    c.options = options;
    return c;
}
}

// What compile() hands to execute(), count() and sql(). `sql` and `counting` share `binds`, so
// both need the same marks in the same order; `order` has no marks and can be appended freely.
// With `verify` set, the rows found are candidates that holds() must confirm, and a count taken in
// SQL could be too high.
struct FetchRequest::Compiled {
    QString sql;
    QString order; // " ORDER BY ..." when the sort keys are stored numbers, else empty
    QString counting; // the statement that counts what `sql` finds
    QVariantList binds;
    bool verify = false;
    int table = -1;
    const EntityDescription* entity = nullptr;
};

FetchRequest::Condition FetchRequest::equals(const QString& key, const QVariant& value, int options)
{
    return attributeCondition(key, Op::Equals, value, options);
}

FetchRequest::Condition FetchRequest::beginsWith(const QString& key, const QString& text, int options)
{
    return attributeCondition(key, Op::BeginsWith, text, options);
}

FetchRequest::Condition FetchRequest::contains(const QString& key, const QString& text, int options)
{
    return attributeCondition(key, Op::Contains, text, options);
}

FetchRequest::Condition FetchRequest::beginsWord(const QString& key, const QString& word)
{
    // The options are fixed because a word search works on folded text in both ways of answering;
    // neither holds() nor the compiler lets them change that.
    return attributeCondition(key, Op::BeginsWord, word, TextMatch::CaseAndDiacriticInsensitive);
}

FetchRequest::Condition FetchRequest::compare(const QString& key, Op op, const QVariant& number)
{
    return attributeCondition(key, op, number, TextMatch::Exact);
}

FetchRequest::Condition FetchRequest::isNil(const QString& key)
{
    return attributeCondition(key, Op::IsNil, {}, TextMatch::Exact);
}

FetchRequest::Condition FetchRequest::isNotNil(const QString& key)
{
    return attributeCondition(key, Op::IsNotNil, {}, TextMatch::Exact);
}

FetchRequest::Condition FetchRequest::allOf(std::vector<Condition> terms)
{
    Condition c;
    c.kind = Condition::Kind::All;
    c.terms = std::move(terms);
    return c;
}

FetchRequest::Condition FetchRequest::anyOf(std::vector<Condition> terms)
{
    Condition c;
    c.kind = Condition::Kind::Any;
    c.terms = std::move(terms);
    return c;
}

FetchRequest::FetchRequest(const QString& entityName)
    : m_entityName(entityName)
{
}

FetchRequest& FetchRequest::where(Condition condition)
{
    // Replaces an earlier condition; conditions that should hold together go through allOf().
    // filter() replaces in the same way, while sortBy() adds a further key that decides among ties
    // of the keys before it.
    m_condition = std::move(condition);
    return *this;
}

FetchRequest& FetchRequest::filter(Predicate residual)
{
    m_residual = std::move(residual);
    return *this;
}

FetchRequest& FetchRequest::sortBy(const QString& key, bool ascending)
{
    m_sortKeys.emplace_back(key, ascending);
    return *this;
}

FetchRequest& FetchRequest::limit(int count)
{
    // Zero means no limit, and a negative count becomes zero.
    m_limit = std::max(0, count);
    return *this;
}

bool FetchRequest::matches(const ManagedObject* object) const
{
    // Judges the conditions and the residual predicate, not the entity: an object of another
    // entity is not refused for that reason. The residual runs only on objects that pass the
    // conditions.
    return object && holds(object, m_condition) && (!m_residual || m_residual(object));
}

bool FetchRequest::compile(const ObjectContext& context, Compiled& out) const
{
    const ObjectContext::Private* d = ObjectContext::Private::of(context);
    // A reader's records stay as they were read while the file may change under it: it answers from them.
    if (!d->db.isOpen() || d->readOnly)
        return false;
    const EntityDescription* e = d->schema.entityNamed(m_entityName);
    if (!e)
        return false;
    const StoreSchema::Table& table = d->schema.tables()[size_t(e->tableIndex())];
    Compiler compiler { e, table, d->foldedReady(), {} };
    QString where;
    if (!compiler.compile(m_condition, where))
        return false;
    QStringList clauses;
    // Sub-entities share their root's table, so a request for one must also test the "_entity"
    // column, against its own name and those of its sub-entities. A root entity takes the whole
    // table and needs no such clause.
    if (e->parent()) {
        QStringList kinds;
        for (const EntityDescription* other : d->schema.entities())
            if (other->isKindOf(e) && !other->isAbstract()) {
                kinds << QStringLiteral("?");
                out.binds << other->name();
            }
        clauses << QStringLiteral("\"_entity\" IN (%1)").arg(kinds.join(','));
    }
    if (where != QLatin1String("1"))
        clauses << where;
    // The condition was compiled first, but its values go after the entity names because its
    // clause stands after theirs in the WHERE.
    out.binds << compiler.binds;
    QString from = QStringLiteral(" FROM %1").arg(StoreSchema::quoted(table.name));
    if (!clauses.isEmpty())
        from += QStringLiteral(" WHERE ") + clauses.join(QStringLiteral(" AND "));
    out.sql = QStringLiteral("SELECT \"_pk\"") + from;
    out.counting = QStringLiteral("SELECT count(*)") + from;
    // Stored numbers sort in the file as in memory (nil first, ties by key); texts do not (case is ignored there).
    QStringList order;
    // One key that the file cannot sort by drops the whole order. With only some of the keys, a
    // LIMIT could cut off rows that belong among the first.
    for (const auto& [key, ascending] : m_sortKeys) {
        const PropertyDescription* p = e->property(key);
        if (!p || !p->isAttribute() || p->transient || p->column < 0 || p->slot != PropertyDescription::Slot::Number) {
            order.clear();
            break;
        }
        order << StoreSchema::quoted(table.columns[size_t(p->column)].name) + (ascending ? "" : " DESC");
    }
    if (!order.isEmpty())
        out.order = QStringLiteral(" ORDER BY %1,\"_pk\"").arg(order.join(','));
    out.verify = compiler.verify;
    // The keys taken from the word index alone carry neither the entity name nor the columns to
    // sort by, so this shorter way is for root entities without an SQL order.
    if (!e->parent() && out.order.isEmpty()) {
        // A fresh compiler, because the values collected by the first belong to the other
        // statement. SQL, count, values and `verify` are then replaced together.
        Compiler words { e, table, compiler.folded, {} };
        QString keys;
        if (words.keys(m_condition, keys)) {
            out.sql = keys;
            out.counting = QStringLiteral("SELECT count(DISTINCT \"pk\") FROM (%1)").arg(keys);
            out.binds = words.binds;
            out.verify = words.verify;
        }
    }
    out.table = e->tableIndex();
    out.entity = e;
    return true;
}

QString FetchRequest::sql(const ObjectContext& context) const
{
    Compiled c;
    // Empty when the records in memory would answer. The order and limit that execute() may append
    // are not part of it.
    return compile(context, c) ? c.sql : QString();
}

QList<ManagedObject*> FetchRequest::execute(const ObjectContext& context) const
{
    Compiled c;
    if (!compile(context, c))
        return sorted(context.fetch(m_entityName, [this](const ManagedObject* o) { return matches(o); }));
    ObjectContext::Private* d = ObjectContext::Private::of(context);
    // Records changed since the last save answer for themselves; the file has them as they were.
    QSet<qint64> changed;
    QList<ManagedObject*> found;
    for (ManagedObject* o : d->changed) {
        if (o->entity()->tableIndex() != c.table)
            continue;
        // The key is noted even when the record is deleted or no longer matches, so that its
        // outdated row in the file is passed over below. The residual predicate is left for later,
        // when it runs over all the records found.
        changed.insert(o->primaryKey());
        if (!o->isDeleted() && o->entity()->isKindOf(c.entity) && holds(o, m_condition))
            found << o;
    }
    // The limit goes into the statement only when each row found is sure to count, since a
    // residual or a check could drop an unknown number. With a limit of 10 and 3 changed records
    // it asks for 13 rows: should all 3 be among them, 10 valid ones remain.
    QString sql = c.sql;
    // The first rows of the order, and as many more as changed records could take the place of.
    if (m_limit > 0 && !c.order.isEmpty() && !m_residual && !c.verify)
        sql += c.order + QStringLiteral(" LIMIT %1").arg(qint64(m_limit) + changed.size());
    SqliteStatement st(d->db, sql);
    bindAll(st, c.binds);
    std::vector<qint64> keys;
    while (st.next())
        keys.push_back(st.columnInt(0));
    // next() answers false at the end of the rows and on a failure alike, so the two are told
    // apart here. After a failure the keys read so far are dropped and the request starts again in
    // memory.
    if (!st.ok()) {
        // While the file is not this database, the records in memory answer, as when the file cannot be read.
        if (!st.refused())
            FTLog(QStringLiteral("Store: a fetch of %1 failed in the file (%2); the records in memory answer it")
                      .arg(m_entityName, st.error()));
        return sorted(context.fetch(m_entityName, [this](const ManagedObject* o) { return matches(o); }));
    }
    // std::unique() removes only neighbouring duplicates, so the keys are sorted first. This loses
    // the order of the SQL, which sorted() makes again at the end.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (!changed.isEmpty())
        keys.erase(std::remove_if(keys.begin(), keys.end(), [&](qint64 key) { return changed.contains(key); }),
            keys.end());
    // What was found comes into memory together, not a statement a record.
    d->readRecords(d->tables[size_t(c.table)], keys);
    for (const qint64 key : keys) {
        if (changed.contains(key))
            continue;
        ManagedObject* o = context.objectWithPrimaryKey(m_entityName, key);
        // A key that yields no object is skipped. Where the SQL could find too much, the condition
        // is tested on the record itself.
        if (o && (!c.verify || holds(o, m_condition)))
            found << o;
    }
    // Changed records were put in front of those from the file. Key order puts both in one
    // sequence, which is the order of the result without sort keys and decides ties with them.
    std::sort(found.begin(), found.end(),
        [](const ManagedObject* a, const ManagedObject* b) { return a->primaryKey() < b->primaryKey(); });
    if (m_residual)
        found.removeIf([this](const ManagedObject* o) { return !m_residual(o); });
    return sorted(found);
}

int FetchRequest::count(const ObjectContext& context) const
{
    Compiled c;
    // The count in SQL takes in each row the statement finds, so a residual, a limit or a needed
    // check rules it out. `c.verify` has a meaning only once compile() has answered true, hence
    // its place at the end.
    if (!m_residual && m_limit == 0 && compile(context, c) && !c.verify) {
        ObjectContext::Private* d = ObjectContext::Private::of(context);
        // One unsaved change in the table is enough to make the file's count doubtful, even in a
        // record of another entity that shares the table. execute() then does the counting.
        const bool anyChanged = std::any_of(d->changed.begin(), d->changed.end(),
            [&](const ManagedObject* o) { return o->entity()->tableIndex() == c.table; });
        if (!anyChanged) {
            SqliteStatement st(d->db, c.counting);
            bindAll(st, c.binds);
            if (st.next())
                return int(st.columnInt(0));
        }
    }
    return int(execute(context).size());
}

QList<ManagedObject*> FetchRequest::sorted(QList<ManagedObject*> found) const
{
    if (!m_sortKeys.empty() && found.size() > 1) {
        // Each record's keys read once. A text's key is its UTF-16 units folded one by one, the way a comparison
        // ignoring case folds them: comparing keys gives that comparison's order without folding at every step.
        struct SortValue {
            QVariant value;
            QString text;
            bool isText = false;
            bool plain = true; // no surrogate pair: the key alone decides
        };
        const size_t keys = m_sortKeys.size();
        // One flat array: key k of record i is at i * keys + k. With two keys, the second key of
        // record 3 is at 7.
        std::vector<SortValue> values(size_t(found.size()) * keys);
        // The sort keys' properties, looked up again only when the entity changes (records of one entity mostly).
        const EntityDescription* entity = nullptr;
        std::vector<const PropertyDescription*> properties(keys);
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (found[i]->entity() != entity) {
                entity = found[i]->entity();
                for (size_t k = 0; k < keys; ++k)
                    properties[k] = entity->property(m_sortKeys[k].first);
            }
            for (size_t k = 0; k < keys; ++k) {
                SortValue& v = values[size_t(i) * keys + k];
                const PropertyDescription* p = properties[k];
                const bool textAttribute = p && p->isAttribute() && p->type == AttributeType::String;
                if (textAttribute) {
                    v.value = found[i]->stringValue(p->key);
                } else {
                    v.value = valueOf(found[i], m_sortKeys[k].first);
                }
                // A String attribute counts as text whatever its value, so a nil one is compared
                // as text and not by the rules for numbers.
                v.isText = textAttribute || isText(v.value);
                if (!v.isText)
                    continue;
                const QString text = v.value.toString();
                v.text.resize(text.size());
                QChar* out = v.text.data();
                for (qsizetype c = 0; c < text.size(); ++c) {
                    const QChar ch = text.at(c);
                    // A character outside the basic plane takes two UTF-16 units and cannot be
                    // folded one unit at a time. Such a text is marked, and the comparison below
                    // uses its original value.
                    v.plain = v.plain && !ch.isSurrogate();
                    out[c] = ch.isSurrogate() ? ch : ch.toCaseFolded();
                }
            }
        }
        // Positions are sorted instead of records, so `values` can stay where it is and still be
        // found by a record's first position.
        std::vector<qsizetype> order(size_t(found.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qsizetype(i);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            for (size_t k = 0; k < keys; ++k) {
                const SortValue& x = values[size_t(a) * keys + k];
                const SortValue& y = values[size_t(b) * keys + k];
                int c = 0;
                if (x.isText || y.isText) {
                    // The prepared keys decide only when both sides are texts without surrogates.
                    // Otherwise the values are compared in full, ignoring case.
                    c = x.plain && y.plain && x.isText && y.isText
                        ? x.text.compare(y.text)
                        : x.value.toString().compare(y.value.toString(), Qt::CaseInsensitive);
                } else {
                    bool ok = false;
                    c = compareNumbers(x.value, y.value, ok);
                    // When at least one side is no number, a missing value comes before a present
                    // one, as NULL does in SQLite. Two missing values tie, and so do two present
                    // ones that cannot be compared.
                    if (!ok)
                        c = x.value.isValid() == y.value.isValid() ? 0 : (x.value.isValid() ? 1 : -1);
                }
                // The first key that differs decides. Descending turns the comparison round, so
                // nil then comes last.
                if (c != 0)
                    return m_sortKeys[k].second ? c < 0 : c > 0;
            }
            // Records equal in every key keep the order they came in, thanks to the stable sort.
            // From execute()'s SQL way that is ascending key order, the same tie-break as "_pk" in
            // the ORDER BY, also for descending keys.
            return false;
        });
        QList<ManagedObject*> arranged;
        arranged.reserve(found.size());
        for (const qsizetype i : order)
            arranged << found[i];
        found = std::move(arranged);
    }
    // Cut only after sorting, so that the first records of the order remain. This also removes the
    // extra rows that execute() asked for.
    if (m_limit > 0 && found.size() > m_limit)
        found.resize(m_limit);
    return found;
}
