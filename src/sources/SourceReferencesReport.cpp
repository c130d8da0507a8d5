/*
 * Builds a rich text document about one source and its citations, then writes it as RTF and opens
 * it. The document is filled front to back through one cursor: title line, filled fields, then
 * citations sorted by the cited person's name. Small helpers turn a stored value or a citation
 * into text, and an empty result from the value helper drops that field together with its heading.
 * Printing adds the checks on the source, the file name and the handling of a failed write, so the
 * document can also be built without making a file.
 */
#include "sources/SourceReferencesReport.h"

#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ShownDates.h"

#include "shell/FileOpener.h"
#include "shell/ReportFile.h"
#include "shell/RtfWriter.h"
#include "shell/UtilsFunctions.h"

#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"

#include <QLocale>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Used for the document's default font and for every character format, so the two cannot drift
// apart.
constexpr int kPointSize = 12;
const QString kFont = QStringLiteral("Arial");

QTextCharFormat style(bool bold, const QColor& colour, bool underline = false)
{
    QTextCharFormat f;
    f.setFontFamilies({ kFont });
    f.setFontPointSize(kPointSize);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontUnderline(underline);
    f.setForeground(colour);
    return f;
}

// A field's value as the report shows it: a text trimmed, a number as digits, anything else nothing.
QString fieldText(const FTSource* source, const QString& key)
{
    // The type held by the variant decides: the number 0 gives "0" and is printed, while an absent
    // value gives an empty text and the caller skips the field.
    const QVariant value = source->valueForKey(key);
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        return TrimString(&text);
    }
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    return {};
}

// The one line that says who or what cites the source.
QString citationLine(const FTSourceRel* citation)
{
    QString line;
    const FTPerson* person = citation->person();
    // Both must be present here. An event without a person falls to the next branch, where the
    // event supplies its own wording.
    if (const FTEvent* event = citation->event(); event && person) {
        // With type "Census", event name "Parish list" and shown date 1881 the line ends "Census:
        // 1881 (Parish list)"; with type and name both "Birth" and shown date 1850 it ends "Birth
        // (1850)".
        const FTEventType* type = event->eventType();
        const QString typeName = type ? type->name() : QString();
        const QString separator = QStringLiteral(" -  ");
        line = person->nameWithBirthAndDeathYears() + separator;
        // An event without a type, or named as its type, is named once.
        if (typeName.isEmpty() || typeName == event->name()) {
            line += event->name();
            if (!ShownDates::of(event).isEmpty())
                line += QStringLiteral(" (%1)").arg(ShownDates::of(event));
        } else {
            line += typeName + QStringLiteral(": ") + ShownDates::of(event);
            if (!event->name().isEmpty())
                line += QStringLiteral(" (%1)").arg(event->name());
        }
    } else if (event) {
        line = event->nameForSourceRefDialog();
    } else if (person) {
        line = person->nameWithBirthAndDeathYears();
    }
    if (const QString reference = citation->reference(); !reference.isEmpty())
        line += QStringLiteral(", %1 = %2").arg(L("RefShort"), reference);
    return line;
}
}

