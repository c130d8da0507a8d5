// The header record and the individual records: people, their names, numbers and change dates.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/GedcomForest.h"
#include "gedcom/GedcomName.h"
#include "gedcom/ImportGedcomListener.h"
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

bool isOneOf(const QString& tag, std::initializer_list<const char*> tags)
{
    for (const char* t : tags)
        if (tag == QLatin1String(t))
            return true;
    return false;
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

void ImportGedcomThread::processHEAD(GedRec* head)
{
    use(head);
    for (GedRec* line : head->subRecords()) {
        const QString& tag = line->type();
        if (tag == QLatin1String("SOUR")) {
            m_header.sourceApplication = line->value();
            m_header.sourceVersion.clear();
            use(line);
            for (GedRec* sub : line->subRecords()) {
                if (sub->hasType("VERS")) {
                    m_header.sourceVersion = sub->value();
                    use(sub);
                } else if (sub->hasType("NAME") && m_header.sourceApplication.isEmpty()) {
                    m_header.sourceApplication = sub->value();
                    use(sub);
                } else {
                    notTaken(sub, GedRec::ReasonTagNotRecognised,
                        QStringLiteral("of the program that wrote the file, only its name is kept"));
                }
            }
            m_header.setProgramFlags();
        } else if (tag == QLatin1String("DATE")) {
            m_header.creationDate = line->value();
            use(line);
            for (GedRec* sub : line->subRecords())
                notTaken(
                    sub, GedRec::ReasonTagNotRecognised, QStringLiteral("only the day the file was written is kept"));
        } else if (tag == QLatin1String("CHAR")) {
            m_header.characterSet = line->value();
            use(line);
            for (GedRec* sub : line->subRecords())
                notTaken(sub, GedRec::ReasonTagNotRecognised,
                    QStringLiteral("the text was read by its bytes; the character set's version is not kept"));
        } else if (tag == QLatin1String("PLAC")) {
            // The form of the file's places: the database keeps it, and its exports name it again.
            use(line);
            for (GedRec* sub : line->subRecords()) {
                if (sub->hasType("FORM") && m_header.placeForm.isEmpty()) {
                    m_header.placeForm = withoutControlEnds(sub->value()).trimmed();
                    use(sub);
                } else if (sub->hasType("FORM")) {
                    notTaken(sub, GedRec::ReasonStatedTwice, QStringLiteral("the first place form is kept"));
                } else {
                    processInvalidTagFor(QStringLiteral("HEAD RECORD"), sub);
                }
            }
        } else if (isOneOf(tag, { "DEST", "SUBM", "SUBN", "FILE", "COPR", "GEDC", "LANG", "NOTE" })) {
            notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("a family database keeps nothing of it"));
        } else {
            processInvalidTagFor(QStringLiteral("HEAD RECORD"), line);
        }
    }
    m_listener->setGedcomSourceInfo(m_header.infoText());
}

