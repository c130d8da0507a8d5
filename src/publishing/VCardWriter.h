#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One contact card in vCard 4.0 (RFC 6350): its UID, the formatted name, the structured name, a note and the
// categories, each escaped and folded (ContentLine), lines ended by CR LF.
//
//   QByteArray bytes = VCardWriter::card({"urn:uuid:...", "Ann Smith", "Smith", "Ann", {}, "likes tea", {"Family"}});
namespace VCardWriter {
struct Card {
    QString uid; // a URI that stays the same for the same contact in every export; left out when empty
    QString formattedName;
    QString familyName;
    QString givenName;
    QStringList additionalNames;
    QString note; // left out when empty
    QStringList categories; // left out when empty
};
QByteArray card(const Card& card);
// The cards of a contact file (as another program may have left it: LF or CR LF, folded or not) without those
// whose UID is one of `uids`; whatever else the file holds stays as it was. `removed` counts the cards dropped.
QByteArray withoutCards(const QByteArray& file, const QStringList& uids, int* removed = nullptr);
}
