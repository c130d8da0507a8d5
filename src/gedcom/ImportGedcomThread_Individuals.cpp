// The header record and the individual records: people, their names, numbers and change dates.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/GedcomName.h"
#include "gedcom/ImportGedcomListener.h"
#include "gedcom/TagTable.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FamilyNames.h"
#include "platform/FTLog.h"
#include "platform/store/EntityDescription.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <QTimeZone>

#include <algorithm>

namespace {

const QChar kNoBreakSpace(0x00A0);

const Key kUserId("userId");
const Key kLastChange("lastChange");

bool hasAttribute(const FTManagedObject* row, const Key& key)
{
    const PropertyDescription* p = row->entity()->property(key);
    return p && p->kind == PropertyDescription::Kind::Attribute;
}

int monthOfGedcomName(QStringView word)
{
    static const char* const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // A word of ASCII letters (nearly all) is compared in place, without its upper-case copy: the months are found
    // by their first three letters.
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        if (word.size() < 3)
            return 0;
        const auto upper = [&word](int i) {
            const char16_t c = word[i].unicode();
            return char(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
        };
        const char first = upper(0), second = upper(1), third = upper(2);
        for (int i = 0; i < 12; ++i)
            if (months[i][0] == first && months[i][1] == second && months[i][2] == third)
                return i + 1;
        return 0;
    }
    const QString w = word.toString().toUpper();
    for (int i = 0; i < 12; ++i)
        if (w == QLatin1String(months[i]) || (w.size() > 3 && w.startsWith(QLatin1String(months[i]))))
            return i + 1;
    return 0;
}

// "3 MAR 2005": the day, month name and year of a change date.
QDate changeDate(QStringView text)
{
    QStringView words[3];
    int count = 0;
    for (QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (count == 3)
            return {};
        words[count++] = word;
    }
    if (count != 3)
        return {};
    bool dayOk = false, yearOk = false;
    const int day = words[0].toInt(&dayOk);
    const int year = words[2].toInt(&yearOk);
    const int month = monthOfGedcomName(words[1]);
    if (!dayOk || !yearOk || month == 0)
        return {};
    return QDate(year, month, day);
}

} // namespace

// ---- Header --------------------------------------------------------------------------------------------------------

namespace {

// What the readers of the header's lines share.
struct HeaderLines {
    GedcomHeaderInfo& header;
};

} // namespace

void ImportGedcomThread::processHEAD(GedRec* head)
{
    using Lines = TagTable<HeaderLines>;
    // Of the program that wrote the file, its name and version.
    static const Lines program({
        Lines::on("VERS").read([](HeaderLines& h, GedRec* line) {
            h.header.sourceVersion = line->value();
            takeValue(line, QStringLiteral("the program's version keeps its text only"));
        }),
        Lines::on("NAME")
            .when([](const HeaderLines& h, const GedRec*) { return h.header.sourceApplication.isEmpty(); })
            .read([](HeaderLines& h, GedRec* line) {
                h.header.sourceApplication = line->value();
                takeValue(line, QStringLiteral("the program's name keeps its text only"));
            }),
    }, [](HeaderLines&, GedRec* line) {
        notTaken(line, GedRec::ReasonTagNotRecognised,
            QStringLiteral("of the program that wrote the file, only its name is kept"));
    });
    // The form of the file's places: the database keeps it, and its exports name it again.
    static const Lines placeForm({
        Lines::on("FORM")
            .when([](const HeaderLines& h, const GedRec*) { return h.header.placeForm.isEmpty(); })
            .read([](HeaderLines& h, GedRec* line) {
                h.header.placeForm = withoutControlEnds(line->value()).trimmed();
                takeValue(line, QStringLiteral("the form of the file's places keeps its text only"));
            }),
        Lines::on("FORM").leave(GedRec::ReasonStatedTwice, "the first place form is kept"),
    });
    static const Lines lines({
        Lines::on("SOUR").read([](HeaderLines& h, GedRec* line) {
            h.header.sourceApplication = line->value();
            h.header.sourceVersion.clear();
            use(line);
            program.readLinesUnder(h, line);
            h.header.setProgramFlags();
        }),
        Lines::on("DATE").read([](HeaderLines& h, GedRec* line) {
            h.header.creationDate = line->value();
            use(line);
            notTakenUnder(line, QStringLiteral("only the day the file was written is kept"));
        }),
        Lines::on("CHAR").read([](HeaderLines& h, GedRec* line) {
            h.header.characterSet = line->value();
            use(line);
            notTakenUnder(
                line, QStringLiteral("the text was read by its bytes; the character set's version is not kept"));
        }),
        Lines::on("PLAC").read([](HeaderLines& h, GedRec* line) {
            use(line);
            placeForm.readLinesUnder(h, line);
        }),
        Lines::on("DEST SUBM SUBN FILE COPR GEDC LANG NOTE")
            .leave(GedRec::ReasonTagNotRecognised, "a family database keeps nothing of it"),
        // GEDCOM 7's shared note and the schema of the file's own tags, which GEDCOM 5.5 does not define.
        Lines::on("SNOTE SCHMA").leave(GedRec::ReasonTagNotInGedcom55, "a family database keeps nothing of it"),
    });
    use(head);
    HeaderLines context{m_header};
    lines.readLinesUnder(context, head);
    m_listener->setGedcomSourceInfo(m_header.infoText());
}

