// Source records, repositories (kept as text in the location of the sources that cite them) and citations of
// people, events and pictures.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/TagTable.h"
#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

namespace {

// The lines of one other program's source records, kept in the source's notes under these labels.
struct LabelledLine {
    const char* tag;
    const char* label;
};
// Both the tags accepted for that program and the labels written to the notes come from this one
// table, so a pair added here is read and labelled without further change. A CALN line with the
// value 12 ends up in the notes as "Call Number: 12".
constexpr LabelledLine kReunionSourceLines[] = {
    { "PERI", "Book/Periodical" },    { "CALN", "Call Number" },       { "CPLR", "Compiler" },
    { "CNTC", "Contact Person" },     { "COPR", "Copyright" },         { "DATE", "Date" },
    { "DATV", "Date Viewed" },        { "DETA", "Detail" },            { "EDTN", "Edition" },
    { "EDTR", "Editor" },             { "FILE", "File Name" },         { "FILN", "File Number" },
    { "FILM", "Film Number" },        { "INFT", "Informant" },         { "INTE", "Interviewee" },
    { "INTV", "Interviewer" },        { "ISSU", "Issue" },             { "REPO", "Library/Archive" },
    { "PLAC", "Locality" },           { "LOCA", "Location of Source" }, { "MEDI", "Media Type" },
    { "OWNR", "Owner" },              { "PAGE", "Page" },              { "QUAY", "Quality of Data" },
    { "RECO", "Recorder" },           { "REGI", "Register" },          { "SERS", "Series" },
    { "SUBM", "Submitter" },          { "URL", "URL" },                { "VOL", "Volume Number" },
};

// Linear search with an exact, case-sensitive match. A tag outside the table gives an empty view,
// which would leave a bare colon before the text, so callers should pass only tags taken from the
// table.
QLatin1StringView reunionSourceLabel(const QString& tag)
{
    for (const LabelledLine& line : kReunionSourceLines)
        if (tag == QLatin1StringView(line.tag))
            return QLatin1StringView(line.label);
    return {};
}

} // namespace

// ---- Source records ------------------------------------------------------------------------------------------------

void ImportGedcomThread::processTextFormOf(GedRec* line)
{
    // GEDCOM 7 gives a text's form and language under it: the text is kept as written, as plain text.
    using Lines = TagTable<ImportGedcomThread>;
    static const Lines lines({
        Lines::on("MIME").read([](ImportGedcomThread&, GedRec* sub) {
            // Blanks around the value and its case do not matter, so " Text/Plain " is accepted.
            // Any other form is only logged here; the words themselves have already been read by
            // the caller and stay as they are.
            if (sub->value().trimmed().compare(QLatin1String("text/plain"), Qt::CaseInsensitive) == 0)
                takeValue(sub, QStringLiteral("a text's form keeps its value only"));
            else
                notTaken(sub, GedRec::ReasonUnrecognisedValue, QStringLiteral("the text is kept as plain text, "
                                                                              "as written"));
        }),
        Lines::on("LANG").leave(GedRec::ReasonTagNotInGedcom55, "the language of a text is not kept"),
        Lines::on(LineTests::anyLine).later("the text's own reader, which says what became of the rest")
    });
    lines.readLinesUnder(*this, line);
}

