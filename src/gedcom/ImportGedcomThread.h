#pragma once

#include "gedcom/GedcomHeaderInfo.h"
#include "gedcom/LinkClaim.h"
#include "gedcom/NumberSet.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FTEvent;
class FTEventType;
class FTManagedObject;
class FTMoc;
class FTPcRel;
class FTPerson;
class FTPicture;
class FTSource;
class FTSourceRel;
class FTSpouseRel;
class GedRec;
class GedcomForest;
class GedcomImportLog;
struct PictureReference;
class ImportGedcomListener;
struct EventLines;
struct FamilyLines;
struct FamilyLinkLines;
template <typename Context>
class TagTable;
class WholeFile;
struct ImportGedcomOutcome;
class ImportGedcomThread;

// What the readers of a table of tags (TagTable) share when all they need is the row the lines are read for.
template <typename Row>
struct RowLines {
    ImportGedcomThread& thread;
    Row* row;
};

// The GEDCOM import: reads a GEDCOM file into a NEW family database, on a worker thread of its own, with its own
// context, and accounts for every line of the file: each line is either imported or written to the log files
// beside the database (GedcomImportLog).
//
// Starting an import (the import dialog, on the main thread):
//
//     ImportGedcomThread::Request request;
//     request.gedcomFilename = "/home/ann/Smith.ged";
//     // a free name, never an old file
//     request.databaseFilename = DataFolders::CreateUniquePathNameForNewModel("Smith", "SQL");
//     // where the cleaned copy goes
//     request.tempFolder = DataFolders::KinloomDataDirectory() + "/temp";
//     if (!ImportGedcomThread::startImport(request, dialog)) ... another import is running
//
// The dialog (an ImportGedcomListener) then receives the status line, both progress bars, the header information
// and any alert on the main thread, and last importFinished() with the outcome: on success the new database file
// to open; on failure the reason, and the half-made database file has already been removed. The worker never
// touches a window.
//
// The pipeline (loadGedFileThread): create the database; read the file into the record forest (GedcomFileReader:
// character set, cleaned copy, decoding, parsing); the header and trailer; the record passes in file order; the log
// files; the numbering counters; the final save. While it runs the new context's importThreadIsActive() is set, so
// the model's constructors and setters neither number, stamp, name undo actions, post notifications nor cite the
// active source; other open databases behave as usual. Undo is off for the whole run.
//
// Record passes (importSteps()): each walks the level-0 records of one tag in file order and hands each record to
// its reader, inside an error guard: an exception in one record is logged with the record and its reason, and the
// import goes on with the next record. Passes save in batches (every 5000 person records, every 1000 source or
// family records, and at the end of each pass) in the store's bulk writing mode, without journal or disk syncs, as
// the new file is removed on failure; the final save runs with the normal settings. Any failed save fails the whole
// import. The order: sources, people, their associations, events and citations, families (couples, parent-child
// links, marriages), the child sealings, then the adoptions and pedigree types of the people's family links.
//
// After the report the new database is validated (runDatabaseIntegrityChecks): numbers, dates, nameless people,
// unconnected people, loops in the ancestry and children with several natural parents; the findings go to
// "ValidationErrors.txt" and the end of "UnprocessedGedRecs.txt".
//
// A reader marks every line it uses (GedRec::Consumed) and gives every line it cannot use as written an error reason
// and action (GedRec::ErrorReason / ErrorAction); the report pass lists the rest.
class ImportGedcomThread {
public:
    struct Request {
        QString gedcomFilename;
        // The new database: it must not exist yet (an existing file is never overwritten). It is built under a
        // temporary name beside it (WholeFile) and appears under this name only once complete; should another
        // file have taken the name by then, under the next free one ("<name>_1"), which the outcome gives.
        QString databaseFilename;
        // Where the cleaned copy of the file is written; none is written when empty.
        QString tempFolder;
    };

    explicit ImportGedcomThread(const Request& request, ImportGedcomListener* listener = nullptr);
    virtual ~ImportGedcomThread();
    ImportGedcomThread(const ImportGedcomThread&) = delete;
    ImportGedcomThread& operator=(const ImportGedcomThread&) = delete;