// ---- Individuals ---------------------------------------------------------------------------------------------------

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

    GedRec* chosenPicture = nullptr;
    for (GedRec* line : indi->subRecords()) {
        const QString& tag = line->type();
        // Most of a person's lines are events, attributes and ordinances, for the events pass: their tag classes
        // are tested before the tags below (of which only IMMI has such a class, and a use here for one program).
        const bool eventTag
            = line->isIndividualEvent() || line->isIndividualAttribute() || line->isLDSIndividualOrdinance();
        if (eventTag && !(m_header.bReunion && line->hasType("IMMI")))
            continue; // the events pass reads them (writeValuesFromEventLines below takes the person's values)
        if (line->hasType("RESN")) {
            notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("a person's restriction is not kept"));
        } else if (line->hasType("NAME")) {
            processNAME_STRUCTURE_For(person, line);
        } else if (line->hasType("SEX")) {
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
            for (GedRec* sub : line->subRecords()) {
                if (sub->hasType("SOUR"))
                    processSOURCE_CITATION_STRUCTURE_For(person, sub, QStringLiteral("Sex"));
                else if (sub->hasType("NOTE"))
                    processNOTE_STRUCTURE_For(person, sub);
                else
                    processInvalidTagFor(QStringLiteral("SEX"), sub);
            }
        } else if (line->hasType("IMMI") && m_header.bReunion && line->valueIsPointer()
                   && line->value().startsWith(QLatin1String("@N"))) {
            processNOTE_STRUCTURE_For(person, line);
            line->setErrorReason(GedRec::ReasonTagNotInGedcom55, GedRec::ActionAppendedToNotes);
        } else if (line->hasType("CAUS") && m_header.bReunion && !line->value().isEmpty()) {
            person->setCauseOfDeath(line->value());
            use(line);
        } else if (m_header.bFTW && tag.startsWith(QLatin1String("_FA"))) {
            processEVENT_STRUCTURE_For(person, line);
        } else if (line->hasType("FAMC") || line->hasType("FAMS")) {
            flagRedundantGedRecs(line);
        } else if (line->hasType("ASSO")) {
            continue; // the associations pass reads it
        } else if (line->hasType("SUBM")) {
            notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("submitters are not kept"));
        } else if (isOneOf(tag, { "ALIA", "ANCI", "DESI" })) {
            QString text;
            appendStringByRecursingGedRecs(line, text, true);
            appendComments(text, person);
            line->setErrorReason(GedRec::ReasonTagNotRecognised, GedRec::ActionAppendedToCommentsWithSubRecords);
        } else if (line->hasType("OBJE")) {
            processMULTIMEDIA_LINK_For(person, line);
        } else if (line->hasType("_PHOTO") && line->valueIsPointer()) {
            chosenPicture = line; // once the person's pictures are made
        } else if (line->hasType("NOTE")) {
            processNOTE_STRUCTURE_For(person, line);
        } else if (line->hasType("RFN") || line->hasType("RIN")) {
            notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("another program's record number"));
        } else if (line->hasType("AFN")) {
            person->setAncestralFileNumber(line->value());
            use(line);
        } else if (line->hasType("REFN")) {
            processUSER_REFERENCE_NUMBER_For(person, line);
        } else if (line->hasType("CHAN")) {
            addLastChangeDateTo(person, line);
        } else if (m_header.bKinloom && (line->hasType("_Occupation") || line->hasType("_OCTI"))) {
            person->setTitle(line->value());
            use(line);
        } else if (m_header.bKinloom && (line->hasType("_Comment") || line->hasType("_CMTS"))) {
            processCOMMENT_STRUCTURE_For(person, line);
        } else if (m_header.bKinloom && (line->hasType("_FocalPerson") || line->hasType("_FPER"))) {
            processFocalPerson(person, line);
        } else if (line->isLDSIndividualOrdinance() || line->isIndividualAttribute() || line->isIndividualEvent()
            || line->isEventStructure()) {
            continue; // the events pass reads them
        } else if (line->hasType("SOUR")) {
            continue; // the citations pass reads it
        } else {
            QString text;
            appendStringByRecursingGedRecs(line, text, true);
            appendComments(text, person);
            line->setErrorReason(tag.startsWith(u'_') ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotInGedcom55,
                                 GedRec::ActionAppendedToComments);
        }
    }
    if (chosenPicture)
        processChosenPicture(person, chosenPicture);
    writeValuesFromEventLines(person, indi);
    if (person->name().isEmpty()) {
        person->setName(GedcomName::kUnnamed);
        // The file gave no name: its NAME line is written back as it stood (none, empty or "//").
        const GedRec* nameLine = indi->firstSubRecord("NAME");
        GedcomName::setUnnamed(person, nameLine ? std::optional(nameLine->value()) : std::nullopt);
    }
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

// "1 NAME" with its pieces on the lines below: the value they make. A prefix or suffix is never the family name:
// without a surname the suffix stands after empty marks ("Dr. Mary Ann//PhD").
QString ImportGedcomThread::nameValueFromPieces(const GedRec* line)
{
    QString prefix, given, familyPrefix, surname, suffix;
    for (GedRec* sub : line->subRecords()) {
        QString* piece = sub->hasType("NPFX") ? &prefix
            : sub->hasType("GIVN")            ? &given
            : sub->hasType("SPFX")            ? &familyPrefix
            : sub->hasType("SURN")            ? &surname
            : sub->hasType("NSFX")            ? &suffix
                                              : nullptr;
        if (piece && piece->isEmpty())
            *piece = sub->value().trimmed();
    }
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

    // The parts of the name go to the comments in one write: each write rereads and rewrites all of them.
    QString parts;
    const auto writeParts = [&] {
        if (!parts.isEmpty())
            appendComments(parts, person);
        parts.clear();
    };
    for (GedRec* sub : line->subRecords()) {
        const char* label = sub->hasType("NPFX") ? "Name prefix = "
            : sub->hasType("GIVN")                ? "Given name = "
            : sub->hasType("NICK")                ? "Nick name = "
            : sub->hasType("SPFX")                ? "Family name prefix = "
            : sub->hasType("SURN")                ? "Family name = "
            : sub->hasType("NSFX")                ? "Name Suffix = "
                                                  : nullptr;
        if (label) {
            if (!parts.isEmpty())
                parts += u'\n';
            parts += QLatin1String(label);
            parts += sub->value();
            use(sub);
            notTakenUnder(sub, QStringLiteral("a part of a name keeps its text only"));
            continue;
        }
        writeParts();
        if (sub->hasType("SOUR")) {
            processSOURCE_CITATION_STRUCTURE_For(person, sub, QStringLiteral("Name"));
        } else if (sub->hasType("NOTE")) {
            processNOTE_STRUCTURE_For(person, sub);
        } else {
            processInvalidTagFor(QStringLiteral("NAME_STRUCTURE"), sub);
        }
    }
    writeParts();
}

