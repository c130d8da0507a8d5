/*
 * Merges one source into another: the second takes texts and all citations from the first, which
 * is then deleted if the user agrees. The comparison methods sort the differing fields into those
 * the second lacks and those in conflict, and the message methods put the results into words.
 * merge() drives them all, asking about conflicts before it changes anything and about the
 * deletion after the citations have moved. Its field lists must be made before the first text is
 * written, since they are worked out from the current values at each call. After a deletion the
 * first source is null, which the helpers here show as empty text.
 */
#include "sources/SourcePairMerge.h"

#include "sources/SourceCatalogue.h"
#include "sources/SourceFieldsMerge.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/UndoStep.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString number(const FTSource* source)
{
    return source ? QString::number(source->numericId()) : QString();
}

QString textOf(const FTSource* source, const QString& field)
{
    return source ? source->valueForKey(field).toString() : QString();
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') + L("ConjunctiveAnd")
        + QLatin1Char(' ') + names.last();
}
}

const QStringList& SourcePairMerge::shownFields()
{
    // The reference number is the user's text too: the merge takes it, so the window shows it, and deleting the
    // first source must not lose it unnamed.
    static const QStringList fields = { QStringLiteral("type"), QStringLiteral("title"),
        QStringLiteral("abbreviatedTitle"), QStringLiteral("author"), QStringLiteral("publisher"),
        QStringLiteral("date"), QStringLiteral("location"), QStringLiteral("userId"), QStringLiteral("notes") };
    return fields;
}

// The same list as the shown fields, so a field added there is also compared, taken and named
// among the losses.
const QStringList& SourcePairMerge::mergedFields()
{
    return shownFields();
}

QString SourcePairMerge::label(const QString& field)
{
    // The user's reference number has its own text here; the other labels come from
    // SourceFieldsMerge. A field without a label is shown by its key, and colons are dropped so
    // that the label fits into a sentence.
    const QString label = field == QLatin1String("userId") ? L("SourceLabelUserId") : SourceFieldsMerge::label(field);
    return label.isEmpty() ? field : QString(label).remove(QLatin1Char(':'));
}

SourcePairMerge::SourcePairMerge(FTSource* source1, FTSource* source2)
    : m_source1(source1)
    , m_source2(source2)
{
}

QStringList SourcePairMerge::differentFields() const
{
    QStringList out;
    if (!m_source1 || !m_source2)
        return out;
    // An emptied field holds no value and one never filled an empty text: both show nothing, and are the same.
    for (const QString& field : mergedFields())
        if (textOf(m_source1, field) != textOf(m_source2, field))
            out << field;
    return out;
}

// A field that differs and is empty in the second source must have a value in the first. One that
// only the second has is in neither this list nor fieldsInConflict: it simply stays.
QStringList SourcePairMerge::fieldsToTake() const
{
    QStringList out;
    for (const QString& field : differentFields())
        if (textOf(m_source2, field).isEmpty())
            out << field;
    return out;
}

QStringList SourcePairMerge::fieldsInConflict() const
{
    QStringList out;
    for (const QString& field : differentFields())
        if (!textOf(m_source1, field).isEmpty() && !textOf(m_source2, field).isEmpty())
            out << field;
    return out;
}

bool SourcePairMerge::differs(const QString& field) const
{
    return differentFields().contains(field);
}

QString SourcePairMerge::differences() const
{
    const QStringList names = differentFields();
    if (names.isEmpty())
        return L("SameFields");
    // In the words the window labels them with ("short title"), not as the record names them.
    QStringList words;
    for (const QString& name : names)
        words << label(name).toLower();
    return L("DifferentFields") + listed(words);
}

QString SourcePairMerge::citationCount(const FTSource* source)
{
    return QStringLiteral("%1 = %2").arg(L("NumRefs")).arg(source ? source->numSourceRels() : 0);
}

QString SourcePairMerge::mergeButtonTitle() const
{
    // No blanks are added around the numbers, so the two localised texts must bring their own.
    return L("MergeSource1") + number(m_source1) + L("MergeSource2") + number(m_source2);
}

// Returns how many citations were moved, 0 when a source is missing or both are the same.
int SourcePairMerge::moveCitations()
{
    if (!m_source1 || !m_source2 || m_source1 == m_source2)
        return 0;
    // The list is held in a variable of its own, so that giving a citation another source does not
    // change the list being walked or the number returned.
    const QList<FTSourceRel*> citations = m_source1->sourceRels();
    for (FTSourceRel* citation : citations)
        citation->setSource(m_source2);
    return int(citations.size());
}