// ---- Individuals ---------------------------------------------------------------------------------------------------

namespace {

// What the readers of a person's lines share.
struct PersonLines {
    ImportGedcomThread& thread;
    FTPerson* person;
    // The line that chooses one of the person's pictures, read once they are made.
    GedRec* chosenPicture = nullptr;
};

} // namespace

void ImportGedcomThread::processINDI(GedRec* indi)
{
    auto* person = m_moc->insertObject<FTPerson>();
    // The number of the identifier; a record without one, or with one taken already, gets the next free number.
    int id = indi->numericId();
    if (id == 0 || m_personIds.contains(id))
        id = ++m_maxPersonId;
    m_personIds.insert(id);
    person->setNumericId(id);
    indi->setSubjectId(person);
    use(indi);

    using Lines = TagTable<PersonLines>;
    // A line GEDCOM defines under a person that is no event and that this program does not read, or one of
    // another program's own, goes to the person's comments with the lines under it.
    static const auto toComments = [](PersonLines& p, GedRec* line, int reason, int action) {
        QString text;
        p.thread.appendStringByRecursingGedRecs(line, text, true);
        appendComments(text, p.person);
        line->setErrorReason(reason, action);
    };
    static const Lines lines({
        // One program's immigration line is a pointer to a note.
        Lines::on("IMMI")
            .when([](const PersonLines& p, const GedRec* line) {
                return p.thread.m_header.bReunion && line->valueIsPointer()
                    && line->value().startsWith(QLatin1String("@N"));
            })
            .read([](PersonLines& p, GedRec* line) {
                p.thread.processNOTE_STRUCTURE_For(p.person, line);
                line->setErrorReason(GedRec::ReasonTagNotInGedcom55, GedRec::ActionAppendedToNotes);
            }),
        // Most of a person's lines: the events pass reads them (writeValuesFromEventLines below takes the person's
        // values of them).
        Lines::on(LineTests::personalEventLine).later("the events pass"),
        Lines::on("RESN").leave(GedRec::ReasonTagNotRecognised, "a person's restriction is not kept"),
        Lines::on("NAME").read([](PersonLines& p, GedRec* line) {
            p.thread.processNAME_STRUCTURE_For(p.person, line);
        }),
        Lines::on("SEX").read([](PersonLines& p, GedRec* line) { p.thread.processSEX_For(p.person, line); }),
        Lines::on("CAUS")
            .when([](const PersonLines& p, const GedRec* line) {
                return p.thread.m_header.bReunion && !line->value().isEmpty();
            })
            .read([](PersonLines& p, GedRec* line) {
                p.person->setCauseOfDeath(line->value());
                takeValue(line, QStringLiteral("a cause keeps its text only"));
            }),
        Lines::on(LineTests::beginsWithFa)
            .when([](const PersonLines& p, const GedRec*) { return p.thread.m_header.bFTW; })
            .read([](PersonLines& p, GedRec* line) { p.thread.processEVENT_STRUCTURE_For(p.person, line); }),
        Lines::on("FAMC").read([](PersonLines& p, GedRec* line) { p.thread.flagRedundantGedRecs(line); }),
        Lines::on("FAMS").read([](PersonLines& p, GedRec* line) {
            p.thread.flagRedundantGedRecs(line);
            notTakenUnder(line, QStringLiteral("nothing under a FAMS line is kept"));
        }),
        Lines::on("ASSO").later("the associations pass"),
        Lines::on("SUBM").leave(GedRec::ReasonTagNotRecognised, "submitters are not kept"),
        Lines::on("ALIA ANCI DESI").read([](PersonLines& p, GedRec* line) {
            toComments(p, line, GedRec::ReasonTagNotRecognised, GedRec::ActionAppendedToCommentsWithSubRecords);
        }),
        Lines::on("OBJE").read([](PersonLines& p, GedRec* line) {
            p.thread.processMULTIMEDIA_LINK_For(p.person, line);
        }),
        Lines::on("_PHOTO")
            .when([](const PersonLines&, const GedRec* line) { return line->valueIsPointer(); })
            .read([](PersonLines& p, GedRec* line) { p.chosenPicture = line; }),
        Lines::on("NOTE").read([](PersonLines& p, GedRec* line) {
            p.thread.processNOTE_STRUCTURE_For(p.person, line);
        }),
        Lines::on("RFN RIN").leave(GedRec::ReasonTagNotRecognised, "another program's record number"),
        Lines::on("AFN").read([](PersonLines& p, GedRec* line) {
            p.person->setAncestralFileNumber(line->value());
            takeValue(line, QStringLiteral("an ancestral file number keeps its value only"));
        }),
        Lines::on("REFN").read([](PersonLines& p, GedRec* line) {
            p.thread.processUSER_REFERENCE_NUMBER_For(p.person, line);
        }),
        Lines::on("CHAN").read([](PersonLines& p, GedRec* line) { p.thread.addLastChangeDateTo(p.person, line); }),
        Lines::on("_Occupation _OCTI")
            .when([](const PersonLines& p, const GedRec*) { return p.thread.m_header.bKinloom; })
            .read([](PersonLines& p, GedRec* line) {
                p.person->setTitle(line->value());
                takeValue(line, QStringLiteral("a title keeps its text only"));
            }),
        Lines::on("_Comment _CMTS")
            .when([](const PersonLines& p, const GedRec*) { return p.thread.m_header.bKinloom; })
            .read([](PersonLines& p, GedRec* line) { p.thread.processCOMMENT_STRUCTURE_For(p.person, line); }),
        Lines::on("_FocalPerson _FPER")
            .when([](const PersonLines& p, const GedRec*) { return p.thread.m_header.bKinloom; })
            .read([](PersonLines& p, GedRec* line) { p.thread.processFocalPerson(p.person, line); }),
        // An event under a tag that is no personal event: the events pass loads it as EVEN.
        Lines::on(LineTests::eventStructure).later("the events pass"),
        Lines::on("SOUR").later("the citations pass"),
        // What else GEDCOM defines under a person: a fact of its own kind; and GEDCOM 7's identifiers, shared note
        // and event said not to have happened, which GEDCOM 5.5 does not.
        Lines::on("FACT").read([](PersonLines& p, GedRec* line) {
            toComments(p, line, GedRec::ReasonTagNotRecognised, GedRec::ActionAppendedToComments);
        }),
        Lines::on("EXID UID SNOTE NO").read([](PersonLines& p, GedRec* line) {
            toComments(p, line, GedRec::ReasonTagNotInGedcom55, GedRec::ActionAppendedToComments);
        }),
    }, [](PersonLines& p, GedRec* line) {
        toComments(p, line, line->type().startsWith(u'_') ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotInGedcom55,
            GedRec::ActionAppendedToComments);
    });
    PersonLines context{*this, person};
    lines.readLinesUnder(context, indi);
    if (context.chosenPicture)
        processChosenPicture(person, context.chosenPicture);
    writeValuesFromEventLines(person, indi);
    if (person->name().isEmpty()) {
        person->setName(GedcomName::kUnnamed);
        // The file gave no name: its NAME line is written back as it stood (none, empty or "//").
        const GedRec* nameLine = indi->firstSubRecord("NAME");
        GedcomName::setUnnamed(person, nameLine ? std::optional(nameLine->value()) : std::nullopt);
    }
}