// A picture the file names as the person's own ("1 _PHOTO @M130@", beside the person's OBJE links): it becomes the
// first of the person's pictures, and so the default one.
void ImportGedcomThread::processChosenPicture(FTPerson* person, GedRec* line)
{
    GedRec* record = recordForPointerOf(line);
    if (!record || !record->hasType("OBJE")) {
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
    use(line);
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
    for (GedRec* sub : line->subRecords()) {
        if (sub->hasType("TYPE"))
            notTaken(sub, GedRec::ReasonTagNotRecognised, QStringLiteral("the kind of a reference number is not kept"));
        else
            processInvalidTagFor(QStringLiteral("USER_REFERENCE_NUMBER"), sub);
    }
}

void ImportGedcomThread::addLastChangeDateTo(FTManagedObject* row, GedRec* line)
{
    if (!row || !hasAttribute(row, kLastChange)) {
        notTaken(line, GedRec::ReasonTagNotRecognised, QStringLiteral("no change date is kept here"));
        return;
    }
    use(line);
    for (GedRec* sub : line->subRecords()) {
        const QString& tag = sub->type();
        if (sub->hasType("DATE")) {
            use(sub);
            const QDate date = changeDate(sub->value());
            if (!date.isValid()) {
                // Not a date this import can read: the log shows it rather than losing it.
                notTaken(sub, GedRec::ReasonInvalidDate);
                continue;
            }
            QTime time(0, 0);
            for (GedRec* under : sub->subRecords()) {
                if (!under->hasType("TIME")) {
                    processInvalidTagFor(QStringLiteral("DATE"), under);
                    continue;
                }
                const QStringList pieces = under->value().trimmed().split(u':');
                if (pieces.size() != 2 && pieces.size() != 3) {
                    notTaken(under, GedRec::ReasonInvalidValue);
                    continue;
                }
                bool hOk = false, mOk = false, sOk = true;
                const int h = pieces[0].toInt(&hOk);
                const int m = pieces[1].toInt(&mOk);
                const int s = pieces.size() == 3 ? int(pieces[2].toDouble(&sOk)) : 0;
                const QTime t(h, m, s);
                if (!hOk || !mOk || !sOk || !t.isValid()) {
                    notTaken(under, GedRec::ReasonInvalidValue);
                    continue;
                }
                time = t;
                use(under);
            }
            // In the zone of this computer, read once: asking the C library per record rereads its zone file.
            static const QTimeZone zone = QTimeZone::systemTimeZone();
            const qint64 when = date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
            auto stamp = m_changeStamps.constFind(when);
            if (stamp == m_changeStamps.constEnd())
                stamp = m_changeStamps.insert(when, QDateTime(date, time, zone));
            row->setValue(kLastChange, *stamp);
        } else if (tag == QLatin1String("NOTE")) {
            notTaken(sub, GedRec::ReasonTagNotRecognised, QStringLiteral("a note on a change is not kept"));
        } else if (tag == QLatin1String("SOUR") && m_header.bFTW) {
            processSOURCE_CITATION_STRUCTURE_For(row, sub, QString());
        } else {
            processInvalidTagFor(QStringLiteral("CHANGE DATE STRUCTURE"), sub);
        }
    }
}

void ImportGedcomThread::processInvalidTagFor(const QString& label, GedRec* line)
{
    // The lines GEDCOM 5.5.1 defines under a family record: one left out there is one this program does not read,
    // not one GEDCOM does not define.
    static const QSet<QString> familyRecordTags{"RESN", "HUSB", "WIFE", "CHIL", "NCHI", "SUBM", "SLGS", "SOUR",
                                                "OBJE", "NOTE", "REFN", "RIN", "CHAN"};
    int reason = GedRec::ReasonTagNotInGedcom55;
    if (line->type().startsWith(u'_'))
        reason = GedRec::ReasonCustomTag;
    else if (label == QLatin1String("FAM_RECORD") && (line->isFamilyEvent() || familyRecordTags.contains(line->type())))
        reason = GedRec::ReasonTagNotRecognised;
    notTaken(line, reason);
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

void ImportGedcomThread::notTakenUnder(GedRec* line, const QString& why)
{
    for (GedRec* sub : line->subRecords())
        if (!sub->isConsumed() && sub->errorReason() == 0)
            notTaken(sub, sub->type().startsWith(u'_') ? GedRec::ReasonCustomTag : GedRec::ReasonTagNotRecognised, why);
}