std::unique_ptr<QTextDocument> SourceReferencesReport::document(const FTSource* source, const QDateTime& now)
{
    // A null source yields an empty document with its font set, not a null pointer, so the caller
    // can dereference the result.
    auto doc = std::make_unique<QTextDocument>();
    QFont base(kFont);
    base.setPointSize(kPointSize);
    doc->setDefaultFont(base);
    if (!source)
        return doc;
    const QTextCharFormat heading = style(true, QColor(255, 0, 0));
    const QTextCharFormat plain = style(false, QColor(0, 0, 0));
    const QTextCharFormat cited = style(true, QColor(0, 0, 255));
    const QTextCharFormat notesLabel = style(false, QColor(0, 0, 0), true);
    QTextCursor cursor(doc.get());

    const FTMoc* moc = source->moc();
    // All four texts go into a single arg call, which fills the places in one pass; chained calls
    // would treat a "%1" inside a database name as a place to fill. The C locale keeps day and
    // month names English whatever the user's locale, while the labels are localized.
    cursor.insertText(QStringLiteral("\n%1 %2 %3 %4\n")
                          .arg(L("SourcesReport"), moc ? moc->modelName() : QString(), L("CreatedOn"),
                              QLocale::c().toString(now, QStringLiteral("dddd dd-MMM-yy 'at' HH:mm"))),
        plain);

    // Each field with its heading, in the report's order.
    static const std::pair<const char*, const char*> fields[] = { { "numericId", "SourceRefField0" },
        { "type", "SourceRefField1" }, { "abbreviatedTitle", "SourceRefField2" }, { "title", "SourceRefField3" },
        { "author", "SourceRefField4" }, { "publisher", "SourceRefField5" }, { "date", "SourceRefField6" },
        { "location", "SourceRefField7" }, { "notes", "SourceRefField8" } };
    for (const auto& [key, label] : fields) {
        const QString value = fieldText(source, QString::fromLatin1(key));
        if (value.isEmpty())
            continue;
        cursor.insertText(QStringLiteral("\n\n%1: \n").arg(FTManagedObject::capitalized(L(label))), heading);
        cursor.insertText(value, plain);
    }

    // By the cited person's name (citations of no person first), each name read once.
    std::vector<std::pair<QString, FTSourceRel*>> citations;
    // The name is stored beside the citation as its sort key; a citation without a person gets an
    // empty key.
    for (FTSourceRel* c : source->sourceRels())
        citations.emplace_back(c->person() ? c->person()->name() : QString(), c);
    TextMatch::sortByName(citations, [](const auto& c) { return c.first; });
    if (!citations.empty())
        cursor.insertText(QStringLiteral("\n\n%1\n").arg(L("References")), heading);
    // The heading already ends its own line, so one line break leaves one blank line before the
    // first citation. Later citations need two, because the text before them may end without a
    // break.
    bool first = true;
    for (const auto& [name, citation] : citations) {
        cursor.insertText((first ? QStringLiteral("\n") : QStringLiteral("\n\n")) + citationLine(citation), cited);
        first = false;
        // Notes of blanks alone are left out, but notes that are printed keep their own spacing,
        // since only the test trims them.
        if (const QString notes = citation->notes(); !notes.trimmed().isEmpty()) {
            cursor.insertText(QStringLiteral("\n%1:").arg(L("CitationNotes")), notesLabel);
            cursor.insertText(QStringLiteral("\n%1\n").arg(notes), plain);
        }
    }
    cursor.insertText(QStringLiteral("\n\n"), plain);
    return doc;
}

QString SourceReferencesReport::print(const FTSource* source, const QDateTime& now)
{
    // The database is needed for the file name and the report file, so a source without one is
    // refused before anything is made.
    if (!source || source->isDeleted() || !source->moc())
        return {};
    const QString name = QStringLiteral("%1_%2").arg(source->moc()->modelName(), L("LatestChangesFilename"));
    ReportFile file(QStringLiteral("rtf"), source->moc());
    // An RTF file has to begin with its opening brace and "rtf" keyword; a byte order mark in
    // front could keep readers from recognising it.
    file.setByteOrderMark(false);
    file.setLastNumber(-1);
    file.setMessageWhenNotMade(QStringLiteral("UnableToCreateReport"));
    // The conversion to Latin-1 turns any character beyond that set into a question mark, so the
    // writer has to have escaped such characters by then. The temporary document lives until the
    // whole condition is evaluated. On failure nothing is opened.
    if (!file.writeWhole(name, RtfWriter::fromDocument(*document(source, now)).toLatin1()))
        return {};
    // Asked of the file only after writing, because the name used may have gained a number.
    const QString path = file.outputPath();
    FileOpener::displayFile(path, QStringLiteral("defaultRtfApp"));
    return path;
}