    // Runs the import on a new thread and returns at once. `listener` (which must live until its importFinished()
    // has been called) hears everything on the main thread. False, with nothing started, while another import
    // runs.
    static bool startImport(const Request& request, ImportGedcomListener* listener);
    // A file of up to this many bytes is imported by a worker whose memory comes with 2 MB pages (HugePageScope):
    // there the first touches of its memory are a good part of the time. A million people's import gained nothing
    // measurable from them, held a little more, and needs hundreds of them, which the system makes by compacting
    // memory when it has too few free.
    static constexpr qint64 kHugePageFileBytes = 8 * 1024 * 1024;
    // Such an import fills about this many bytes of new memory for each byte of its file (royal92.ged: 16 MB for
    // 469 KB), and the pages of up to the most of it are made ahead of the worker (PagesAhead).
    static constexpr qint64 kMemoryPerFileByte = 36;
    static constexpr qint64 kMostMemoryAhead = 16 * 1024 * 1024;
    // True from startImport() until the worker has finished.
    static bool importIsRunning();
    // Main thread: waits until the worker thread of the last startImport() has ended, for at most `msecs` (-1: no
    // limit); true when no worker runs any more.
    static bool waitForImport(int msecs = -1);
    // Main thread: nothing more of the running import reaches `listener`, not even the calls already queued, nor
    // importFinished(). For a listener that must go before the import has ended (the worker itself runs on).
    static void forgetListener(ImportGedcomListener* listener);

    // The whole import on the calling thread; the listener is called directly. Never throws.
    ImportGedcomOutcome loadGedFileThread();

    // What the header said (after the header pass).
    const GedcomHeaderInfo& headerInfo() const { return m_header; }

    // The estimate shown while the file loads: seconds for the number of records, at this program's own pace
    // (at least one).
    static int calculateLoadTime(int numGedRecs, int numLines, QString* text);

protected:
    // ---- One step of the pipeline; false stops the import (the reason is in m_failure) ----
    struct ImportStep {
        QString name;
        std::function<bool()> run;
    };
    // The steps between the header pass and the report, in order.
    std::vector<ImportStep> importSteps();

    // A pass over the level-0 records of one tag.
    struct RecordPass {
        QString methodName;       // for the diagnostic log and the error report: "processIndividualsRecords"
        QString tag;              // "INDI"
        QString runningText;      // "Processing Individuals' Attributes": shown with " - <remaining>"
        QString openingText;      // shown before the walk when not empty
        int saveEvery = 5000;
        std::function<void(GedRec*)> reader;
        // The last pass to read the lines the forest releases early: they go as it leaves each record.
        bool releasesLines = false;
    };
    bool runRecordPass(const RecordPass& pass);

    // ---- Header and individuals ----
    bool processHeaderAndTrailerRecords();
    void processHEAD(GedRec* head);
    virtual void processINDI(GedRec* indi);
    void processNAME_STRUCTURE_For(FTPerson* person, GedRec* line);
    void processSEX_For(FTPerson* person, GedRec* line);
    void processChosenPicture(FTPerson* person, GedRec* line);
    // Makes the picture the first of the person's pictures, and so the default one.
    void makeDefaultPicture(FTPerson* person, FTPicture* chosen);
    void processFocalPerson(FTPerson* person, GedRec* line);
    void processUSER_REFERENCE_NUMBER_For(FTManagedObject* row, GedRec* line);
    void addLastChangeDateTo(FTManagedObject* row, GedRec* line);
    void setChangeStamp(FTManagedObject* row, const QDate& date, const QTime& time);
    void processInvalidTagFor(const QString& label, GedRec* line);
    void printBadPointer(GedRec* line);
    // The one way a reader leaves a line it does not take: the line gets its reason (`why` adds what the log should
    // say of it), which the log writes and counts with the lines under it.
    static void notTaken(GedRec* line, int reason, const QString& why = QString());
    // What a reader that took `line` leaves under it: each line directly under it that no reader used or gave a
    // reason gets `why` (a custom tag's reason for one, otherwise that of a tag this program does not read).
    static void notTakenUnder(GedRec* line, const QString& why);
    // A line whose value alone is kept: taken, and the lines under it left with `why` ("a title keeps its text
    // only").
    static void takeValue(GedRec* line, const QString& why);
    // The level-0 records no pass reads (submitters, notes and repositories nothing points to ...), each given its
    // reason before the log is written.
    void recordsNoPassReads();
    void findPictureLinks();
    static QString nameValueFromPieces(const GedRec* line);
    // The person's values that his event lines give: the title (TITL and OCCU lines, givesTitle) and the cause of
    // death (the CAUS lines of the first DEAT). Written once, when the person is made, so that they go into his
    // first save; the events pass reads these lines for their events only.
    void writeValuesFromEventLines(FTPerson* person, GedRec* indi);
    bool givesTitle(const GedRec* line) const;

