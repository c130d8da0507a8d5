// Multimedia links and records: pictures of people and sources, their files and the other lines about them.
#include "gedcom/ImportGedcomThread.h"

#include "gedcom/GedRec.h"
#include "gedcom/PictureReference.h"
#include "gedcom/TagTable.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/UtilsPics.h"
#include "platform/FTLog.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRectF>

#include <sys/stat.h>

namespace {

// GEDCOM 7 names a file's kind by its media type ("image/jpeg"): the kind is the first of the type's own file
// extensions that is one of `kinds`; a type that names none stays as written, and is refused as such.
QString kindOfMediaType(const QString& type, const QSet<QString>& kinds)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    if (mime.isValid())
        for (const QString& suffix : mime.suffixes())
            if (kinds.contains(suffix.toLower()))
                return suffix.toLower();
    return type;
}

// What the path leads to, links followed: only a plain file is ever taken into the database, never a folder,
// device, pipe or socket.
bool isRegularFile(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the contents of the file are of the kind ("jpg"), whatever its name.
bool isOfKind(const QString& path, const QString& kind)
{
    const QMimeType content = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    for (const QString& suffix : content.suffixes())
        if (suffix.compare(kind, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isInside(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

// Why a file that a GEDCOM file names may not come into the database; empty when it may. A file comes in only
// when its content (not its name) is a picture, a PDF, a sound or a movie: a file of text, an empty one or a
// broken picture under a picture's name is refused as a drop refuses it. A symbolic link (a hostile archive can
// carry one beside the GEDCOM file) is followed only to a file inside the GEDCOM file's folder tree.
QString whyNotTakenIn(const QString& path, const QString& gedcomFilename, bool* noRoom)
{
    const QFileInfo gedcom(gedcomFilename);
    const QString tree = QFileInfo(gedcom.absolutePath()).canonicalFilePath();
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath();
    // A link itself, or a path into the tree that passes a linked folder: where the file really is counts.
    const bool intoTheTree = isInside(QDir::cleanPath(path), gedcom.absolutePath());
    if ((info.isSymLink() || intoTheTree) && !isInside(target, tree))
        return QStringLiteral("a symbolic link to a file outside the folder of the GEDCOM file: %1 -> %2")
            .arg(path, target.isEmpty() ? info.symLinkTarget() : target);
    // Before its contents are read: a picture's first bytes can stand before gigabytes of nothing.
    if (QString why = FTPicture::whyNotPlaced(path); !why.isEmpty()) {
        *noRoom = true;
        return why;
    }

    const QString kind = UtilsPics::fileKindOf(path);
    if (kind != QLatin1String("pdf") && UtilsPics::imageFileTypes().contains(kind)) {
        // The image reader's own check, as for a drop: the contents name the format, and they must decode.
        QString whyNot;
        if (UtilsPics::thumbnailImageForFile(path, QRectF(), &whyNot).isNull())
            return whyNot.isEmpty() ? QStringLiteral("not a readable picture: %1").arg(path) : whyNot;
        return {};
    }
    const QMimeType content = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QString name = content.name();
    if (name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("audio/"))
        || name.startsWith(QLatin1String("video/")) || content.inherits(QStringLiteral("application/pdf")))
        return {};
    return QStringLiteral("not a picture, PDF, sound or movie (%1): %2")
        .arg(info.size() == 0 ? QStringLiteral("empty") : content.comment(), path);
}

} // namespace

QString ImportGedcomThread::cleanFilename(const QString& path)
{
    return PictureReference::cleanFilename(path);
}

PictureReference ImportGedcomThread::pictureReferenceOf(const QString& written) const
{
    return PictureReference::of(written, m_header.isGedcom7());
}

const QSet<QString>& ImportGedcomThread::pictureTypes()
{
    // Movies are not imported.
    if (m_pictureTypes.isEmpty())
        for (const QString& type : UtilsPics::multimediaFileTypes(nullptr, false))
            m_pictureTypes.insert(type.toLower());
    return m_pictureTypes;
}

void ImportGedcomThread::processMULTIMEDIA_LINK_For(FTManagedObject* row, GedRec* line)
{
    if (!row || !line->hasType("OBJE"))
        return;
    // A source holds one picture, and the first link gives it. A later one (a census page linked under each of
    // the source's citations) would replace it and leave the first picture with no owner: it makes nothing, and
    // the log names it.
    if (const auto* source = dynamic_cast<FTSource*>(row); source && source->picture()) {
        notTaken(line, GedRec::ReasonSourceHasPicture);
        return;
    }
    if (line->valueIsPointer()) {
        GedRec* record = recordForPointerOf(line);
        if (!record || !record->hasType("OBJE")) {
            printBadPointer(line);
            return;
        }
        FTPicture* picture = processMULTIMEDIA_RECORD_For(row, record);
        if (!picture) {
            // The record's picture was refused (its line says why): nothing of it is kept for this owner either.
            notTaken(line, GedRec::ReasonPictureNotKept,
                QStringLiteral("the picture of the record at line %1 was not kept").arg(record->lineNo()));
            return;
        }
        use(line);
        // GEDCOM 7's lines under the link: what they say of this owner's picture.
        processMM_OtherSubRecords_For(picture, line);
        return;
    }
    QString format;
    if (FTPicture* picture = processMM_FORM_SubRecord_For(row, line, &format)) {
        use(line);
        if (processMM_FILE_SubRecord_For(picture, line, format))
            processMM_OtherSubRecords_For(picture, line);
    }
}

FTPicture* ImportGedcomThread::processMULTIMEDIA_RECORD_For(FTManagedObject* row, GedRec* record)
{
    // One owner linking a record twice gets one picture; every other owner gets one of its own.
    if (record->hasMmObjectOwnersSet() && record->mmObjectOwnersSet().contains(row))
        return m_picturesOfRecords.value({record, row});
    QString format;
    FTPicture* picture = processMM_FORM_SubRecord_For(row, record, &format);
    if (!picture)
        return nullptr;
    record->mmObjectOwnersSet().insert(row);
    use(record);
    if (!processMM_FILE_SubRecord_For(picture, record, format))
        return nullptr;
    m_picturesOfRecords.insert({record, row}, picture);
    processMM_OtherSubRecords_For(picture, record);
    return picture;
}

FTPicture* ImportGedcomThread::processMM_FORM_SubRecord_For(FTManagedObject* row, GedRec* obje, QString* format)
{
    // Only people and sources have pictures.
    if (!dynamic_cast<FTPerson*>(row) && !dynamic_cast<FTSource*>(row))
        return nullptr;
    GedRec* form = obje->firstSubRecord("FORM");
    QString text;
    if (form) {
        text = form->value();
    } else if (GedRec* file = obje->firstSubRecord("FILE")) {
        if (GedRec* under = file->firstSubRecord("FORM")) {
            FTLog(QStringLiteral("Found FORM gedRec as subrecord of FILE record"));
            form = under;
            text = under->value();
        } else {
            text = pictureReferenceOf(file->value().trimmed()).kind();
        }
    } else {
        notTaken(obje, GedRec::ReasonInvalidRecordFormat, QStringLiteral("it names no file"));
        return nullptr;
    }
    text = PictureReference::kindNamed(text);
    if (text.contains(u'/'))
        text = kindOfMediaType(text, pictureTypes());
    if (format)
        *format = text;
    if (text.isEmpty()) {
        notTaken(obje, GedRec::ReasonInvalidRecordFormat, QStringLiteral("its file is of no kind a picture is"));
        return nullptr;
    }
    if (!pictureTypes().contains(text)) {
        if (form)
            notTaken(form, GedRec::ReasonUnrecognisedValue);
        notTaken(obje, GedRec::ReasonWrongFileExtension, QStringLiteral("a %1 file").arg(text));
        return nullptr;
    }
    FTPicture* picture = FTPicture::initInMoc(m_moc.get(), QString(), row);
    if (!picture)
        return nullptr;
    const int id = obje->numericId();
    if (id != 0) {
        // Every picture made from one record carries the record's number.
        picture->setNumericId(id);
        m_maxPictureId = qMax(m_maxPictureId, id);
    } else {
        picture->setNumericId(++m_maxPictureId);
    }
    if (form) {
        use(form);
        // The medium of the file under its form (TYPE photo, MEDI book), where the file's version defines one there:
        // read, and not kept. Anything else under the form is no line of that version's there.
        if (const GedRec* file = form->owner(); file && file->hasType("FILE"))
            for (GedRec* sub : form->subRecords())
                if (!sub->isConsumed() && sub->errorReason() == 0 && m_header.namesMediumOfFile(sub->type()))
                    notTaken(
                        sub, GedRec::ReasonReadNotKept, QStringLiteral("a picture keeps its file, not its medium"));
        notTakenUnder(form, QStringLiteral("a picture keeps its file, not this"));
    }
    return picture;
}

bool ImportGedcomThread::processMM_FILE_SubRecord_For(FTPicture* picture, GedRec* obje, const QString& format)
{
    GedRec* file = obje->firstSubRecord("FILE");
    if (!file && obje->level() == 0) {
        file = obje->firstSubRecord("_FILE");
        if (!file)
            file = obje->firstSubRecord("_FIL");
    }
    if (!file)
        return true;

    const QString written = file->value().trimmed();
    const PictureReference reference = pictureReferenceOf(written);
    // A file on this computer whose name has no extension is of the kind its form names, when its contents are.
    const QString gedcomFolder = QFileInfo(m_request.gedcomFilename).absolutePath();
    const QString path = reference.resolvedFrom(gedcomFolder);
    const QFileInfo info(path);
    const bool formNamesKind = reference.kind().isEmpty() && pictureTypes().contains(format);
    const bool byForm = formNamesKind && !reference.keptAsWritten() && info.exists();
    // So is a text that names no file (its name tells nothing), and a missing file's link that this program wrote:
    // it writes one only for a picture it kept so, with the kind the picture was given.
    const bool keptByForm = formNamesKind
        && (!reference.notAName.isEmpty() || (m_header.bKinloom && !reference.elsewhere && !info.exists()));
    const QString kind = byForm || keptByForm ? format : reference.kind();
    // What is left of a link to no picture (a device, a movie, a file of another kind): the picture made for it goes,
    // and the log line is all that is left of it. Nor is the link taken, and what stands under it goes with it.
    const auto refuse = [&](int reason, const QString& why) {
        notTaken(file, reason, why);
        m_moc->deleteObject(picture);
        if (reason != GedRec::ReasonWrongFileExtension)
            use(file);
        notTaken(obje, GedRec::ReasonPictureNotKept, QStringLiteral("see line %1").arg(file->lineNo()));
        return false;
    };
    if (kind.isEmpty() || !pictureTypes().contains(kind)) {
        // (A name without an extension tells the kind of no file that is not here to be read.)
        return refuse(GedRec::ReasonWrongFileExtension,
            kind.isEmpty() && pictureTypes().contains(format)
                ? QStringLiteral("its name has no extension, and no file is here whose contents are a %1").arg(format)
                : QString());
    }
    if (reference.keptAsWritten()) {
        // Not a file of this computer, or no name a file can have: the picture keeps the text as written, to be
        // found again and written back as it was.
        picture->setName(reference.title());
        picture->setOriginalFilename(written);
        if (keptByForm)
            PictureReference::keepKindOf(picture, kind);
        const QString address = reference.whose().isEmpty()
            ? QStringLiteral("the picture keeps its address")
            : QStringLiteral("%1: the picture keeps its address").arg(reference.whose());
        if (reference.elsewhere)
            file->setErrorReason(GedRec::ReasonNotOnThisComputer, GedRec::ActionNone, address);
        else
            file->setErrorReason(GedRec::ReasonInvalidValue, GedRec::ActionNone,
                QStringLiteral("no file can have this name: %1; the picture keeps it as written")
                    .arg(reference.notAName));
    } else {
        // A relative path is relative to the GEDCOM file. Only a plain file is taken in, and each one is listed at
        // the head of the log, so the user sees which files of the computer went into the database.
        const bool regular = info.exists() && isRegularFile(path);
        bool noRoom = false;
        QString refused = regular ? whyNotTakenIn(path, m_request.gedcomFilename, &noRoom) : QString();
        if (regular && refused.isEmpty() && byForm && !isOfKind(path, kind))
            refused = QStringLiteral("its contents are no %1 file, as its form says: %2").arg(kind, path);
        if (regular && refused.isEmpty()) {
            if (byForm)
                picture->setFileOfKind(info.absoluteFilePath(), kind);
            else
                picture->setFilename(info.absoluteFilePath());
            picture->setTitleFromFileName(info.absoluteFilePath());
            // A file from someone else can name any picture the user may read: those from beyond its own folder
            // are named as such, and counted for the import window.
            const bool outside = !isInside(info.canonicalFilePath(),
                QFileInfo(QFileInfo(m_request.gedcomFilename).absolutePath()).canonicalFilePath());
            if (outside)
                ++m_picturesFromOutside;
            m_errorMessages.append(QStringLiteral("line %1. Picture file taken into the database%2: %3")
                                       .arg(file->lineNo())
                                       .arg(outside ? QStringLiteral(" from outside the folder of the GEDCOM file")
                                                    : QString())
                                       .arg(info.absoluteFilePath()));
        } else if (!info.exists()) {
            // A file missing on this computer keeps its link, to be found again later (and written in an export); the
            // log names where it was looked for.
            const QString link = reference.link(gedcomFolder);
            picture->setName(reference.title());
            picture->setOriginalFilename(link);
            if (keptByForm)
                PictureReference::keepKindOf(picture, kind);
            file->setErrorReason(GedRec::ReasonNotOnThisComputer, GedRec::ActionNone,
                QStringLiteral("no file %1 is here: the picture keeps the link %2, to be found again").arg(path, link));
        } else {
            // Refused for what it leads to (a device, a pipe, a link out of the folder, text or a broken picture
            // under a picture's name, a file larger than a picture): as a link to no picture, only the log line is
            // left of it. The size of a file refused for it is told in the window too.
            if (noRoom)
                m_picturesRefusedForSize.append(refused);
            return refuse(GedRec::ReasonInvalidValue,
                !refused.isEmpty() ? refused : QStringLiteral("not a plain file: %1").arg(path));
        }
    }
    use(file);
    for (GedRec* sub : file->subRecords()) {
        if (sub->hasType("TITL")) {
            FTLog(QStringLiteral("Found a TITL as a subrecord of a FILE record"));
            picture->setName(sub->value());
            takeValue(sub, QStringLiteral("a picture keeps the value of this line only"));
        }
    }
    // Another program's date or text of the file, a second form: a picture keeps its file's name and title only.
    notTakenUnder(file, QStringLiteral("a picture's file keeps its name and title only"));
    return true;
}

void ImportGedcomThread::processMM_OtherSubRecords_For(FTPicture* picture, GedRec* obje)
{
    using PictureLines = RowLines<FTPicture>;
    using Lines = TagTable<PictureLines>;
    static const auto keepValue
        = [](GedRec* line) { takeValue(line, QStringLiteral("a picture keeps the value of this line only")); };
    static const auto date = [](PictureLines& p, GedRec* line) {
        p.row->setDate(line->value());
        keepValue(line);
    };
    static const auto kinloom = [](const PictureLines& p, const GedRec*) { return p.thread.m_header.bKinloom; };
    static const auto otherDates = [](const PictureLines& p, const GedRec*) {
        return p.thread.m_header.bKinloom || p.thread.m_header.bFamilyHistorian || p.thread.m_header.bLegacy;
    };
    static const auto familyHistorian
        = [](const PictureLines& p, const GedRec*) { return p.thread.m_header.bFamilyHistorian; };
    // A line no entry names is not taken, for a custom tag or for one GEDCOM does not define under a picture.
    static const Lines lines({
            // The form and file read already; a further one (GEDCOM 5.5.1 lets a record name several files) is not.
            Lines::on("FORM FILE _FILE _FIL").read([](PictureLines&, GedRec* line) {
                if (!line->isConsumed() && line->errorReason() == 0)
                    notTaken(line, GedRec::ReasonStatedTwice, QStringLiteral("a picture keeps one file, the first"));
            }),
            Lines::on("TITL").read([](PictureLines& p, GedRec* line) {
                p.row->setName(line->value());
                keepValue(line);
            }),
            Lines::on("NOTE").read(
                [](PictureLines& p, GedRec* line) { p.thread.processNOTE_STRUCTURE_For(p.row, line); }),
            Lines::on("_NOTE").when(familyHistorian).read([](PictureLines& p, GedRec* line) {
                p.thread.processNOTE_STRUCTURE_For(p.row, line);
            }),
            Lines::on("SOUR").read([](PictureLines& p, GedRec* line) {
                p.thread.processSOURCE_CITATION_STRUCTURE_For(p.row, line, QString());
            }),
            Lines::on("BLOB OBJE RIN").leave(GedRec::ReasonTagNotRecognised, "a picture keeps its file, not this"),
            // Other programs' mark of a person's own picture: "Y" makes it the first of the person's pictures, and so
            // the default one; "N" asks nothing.
            Lines::on("_PRIM").read([](PictureLines& p, GedRec* line) {
                const QString value = line->value().trimmed();
                if (value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
                    if (FTPerson* person = p.row->owner())
                        p.thread.makeDefaultPicture(person, p.row);
                    keepValue(line);
                } else if (value.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
                    keepValue(line);
                } else {
                    notTaken(line, GedRec::ReasonUnrecognisedValue);
                }
            }),
            Lines::on("REFN").read(
                [](PictureLines& p, GedRec* line) { p.thread.processUSER_REFERENCE_NUMBER_For(p.row, line); }),
            Lines::on("CHAN").read([](PictureLines& p, GedRec* line) { p.thread.addLastChangeDateTo(p.row, line); }),
            Lines::on("_Date").when(kinloom).read(date),
            Lines::on("_DATE").when(otherDates).read(date),
            Lines::on("_Comment _CMTS").when(kinloom).read([](PictureLines& p, GedRec* line) {
                p.thread.processCOMMENT_STRUCTURE_For(p.row, line);
            }),
            Lines::on("_OriginalFileName _OFNM").when(kinloom).read([](PictureLines& p, GedRec* line) {
                const QString original = line->value().trimmed();
                if (!original.isEmpty())
                    p.row->setOriginalFilename(original);
                keepValue(line);
            }),
            Lines::on("_RclCut _CROP").when(kinloom).read([](PictureLines& p, GedRec* line) {
                p.row->setRclCut(line->value());
                keepValue(line);
            }),
            Lines::on("_SeqNo _SEQN").when(kinloom).read([](PictureLines& p, GedRec* line) {
                p.row->setSeqNo(line->value().trimmed().toInt());
                keepValue(line);
            }),
        });
    PictureLines context{*this, picture};
    lines.readLinesUnder(context, obje);
}
