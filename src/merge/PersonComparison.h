#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FTPerson;
class FTSourceRel;
class QTextDocument;

// How a person of another database (the source, side 1) differs from a person of the open database (the target,
// side 2): the number of differences (0: the two are taken as identical), each difference as a finding, and a
// readable account for reports and the merge windows. The two people may belong to different databases; nothing
// is changed in either, but the picture and story data read for the comparison are let go again afterwards, so
// that comparing a whole database does not keep every picture in memory.
//
// What never counts: change stamps, record numbers and the extra fields (`extraData`) of any record, and the
// computed parts of a birth or death date (only the date as typed is compared). A birth, death or marriage with no
// date, place or notes counts as absent.
//
//   const PersonComparison c = PersonComparison::compare(theirs, ours);
//   if (c.count == 0) ... identical ...
//   PersonComparison::comparePerson(theirs, ours, &report);   // appends the account when they differ
class PersonComparison {
public:
    // The steps, in the order they run and write.
    enum class Step {
        Attributes,
        Birth,
        Death,
        OtherPersonalEvents,
        Parents,
        Children,
        Spouses,
        MarriageEvents,
        OtherMarriageEvents, // never differs: a couple's other events are not compared
        Pictures,
        Citations,
        Story,
    };
    enum class Kind {
        Count, // the two sides hold different numbers of things: sourceCount against targetCount
        Attributes, // fields of two records that are compared with each other differ: `attributes`
        OneSide, // something of one side has no equal on the other: `side`, `item`
        Differs, // the story differs or only one side has one
    };
    enum class Side { Both, SourceOnly, TargetOnly };

    struct Finding {
        Step step = Step::Attributes;
        Kind kind = Kind::Differs;
        Side side = Side::Both;
        // What the finding is about: a relative's name, an event's description, a picture's file name, a
        // citation's description; empty for the person's own fields.
        QString item;
        // The differing fields, by their stored names ("name", "date", "notes" ...).
        QStringList attributes;
        int sourceCount = 0;
        int targetCount = 0;
        // What the finding adds to the count.
        int differences = 1;
    };

    int count = 0;
    QList<Finding> findings;
    // The account of the differences, without its heading; empty when there are none.
    QString text;

    // `onScreen`: the account names the relatives as a window shows a name (BidiText), as accountHeading() does.
    static PersonComparison compare(const FTPerson* source, const FTPerson* target, bool onScreen = false);
    // compare(), and when the two differ the account appended to `account` (may be null): a heading naming both
    // people in red bold Arial, then the text in the document's plain format. Answers the count.
    // `onScreen`: the heading and the relatives' lines name the people as a window shows a name with its years
    // (BidiText), so that a right-to-left name keeps its years after it in the right order; a report's writer
    // isolates them itself.
    static int comparePerson(
        const FTPerson* source, const FTPerson* target, QTextDocument* account, bool onScreen = false);
    // The parts of comparePerson()'s account: the heading naming both people, and the heading and text appended.
    static QString accountHeading(const FTPerson* source, const FTPerson* target, bool onScreen = false);
    static void appendAccount(QTextDocument* account, const QString& heading, const QString& text);

    // The name a person is compared and matched by: the stored name, except for a partner the import made up for a
    // family that named neither partner (MadeUpPartner), while it keeps the name it was made with. Such a one is
    // named after the other made-up partner's record number ("Husband of 2390"), which another import of the same
    // file may number otherwise; it is compared as the partner of the couple's children ("Husband of the parents of
    // Ann Smith (1850-1900)").
    static QString comparisonName(const FTPerson* person);
    // The same with the years, as nameWithBirthAndDeathYears() gives them.
    static QString comparisonNameWithYears(const FTPerson* person);
    // comparisonName(), or with its years comparisonNameWithYears(), with every name in it as a window shows it.
    static QString shownComparisonName(const FTPerson* person, bool withYears);

    // A citation in one line, as both sides' citations are compared: the cited source, then its page, topic and
    // notes where they are given.
    static QString sourceRelDescription(const FTSourceRel* citation);
    // A stored value as the account writes it; "??" for none, as a date or place not known.
    static QString describeValue(const QVariant& value);
};