void ImportGedcomThread::processSEX_For(FTPerson* person, GedRec* line)
{
    // M and F as given; U, an empty value or anything else leaves the gender unknown.
    const QString value = line->value().trimmed();
    if (value.startsWith(u'M', Qt::CaseInsensitive))
        setGender(person, m_male);
    else if (value.startsWith(u'F', Qt::CaseInsensitive))
        setGender(person, m_female);
    else if (!value.isEmpty() && value.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
        notTaken(line, GedRec::ReasonUnrecognisedValue);
    use(line);
    // Some programs cite the sources of a person's sex under its line: they are the person's citations.
    using Lines = TagTable<PersonLines>;
    static const Lines lines({
        Lines::on("SOUR").read([](PersonLines& p, GedRec* sub) {
            p.thread.processSOURCE_CITATION_STRUCTURE_For(p.person, sub, QStringLiteral("Sex"));
        }),
        Lines::on("NOTE").read([](PersonLines& p, GedRec* sub) { p.thread.processNOTE_STRUCTURE_For(p.person, sub); }),
    });
    PersonLines context{*this, person};
    lines.readLinesUnder(context, line);
}

// A TITL or OCCU line's value is added to the person's title (files of this program keep the title on a line of its
// own; one program's occupation with continuation lines is an event name and a note).
bool ImportGedcomThread::givesTitle(const GedRec* line) const
{
    if (m_header.bKinloom)
        return false;
    if (line->hasType("OCCU"))
        return !(m_header.bTMG && line->hasContinuationLines()) && !line->value().isEmpty();
    return line->hasType("TITL") && !line->value().isEmpty();
}

void ImportGedcomThread::writeValuesFromEventLines(FTPerson* person, GedRec* indi)
{
    // Of the lines the events pass reads, in their order.
    for (GedRec* line : indi->subRecords())
        if ((line->isIndividualEvent() || line->isIndividualAttribute() || line->isLDSIndividualOrdinance())
            && givesTitle(line))
            appendTitle(line->value(), person);
    // The first death line is the person's death event; a later one is an alternate death.
    if (GedRec* death = indi->firstSubRecord("DEAT"))
        for (GedRec* sub : death->subRecords())
            if (sub->hasType("CAUS"))
                person->setCauseOfDeath(sub->value());
}

namespace {

// The pieces GEDCOM gives a name on the lines under it: each is noted in the comments under its label, and those
// that make a name (all but the nickname) have their place in it.
struct NamePiece {
    const char* tag;
    const char* label;
    int place; // -1: no part of the name's value
};
constexpr NamePiece kNamePieces[] = {
    { "NPFX", "Name prefix = ", 0 },
    { "GIVN", "Given name = ", 1 },
    { "NICK", "Nick name = ", -1 },
    { "SPFX", "Family name prefix = ", 2 },
    { "SURN", "Family name = ", 3 },
    { "NSFX", "Name Suffix = ", 4 },
};

// The pieces' tags, for a table's entry: "NPFX GIVN ...".
const char* namePieceTags()
{
    static const QByteArray tags = [] {
        QByteArrayList all;
        for (const NamePiece& piece : kNamePieces)
            all << piece.tag;
        return all.join(' ');
    }();
    return tags.constData();
}

const NamePiece* namePieceOf(const GedRec* line)
{
    for (const NamePiece& piece : kNamePieces)
        if (line->hasType(piece.tag))
            return &piece;
    return nullptr;
}

// What the readers of a name's lines share: the pieces read so far, for the comments.
struct NameLines {
    ImportGedcomThread& thread;
    FTPerson* person;
    QString pieces;
};

} // namespace

// "1 NAME" with its pieces on the lines below: the value they make. A prefix or suffix is never the family name:
// without a surname the suffix stands after empty marks ("Dr. Mary Ann//PhD").
QString ImportGedcomThread::nameValueFromPieces(const GedRec* line)
{
    QString pieces[5];
    for (GedRec* sub : line->subRecords()) {
        const NamePiece* piece = namePieceOf(sub);
        if (piece && piece->place >= 0 && pieces[piece->place].isEmpty())
            pieces[piece->place] = sub->value().trimmed();
    }
    const QString& prefix = pieces[0];
    const QString& given = pieces[1];
    const QString& familyPrefix = pieces[2];
    const QString& surname = pieces[3];
    const QString& suffix = pieces[4];
    QString value = QStringList({prefix, given}).join(u' ').trimmed();
    const QString family = QStringList({familyPrefix, surname}).join(u' ').trimmed();
    if (!family.isEmpty())
        value += QStringLiteral(" /%1/ ").arg(family);
    else if (!suffix.isEmpty())
        value += QLatin1String("//");
    return value + suffix;
}

void ImportGedcomThread::processNAME_STRUCTURE_For(FTPerson* person, GedRec* line)
{
    GedcomName read = GedcomName::read(line->value(), m_header.bFTW);
    const bool fromPieces = read.name.isEmpty() && person->name().isEmpty();
    if (fromPieces)
        read = GedcomName::read(nameValueFromPieces(line));
    const QString& text = read.name;

    // A NAME that gives no name leaves the person without one: a later NAME line may give it, and a person the file
    // names nowhere is given one at the end of the record.
    if (person->name().isEmpty() && !text.isEmpty()) {
        person->setName(text);
        // A backslash belongs to the name as the file wrote it ("Grisham\\grissom"); a name typed in the program
        // loses it.
        if (text.contains(u'\\'))
            person->setString(Key("name"), text);
        if (!read.familyName.isEmpty()) {
            // The family name is the one the file marked: alone ("/Elphinstone/"), or with a suffix after it
            // ("John /Johnson/ Jr.") or other words ("/Kovacs/ Janos"), which stay out of the given names.
            person->setFamilyName(read.familyName);
            person->setGivenNames(read.before);
        } else if (!read.after.isEmpty()) {
            // Empty marks with words after them ("Mary Ann//PhD"): those words are no family name. The one the
            // program sorts by comes from the words in front, when they give one.
            const QString family = FamilyNames::familyNameOf(read.before);
            if (!family.isEmpty()) {
                person->setFamilyName(family);
                person->setGivenNames(read.before.left(read.before.lastIndexOf(family)).trimmed());
            }
        }
        // The file's own marks, where marking the family name found in the name would not give them back.
        if (!text.isEmpty() && GedcomName::marked(person->name(), person->familyName()) != read.written)
            GedcomName::setAsWritten(person, read.written);
        if (!fromPieces && !read.after.isEmpty() && !GedcomName::isOnlySuffixes(read.after)) {
            line->setErrorReason(GedRec::ReasonInvalidValue, GedRec::ActionNone,
                                 QStringLiteral("the text after the family name, \"%1\", is kept in the name")
                                     .arg(read.after));
        }
    } else if (!person->name().isEmpty()) {
        QString alternate = text;
        alternate.replace(kNoBreakSpace, u' ');
        appendComments(QStringLiteral("Alternate name = %1").arg(alternate), person);
        line->setErrorReason(GedRec::ReasonDuplicateName, GedRec::ActionAppendedToComments,
                             QStringLiteral("Alternate name for %1").arg(person->name()));
    }
    use(line);
    if (const qsizetype at = text.indexOf(kNoBreakSpace); at >= 0)
        FTLog(QStringLiteral("no-break space inserted in family name for: \"%1\" at Character No. %2").arg(text).arg(at));

    using Lines = TagTable<NameLines>;
    static const Lines lines({
        // The parts of the name go to the comments in one write: each write rereads and rewrites all of them.
        Lines::on(namePieceTags()).read([](NameLines& n, GedRec* sub) {
            if (!n.pieces.isEmpty())
                n.pieces += u'\n';
            n.pieces += QLatin1String(namePieceOf(sub)->label);
            n.pieces += sub->value();
            use(sub);
            notTakenUnder(sub, QStringLiteral("a part of a name keeps its text only"));
        }),
        Lines::on("SOUR").read([](NameLines& n, GedRec* sub) {
            n.thread.processSOURCE_CITATION_STRUCTURE_For(n.person, sub, QStringLiteral("Name"));
        }),
        Lines::on("NOTE").read([](NameLines& n, GedRec* sub) { n.thread.processNOTE_STRUCTURE_For(n.person, sub); }),
        Lines::on("TYPE").leave(GedRec::ReasonTagNotRecognised, "the kind of a name is not kept"),
        Lines::on("FONE ROMN").leave(GedRec::ReasonTagNotRecognised, "a name's other spellings are not kept"),
        Lines::on("TRAN").leave(GedRec::ReasonTagNotInGedcom55, "a name's other spellings are not kept"),
    });
    NameLines context{*this, person, QString()};
    lines.readLinesUnder(context, line);
    if (!context.pieces.isEmpty())
        appendComments(context.pieces, person);
}

// A picture the file names as the person's own ("1 _PHOTO @M130@", beside the person's OBJE links): it becomes the
// first of the person's pictures, and so the default one.
void ImportGedcomThread::processChosenPicture(FTPerson* person, GedRec* line)
{
    GedRec* record = recordForPointerOf(line, "OBJE");
    if (!record) {
        printBadPointer(line);
        return;
    }
    // The picture the person's own link to the record made, found by the record itself (a key need not hold a
    // number, @PHOTO_B@), or made now.
    FTPicture* chosen = processMULTIMEDIA_RECORD_For(person, record);
    if (!chosen) {
        notTaken(line, GedRec::ReasonInvalidValue, QStringLiteral("the picture this line chooses could not be made"));
        return;
    }
    makeDefaultPicture(person, chosen);
    use(line);
}

void ImportGedcomThread::makeDefaultPicture(FTPerson* person, FTPicture* chosen)
{
    QList<FTPicture*> pictures = person->pictures();
    std::stable_sort(pictures.begin(), pictures.end(), [chosen](const FTPicture* a, const FTPicture* b) {
        if ((a == chosen) != (b == chosen))
            return a == chosen;
        return a->seqNo() < b->seqNo();
    });
    for (qsizetype i = 0; i < pictures.size(); ++i)
        if (pictures[i]->seqNo() != int(i + 1))
            pictures[i]->setSeqNo(int(i + 1));
    person->setDefaultPicture(chosen);
}

void ImportGedcomThread::processFocalPerson(FTPerson* person, GedRec* line)
{
    takeValue(line, QStringLiteral("the mark of the focal person keeps nothing more"));
    m_moc->setFocalPerson(person);
}

void ImportGedcomThread::processUSER_REFERENCE_NUMBER_For(FTManagedObject* row, GedRec* line)
{
    if (!row || !hasAttribute(row, kUserId)) {
        notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("no reference number is kept here"));
        return;
    }
    // A record may carry several reference numbers; the row has one field for them, so they are joined.
    const QString first = row->value(kUserId).toString();
    const QString value = line->value();
    if (first.isEmpty()) {
        row->setValue(kUserId, value);
    } else if (!value.isEmpty() && first != value && !first.split(QStringLiteral(", ")).contains(value)) {
        row->setValue(kUserId, first + QStringLiteral(", ") + value);
        line->setErrorReason(GedRec::ReasonInvalidValue, GedRec::ActionNone,
                             QStringLiteral("a further reference number: joined to \"%1\"").arg(first));
    }
    use(line);
    using Lines = TagTable<FTManagedObject>;
    static const Lines lines({
        Lines::on("TYPE").leave(GedRec::ReasonTagNotRecognised, "the kind of a reference number is not kept"),
    });
    lines.readLinesUnder(*row, line);
}