// Makes the source on the first call for a record and returns that same row on later calls, so all
// citations that point to one record share one source and its lines are read once.
FTSource* ImportGedcomThread::processSOURCE_RECORD(GedRec* record)
{
    if (auto* made = exactOrDynamicCast<FTSource>(record->subjectId()))
        return made;
    FTSource* source = FTSource::initInMoc(m_moc.get());
    // Set before the lines are read, so that a call for the same record reached while reading them
    // finds this row instead of making a second one.
    record->setSubjectId(source);
    source->setNumericId(record->numericId());
    // newTextSource counts on from this maximum. After records numbered 3 and 7, the next source
    // made from text gets 8.
    m_maxSourceId = qMax(m_maxSourceId, record->numericId());
    use(record);

    using SourceLines = RowLines<FTSource>;
    using Lines = TagTable<SourceLines>;
    // The words of a line and of its continuation lines.
    static const auto text = [](SourceLines& s, GedRec* line) {
        QString t = withoutControlEnds(line->value());
        // Joins the continuation lines, then shortens double blanks in the whole text, the first
        // line's words included. It is a single pass: two blanks become one, three become two.
        s.thread.appendTextSubRecordsOf(line, t);
        use(line);
        s.thread.processTextFormOf(line);
        // Has to come last: by now the continuation lines and the form and language lines have had
        // their readers, and what this reports is the remainder.
        notTakenUnder(line, QStringLiteral("a source's text keeps its words only"));
        return t;
    };
    // The value of a line, without the lines under it.
    static const auto value = [](GedRec* line) {
        const QString v = line->value();
        takeValue(line, QStringLiteral("a source keeps the value of this line only"));
        return v;
    };
    static const auto type = [](SourceLines& s, GedRec* line) { s.row->setType(value(line)); };
    static const auto date = [](SourceLines& s, GedRec* line) { s.row->setDate(value(line)); };
    // The program flags are looked up through the context when a line is read, not when the table
    // is built. The table is static and outlives one import, so a flag fixed at that moment would
    // hold for later files from other programs too.
    static const auto kinloom = [](const SourceLines& s, const GedRec*) { return s.thread.m_header.bKinloom; };
    static const auto legacy = [](const SourceLines& s, const GedRec*) { return s.thread.m_header.bLegacy; };
    static const auto reunion = [](const SourceLines& s, const GedRec*) { return s.thread.m_header.bReunion; };
    // Built once and shared by later calls. Its readers must therefore capture nothing from the
    // call that built it; the row and the thread reach them through the SourceLines context.
    static const Lines lines({
        Lines::on("DATA").read([](SourceLines& s, GedRec* line) { s.thread.processSourceDATA_For(s.row, line); }),
        Lines::on("AUTH").read([](SourceLines& s, GedRec* line) { s.row->setAuthor(text(s, line)); }),
        Lines::on("TITL").read([](SourceLines& s, GedRec* line) { s.row->setTitle(text(s, line)); }),
        Lines::on("ABBR").read([](SourceLines& s, GedRec* line) { s.row->setAbbreviatedTitle(value(line)); }),
        Lines::on("PUBL").read([](SourceLines& s, GedRec* line) { s.row->setPublisher(text(s, line)); }),
        Lines::on("TEXT").read([](SourceLines& s, GedRec* line) { appendNotes(text(s, line), s.row); }),
        Lines::on("REPO").read([](SourceLines& s, GedRec* line) {
            s.thread.processREPOSITORY_CITATION_For(s.row, line);
        }),
        Lines::on("OBJE").read([](SourceLines& s, GedRec* line) { s.thread.processMULTIMEDIA_LINK_For(s.row, line); }),
        Lines::on("NOTE").read([](SourceLines& s, GedRec* line) { s.thread.processNOTE_STRUCTURE_For(s.row, line); }),
        Lines::on("REFN").read([](SourceLines& s, GedRec* line) {
            s.thread.processUSER_REFERENCE_NUMBER_For(s.row, line);
        }),
        Lines::on("RIN").leave(GedRec::ReasonTagNotRecognised, "another program's record number"),
        Lines::on("CHAN").read([](SourceLines& s, GedRec* line) { s.thread.addLastChangeDateTo(s.row, line); }),
        // The kind, date and location of a source, as this program and two others write them.
        Lines::on("_Type _TYPE").when(kinloom).read(type),
        Lines::on("_MEDI MEDI").when(legacy).read(type),
        Lines::on("_Date _DATE").when(kinloom).read(date),
        Lines::on("DATE").when(legacy).read(date),
        Lines::on("_Location _LOCN").when(kinloom).read([](SourceLines& s, GedRec* line) {
            QString location;
            // Needs the line still unmarked: the helper returns at once for a line whose flags are
            // set, and marks the line and those under it itself. Marking the line used beforehand
            // would leave the location empty.
            s.thread.appendStringByRecursingGedRecs(line, location, false);
            appendLocation(location, s.row);
        }),
        Lines::on("TYPE").when(reunion).read(type),
        // The rest of that program's lines: each with its label in the notes.
        Lines::on(tagsOf(kReunionSourceLines).constData()).when(reunion).read([](SourceLines& s, GedRec* line) {
            // Values of lower lines follow on lines of their own, and the label stands only before
            // the first. A CALN of 12 with a lower line "Shelf 3" gives "Call Number: 12", then
            // "Shelf 3".
            QString text;
            s.thread.appendStringByRecursingGedRecs(line, text, false);
            appendNotes(QString(reunionSourceLabel(line->type())) + QLatin1String(": ") + text, s.row);
            line->setErrorReason(GedRec::ReasonTagNotInGedcom55, GedRec::ActionAppendedToNotes);
        }),
    });
    SourceLines context{*this, source};
    // A loop of its own instead of readLinesUnder, because doubled at signs, GEDCOM's way of
    // writing a literal one, have to be undone before a line's reader takes its value.
    for (GedRec* line : record->subRecords()) {
        line->removeDoubleAtSignsFromValue();
        lines.read(context, line);
    }
    // Some programs write the title on the record line itself.
    if (source->title().isEmpty() && !record->value().trimmed().isEmpty())
        source->setTitle(withoutControlEnds(record->value()).trimmed());
    return source;
}