    // ---- Events ----
    virtual void processINDIEvents(GedRec* indi);
    FTEvent* processEVENT_STRUCTURE_For(FTManagedObject* owner, GedRec* line);
    // The event an event line makes, of the type its tag gives for its owner, named by the line; a second birth,
    // death or marriage is an alternate one.
    FTEvent* createEventFor(int type, EventLines& lines);
    // The lines under an event, each by the reader of its tag.
    static const TagTable<EventLines>& eventDetailLines();
    void processEventTYPE(EventLines& lines, GedRec* line);
    FTEvent* createEventOfType(int type, const QString& subtype);
    // The English name of an event of the tag's kind ("Death"), or the tag when it has none.
    QString nameOfEventKind(const QString& tag) const;
    // True for a line under a family record that another program's own tag makes an event of the couple ("_SEPR"
    // with a date or place).
    bool isOwnFamilyEventOfFile(const GedRec* line) const;
    void addEventTypeRelTo(FTEvent* event, const QString& tag);
    // The readers of an event's date and place answer whether they read a citation under the line (some programs
    // write every citation of an event under its date or place): it is the event's, with its page and notes.
    bool processEventDateFor(FTEvent* event, GedRec* line);
    bool processCitationsUnder(FTEvent* event, GedRec* line);
    void keepDateNoteOnce(FTEvent* event);
    // An event's PLAC line: the place (with its continuation lines in files of that kind), and the map
    // coordinates our own files write under it.
    bool processPLACEFor(FTEvent* event, GedRec* line);
    QString placeAsKept(const QString& text) const;
    void processEventGeocodingFor(FTEvent* event, GedRec* line);
    void processADDRESSFor(FTManagedObject* row, GedRec* line);
    void processPHONEFor(FTManagedObject* row, GedRec* line);

    // ---- Notes and text ----
    void processNOTE_STRUCTURE_For(FTManagedObject* row, GedRec* line);
    void processNOTE_RECORD_For(FTManagedObject* row, GedRec* record);
    // A citation under a note: the person's (a note of anything else keeps none).
    void processNoteCitationFor(FTManagedObject* row, GedRec* line);
    void processCOMMENT_STRUCTURE_For(FTManagedObject* row, GedRec* line);
    void processCOMMENT_RECORD_For(FTManagedObject* row, GedRec* record);
    void appendTextSubRecordsOf(GedRec* line, QString& text);
    // Appends a CONT (a line break, then its value) or CONC line (its value) and marks it; false for other lines.
    bool appendContinuation(GedRec* line, QString& text);
    // The lines under a continuation line that no reader took: a text goes on at one level only.
    static void continuationNotAllowedUnder(GedRec* line);
    // Control characters (tabs, line ends) off both ends; blanks stay.
    static QString withoutControlEnds(const QString& text);
    QString getLegacyCONT_Subrecords(GedRec* line);
    void appendStringByRecursingGedRecs(GedRec* line, QString& text, bool includeTags);
    static void appendNotes(const QString& text, FTManagedObject* row);
    static void appendComments(const QString& text, FTManagedObject* row);
    static void appendTitle(const QString& text, FTManagedObject* row);
    static void appendLocation(const QString& text, FTManagedObject* row);

    // ---- LDS ordinances and associations ----
    FTEvent* processLDSEvent(FTManagedObject* owner, GedRec* line);
    // A child's sealing to parents given by a family's child line that the child's own record gives too is one
    // sealing: `sealing`, read from the family's line, joins the person's and goes.
    void joinStatedSealing(GedRec* chilSealing, FTEvent* sealing);
    static void setLdsStatusAndTemple(
        FTEvent* event, const std::optional<QString>& status, const std::optional<QString>& temple);
    void processLdsChildSealingFamcRecord(FTEvent* event, GedRec* famc);
    virtual void processINDIAssocs(GedRec* indi);
    void processASSO_STRUCTURE_For(FTPerson* from, FTPerson* to, GedRec* line);
    bool processLDSChildSealingFamcRecords();