namespace {

// What the readers of a change date's lines share.
struct ChangeLines {
    ImportGedcomThread& thread;
    FTManagedObject* row;
    QTime time;
};

} // namespace

void ImportGedcomThread::addLastChangeDateTo(FTManagedObject* row, GedRec* line)
{
    if (!row || !hasAttribute(row, kLastChange)) {
        notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("no change date is kept here"));
        return;
    }
    use(line);
    using Lines = TagTable<ChangeLines>;
    static const Lines time({
        Lines::on("TIME").read([](ChangeLines& c, GedRec* under) {
            const QStringList pieces = under->value().trimmed().split(u':');
            if (pieces.size() != 2 && pieces.size() != 3) {
                notTaken(under, GedRec::ReasonInvalidValue);
                return;
            }
            bool hOk = false, mOk = false, sOk = true;
            const int h = pieces[0].toInt(&hOk);
            const int m = pieces[1].toInt(&mOk);
            const int s = pieces.size() == 3 ? int(pieces[2].toDouble(&sOk)) : 0;
            const QTime t(h, m, s);
            if (!hOk || !mOk || !sOk || !t.isValid()) {
                notTaken(under, GedRec::ReasonInvalidValue);
                return;
            }
            c.time = t;
            takeValue(under, QStringLiteral("a time keeps its value only"));
        }),
    });
    static const Lines lines({
        Lines::on("DATE").read([](ChangeLines& c, GedRec* sub) {
            use(sub);
            const QDate date = changeDate(sub->value());
            if (!date.isValid()) {
                // Not a date this import can read: the log shows it rather than losing it.
                notTaken(sub, GedRec::ReasonInvalidDate);
                return;
            }
            c.time = QTime(0, 0);
            time.readLinesUnder(c, sub);
            c.thread.setChangeStamp(c.row, date, c.time);
        }),
        Lines::on("NOTE").leave(GedRec::ReasonTagNotRecognised, "a note on a change is not kept"),
        Lines::on("SNOTE").leave(GedRec::ReasonTagNotInGedcom55, "a note on a change is not kept"),
        Lines::on("SOUR")
            .when([](const ChangeLines& c, const GedRec*) { return c.thread.m_header.bFTW; })
            .read([](ChangeLines& c, GedRec* sub) {
                c.thread.processSOURCE_CITATION_STRUCTURE_For(c.row, sub, QString());
            }),
    });
    ChangeLines context{*this, row, QTime()};
    lines.readLinesUnder(context, line);
}