// Nothing under DATA reaches the source. The DATA line counts as read, and the lines listed below
// get a reason for the log.
void ImportGedcomThread::processSourceDATA_For(FTManagedObject* owner, GedRec* line)
{
    // The cast also fails for a null owner, so the dereference further down always has a source
    // behind it.
    if (!dynamic_cast<FTSource*>(owner)) {
        notTaken(line, GedRec::ReasonTagNotRecognised);
        return;
    }
    use(line);
    using Lines = TagTable<FTManagedObject>;
    static const Lines lines({
        Lines::on("EVEN AGNC NOTE").leave(GedRec::ReasonTagNotRecognised, "no field of a source holds it"),
    });
    lines.readLinesUnder(*owner, line);
}

// ---- Repositories --------------------------------------------------------------------------------------------------

void ImportGedcomThread::processREPOSITORY_CITATION_For(FTSource* source, GedRec* line)
{
    if (line->valueIsPointer()) {
        // When the record is not found, the citation ends here: the lines under it are not read
        // and the location stays unchanged.
        GedRec* record = recordForPointerOf(line, "REPO");
        if (!record) {
            printBadPointer(line);
            return;
        }
        processREPOSITORY_RECORD_For(source, record);
    }
    // Runs for both forms. After a pointer it adds just the lines under the citation; otherwise
    // the name written in the line comes first. A record whose only text is "City Archive", cited
    // with a CALN of 12 under the pointer, gives the location "City Archive", then "12" on the
    // next line.
    processREPOSITORY_STRUCTURE_For(source, line);
    use(line);
}

// Writes the whole record, values without tags, into the location of the source. Each source that
// cites the repository gets its own copy of the text.
void ImportGedcomThread::processREPOSITORY_RECORD_For(FTSource* source, GedRec* record)
{
    const QString& id = record->ptr();
    // The pointer name is the key under which the text is remembered; a record without one adds
    // nothing.
    if (id.isEmpty())
        return;
    // The text must be remembered, not rebuilt: the first reading marks the record's lines used,
    // and appendStringByRecursingGedRecs skips used lines. Without this map, the second source
    // citing the same repository would get an empty text.
    QString text = m_repositories.value(id);
    if (text.isEmpty()) {
        appendStringByRecursingGedRecs(record, text, false);
        m_repositories.insert(id, text);
    }
    appendLocation(text, source);
    use(record);
}

