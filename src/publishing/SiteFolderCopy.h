#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Copies a saved page set into a site folder (the folder a web server, a synced folder or a static-site host
// serves), file by file, on whatever thread runs it: first the estimate (what the set holds and how many bytes),
// then the folders, then the files, each reported as a row, with the bytes done as it goes. Folders and files are
// told apart by what they are on disk, never by their names (a file without an extension is still a file).
//
// A file that cannot be copied does not stop the others; it is reported and answered as failed, so that the
// caller can offer to copy just those again. A file that already stands at its place with the same size and
// modification time (within two seconds, which FAT and network folders round to) is left as it is: copies keep
// their source's modification time, so copying the same set again sends only what changed. Each file is written
// under a temporary name and renamed into place, so a reader of the site never sees half a page.
//
// Everything is written inside the site folder, the folder that holds the destination: a symbolic link on the way
// (the destination itself, or a folder in it) whose target lies outside, or nowhere, is refused with its name, and
// that folder and the files below it are answered as failed.
//
//   SiteFolderCopy copy(reports + "/Family_WebPages_1", siteRoot + "/Family_WebPages_1");
//   std::atomic_bool abort = false;
//   if (!copy.estimate(&error)) ...
//   const QStringList failed = copy.copy({}, abort, callbacks);   // empty and !copy.aborted(): all arrived
class SiteFolderCopy {
public:
    struct Item {
        QString relativePath;
        qint64 size = 0;
        bool folder = false;
    };
    // One line of the record the progress window shows. `failed` rows are the files still to be copied.
    struct Row {
        QString action;
        QString path; // relative to the page set; the set's own folder is "."
        QString result;
        qint64 bytes = 0;
        bool failed = false;
    };
    // Of this pass: the bytes of the files copied (or left unchanged) so far, of all its files; the files not yet
    // copied, those that failed included.
    struct Progress {
        qint64 bytesDone = 0;
        qint64 bytesTotal = 0;
        int filesLeft = 0;
    };
    // Called on the copying thread, in order.
    struct Callbacks {
        std::function<void(const Row&)> row;
        std::function<void(const Progress&)> progress;
    };

    SiteFolderCopy(const QString& source, const QString& destination);

    const QString& source() const { return m_source; }
    const QString& destination() const { return m_destination; }

    // Lists the set's folders and files (sorted, folders before what they hold). False, with the reason, when the
    // set cannot be read; symbolic links (to files or folders) and entries that are neither (sockets) are not
    // copied: copy() reports them, by name, as failed.
    bool estimate(QString* error = nullptr);
    const QList<Item>& items() const { return m_items; }
    qint64 totalBytes() const;
    int fileCount() const;

    // Copies the listed items, or only the folders and files named in `only` (a retry). Answers the relative paths
    // of the folders that could not be made and the files that did not arrive: failed, or never tried because
    // `abort` was set. Makes the destination first; when that fails every file is answered.
    QStringList copy(const QStringList& only, const std::atomic_bool& abort, const Callbacks& callbacks);
    bool aborted() const { return m_aborted; }
    // Files written and files left as they were, over every pass.
    int copiedFiles() const { return m_copied; }
    int unchangedFiles() const { return m_unchanged; }

    // The first symbolic link, on the way from the site folder to `relative` in the destination (inclusive), that
    // leads out of the site folder or nowhere, relative to the site folder; empty when there is none.
    QString linkLeadingOut(const QString& relative) const;

private:
    static QString leadsOutText(const QString& link);
    bool copyFile(const Item& item, const std::atomic_bool& abort, const std::function<void(qint64)>& advance,
                  QString* result);

    QString m_source;
    QString m_destination;
    QString m_siteFolder;
    QList<Item> m_items;
    QStringList m_unusable; // entries that are neither a file nor a folder
    QStringList m_links; // symbolic links, never followed
    bool m_aborted = false;
    int m_copied = 0;
    int m_unchanged = 0;
};
