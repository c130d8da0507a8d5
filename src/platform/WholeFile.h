#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QFileDevice;

// A file the user keeps (an export, a report, a picture written out): written whole or not at all. The bytes go
// into a temporary file beside the final one, which is flushed and synced and only then given the final name, so
// that a kill, a power cut or a full disk at any moment leaves either nothing under that name or the whole file.
//
// The final step never replaces a file already there: the names the program chooses are free ones, and a file
// that took the name in the meantime (another program, a second export) stays as it is. Such a writer may give a
// chooser that answers the next free name, which is then taken instead; without one the commit fails and nothing
// is left. Only Existing::Replace (a site copy bringing its files up to date) puts the new file in place of the
// old one, in one step.
//
// A temporary is locked while it is written; one that no process holds (a writer that was killed) is removed at
// the first write into its folder in this process, and AppStartup sweeps the data folders at start (with the names
// earlier versions left there, in the program's own folders only).
//
//   WholeFile file(path);
//   file.setNameChooser([&] { return ReportFile::createReportFileName(name, "rtf"); });
//   if (!file.open() || !file.write(bytes) || !file.commit()) ... file.errorString()
//   file.path() is where it went
//
// A file that something else fills (SQLite building a database, a backup, a conversion) is made the same way:
//
//   WholeFile file(path);
//   file.setFilledByCaller(true);
//   if (!file.open()) ...
//   ... fill file.temporaryPath(), then close every handle on it ...
//   if (!file.commit()) ... file.errorString()
class WholeFile {
public:
    enum class Existing { Keep, Replace };

    explicit WholeFile(const QString& path, Existing existing = Existing::Keep);
    // An uncommitted file is removed.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Answers the next name to try when the final name is taken at the commit; empty to give up.
    void setNameChooser(std::function<QString()> chooser);
    // The final name, for a whole whose name is decided only once it is complete (a folder of web pages that the
    // user saves, or not, after looking at it). Before commit().
    void setPath(const QString& path);
    // Off only where the file can be made again from what stays (a site copy of thousands of pages): the file is
    // still whole or absent after a kill, but a power cut may lose it.
    void setSynced(bool synced);

    // The whole is a folder (a document of several files, a set of web pages): open() makes it under a temporary
    // name, locked while this lives, the caller writes its files into temporaryPath(), and commit() names it. A
    // folder whose naming failed stays as it is under its temporary name, for another commit() or cancel(): it
    // may have cost much more to make than a file. Set before open().
    void setFolder(bool folder);
    // The caller fills the file itself, by any means (an SQLite connection opened on it, a copy): open() makes it
    // empty under the temporary name, and the caller closes every handle it opened on it before commit(). A
    // database built there must have ended its last transaction: commit() refuses a file with a rollback journal
    // beside it, which would not be whole, and the journal goes with a file that is not committed. The file's lock
    // meanwhile is none that SQLite or a store opened on it (ObjectContext) takes. Set before open().
    void setFilledByCaller(bool filled);
    // Once named, the folder is synced as well, so that the name too lasts through a power cut: for a database or
    // its backup, which cost more to make again than a report.
    void setNameSynced(bool synced);

    // Creates the temporary; false, with errorString(), when the folder refuses it.
    bool open();
    // Where the temporary is while it is written; empty when none is open.
    QString temporaryPath() const;
    // The open temporary, for writers that stream into a device (QPdfWriter, QImageWriter). Null before open().
    QFile* device() const;
    bool write(const QByteArray& bytes);
    bool write(const char* data, qint64 size);
    // Flushes, syncs and names the file; false, with nothing left behind, when any of it failed.
    bool commit();
    // Drops what was written.
    void cancel();

    // The final name (once committed, the name the file has).
    QString path() const;
    bool isCommitted() const;
    QString errorString() const;

    // Writes `bytes` whole under `path`; false, with the reason in `error`, when it could not.
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                          Existing existing = Existing::Keep);
    // Puts `bytes` at the end of the file at `path` (made when there is none) by writing the whole file again and
    // putting it in the old one's place: a log that grows a record at a time (a failed save's report, the
    // exceptions log) is the old file, or the old file and the whole record, never a file cut short or left empty
    // by a full disk. False, with the reason in `error`, when it could not; the old file is then as it was.
    static bool appendFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Copies the file `source` whole under `path` (its content only, with the permissions of a new file; a link is
    // followed). `synced` as setSynced().
    static bool copyFile(const QString& source, const QString& path, QString* error = nullptr,
                         Existing existing = Existing::Keep, bool synced = true);
    // Makes `path` a symbolic link to `target`; false when anything answers to `path` already or the link could
    // not be made. A link is whole the moment it exists, so it needs no temporary name.
    static bool link(const QString& target, const QString& path);
    // What went wrong with `file`, `errorNumber` being errno right after the call that failed: Qt says "Unknown
    // error" for a write that stops short (a disk filling part-way through it), where the system knows why.
    static QString reasonOf(const QFileDevice& file, int errorNumber);
    // Whether `fileName` (no folder) is the name of one of our temporaries, or of a file beside one that goes with
    // it (the journal or the store's lock file of a database being built).
    static bool isTemporaryName(const QString& fileName);
    // Removes the temporaries in `folder` that no writer holds any longer, with the files that go with them: only
    // what is provably one of ours (our temporary's name, and its lock, which only its writer held, free); answers how
    // many went.
    static int removeStaleTemporaries(const QString& folder);
    // Removes what earlier versions left half made under names of their own in `folder` (an imported database
    // "<name>.RezUdu.part" that nothing builds any more, a folder of web pages "tempHtmlDirectory_<n>" that no
    // program holds). Such a name proves nothing in a folder the user chose, where a file of the user's may bear it:
    // only for the program's own folders (the data folder, the folders it makes in it). Answers how many went.
    static int removeEarlierLeftovers(const QString& folder);

private:
    bool unnamed(int error);
    struct Private;
    std::unique_ptr<Private> d;
};