QString SourcePairMerge::movedMessage(int moved, const QStringList& taken, const QStringList& replaced) const
{
    QString message = Counted::text(moved, "MergePairMoved").arg(number(m_source1), number(m_source2));
    // What the second lacked, and apart from it what it gave up a value of its own for.
    QStringList lacked, instead;
    // With title and notes taken and notes replaced, title is named as lacking before and notes as
    // taken in place of the second's own value.
    for (const QString& field : taken)
        (replaced.contains(field) ? instead : lacked) << label(field).toLower();
    if (!lacked.isEmpty())
        message += QLatin1Char(' ') + L("MergePairTook").arg(number(m_source2), listed(lacked), number(m_source1));
    if (!instead.isEmpty())
        message += QLatin1Char(' ')
            + L("MergePairTookInstead").arg(number(m_source2), listed(instead), number(m_source1));
    return message + QStringLiteral("\n\n") + L("MergePairDeleteAsk").arg(number(m_source1));
}

// `kept` holds the conflicts in which the second source kept its value, so the first one's texts
// in them go with the deletion. The result is empty when there are none and the first source has
// no picture.
QString SourcePairMerge::deletionLosses(const QStringList& kept) const
{
    QStringList lines;
    if (!kept.isEmpty()) {
        lines << L("MergePairDeleteLoses").arg(number(m_source1), number(m_source2));
        for (const QString& field : kept)
            lines << L("MergePairValue").arg(label(field), textOf(m_source1, field));
    }
    if (m_source1 && m_source1->picture()) {
        const char* key = SourceCatalogue::mergeLosesPicture(m_source1, m_source2) ? "MergeDeletesPicture"
                                                                                     : "MergeMovesPicture";
        // A blank line sets the picture apart, but only when lost texts stand above it.
        if (!lines.isEmpty())
            lines << QString();
        lines << L(key).arg(number(m_source1), number(m_source2));
    }
    return lines.join(QLatin1Char('\n'));
}

QString SourcePairMerge::deleteButtonTitle() const
{
    return L("DeleteSource") + QLatin1Char(' ') + number(m_source1);
}

QString SourcePairMerge::retainButtonTitle() const
{
    return L("RetainSource") + QLatin1Char(' ') + number(m_source1);
}

// An outcome with nothing set means that a source was missing or both were the same; `cancelled`
// means that the user stopped at the conflicts.
SourcePairMerge::Outcome SourcePairMerge::merge()
{
    Outcome outcome;
    if (!m_source1 || !m_source2 || m_source1 == m_source2)
        return outcome;
    FTMoc* moc = m_source2->moc();
    QStringList taken = fieldsToTake();
    // With the first source's type Book, title A and author X, and the second's title B and no
    // type or author, type and author are taken and title is in conflict.
    QStringList kept = fieldsInConflict();
    QStringList replaced;
    if (!kept.isEmpty()) {
        // Both values named, before anything changes; Return and Escape cancel.
        QStringList words, lines;
        for (const QString& field : kept) {
            words << label(field).toLower();
            lines << L("MergePairValues").arg(label(field), textOf(m_source2, field), number(m_source2),
                textOf(m_source1, field), number(m_source1));
        }
        const QString question = L("MergePairConflictAsk").arg(number(m_source1), number(m_source2), listed(words));
        const int answer = Prompts::current().chooseSafely(L("MergeSourceTitle"), question,
            lines.join(QLatin1Char('\n')),
            { L("MergePairTakeFirst").arg(number(m_source1)), L("MergePairKeepSecond").arg(number(m_source2)),
                L("Cancel") },
            2);
        // Any answer but the first two cancels. No undo step has been opened yet and nothing is
        // saved.
        if (answer != 0 && answer != 1) {
            outcome.cancelled = true;
            return outcome;
        }
        if (answer == 0) {
            // In the order of the fields, for the message that names them.
            const QStringList different = differentFields();
            // The list is made again from all differing fields with a value in the first source,
            // which covers both what the second lacked and the conflicts. With `kept` emptied, the
            // deletion question names no lost texts.
            taken.clear();
            for (const QString& field : different)
                if (!textOf(m_source1, field).isEmpty())
                    taken << field;
            replaced = kept;
            kept.clear();
        }
    }
    {
        // The texts, the move and the deletion are one step, the question between them included.
        const UndoStep step(moc, L("MergeSourceTitle"));
        // The texts are copied while the first source still exists; the deletion below comes last.
        for (const QString& field : std::as_const(taken))
            m_source2->setValueForKey(field, textOf(m_source1, field));
        outcome.taken = taken;
        outcome.moved = moveCitations();
        const int answer = Prompts::current().chooseSafely(L("MergeSourceTitle"),
            movedMessage(outcome.moved, taken, replaced), deletionLosses(kept), { deleteButtonTitle(), retainButtonTitle() }, 1);
        // Any other answer retains the first source, now without its citations; the texts and
        // citations already moved stay with the second.
        if (answer == 0) {
            SourceCatalogue::deleteMergedSource(m_source1, m_source2);
            // Cleared because the source is deleted: number() and textOf() then give empty text,
            // and another merge() returns at once.
            m_source1 = nullptr;
            outcome.deleted = true;
        }
    }
    // Saved once the block above has closed the undo step, whether the first source was deleted or
    // retained.
    if (moc)
        moc->saveMoc();
    return outcome;
}
