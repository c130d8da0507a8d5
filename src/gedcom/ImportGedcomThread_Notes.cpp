// Notes, comments and the text of continuation lines; the helpers that append text to a record without losing
// what it holds.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/TagTable.h"
#include "model/FTManagedObject.h"
#include "platform/store/EntityDescription.h"

#include <utility>

namespace {

const QString kNotes = QStringLiteral("notes");
const QString kComments = QStringLiteral("comments");
const QString kTitle = QStringLiteral("title");
const QString kLocation = QStringLiteral("location");

bool takesNotes(const FTManagedObject* row)
{
    if (!row)
        return false;
    // A parent-child link keeps its notes in its extra data.
    if (row->isKindOfEntity(QStringLiteral("PcRel")))
        return true;
    const PropertyDescription* p = row->entity()->property("notes");
    return p && p->kind == PropertyDescription::Kind::Attribute;
}

bool isPerson(const FTManagedObject* row)
{
    return row && row->isKindOfEntity(QStringLiteral("Person"));
}

void appendJoined(const QString& key, const QString& text, FTManagedObject* row, const QString& separator)
{
    if (!row || text.isEmpty())
        return;
    const QString old = row->valueForKey(key).toString();
    row->setValueForKey(key, old.isEmpty() ? text : old + separator + text);
}

} // namespace

QString ImportGedcomThread::withoutControlEnds(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from].category() == QChar::Other_Control)
        ++from;
    while (to > from && s[to - 1].category() == QChar::Other_Control)
        --to;
    return from == 0 && to == s.size() ? s : s.mid(from, to - from);
}

namespace {

// What the readers of a text's lines share: the row it is the note of, if any, and its text.
struct NoteLines {
    ImportGedcomThread& thread;
    FTManagedObject* row;
    QString text;
};

} // namespace

// ---- Continuation lines --------------------------------------------------------------------------------------------

QString ImportGedcomThread::getLegacyCONT_Subrecords(GedRec* line)
{
    using Lines = TagTable<QString>;
    // One level deeper only: what stands under these lines is not read.
    static const Lines lines({
        Lines::on("CONT").read([](QString& text, GedRec* sub) {
            text += u'\n' + withoutControlEnds(sub->value());
            use(sub);
            continuationNotAllowedUnder(sub);
        }),
        Lines::on("CONC").read([](QString& text, GedRec* sub) {
            text += withoutControlEnds(sub->value());
            use(sub);
            continuationNotAllowedUnder(sub);
        }),
        Lines::on(LineTests::anyLine).later("appendContinuation, which reads the line they stand under and says why")
    });
    QString text;
    lines.readLinesUnder(text, line);
    return text;
}

bool ImportGedcomThread::appendContinuation(GedRec* sub, QString& text)
{
    if (sub->hasType("CONT"))
        text += u'\n';
    else if (!sub->hasType("CONC"))
        return false;
    // Blanks stay: a CONC line may begin or end in the middle of a sentence.
    text += withoutControlEnds(sub->value());
    use(sub);
    // Some programs nest further continuation lines one level too deep.
    if (m_header.bReunion || m_header.bLegacy)
        text += getLegacyCONT_Subrecords(sub);
    continuationNotAllowedUnder(sub);
    return true;
}

void ImportGedcomThread::continuationNotAllowedUnder(GedRec* line)
{
    using Lines = TagTable<GedRec>;
    static const Lines nested({
        Lines::on(LineTests::anyLine).leave(GedRec::ReasonContinuationNotAllowed),
    });
    nested.readUnreadLinesUnder(*line, line);
}

void ImportGedcomThread::appendTextSubRecordsOf(GedRec* line, QString& text)
{
    using Lines = TagTable<NoteLines>;
    static const Lines lines({
        Lines::on("CONC CONT").read([](NoteLines& t, GedRec* sub) { t.thread.appendContinuation(sub, t.text); }),
        Lines::on(LineTests::anyLine).later("the reader of the line the text stands in, which says why"),
    });
    NoteLines context{*this, nullptr, std::exchange(text, QString())};
    lines.readLinesUnder(context, line);
    text = std::move(context.text);
    text.replace(QLatin1String("  "), QLatin1String(" "));
}

// ---- Notes ---------------------------------------------------------------------------------------------------------

void ImportGedcomThread::processNOTE_STRUCTURE_For(FTManagedObject* row, GedRec* line)
{
    if (!takesNotes(row)) {
        notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("no notes are kept here"));
        return;
    }
    using Lines = TagTable<NoteLines>;
    static const auto citation = [](NoteLines& n, GedRec* sub) { n.thread.processNoteCitationFor(n.row, sub); };
    if (line->valueIsPointer()) {
        GedRec* record = recordForPointerOf(line, "NOTE");
        if (!record) {
            printBadPointer(line);
            return;
        }
        processNOTE_RECORD_For(row, record);
        use(line);
        // The text is the record's.
        static const Lines pointing({
            Lines::on("SOUR").read(citation),
        });
        NoteLines context{*this, row, QString()};
        pointing.readLinesUnder(context, line);
        return;
    }
    static const Lines lines({
        Lines::on("CONC CONT").read([](NoteLines& n, GedRec* sub) { n.thread.appendContinuation(sub, n.text); }),
        Lines::on("SOUR").read(citation),
    });
    NoteLines context{*this, row, withoutControlEnds(line->value())};
    use(line);
    lines.readLinesUnder(context, line);
    appendNotes(context.text, row);
}

