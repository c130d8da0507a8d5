#pragma once

#include "gedcom/GedRec.h"
#include "gedcom/GedRecShortText.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Tests that name lines by something other than one tag, for the entries of a TagTable.
namespace LineTests {
inline bool anyLine(const GedRec*)
{
    return true;
}
// The events, attributes and ordinances of a person, by the class of their tag.
inline bool personalEventOrAttribute(const GedRec* line)
{
    return line->isIndividualEvent() || line->isIndividualAttribute();
}
inline bool personalEventLine(const GedRec* line)
{
    return personalEventOrAttribute(line) || line->isLDSIndividualOrdinance();
}
inline bool ldsOrdinance(const GedRec* line)
{
    return line->isLDSIndividualOrdinance();
}
inline bool familyEvent(const GedRec* line)
{
    return line->isFamilyEvent();
}
// A line under any tag with the shape of an event: a date or place among the lines an event has.
inline bool eventStructure(const GedRec* line)
{
    return line->isEventStructure();
}
// Another program's own tag.
inline bool customTag(const GedRec* line)
{
    return line->type().startsWith(u'_');
}
// One program's events of a family ("_FA1").
inline bool beginsWithFa(const GedRec* line)
{
    return line->type().startsWith(QLatin1String("_FA"));
}
} // namespace LineTests

// The tags of a list of items that each name one (`tag`), for an entry that names them all: "NPFX GIVN ...".
template <typename Item, std::size_t N>
QByteArray tagsOf(const Item (&items)[N])
{
    QByteArray tags;
    for (const Item& item : items) {
        if (!tags.isEmpty())
            tags += ' ';
        tags += item.tag;
    }
    return tags;
}

// How a reader of the import reads the lines of a record, or the lines under one of its lines: through a table of
// their tags. Each entry names lines (by their tags, or by a test of the line, such as a class of tags) and says what
// becomes of such a line: the reader that takes it, the reason it is not taken, or that another pass of the import
// reads it. A line is the first entry's that names it and whose condition (the program that wrote the file, say)
// holds. A line no entry names gets the table's own reason, that of the part of the import whose table it fell
// through; so every line a table reads is taken, given a reason, or left to the pass named for it.
//
//     using Lines = TagTable<PersonLines>;
//     static const Lines table({
//         Lines::on("NAME").read([](PersonLines& p, GedRec* line) { ... }),
//         Lines::on("RESN").leave(GedRec::ReasonTagNotRecognised, "a person's restriction is not kept"),
//         Lines::on("ASSO").later("the associations pass"),
//     });
//     table.readLinesUnder(personLines, indi);
//
// `Context` is what the readers of one table share: the row the lines are read for, what they found so far.
template <typename Context>
class TagTable {
public:
    using Reader = void (*)(Context&, GedRec*);
    using Condition = bool (*)(const Context&, const GedRec*);
    using Test = bool (*)(const GedRec*);

    class Entry {
    public:
        // The lines of the tags (separated by blanks: "FAMC FAMS").
        explicit Entry(const char* tags)
        {
            for (const QString& tag : QString::fromLatin1(tags).split(u' ', Qt::SkipEmptyParts)) {
                if (const quint64 code = GedRecShortText::code(QStringView(tag)))
                    m_codes.push_back(code);
                else
                    m_longTags << tag;
            }
        }
        // The lines the test names ("an event of a person").
        explicit Entry(Test test) : m_test(test) {}

        // Only while the condition holds; otherwise the entries after this one are asked.
        Entry when(Condition condition) &&
        {
            m_condition = condition;
            return std::move(*this);
        }
        // The reader that takes the line.
        Entry read(Reader reader) &&
        {
            m_reader = reader;
            return std::move(*this);
        }
        // The line is not taken, for this reason; `why` says what the log says of it.
        Entry leave(int reason, const char* why = nullptr) &&
        {
            m_reason = reason;
            m_why = why ? QString::fromLatin1(why) : QString();
            return std::move(*this);
        }
        // Another pass of the import reads the line, or another reader read it already: it is left as it is. `by`
        // names the pass, or the reader, that takes it.
        Entry later(const char* by) &&
        {
            m_later = by;
            return std::move(*this);
        }

        bool names(const GedRec* line, const QString& tag, quint64 code) const
        {
            if (m_test)
                return m_test(line);
            if (code != 0) {
                for (const quint64 c : m_codes)
                    if (c == code)
                        return true;
                return false;
            }
            return m_longTags.contains(tag);
        }

    private:
        friend class TagTable;
        std::vector<quint64> m_codes;  // the tags of up to eight characters, as numbers
        QStringList m_longTags;
        Test m_test = nullptr;
        Condition m_condition = nullptr;
        Reader m_reader = nullptr;
        int m_reason = 0;
        QString m_why;
        const char* m_later = nullptr; // the pass or reader that takes the line
    };