void ImportGedcomThread::setChangeStamp(FTManagedObject* row, const QDate& date, const QTime& time)
{
    // In the zone of this computer, read once: asking the C library per record rereads its zone file.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    const qint64 when = date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
    auto stamp = m_changeStamps.constFind(when);
    if (stamp == m_changeStamps.constEnd())
        stamp = m_changeStamps.insert(when, QDateTime(date, time, zone));
    row->setValue(kLastChange, *stamp);
}

void ImportGedcomThread::processInvalidTagFor(const QString& label, GedRec* line)
{
    Q_UNUSED(label); // names the structure the line stands in, for the reader of the code
    notTaken(line, line->type().startsWith(u'_') ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotInGedcom55);
}

void ImportGedcomThread::printBadPointer(GedRec* line)
{
    notTaken(line, GedRec::ReasonInvalidPointer,
        line->fwdPtr().isEmpty() ? QStringLiteral("no pointer") : QStringLiteral("Pointer = %1").arg(line->fwdPtr()));
}

void ImportGedcomThread::notTaken(GedRec* line, int reason, const QString& why)
{
    line->setErrorReason(reason, GedRec::ActionIgnored, why);
}

void ImportGedcomThread::takeValue(GedRec* line, const QString& why)
{
    use(line);
    notTakenUnder(line, why);
}

void ImportGedcomThread::notTakenUnder(GedRec* line, const QString& why)
{
    for (GedRec* sub : line->subRecords())
        if (!sub->isConsumed() && sub->errorReason() == 0)
            notTaken(sub, sub->type().startsWith(u'_') ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotRecognised, why);
}