void ImportGedcomThread::processNoteCitationFor(FTManagedObject* row, GedRec* line)
{
    if (isPerson(row))
        processSOURCE_CITATION_STRUCTURE_For(row, line, QStringLiteral("Note"));
    else
        notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("a note's citation is kept for a person"));
}

void ImportGedcomThread::processNOTE_RECORD_For(FTManagedObject* row, GedRec* record)
{
    using Lines = TagTable<NoteLines>;
    static const Lines lines({
        Lines::on("CONC CONT").read([](NoteLines& n, GedRec* sub) { n.thread.appendContinuation(sub, n.text); }),
        Lines::on("SOUR").read([](NoteLines& n, GedRec* sub) { n.thread.processNoteCitationFor(n.row, sub); }),
        Lines::on("REFN RIN CHAN").leave(GedRec::ReasonTagNotRecognised, "a note keeps only its text"),
    });
    // A note record may serve several records: each gets its text.
    NoteLines context{*this, row, withoutControlEnds(record->value())};
    use(record);
    lines.readLinesUnder(context, record);
    if (m_header.bLegacy)
        context.text.replace(QStringLiteral("\u00ABtab\u00BB"), QStringLiteral("\t"));
    appendNotes(context.text, row);
}

// ---- Comments (this program's own custom records) ------------------------------------------------------------------

void ImportGedcomThread::processCOMMENT_STRUCTURE_For(FTManagedObject* row, GedRec* line)
{
    if (!line->valueIsPointer()) {
        printBadPointer(line);
        return;
    }
    GedRec* record = recordForPointerOf(line);
    // Only a comment record is read as one: a pointer to a person or family would mark that record's lines used
    // and so hide them from the log.
    if (!record || !(record->hasType("_CMTS") || record->hasType("_Comment"))) {
        printBadPointer(line);
        return;
    }
    processCOMMENT_RECORD_For(row, record);
    takeValue(line, QStringLiteral("a comment keeps the text of its record only"));
}

void ImportGedcomThread::processCOMMENT_RECORD_For(FTManagedObject* row, GedRec* record)
{
    const PropertyDescription* p = row ? row->entity()->property("comments") : nullptr;
    if (!p || p->kind != PropertyDescription::Kind::Attribute)
        return;
    using Lines = TagTable<NoteLines>;
    static const Lines lines({
        Lines::on("CONC CONT").read([](NoteLines& c, GedRec* sub) { c.thread.appendContinuation(sub, c.text); }),
        Lines::on(LineTests::anyLine).later("the comment's reader, below, which says why")
    });
    NoteLines context{*this, row, withoutControlEnds(record->value())};
    use(record);
    lines.readLinesUnder(context, record);
    // This program writes a comment record's text alone.
    notTakenUnder(record, QStringLiteral("a comment keeps its text only"));
    appendComments(context.text, row);
}

// ---- A line and everything under it as text ------------------------------------------------------------------------

void ImportGedcomThread::appendStringByRecursingGedRecs(GedRec* line, QString& text, bool includeTags)
{
    // A line already used by another reader is not written twice.
    if (!line || line->flags() != 0)
        return;
    if (m_header.bReunion && line->hasType("SOUR"))
        return;
    // An empty CONT line is an empty line of the text, and a CONC line of blanks the blanks between two words:
    // neither is dropped.
    if (line->hasType("CONT")) {
        text += u'\n' + withoutControlEnds(line->value());
    } else if (line->hasType("CONC")) {
        text += withoutControlEnds(line->value());
    } else if (!(text.startsWith(QLatin1String("Address:")) && text.contains(line->value()))) {
        if (!text.isEmpty())
            text += u'\n';
        if (!includeTags)
            text += line->value();
        else if (!line->ptr().isEmpty())
            text += QStringLiteral("%1 @%2@ %3 %4").arg(line->level()).arg(line->ptr(), line->type(), line->value());
        else
            text += QStringLiteral("%1 %2 %3").arg(line->level()).arg(line->type(), line->value());
    }
    use(line);
    for (GedRec* sub : line->subRecords())
        appendStringByRecursingGedRecs(sub, text, includeTags);
}

// ---- Appending to a record's text ----------------------------------------------------------------------------------

void ImportGedcomThread::appendNotes(const QString& text, FTManagedObject* row)
{
    appendJoined(kNotes, text.trimmed(), row, QStringLiteral("\n"));
}

void ImportGedcomThread::appendComments(const QString& text, FTManagedObject* row)
{
    appendJoined(kComments, text, row, QStringLiteral("\n"));
}

void ImportGedcomThread::appendLocation(const QString& text, FTManagedObject* row)
{
    appendJoined(kLocation, text, row, QStringLiteral("\n"));
}

void ImportGedcomThread::appendTitle(const QString& text, FTManagedObject* row)
{
    if (!row || text.isEmpty())
        return;
    const QString old = row->valueForKey(kTitle).toString();
    if (old.contains(text, Qt::CaseInsensitive))
        return;
    row->setValueForKey(kTitle, old.isEmpty() ? text : QStringLiteral("%1, %2").arg(old, text));
}
