#include "sources/SourceFieldsMerge.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "platform/AlertStyle.h"
#include "shell/DisplayMsg.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/store/UndoStep.h"

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QVariant valueOf(const FTSource* source, const QString& key)
{
    return source ? source->value(Key(key)) : QVariant();
}
}

const QStringList& SourceFieldsMerge::comparedFields()
{
    static const QStringList fields = QStringList { QStringLiteral("numericId") } + mergedFields();
    return fields;
}

const QStringList& SourceFieldsMerge::mergedFields()
{
    static const QStringList fields = { QStringLiteral("type"), QStringLiteral("title"),
        QStringLiteral("abbreviatedTitle"), QStringLiteral("author"), QStringLiteral("publisher"),
        QStringLiteral("date"), QStringLiteral("location"), QStringLiteral("notes") };
    return fields;
}

QList<int> SourceFieldsMerge::findMatch(const QList<FTSource*>& sources, const FTSource* source)
{
    QList<int> rows;
    if (!source)
        return rows;
    const QString title = source->title();
    for (int i = 0; i < sources.size(); ++i)
        if (sources[i]->title().compare(title, Qt::CaseInsensitive) == 0)
            rows << i;
    return rows;
}

SourceFieldsMerge::Comparison SourceFieldsMerge::highlightDifferences(const FTSource* source1, const FTSource* source2)
{
    Comparison c;
    for (const QString& field : comparedFields()) {
        const QVariant mine = valueOf(source1, field);
        // Each text as the merge compares it, whichever side holds it: a publisher only this database's source
        // holds differs too (the merge leaves it as it is). The number is only shown.
        const bool differs = field == QLatin1String("numericId")
            ? mine.isValid() && mine != valueOf(source2, field)
            : source1 && mine.toString() != valueOf(source2, field).toString();
        c.different << differs;
        c.count += differs ? 1 : 0;
    }
    if (c.count == 0)
        c.message = L("SourceAndTargetSame");
    else
        c.message = Counted::text(c.count, "FieldsDifferent");
    return c;
}

QString SourceFieldsMerge::label(const QString& field)
{
    // The label of each compared field, in comparedFields() order.
    static const char* const kLabels[] = { "SourceLabelNumber", "SourceLabelType", "SourceLabelTitle",
        "SourceLabelShortTitle", "SourceLabelAuthor", "SourceLabelPublisher", "SourceLabelDate",
        "SourceLabelLocation", "CitationNotesLabel" };
    const qsizetype i = comparedFields().indexOf(field);
    return i >= 0 ? L(kLabels[i]) : QString();
}

std::optional<int> SourceFieldsMerge::merge(const FTSource* source1, FTSource* source2)
{
    if (!source1 || !source2) {
        DisplayAlert(AlertStyle::Warning,
            QStringLiteral("%1 %2 %3")
                .arg(L("MergeSrcTryAgain1"), source1 ? L("TargetDb") : L("SourceDb"), L("MergeSrcTryAgain2")));
        return std::nullopt;
    }
    // Only what the other source holds is taken: a field it leaves empty never empties one here. A value here
    // that another would take the place of is named, with both values, before anything changes.
    QStringList taken, replaced, lines;
    for (const QString& field : mergedFields()) {
        const QString theirs = valueOf(source1, field).toString();
        const QString mine = valueOf(source2, field).toString();
        if (theirs.isEmpty() || theirs == mine)
            continue;
        taken << field;
        if (!mine.isEmpty()) {
            replaced << label(field).remove(QLatin1Char(':')).toLower();
            lines << L("MergeReplaceValue").arg(label(field).remove(QLatin1Char(':')), mine, theirs);
        }
    }
    if (!replaced.isEmpty()) {
        QString fields = replaced.takeLast();
        if (!replaced.isEmpty())
            fields = replaced.join(QStringLiteral(", ")) + QLatin1Char(' ') + L("ConjunctiveAnd") + QLatin1Char(' ')
                + fields;
        const QString question = L("MergeSourceReplaceAsk").arg(fields, QString::number(source2->numericId()));
        if (Prompts::current().chooseSafely(
                Prompts::kAlertTitle, question, lines.join(QLatin1Char('\n')), { L("MergeReplace"), L("Cancel") }, 1)
            != 0)
            return std::nullopt;
    }
    UndoStep step(source2->moc(), L("MergeSourceFromDb"));
    for (const QString& field : taken)
        source2->setValueForKey(field, valueOf(source1, field).toString());
    step.end();
    // Taken back: the other database could not be read whole (its window says why).
    if (step.refused())
        return std::nullopt;
    const int merged = int(taken.size());
    DisplayMsg(Counted::text(merged, "FieldsMerged"));
    return merged;
}