    // ---- Sources, citations and repositories ----
    // A source record is read once, by whichever reaches it first: the sources pass or a citation.
    FTSource* processSOURCE_RECORD(GedRec* record);
    void processSourceDATA_For(FTManagedObject* owner, GedRec* line);
    // Repositories are no records of their own: their text goes into the location of each source citing them.
    void processREPOSITORY_CITATION_For(FTSource* source, GedRec* line);
    void processREPOSITORY_RECORD_For(FTSource* source, GedRec* record);
    void processREPOSITORY_STRUCTURE_For(FTSource* source, GedRec* line);
    // A citation of a person, an event (a personal event's citation names the person too) or a picture.
    void processSOURCE_CITATION_STRUCTURE_For(FTManagedObject* row, GedRec* line, const QString& itemDescribed);
    void processSourceCitationDATA_For(FTManagedObject* owner, GedRec* line);
    void processCitationQUAY(FTSourceRel* citation, GedRec* line);
    // The form and language GEDCOM 7 gives a text on the lines under it: a text is kept as plain text.
    void processTextFormOf(GedRec* line);
    virtual void processINDISources(GedRec* indi);
    // The one source shared by the citations that name none ("Empty Source from Gedcom File").
    FTSource* nullSource();
    // A source made for one citation alone, numbered after every source of the file.
    FTSource* newTextSource(const QString& title);

