#pragma once

#include "model/ResultReads.h"

#include <QString>

#include <memory>

class ObjectContext;
class QByteArray;
class WholeFile;

// One new file in the reports folder, as the reports, listings and exports written there are made: the first free
// name for its base name ("<base>.<type>", then "<base>_1.<type>" ... "<base>_100.<type>", or up to the last
// number set), never over a file already there, a UTF-8 byte-order mark first (unless told not to), and its name
// only once it was written whole, the next free one when another file took it meanwhile. A report that keeps its
// pictures beside its text is a folder of that name holding the text file, named only once whole too. What the
// file holds is the writer's: RtfWriter writes RTF into it, CsvWriter comma-separated lines.
//
// A file is made from a database, which it names as it is made: a report of part of the database is never left
// passing for the whole (ResultReads). While that database's reads are refused no file is begun, and one during
// whose making a read was refused is dropped at its close; either way the user is told why, once.
//
//   ReportFile file(QStringLiteral("txt"), moc);
//   if (!file.createOutputFileName(baseName) || !file.openOutputFile()) return;   // told why
//   file.write(text);
//   if (file.closeOutputFile()) file.handOver();
//
// A report made whole in memory (a document converted to RTF) is written in one call:
//
//   ReportFile file(QStringLiteral("rtf"), moc);
//   file.setByteOrderMark(false);
//   if (file.writeWhole(baseName, bytes)) FileOpener::displayFile(file.outputPath(), ...);
class ReportFile {
public:
    // The first free report file in the reports folder for a base name, or for a database and a report
    // ("<reports>/<database>_<report>.<ext>", then "..._<n>.<ext>").
    static QString createReportFileName(const QString& name, const QString& extension);
    static QString createReportFileName(
        const QString& databaseName, const QString& reportName, const QString& extension);

    // "rtf", "csv", "txt" ...: the extension of the file (or folder) made. `madeFrom`: the database the file is
    // made from (null only for a file that reads none); its reads are counted from here.
    ReportFile(const QString& type, const ObjectContext* madeFrom);
    // A file of a result made before its file was begun (a report made whole in memory first, or from two
    // databases): its reads counted from where `made` began.
    ReportFile(const QString& type, const ResultReads& made);
    virtual ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void setFileType(const QString& type);
    QString fileType() const { return m_fileType; }
    // The text key of the message, with the path, when the file cannot be made: "UnableToOpenReport" unless set.
    // A text with "%1" and "%2" in it takes the path and the reason there.
    void setMessageWhenNotMade(const QString& key) { m_messageWhenNotMade = key; }
    // Whether the file begins with the UTF-8 byte-order mark (it does unless set).
    void setByteOrderMark(bool mark) { m_byteOrderMark = mark; }
    // The highest number put after the base name before every name counts as taken (100 unless set); -1 for
    // FreeName's own last number, which only stops a folder gone wrong.
    void setLastNumber(int lastNumber) { m_lastNumber = lastNumber; }

    // Chooses the first free name for the base name (its "/" made "|", a report extension dropped) in the
    // reports folder; for a report kept as a folder makes the empty folder. False, after a message, when no name
    // is free.
    bool createOutputFileName(const QString& baseName);
    // Begins the file, which has its name only once closeOutputFile() found it whole, and writes the UTF-8
    // byte-order mark (unless told not to). False, after a message, when it cannot be created.
    bool openOutputFile();
    // Writes text as UTF-8, without NUL characters (they would end the file for many readers) and without the
    // embeddings, overrides and isolates (BidiText::isScopedControl), as every output drops them.
    bool write(const QString& text);
    // Text as write() puts it into the file.
    static QByteArray textBytes(const QString& text);
    bool writeBytes(const QByteArray& bytes);
    // Gives the file its name once it is whole (the next free one when another file took it meanwhile);
    // false, leaving nothing, when any write failed. A file never closed leaves nothing either. False too, after
    // a message (toldWhy()), when a read of its database was refused while it was made.
    bool closeOutputFile();
    // Whether the user has been told why the file was not made (a refused read): a caller says nothing more.
    bool toldWhy() const { return m_toldWhy; }
    // Drops the file begun.
    void discardOutputFile();
    // Chooses the name, writes `bytes` and closes: false, after a message, when the file could not be made whole
    // (nothing is left then).
    bool writeWhole(const QString& baseName, const QByteArray& bytes);
    // Why the file could not be made or written, when the system said.
    QString errorString() const { return m_error; }
    // Whether a file was begun and not yet closed or dropped.
    bool isOpen() const { return m_file != nullptr; }

    QString localFilename() const { return m_localFilename; }
    // The text file: inside the folder for a report kept as one.
    QString textFilePath() const { return m_textFilePath; }
    // The folder of a report kept as one, else empty.
    QString wrapperPath() const { return m_wrapperPath; }
    // The file or folder that the user opens.
    QString outputPath() const { return m_wrapperPath.isEmpty() ? m_textFilePath : m_wrapperPath; }
    // "Report saved to file: <path>", for the report window's progress field.
    QString savedMessage() const;
    // Opens the finished file in the application the user chose for its kind (defaultApplication()), or in the
    // one set with setOpeningApplication().
    bool handOver() const;
    // The application handOver() opens the file with instead ("" is the desktop's default), for a window where
    // the user picks one.
    void setOpeningApplication(const QString& application)
    {
        m_openingApplication = application;
        m_openingChosen = true;
    }

protected:
    // For a report kept as a folder, the name of its text file inside it; empty for a plain file.
    virtual QString textFileInFolder() const { return {}; }
    // The application handOver() uses unless one was set, as FileOpener::displayFile names it ("" is the desktop's
    // default for the file).
    virtual QString defaultApplication() const { return {}; }
    // Where the folder's other files go while it is written.
    QString folderInProgress() const;
    // Writes from the start of the file again (a header that takes the place of the byte-order mark).
    bool rewind();

private:
    bool fail(const QString& key, const QString& path);
    // Drops the file begun and tells why when a read of its database was refused (ResultReads::whole()).
    bool refuseIncomplete();
    QString nextName() const;
    QString m_fileType;
    QString m_messageWhenNotMade = QStringLiteral("UnableToOpenReport");
    bool m_byteOrderMark = true;
    int m_lastNumber = 100;
    QString m_error;
    QString m_baseName;
    QString m_openingApplication;
    bool m_openingChosen = false;
    QString m_localFilename;
    QString m_textFilePath;
    QString m_wrapperPath;
    std::unique_ptr<WholeFile> m_folder;
    std::unique_ptr<WholeFile> m_file;
    bool m_failed = false;
    ResultReads m_reads;
    bool m_toldWhy = false;
};
