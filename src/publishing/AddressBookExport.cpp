#include "publishing/AddressBookExport.h"

#include "model/ResultReads.h"

#include "diagrams/DiagramFileName.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/KnownDeath.h"

#include "platform/AlertStyle.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/TextMatch.h"

#include "shell/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {
const QString kExtension = QStringLiteral("vcf");

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

bool caseInsensitiveLess(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}
}

AddressBookExport::AddressBookExport(FTMoc* moc)
    : m_moc(moc)
{
}

QList<FTPerson*> AddressBookExport::createPeopleArray() const
{
    if (!m_moc)
        return {};
    const int earliest = (m_now.isValid() ? m_now : QDateTime::currentDateTime()).date().year() - 100;
    ReleasingWalk walk(*m_moc);
    QList<FTPerson*> people = m_moc->fetch<FTPerson>([earliest, &walk](const FTPerson* p) {
        walk.releasePoint();
        const FTEvent* birth = p->birth();
        if (!birth || birth->year() < earliest)
            return false;
        return !KnownDeath::of(p);
    });
    TextMatch::sortByName(people, [&walk](const FTPerson* p) {
        walk.releasePoint();
        return p->nameWithBirthAndDeathYears();
    });
    return people;
}

QStringList AddressBookExport::existingGroups()
{
    QStringList groups;
    const QDir reports(DataFolders::reportsDirectory());
    for (const QFileInfo& file : reports.entryInfoList({QStringLiteral("*.") + kExtension}, QDir::Files))
        groups << file.completeBaseName();
    std::sort(groups.begin(), groups.end(), caseInsensitiveLess);
    return groups;
}

QString AddressBookExport::groupFilePath(const QString& group)
{
    return QStringLiteral("%1/%2.%3")
        .arg(DataFolders::reportsDirectory(), DiagramFileName::safeBaseName(group, L("AddressBookGroupFile")),
            kExtension);
}

bool AddressBookExport::groupExists(const QString& group)
{
    return QFileInfo(groupFilePath(group)).isFile();
}

QString AddressBookExport::uidFor(const FTPerson* person)
{
    // From the database's identity and the person's key, both lasting for the life of the database: the same
    // person has the same UID in every export, and people of two databases never share one.
    const FTMoc* moc = person->moc();
    const QUuid store = moc ? QUuid::fromString(moc->storeUUID()) : QUuid();
    return QStringLiteral("urn:uuid:")
           + QUuid::createUuidV5(store, QStringLiteral("person-%1").arg(person->primaryKey())).toString(QUuid::WithoutBraces);
}

VCardWriter::Card AddressBookExport::cardFor(const FTPerson* person, const QString& group)
{
    VCardWriter::Card card;
    card.uid = uidFor(person);
    card.formattedName = person->name();
    card.familyName = person->familyName();
    card.givenName = person->firstName();
    QStringList given = person->givenNames().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!given.isEmpty() && given.first() == card.givenName)
        given.removeFirst();
    card.additionalNames = given;
    card.note = person->notes();
    card.categories = {group};
    return card;
}

QString AddressBookExport::exportToGroup(const QList<FTPerson*>& people, const QString& group)
{
    const QString path = groupFilePath(group);
    // Cards of people read while part of the database could not be would replace good ones: none are written.
    const ResultReads reads(people.isEmpty() ? nullptr : people.first()->context());
    QByteArray bytes;
    if (QFileInfo(path).isFile()) {
        QFile earlier(path);
        if (!earlier.open(QIODevice::ReadOnly)) {
            DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2").arg(L("UnableToCreateReport"), path));
            return {};
        }
        // A person exported into the group before gets the new card in place of the old one, not a second one.
        QStringList uids;
        for (const FTPerson* p : people)
            uids << uidFor(p);
        bytes = VCardWriter::withoutCards(earlier.readAll(), uids);
        // A file that another program left without a final line end still gets its last line closed first.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += "\r\n";
    }
    for (const FTPerson* p : people)
        bytes += VCardWriter::card(cardFor(p, group));
    if (!reads.whole()) {
        DisplayAlert(AlertStyle::Warning, reads.notMade());
        return {};
    }
    // Rewritten whole and put in place in one step: the group's earlier cards survive a failed write.
    QString error;
    if (!WholeFile::writeFile(path, bytes, &error, WholeFile::Existing::Replace)) {
        DisplayAlert(AlertStyle::Critical, QStringLiteral("%1: %2\n\n%3").arg(L("UnableToCreateReport"), path, error));
        return {};
    }
    return path;
}