// Gathers everything under the citation into one string first and appends it to the location in a
// single step, after any text from the repository record.
void ImportGedcomThread::processREPOSITORY_STRUCTURE_For(FTSource* source, GedRec* line)
{
    struct RepositoryLines {
        ImportGedcomThread& thread;
        QString text;
        void add(const QString& piece)
        {
            // Pieces are separated by one line break, and an empty piece leaves no blank line:
            // "Desk", an empty piece and "12" give two lines.
            if (!piece.isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + piece;
        }
    };
    using Lines = TagTable<RepositoryLines>;
    // Every line under the citation is part of the text; a note record it points to, with the record's text.
    static const Lines lines({
        Lines::on("NOTE")
            .when([](const RepositoryLines&, const GedRec* sub) { return sub->valueIsPointer(); })
            .read([](RepositoryLines& r, GedRec* sub) {
                GedRec* note = r.thread.recordForPointerOf(sub, "NOTE");
                if (!note) {
                    r.thread.printBadPointer(sub);
                    return;
                }
                // The words are put together here instead of through processNOTE_RECORD_For, which
                // would write them to a row's notes; these belong in the location. The note's
                // continuation lines are read whether or not they were used before, so several
                // repositories may point to one note.
                QString piece = withoutControlEnds(note->value());
                r.thread.appendTextSubRecordsOf(note, piece);
                use(note);
                use(sub);
                r.add(piece);
            }),
    }, [](RepositoryLines& r, GedRec* sub) {
        // Lines without a reader above arrive here, including a NOTE that holds its text directly.
        // Their tags are dropped and only the values kept.
        QString piece;
        r.thread.appendStringByRecursingGedRecs(sub, piece, false);
        r.add(piece);
    });
    // The name of a repository written in place of a pointer is part of the text.
    RepositoryLines context{*this, line->valueIsPointer() ? QString() : withoutControlEnds(line->value()).trimmed()};
    lines.readLinesUnder(context, line);
    // An empty text changes nothing, so a bare pointer with no lines under it adds only what the
    // record supplied.
    appendLocation(context.text, source);
}

// ---- Citations -----------------------------------------------------------------------------------------------------

FTSource* ImportGedcomThread::nullSource()
{
    // Made at the first citation that has neither pointer nor text, then shared by later ones. A
    // file without such citations gets no empty source.
    if (!m_nullSource)
        m_nullSource = newTextSource(QStringLiteral("Empty Source from Gedcom File"));
    return m_nullSource;
}

FTSource* ImportGedcomThread::newTextSource(const QString& title)
{
    FTSource* source = FTSource::initInMoc(m_moc.get());
    // Raises the maximum before using it, so a maximum of 7 gives this source number 8 and the
    // next one 9.
    source->setNumericId(++m_maxSourceId);
    source->setTitle(title);
    return source;
}

// Handles the SOUR lines directly under an individual. It relies on the person having been made
// already and on the earlier passes having marked the lines they read, since only unread lines are
// considered.
void ImportGedcomThread::processINDISources(GedRec* indi)
{
    // An individual record's subject is its person.
    auto* person = static_cast<FTPerson*>(indi->subjectId());
    if (!person)
        return;
    using Lines = TagTable<RowLines<FTPerson>>;
    static const Lines lines({
        Lines::on("SOUR").read([](RowLines<FTPerson>& p, GedRec* line) {
            // With no description passed, the citation stands for the person as a whole, unless a
            // _TOPI line under it names an item.
            p.thread.processSOURCE_CITATION_STRUCTURE_For(p.row, line, QString());
        }),
        Lines::on(LineTests::anyLine).later("the individuals, associations and events passes, before this one"),
    });
    RowLines<FTPerson> context{*this, person};
    lines.readUnreadLinesUnder(context, indi);
}

namespace {

// What the readers of a citation's lines share.
struct CitationLines {
    ImportGedcomThread& thread;
    FTSource* source;
    FTSourceRel* citation;
};

// What the readers of the continuation lines of a citation with its text in place of a pointer share: its title,
// which CONC lines go on, and its notes, from the first CONT line on.
struct CitationText {
    ImportGedcomThread& thread;
    QString title;
    QString notes {};
    // Set at the first CONT line and not cleared afterwards, so later CONC lines continue the
    // notes and no longer the title.
    bool broken = false;
};

} // namespace

// Makes one FTSourceRel between a source and the cited row, then reads the lines below. Plain text
// in the line makes a source of its own; a pointer leads to the shared source of its record; a
// line recognised as lacking its pointer gets a source from its text or, without text, the common
// empty source.
void ImportGedcomThread::processSOURCE_CITATION_STRUCTURE_For(
    FTManagedObject* row, GedRec* line, const QString& itemDescribed)
{
    QString item = itemDescribed;
    // An event's name replaces whatever description the caller passed. For a person or a picture
    // the caller's description stands, and any other row is refused before anything is created.
    if (auto* event = exactOrDynamicCast<FTEvent>(row))
        item = event->name();
    else if (!exactOrDynamicCast<FTPerson>(row) && !dynamic_cast<FTPicture*>(row))
        return notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("no citation is kept here"));

    using Lines = TagTable<CitationLines>;
    static const auto note = [](CitationLines& c, GedRec* sub) { c.thread.processNOTE_STRUCTURE_For(c.citation, sub); };
    static const auto quality = [](CitationLines& c, GedRec* sub) { c.thread.processCitationQUAY(c.citation, sub); };
    static const auto picture = [](CitationLines& c, GedRec* sub) {
        // Pictures go to the source and not to the citation, so a source cited several times
        // collects the pictures of all those citations.
        c.thread.processMULTIMEDIA_LINK_For(c.source, sub);
    };
    if (!line->valueIsPointer() && !line->isSourceCitationWithMissingPointer()) {
        // The citation's text stands in the line itself: a source of its own, never shared.
        if (line->value().trimmed().isEmpty() && !line->hasSubRecords()) {
            // Only a line with neither text nor lower lines is given up. An empty line with lines
            // under it goes on, because CONC may still supply the title and TEXT the notes.
            notTaken(line, GedRec::ReasonEmptySourceCitation);
            return;
        }
        // CONC continues the title; what follows a CONT line break goes to the notes.
        using TextLines = TagTable<CitationText>;
        // For a value "Parish reg" followed by CONC "ister", CONT "page 4" and CONC "5", the title
        // becomes "Parish register" and the notes "page 45". The break that CONT puts before
        // "page" is removed after reading.
        static const TextLines continued({
            TextLines::on("CONT").read([](CitationText& t, GedRec* sub) {
                t.broken = true;
                t.thread.appendContinuation(sub, t.notes);
            }),
            TextLines::on("CONC").read([](CitationText& t, GedRec* sub) {
                t.thread.appendContinuation(sub, t.broken ? t.notes : t.title);
            }),
            TextLines::on(LineTests::anyLine).later("the citation's reader, below, once the citation is made")
        });
        CitationText text{*this, withoutControlEnds(line->value())};
        continued.readLinesUnder(text, line);
        if (text.notes.startsWith(u'\n'))
            text.notes.remove(0, 1);
        FTSource* source = newTextSource(text.title.trimmed());
        appendNotes(text.notes, source);
        FTSourceRel* citation = FTSourceRel::initInMoc(m_moc.get(), source, row, QString());
        use(line);
        if (!item.isEmpty())
            citation->setItemDescribed(item);
        // A second reading of the same lines, possible only now that the source and the citation
        // exist. CONC and CONT are listed because the first reading has already taken them.
        static const Lines lines({
            Lines::on("CONC CONT").later("the text citation's reader, above, as the source's title and notes"),
            Lines::on("TEXT").read([](CitationLines& c, GedRec* sub) {
                // Read as a note structure, so its own continuation lines are joined and a pointer
                // to a note record is followed. The text is added below what the CONT lines left
                // in the source's notes.
                c.thread.processNOTE_STRUCTURE_For(c.source, sub);
            }),
            Lines::on("NOTE").read(note),
            Lines::on("QUAY").read(quality),
            Lines::on("OBJE").read(picture),
        });
        CitationLines context{*this, source, citation};
        lines.readLinesUnder(context, line);
        return;
    }

    FTSource* source = nullptr;
    if (line->valueIsPointer()) {
        GedRec* record = recordForPointerOf(line, "SOUR");
        if (!record) {
            // With no record behind the pointer, no source and no citation are made.
            printBadPointer(line);
            return;
        }
        source = processSOURCE_RECORD(record);
    } else if (const QString text = withoutControlEnds(line->value()).trimmed(); !text.isEmpty()) {
        // A citation without a source pointer that names its source in its own text: the text is the source, and
        // the page and the rest stay the citation's.
        source = newTextSource(text);
        line->setErrorReason(GedRec::ReasonInvalidRecordFormat, GedRec::ActionNone,
            QStringLiteral("no source pointer: the text became a source of its own"));
    } else {
        source = nullSource();
    }
    FTSourceRel* citation = FTSourceRel::initInMoc(m_moc.get(), source, row, QString());
    use(line);

    static const Lines lines({
        Lines::on("TEXT")
            .when([](const CitationLines& c, const GedRec*) { return c.thread.m_header.bReunion; })
            .read([](CitationLines& c, GedRec* sub) {
                // Only the line's own value serves as the reference. The notes receive that value
                // again together with the lines under it, so the full wording stays in one place.
                c.citation->setReference(sub->value());
                QString text;
                c.thread.appendStringByRecursingGedRecs(sub, text, false);
                appendNotes(text, c.citation);
                sub->setErrorReason(GedRec::ReasonTagNotInGedcom55, GedRec::ActionAppendedToNotes);
            }),
        Lines::on("PAGE").read([](CitationLines& c, GedRec* sub) {
            // A long reference (a web address, often) goes on in CONC lines: it is one reference.
            QString reference = sub->value();
            bool more = false;
            // The append must stand before the test of more: the other way round, the first
            // foreign line would stop later CONC lines from being joined. With the value "x" and
            // CONC "ab", NOTE, CONC "cd" below it, the reference becomes "xabcd" and more is true.
            for (GedRec* under : sub->subRecords())
                more = !c.thread.appendContinuation(under, reference) || more;
            c.citation->setReference(reference);
            if (more) {
                // Anything else under the page is kept with the citation's notes.
                QString text;
                // The second pass can visit every line again, since the continuation lines were
                // marked used in the first and are skipped. Only the others reach the notes.
                for (GedRec* under : sub->subRecords())
                    c.thread.appendStringByRecursingGedRecs(under, text, false);
                appendNotes(text, c.citation);
                sub->setErrorReason(GedRec::ReasonOverlengthPage, GedRec::ActionAppendedToNotes);
            }
            use(sub);
        }),
        Lines::on("EVEN").leave(GedRec::ReasonTagNotRecognised, "a citation keeps no event of its own"),
        Lines::on("DATA").read([](CitationLines& c, GedRec* sub) {
            c.thread.processSourceCitationDATA_For(c.citation, sub);
        }),
        Lines::on("QUAY").read(quality),
        Lines::on("OBJE").read(picture),
        Lines::on("NOTE").read(note),
        Lines::on("CHAN").read([](CitationLines& c, GedRec* sub) { c.thread.addLastChangeDateTo(c.citation, sub); }),
        Lines::on("_TOPI")
            .when([](const CitationLines& c, const GedRec*) { return c.thread.m_header.bKinloom; })
            .read([](CitationLines& c, GedRec* sub) {
                // Set while the lines are read, so it takes precedence over the event name or the
                // caller's description, which are filled in at the end only where nothing is set.
                c.citation->setItemDescribed(sub->value());
                takeValue(sub, QStringLiteral("a citation keeps the value of this line only"));
            }),
        Lines::on(LineTests::customTag).leave(GedRec::ReasonCustomTag),
    }, [](CitationLines& c, GedRec* sub) {
        // Any other line goes to the citation's notes as written, its tag and the lines under it too.
        QString text;
        // Level and tag are written too, so the structure stays readable in the notes: a level 3
        // line WXYZ with the value "abc" becomes "3 WXYZ abc", and each lower line follows on a
        // line of its own.
        c.thread.appendStringByRecursingGedRecs(sub, text, true);
        appendNotes(text, c.citation);
        sub->setErrorReason(GedRec::ReasonTagNotInGedcom55, GedRec::ActionAppendedToNotes);
    });
    CitationLines context{*this, source, citation};
    lines.readLinesUnder(context, line);
    // Comes after the lines for the sake of _TOPI. For an event named "Birth" with a _TOPI of
    // "Baptism", the citation keeps "Baptism".
    if (!item.isEmpty() && citation->itemDescribed().isEmpty())
        citation->setItemDescribed(item);
}