    // ---- Families ----
    virtual void processFAM(GedRec* fam);
    // The lines of a family record after its partners, children and events, each by the reader of its tag.
    static const TagTable<FamilyLines>& familyLines();
    void getHusbandAndWife(FTPerson** husband, FTPerson** wife, GedRec* fam);
    FTSpouseRel* existingSpouseRelForHusband(FTPerson* husband, FTPerson* wife) const;
    FTSpouseRel* attachSpouses(FTPerson* husband, FTPerson* wife);
    FTEvent* getMarriageEventsFor(FTSpouseRel* couple, GedRec* fam);
    // Answers the number of children it linked to a partner they were not linked to yet.
    int getChildrenOf(FTPerson* husband, FTPerson* wife, GedRec* fam);
    // The import messages say what a couple's second family record added to the couple: its marriage in place of
    // one that held nothing but `citationsKept` citations, which it keeps, or an alternate one.
    void logJoinedFamily(GedRec* fam, bool marriageReplaced, int citationsKept, int children);
    // The link made for the family record at `familyLine` (or the child's own line to it), or null.
    FTPcRel* attachParent(FTPerson* parent, FTPerson* child, int pcRelType, int familyLine);
    // The `_FREL` / `_MREL` line of a parent-child link, of the family record at `familyLine`: its type word, notes
    // and evidence.
    void processAttributesOfPcRel(FTPcRel* link, GedRec* line, int familyLine);
    // The kind a `_FREL` or `_MREL` word gives the link (none: only the log hears of the word); a word that is none
    // of the program's kinds is taken as the nearest or left unstated, and the line says which.
    void takeLinkKind(FTPcRel* link, GedRec* line, int familyLine);
    // Weighs what a line states of a link's kind against what the link has from the file so far: a word of the family
    // that made the link gives its kind; of two lines that state it otherwise the stronger one does (LinkClaim), the
    // later on a tie, but never a pedigree over a parent's own word, and the import's messages say it with both
    // lines. The link when the claim gave its kind (or agrees with it), else null.
    FTPcRel* claimLinkKind(FTPcRel* link, const LinkClaim& claim);
    // Once every line is read: a line that lost for a link and gives no other link its kind is not taken, and its
    // reason says what was kept instead.
    void sayOverruledClaims();
    // The same for the claims the lines of one person's record made, once the record is read, and the links of the
    // person's parents the file states otherwise are said.
    void settleClaimsOfPerson(const FTPerson* person);
    void keepClaim(const FTPcRel* link, const LinkClaim& claim);
    // Whether a line stated the link's kind so far.
    bool hasClaim(const FTPcRel* link);
    // The first line of the parent's own word under the child's line of the family record that made the link; null
    // for none.
    GedRec* familyWordOf(const FTPcRel* link) const;
    // The child's line of the family record that made the link (`father`: whether the parent is its husband); null
    // for a link made by the child's own line to the family.
    GedRec* childLineOf(const FTPcRel* link, bool* father = nullptr) const;
    // The line of the family record the link was made for; 0 for a link made elsewhere.
    int familyLineOf(const FTPcRel* link) const;
    // Marks `line`, which lost for a link, with what was kept instead: not taken, or taken for another link where it
    // is among `giving`; it is no longer held.
    void sayOverruled(GedRec* line, const QSet<const GedRec*>& giving);
    void processFAM_CHIL_SLGC_Records(GedRec* chil);
    // A person's FAMC and FAMS lines repeat what the family records say; they are marked here, and what stands
    // under a FAMC line (the pedigree type, notes, the link types of some programs) is read once the families
    // exist (processCHILD_TO_FAMILY_LINK_For).
    void flagRedundantGedRecs(GedRec* line);
    void processCHILD_TO_FAMILY_LINK_For(FTPerson* child, GedRec* famc);
    // The parents' own words of a link's kind (`_FREL`, `_MREL`) under a child's line, of a family or to one.
    static const TagTable<FamilyLinkLines>& parentsOwnWords();
    // A pedigree line under a child's line to a family: the kind of the child's links to both partners.
    void processPEDIGREE_For(FamilyLinkLines& lines, GedRec* pedi);
    // A FAMC line whose family record does not list the person as a child makes the links a CHIL line would have;
    // the links found or made are given back.
    void linkChildOfFamcLine(FTPerson* child, GedRec* famc, GedRec* fam, FTPcRel** fatherLink, FTPcRel** motherLink);
    bool processIndividualAdoptionRecords();
    void copyLinksToMadeUpPartners();
    // What the later passes ask of the people, kept by the person's key as the import gives it, so that they ask
    // no one read back from the file: the gender (the import sets every gender of the new database through
    // setGender: the male or the female text, or none) and whether the person has his birth and death events.
    void setGender(FTPerson* person, const QString& gender);
    quint8 genderOf(const FTPerson* person) const;
    quint8& factsOf(const FTPerson* person);
    enum PersonFact : quint8 { kGenderUnknown, kGenderMale, kGenderFemale, kGenderMask, kHasBirth, kHasDeath = 8 };
    // A new numbered person of `gender`, to be made the partner a family record does not name (MadeUpPartner).
    FTPerson* createPlaceholderPartner(const QString& gender);
    // The partners a family record ended with (placeholders included); both null when the record made none.
    std::pair<FTPerson*, FTPerson*> familyPartners(GedRec* fam) const;
    // The link from `parent` to `child`, or null.
    FTPcRel* linkBetween(FTPerson* parent, FTPerson* child) const;
    // The type of a link this import made, and its change, noted by the link's key: a link given back to the file
    // after the families pass is not read again to learn that a line names the type it has already.
    int linkType(const FTPcRel* link) const;
    void setLinkType(FTPcRel* link, int type);
    quint8& linkFactsOf(const FTPcRel* link);
    // kLinkStatedByFamily: the link's kind is the word beside the child's line of the family that made it
    // (familyWordOf), held for the link in place of a claim.
    enum LinkFact : quint8 { kLinkTypeBits = 0x0F, kLinkNoted = 0x10, kLinkStatedByFamily = 0x20 };

    // ---- Multimedia ----
    void processMULTIMEDIA_LINK_For(FTManagedObject* row, GedRec* line);
    // The owner's picture from the record (made at its first link); null when none was kept.
    FTPicture* processMULTIMEDIA_RECORD_For(FTManagedObject* row, GedRec* record);
    FTPicture* processMM_FORM_SubRecord_For(FTManagedObject* row, GedRec* obje, QString* format);
    // False when the file the link names is no picture at all: the picture is deleted again.
    bool processMM_FILE_SubRecord_For(FTPicture* picture, GedRec* obje, const QString& format);
    void processMM_OtherSubRecords_For(FTPicture* picture, GedRec* obje);
    // The path as other programs write it, made a plain path (PictureReference::cleanFilename).
    static QString cleanFilename(const QString& path);
    // Where the file a picture's FILE line names lies, as the file's version writes it (PictureReference). A
    // relative path is taken from the GEDCOM file's folder ("../" may lead out of it, as files beside a family's
    // folder often are). Whatever the path, only a plain file (a link is followed to its target) is taken into the
    // database, never a folder, device or pipe; each file taken is named at the head of the unprocessed-lines log,
    // and a path to anything else is logged and kept as the picture's original file name.
    PictureReference pictureReferenceOf(const QString& written) const;
    const QSet<QString>& pictureTypes();

