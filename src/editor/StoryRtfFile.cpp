#include "editor/StoryRtfFile.h"

#include "editor/StoryGenerator.h"

#include "shell/FileNames.h"
#include "shell/RtfWriter.h"

#include "model/FTPerson.h"
#include "model/LivingBirths.h"

#include "platform/Localizer.h"
#include "platform/WholeFile.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

QString StoryRtfFile::pathFor(const FTPerson* person, const QString& reportsFolder, const LivingBirths& births)
{
    const QString story = LocalizedString(QStringLiteral("StoryOf"));
    const QString name = FileNames::safeFileName(story + births.nameWithBirthAndDeathYears(person), story.trimmed());
    return QStringLiteral("%1/%2.rtf").arg(reportsFolder, name);
}

bool StoryRtfFile::write(const QTextDocument& story, const QString& path, QString* error)
{
    // The page lays the story out in screen pixels, RTF measures in points: margins and indents keep their
    // size against the text.
    const std::unique_ptr<QTextDocument> copy(story.clone());
    const double scale = 1.0 / StoryGenerator::pixelsPerPoint();
    copy->setIndentWidth(story.indentWidth() * scale);
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        f.setLeftMargin(f.leftMargin() * scale);
        f.setRightMargin(f.rightMargin() * scale);
        f.setTextIndent(f.textIndent() * scale);
        f.setTopMargin(f.topMargin() * scale);
        f.setBottomMargin(f.bottomMargin() * scale);
        QTextCursor(block).setBlockFormat(f);
    }
    // The person's one story file: copied again, it takes the place of the one before, whole.
    const QByteArray rtf = RtfWriter::fromDocument(*copy).toLatin1();
    if (!WholeFile::writeFile(path, rtf, error, WholeFile::Existing::Replace))
        return false;
    return true;
}