// Accepts a whole number with blanks around it. An empty value, a word or a number too large for
// an int fails the conversion; the certainty is then left alone and the line logged.
void ImportGedcomThread::processCitationQUAY(FTSourceRel* citation, GedRec* line)
{
    bool ok = false;
    const int quality = line->value().trimmed().toInt(&ok);
    if (ok) {
        citation->setCertainty(quality);
        takeValue(line, QStringLiteral("a citation keeps the value of this line only"));
    } else {
        notTaken(line, GedRec::ReasonInvalidValue);
    }
}

void ImportGedcomThread::processSourceCitationDATA_For(FTManagedObject* owner, GedRec* line)
{
    // A null owner or a row of another type gives null here, and the line is logged instead of
    // read.
    auto* citation = dynamic_cast<FTSourceRel*>(owner);
    if (!citation)
        return notTaken(line, GedRec::ReasonTagNotRecognised);
    use(line);
    using Lines = TagTable<RowLines<FTSourceRel>>;
    static const Lines lines({
        Lines::on("DATE").read([](RowLines<FTSourceRel>& c, GedRec* sub) {
            // Date and text share the citation's notes, each starting on a new line: a DATE of "1
            // MAY 1900" followed by TEXT "Born here" gives two lines in that order.
            appendNotes(sub->value(), c.row);
            use(sub);
            // GEDCOM 7's time of day and phrase under it, which GEDCOM 5.5 does not define.
            static const Lines parts({
                Lines::on("TIME PHRASE").leave(GedRec::ReasonTagNotInGedcom55, "a citation's date keeps its text only"),
            });
            parts.readUnreadLinesUnder(c, sub);
        }),
        Lines::on("TEXT").read([](RowLines<FTSourceRel>& c, GedRec* sub) {
            QString text = withoutControlEnds(sub->value());
            c.thread.appendTextSubRecordsOf(sub, text);
            appendNotes(text, c.row);
            use(sub);
            // Same order as for a source's own text: words first, then form and language, and the
            // report on what remains at the end.
            c.thread.processTextFormOf(sub);
            notTakenUnder(sub, QStringLiteral("a citation's text keeps its words only"));
        }),
    });
    RowLines<FTSourceRel> context{*this, citation};
    lines.readLinesUnder(context, line);
}