    // ---- Validation of the new database, after the report ----
    void runDatabaseIntegrityChecks();
    void validateDates(QString& report);
    // `unconnected`: the keys of the people related to nobody (StoredPeople::unconnectedKeys), the same for both:
    // a ghost deleted was related to nobody else either.
    void removeGhosts(QString& report, const std::vector<qint64>& unconnected);
    int removeUnconnectedPeople(QString& report, const std::vector<qint64>& unconnected);
    void checkForRecursion(QString& report);
    int checkForMultipleNaturalParents(QString& report);

    // ---- Progress ----
    void setDialogMessage(const QString& text);
    void setCurrentProgress(qint64 current, qint64 total);
    void setOverallProgress(double percent);
    void showMessage(const QString& text);
    void showError(const QString& text);

    // ---- The database ----
    bool createMoc();
    // Saves the context; a failure fails the import. In a large database the saved records then give back their
    // values and relationships.
    bool saveMoc();
    // Whether the file makes more rows than a database kept whole in memory (ReleasingWalk::largeDatabaseRows()).
    bool makesLargeDatabase() const;

    // Records the first reason the import failed; answers false.
    bool fail(const QString& reason);

    static void use(GedRec* line);
    // The record the line's pointer names (its fwdPtr), found without making a string.
    GedRec* recordForPointerOf(const GedRec* line) const;
    // The same, when it is a record of the tag; else null.
    GedRec* recordForPointerOf(const GedRec* line, const char* tag) const;

