#pragma once

#include <QList>
#include <QString>

#include <functional>

class BackupPanel;
class FTMoc;
class FTPerson;

// What the Compare-and-merge menu's commands do before and after their windows (which the merge subsystem
// supplies): the people the focal person may be merged with, and the backup taken before another database is
// compared with this one.
class MergeCommands {
public:
    // Whom Find Duplicate People may list beside the focal person: its namesakes, whatever their years. The merge
    // subsystem installs it at start-up (MergeMenuActions::install()).
    using Namesakes = std::function<QList<FTPerson*>(FTPerson* focal)>;
    static Namesakes& namesakes();

    // The people the focal person may be merged with, sorted by name (one name by number): those born in the same
    // year, of the same gender, and every namesake namesakes() gives, so that every pair Find Duplicate People
    // shows can be merged from either side, also where only one of the two has a birth year. Empty with the
    // warning to show when nobody matches ("MergeWarnNobody", or "MergeWarnNoBirthYear" for a focal person without
    // a birth year), or, with nothing installed, when the focal person has no birth year ("MergeWarn1" ...
    // "MergeWarn2").
    static QList<FTPerson*> mergeCandidates(FTMoc* moc, QString* warning);

    // Merging two people of the database: the candidates (or the warning), then `runMergeTwoPeople` with them
    // (the merge window, run modally), a save and "RefreshAllViews". An exception in any step is reported and
    // nothing further is done.
    static void mergeTwoPeopleWithinTheCurrentDatabase(
        FTMoc* moc, const std::function<void(FTMoc* moc, const QList<FTPerson*>& candidates)>& runMergeTwoPeople);

    // Before comparing another database with this one: saves, then backs the database up through `panel`; when
    // no backup was written (cancelled or failed) says so ("bkupWarnTitle", "bkupWarn"). The comparison goes on
    // either way. True when a backup was written.
    static bool backUpBeforeComparing(FTMoc* moc, BackupPanel& panel);
};