    static Entry on(const char* tags) { return Entry(tags); }
    static Entry on(Test test) { return Entry(test); }

    // A line no entry names gets a custom tag's reason when its tag begins with "_", else that of a tag GEDCOM does
    // not define where it stands: the table names every tag GEDCOM defines there. Neither that reason nor an entry's
    // replaces one the line has already. A table whose lines go elsewhere
    // when no entry names them (a person's, to his comments) has a reader for them instead.
    explicit TagTable(std::initializer_list<Entry> entries, Reader otherwise = nullptr)
        : m_entries(entries)
        , m_otherwise(otherwise)
    {
        // The entries a line of each tag may be, in the table's order: those that name the tag and those with a test.
        // A table reads most lines of a file, and looks a tag up among a few entries rather than all of them.
        std::vector<quint64> codes;
        for (const Entry& e : m_entries)
            codes.insert(codes.end(), e.m_codes.begin(), e.m_codes.end());
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        const auto candidates = [this](quint64 code) {
            std::vector<int> out;
            for (int i = 0; i < int(m_entries.size()); ++i) {
                const Entry& e = m_entries[size_t(i)];
                if (e.m_test || std::find(e.m_codes.begin(), e.m_codes.end(), code) != e.m_codes.end())
                    out.push_back(i);
            }
            return out;
        };
        for (const quint64 code : codes)
            m_byCode.push_back({code, candidates(code)});
        m_byTestAlone = candidates(0);
        // Found by its number in an open table (slot: index + 1, 0 when empty), as the shared tags are.
        while ((1u << m_slotBits) < 2 * m_byCode.size())
            ++m_slotBits;
        m_slots.assign(size_t(1) << m_slotBits, 0);
        for (size_t i = 0; i < m_byCode.size(); ++i) {
            quint64 at = GedRecShortText::slot(m_byCode[i].first, m_slotBits);
            while (m_slots[at] != 0)
                at = (at + 1) & ((quint64(1) << m_slotBits) - 1);
            m_slots[at] = quint16(i + 1);
        }
    }

    // Reads one line by its entry.
    void read(Context& context, GedRec* line) const
    {
        const QString& tag = line->type();
        const quint64 code = GedRecShortText::code(QStringView(tag));
        const auto readBy = [&](const Entry& e) {
            if (!e.names(line, tag, code) || (e.m_condition && !e.m_condition(context, line)))
                return false;
            if (e.m_reader)
                e.m_reader(context, line);
            else if (e.m_reason != 0)
                leave(line, e.m_reason, e.m_why);
            return true;
        };
        if (code == 0) {
            // A long tag (or one of other characters) is looked for among all of them.
            for (const Entry& e : m_entries)
                if (readBy(e))
                    return;
        } else {
            for (const int i : entriesOf(code))
                if (readBy(m_entries[size_t(i)]))
                    return;
        }
        if (m_otherwise)
            m_otherwise(context, line);
        else
            leave(line, LineTests::customTag(line) ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotInGedcom55);
    }

    // Reads every line directly under `owner`, in file order.
    void readLinesUnder(Context& context, GedRec* owner) const
    {
        for (GedRec* line : owner->subRecords())
            read(context, line);
    }
    // The same, leaving out the lines another reader took already.
    void readUnreadLinesUnder(Context& context, GedRec* owner) const
    {
        for (GedRec* line : owner->subRecords())
            if (!line->isConsumed())
                read(context, line);
    }

private:
    // The line is not taken, for the reason. A reason another table (or reader) gave the line first stands: the part
    // of the import that left it says why, and a table that reads the line after it does not say it again otherwise.
    static void leave(GedRec* line, int reason, const QString& why = QString())
    {
        if (line->errorReason() == 0)
            line->setErrorReason(reason, GedRec::ActionIgnored, why);
    }

    // The entries that may read a line of the tag's number.
    const std::vector<int>& entriesOf(quint64 code) const
    {
        for (quint64 at = GedRecShortText::slot(code, m_slotBits);; at = (at + 1) & ((quint64(1) << m_slotBits) - 1)) {
            const quint16 slot = m_slots[at];
            if (slot == 0)
                return m_byTestAlone;
            if (m_byCode[slot - 1].first == code)
                return m_byCode[slot - 1].second;
        }
    }

    std::vector<Entry> m_entries;
    Reader m_otherwise;
    std::vector<std::pair<quint64, std::vector<int>>> m_byCode; // by tag: the entries that may read it
    std::vector<int> m_byTestAlone; // the entries of a tag no entry names
    int m_slotBits = 1;
    std::vector<quint16> m_slots;
};
