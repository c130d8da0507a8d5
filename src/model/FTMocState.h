#pragma once

#include "model/FTMoc.h"

#include "model/StoredPeople.h"

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

// The fields of FTMoc, shared by its implementation files only.
struct FTMoc::State {
    qint64 modelDefaultsKey = 0; // primary key of the ModelDefaults record once found or made
    std::optional<QStringList> places; // nullopt until first use
    bool placesFromEvents = false; // the next places() ignores the stored copy
    QHash<QString, QStringList> eventNamesDictionary; // event tag -> names
    std::optional<QStringList> recentSources; // object URIs, newest first; nullopt until first use
    QString databaseURL;
    QString momVersion;
    QString activeSourceURI;
    QString activeSourcePageRef;
    QString activeEventURI;
    QDateTime lastRefreshDate;
    QDateTime sessionStartDate;
    bool firstSave = true;
    QString lastSaveError; // empty while saves succeed
    ObjectContext::ErrorCode lastSaveErrorCode = ObjectContext::ErrorCode::None;
    int savesHeld = 0; // holdSaves() less releaseSaves()
    int automaticCitationsHeld = 0; // holdAutomaticCitations() less releaseAutomaticCitations()
    bool importThreadIsActive = false;
    // The undo manager's forgottenCount() when the picture files were last let go of.
    std::optional<quint64> picturesLetGoAt;
    bool observesSaveMoc = false;
    // What the checks of the relationships know of everyone while validateAllRelationships() runs them: read once for
    // them all (their repairs change nothing any later one reads).
    std::shared_ptr<const StoredPeople> checkedPeople;
    // While validateAllRelationships() runs: the parent-child links it removed, each in words, for its report.
    QStringList* removedLinks = nullptr;
    // The links the searches for cycles marked as reported (kReportedLink), in the order marked.
    std::vector<FTPcRel*> reportedLinks;
    // Callbacks that may outlive the context (a sheet's end) check this first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