    Request m_request;
    ImportGedcomListener* m_listener;
    std::unique_ptr<FTMoc> m_moc;
    std::unique_ptr<GedcomForest> m_forest;
    // The report: it keeps the text of the lines released before it.
    std::unique_ptr<GedcomImportLog> m_log;
    GedcomHeaderInfo m_header;
    QHash<QString, FTEventType*> m_eventTypesDictionary;
    QMap<QString, QString> m_eventNamesDictionary;
    QStringList m_errorMessages;
    QList<GedRec*> m_ldsChildSealingFamcRecords;
    // The sealings of people's own records that a family's child line has joined already.
    QSet<const FTEvent*> m_joinedSealings;
    NumberSet m_personIds;
    // Repository identifier -> its text, built once.
    QHash<QString, QString> m_repositories;
    FTSource* m_nullSource = nullptr;
    // Family record -> the husband and wife it was given (placeholders included).
    QHash<const GedRec*, std::pair<FTPerson*, FTPerson*>> m_familyPartners;
    // The families that named one partner, with the partner made up for the other.
    struct OneNamedFamily {
        GedRec* fam;
        FTPerson* madeUp;
        FTPerson* named;
    };
    std::vector<OneNamedFamily> m_oneNamedFamilies;
    // The children linked to a family by their own FAMC lines alone (the family record does not list them).
    std::vector<std::pair<GedRec*, FTPerson*>> m_childrenOfFamcLines;
    // The couples (by their partners, the lower address first) and the parent-child links (by parent and child)
    // this import made: the new database holds no others until the families and adoptions are read.
    QHash<std::pair<const FTPerson*, const FTPerson*>, FTSpouseRel*> m_couples;
    QHash<std::pair<const FTPerson*, const FTPerson*>, FTPcRel*> m_links;
    // The picture each owner was given from each level-0 OBJE record, for the line that chooses one of them
    // (_PHOTO), whatever the record's key.
    QHash<std::pair<const GedRec*, const FTManagedObject*>, FTPicture*> m_picturesOfRecords;
    // The lines that point to each level-0 OBJE record, found before any pass (the lines of a large file are
    // given back as the passes go): the first one's number and how many. A picture record no pass took is logged
    // with them, for a link may stand where no picture is kept (a citation whose source holds one already).
    QHash<const GedRec*, std::pair<int, int>> m_pictureLinks;
    std::vector<quint8> m_personFacts; // by the person's key: gender and kHasBirth, kHasDeath
    std::vector<quint8> m_linkTypes; // by the link's key: its type and LinkFacts, 0 for a link made elsewhere
    // The line of the family record each link was made for, by runs of the links' keys (familyLineOf). In pieces, so
    // that growing it frees no block the allocator keeps (it keeps what is freed, and a doubling vector would leave
    // one of every size).
    struct LinkFamily {
        qint32 firstKey; // (a key of a link held in memory: far below 2^31)
        qint32 familyLine;
    };
    std::deque<LinkFamily> m_linkFamilies;
    // The claim each link's kind comes from, of the links a line of the file stated the kind of (claimLinkKind), and
    // the lines that lost for a link, with what the log is to say of them.
    QHash<const FTPcRel*, LinkClaim> m_linkClaims;
    QHash<GedRec*, QString> m_overruled;
    // A link two lines state otherwise, or two families list with no kind: every line that stated its kind since,
    // in the order read, and the one whose kind is kept. Held, by the child, until the child's own record is read, the
    // last to speak of the link; then the log says once what the file states of it and what was kept (sayDisputesOf).
    struct LinkDispute {
        const FTPcRel* link;
        std::vector<LinkClaim> claims;
        size_t kept = 0;
        void add(const LinkClaim& claim, bool kept);
    };
    QHash<const FTPerson*, std::vector<LinkDispute>> m_disputes;
    LinkDispute* disputeOf(const FTPcRel* link);
    // claimLinkKind for a link whose claims are held: the claim joins them (a family's word in the place of that
    // family's listing), and they are weighed again.
    FTPcRel* weighAgain(FTPcRel* link, LinkDispute& dispute, const LinkClaim& claim);
    void sayDisputesOf(const FTPerson* child);
    void sayDispute(const LinkDispute& dispute);
    // What the log says of a claim, the child line of a family that made the link found again.
    QString claimText(const LinkClaim& claim, const FTPcRel* link) const;
    // While the persons' records are read one by one: the links whose claims the record being read made, and the
    // lines it overruled (settleClaimsOfPerson).
    bool m_claimsOfOnePerson = false;
    std::vector<const FTPcRel*> m_claimedOfPerson;
    std::vector<GedRec*> m_overruledOfPerson;
    QSet<QString> m_pictureTypes;
    // Change stamps made so far, by day and second: a file's records share a few thousand change dates, and each
    // stamp costs a time-zone conversion.
    QHash<qint64, QDateTime> m_changeStamps;

    int m_maxPersonId = 0;
    int m_maxSourceId = 0;
    int m_maxPictureId = 0;
    int m_maxEventId = 0;
    int m_maxSpouseRelId = 0;

    qint64 m_fileSize = 0;
    int m_numLines = 0;
    int m_numGedRecs = 0;
    int m_blobRecordsIgnored = 0;
    int m_recordsWithErrors = 0;
    int m_picturesFromOutside = 0; // picture files taken in from outside the GEDCOM file's folder
    QStringList m_picturesRefusedForSize; // why each picture file refused for its size or the room left was refused
    int m_unprocessedLines = 0;
    double m_percentDone = 0;
    QElapsedTimer m_progressShown; // when the last step of a pass was shown
    QElapsedTimer m_startTime;

    bool m_failed = false;
    QString m_failure;
    // The file ends before its trailer: said once more when the import ends, where the user looks.
    QString m_endsEarly;
    // The date value the event being read was given as the first line of its notes (keepDateNoteOnce).
    QString m_dateNote;
    // Where the database is built, named as the request's file at the end.
    std::unique_ptr<WholeFile> m_databaseFile;

    QString m_male;
    QString m_female;

private:
    struct ReadObserver;
    std::unique_ptr<ReadObserver> m_readObserver;
    bool runPipeline();
    void recordFailed(GedRec* record, const QString& method, const QString& reason);
    void fillCounts(ImportGedcomOutcome& outcome) const;
};
