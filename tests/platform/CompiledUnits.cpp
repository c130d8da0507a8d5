#include "CompiledUnits.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace CompiledUnits {

QStringList splitCommand(const QString& command)
{
    QStringList out;
    QString word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (quote == u'\'') {
            if (c == u'\'')
                quote = QChar();
            else
                word += c;
        } else if (quote == u'"') {
            if (c == u'\\' && i + 1 < command.size() && QStringLiteral("\"\\$`").contains(command[i + 1]))
                word += command[++i];
            else if (c == u'"')
                quote = QChar();
            else
                word += c;
        } else if (c == u'\\' && i + 1 < command.size()) {
            word += command[++i];
            inWord = true;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        out << word;
    return out;
}

QList<Unit> read(const QString& buildDir, const QString& sourceDir, QString* error)
{
    QFile file(buildDir + QStringLiteral("/compile_commands.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read (%2): configure the build with CMAKE_EXPORT_COMPILE_COMMANDS")
                     .arg(file.fileName(), file.errorString());
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!json.isArray()) {
        *error = QStringLiteral("%1 is no list of commands: %2").arg(file.fileName(), parse.errorString());
        return {};
    }
    const QDir top(QDir::cleanPath(sourceDir));
    QList<Unit> units;
    QSet<QString> seen;
    for (const QJsonValue& value : json.array()) {
        const QJsonObject entry = value.toObject();
        const QDir directory(entry.value(QLatin1String("directory")).toString());
        const QString source = QDir::cleanPath(directory.absoluteFilePath(entry.value(QLatin1String("file")).toString()));
        const QString relative = top.relativeFilePath(source);
        if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
            continue; // generated into the build folder (moc, resources): none of the program's own ways
        if (seen.contains(relative))
            continue;
        seen.insert(relative);
        Unit unit;
        unit.source = relative;
        if (entry.contains(QLatin1String("arguments"))) {
            for (const QJsonValue& a : entry.value(QLatin1String("arguments")).toArray())
                unit.arguments << a.toString();
            unit.command = unit.arguments.join(QLatin1Char('\n'));
        } else {
            unit.command = entry.value(QLatin1String("command")).toString();
            unit.arguments = splitCommand(unit.command);
        }
        QString object = entry.value(QLatin1String("output")).toString();
        if (object.isEmpty())
            if (const qsizetype o = unit.arguments.indexOf(QLatin1String("-o")); o >= 0 && o + 1 < unit.arguments.size())
                object = unit.arguments[o + 1];
        if (!object.isEmpty())
            unit.object = QDir::cleanPath(directory.absoluteFilePath(object));
        units << unit;
    }
    if (units.isEmpty())
        *error = QStringLiteral("%1 names no source of %2").arg(file.fileName(), sourceDir);
    return units;
}

}
