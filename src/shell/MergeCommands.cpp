#include "shell/MergeCommands.h"

#include "model/BidiText.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include "shell/DatabaseBackup.h"
#include "shell/ExceptionReport.h"

#include <QSet>


namespace {
// The guarded blocks of the merge are reported under this name, as the exception report lists them.
constexpr const char* kReportFile = "AppController_CompareAndMerge";

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

int birthYear(const FTPerson* person)
{
    const FTEvent* birth = person->birth();
    return birth ? birth->year() : 0;
}

// The words for the person's gender; a person of neither gender gets the neutral ones.
QString pronoun(const FTPerson* person)
{
    return person->isMale() ? L("he") : person->isFemale() ? L("she") : L("heOrShe");
}
QString genderNoun(const FTPerson* person)
{
    return person->isMale() ? L("male") : person->isFemale() ? L("female") : L("person");
}
}

MergeCommands::Namesakes& MergeCommands::namesakes()
{
    static Namesakes finder;
    return finder;
}

QList<FTPerson*> MergeCommands::mergeCandidates(FTMoc* moc, QString* warning)
{
    FTPerson* focal = moc ? moc->focalPerson() : nullptr;
    if (!focal)
        return {};
    const int year = birthYear(focal);
    if (year == 0 && !namesakes()) {
        if (warning)
            *warning = QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(L("MergeWarn1"), BidiText::shownNameOf(focal), L("because"), pronoun(focal),
                               L("MergeWarn2"));
        return {};
    }
    const QString gender = focal->gender();
    QList<FTPerson*> candidates;
    if (year != 0) {
        // Walking the birth events finds the year without visiting every person and then their birth: a person is
        // read only when the year matches.
        ReleasingWalk walk(*moc);
        moc->forEachObject(QStringLiteral("BirthEvent"), [&](ManagedObject* o) {
            walk.releasePoint();
            const auto* birth = static_cast<const FTEvent*>(o);
            if (birth->year() != year)
                return true;
            FTPerson* p = birth->person();
            if (p && p != focal && !p->isDeleted() && p->gender() == gender)
                candidates.push_back(p);
            return true;
        });
    }
    // Two records of one person often differ in the year, or one lacks it: Find Duplicate People lists them side by
    // side, and asking for the same year would have the user invent a date.
    if (namesakes()) {
        const QSet<FTPerson*> born(candidates.begin(), candidates.end());
        for (FTPerson* p : namesakes()(focal))
            if (p != focal && !p->isDeleted() && !born.contains(p))
                candidates.push_back(p);
    }
    if (candidates.isEmpty()) {
        if (warning)
            *warning = year == 0
                ? L("MergeWarnNoBirthYear").arg(genderNoun(focal), BidiText::shownName(focal->name()))
                : L("MergeWarnNobody").arg(genderNoun(focal), QString::number(year), BidiText::shownName(focal->name()));
        return {};
    }
    // By name, people of one name by number.
    std::sort(candidates.begin(), candidates.end(),
        [](const FTPerson* a, const FTPerson* b) { return a->numericId() < b->numericId(); });
    TextMatch::sortByName(candidates, [](const FTPerson* p) { return p->name(); });
    return candidates;
}

void MergeCommands::mergeTwoPeopleWithinTheCurrentDatabase(
    FTMoc* moc, const std::function<void(FTMoc* moc, const QList<FTPerson*>& candidates)>& runMergeTwoPeople)
{
    if (!moc)
        return;
    QList<FTPerson*> candidates;
    QString warning;
    try {
        candidates = mergeCandidates(moc, &warning);
    } catch (...) {
        ExceptionReport::reportCurrentException(kReportFile, 96, QStringLiteral("mergeTwoPeople_1"));
        return;
    }
    if (candidates.isEmpty()) {
        if (!warning.isEmpty())
            DisplayAlert(AlertStyle::Warning, warning);
        return;
    }
    try {
        if (runMergeTwoPeople)
            runMergeTwoPeople(moc, candidates);
    } catch (...) {
        ExceptionReport::reportCurrentException(kReportFile, 102, QStringLiteral("mergeTwoPeople_2"));
        return;
    }
    try {
        moc->saveMoc();
    } catch (...) {
        ExceptionReport::reportCurrentException(kReportFile, 108, QStringLiteral("mergeTwoPeople_3"));
        return;
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"));
}

bool MergeCommands::backUpBeforeComparing(FTMoc* moc, BackupPanel& panel)
{
    if (!moc)
        return false;
    const QString refusal = DatabaseBackup::saveBeforeBackup(*moc);
    if (refusal.isEmpty() && DatabaseBackup::backupCurrentModel(*moc, panel))
        return true;
    DisplayAlert(AlertStyle::Warning, L("bkupWarnTitle"),
                 refusal.isEmpty() ? L("bkupWarn") : refusal + QStringLiteral("\n\n") + L("bkupWarn"));
    return false;
}
