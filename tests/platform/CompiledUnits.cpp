/*
 * Turns a build's compile_commands.json into a list of units, and makes a small checkout with such
 * a file of its own. Reading resolves each entry's paths against its directory, drops sources
 * outside the checkout, then finds the object and from it the target, which together with the
 * source decides whether the entry is a duplicate. The small checkout borrows a unit's arguments
 * and swaps only its source and object. Failures come back as text, in the caller's string or in
 * the result's error field.
 */
#include "CompiledUnits.h"

#include "../oneway/ShellWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace CompiledUnits {

QStringList splitCommand(const QString& command)
{
    QStringList out;
    for (const std::string& word : shellWords(command.toStdString()))
        out << QString::fromStdString(word);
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
    // A text that does not parse gives a null document, so this one test refuses both broken JSON
    // and JSON of another shape.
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
        // An absolute file stays as it is; a relative one is taken from the entry's directory:
        // "../top/src/a.cpp" in "/w/build" becomes "/w/top/src/a.cpp".
        const QString source = QDir::cleanPath(directory.absoluteFilePath(entry.value(QLatin1String("file")).toString()));
        const QString relative = top.relativeFilePath(source);
        if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
            continue; // generated into the build folder (moc, resources): none of the program's own ways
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
        // An entry need not have an output; the word after "-o" then names the object, and a "-o"
        // that ends the command is passed over.
        if (object.isEmpty())
            if (const qsizetype o = unit.arguments.indexOf(QLatin1String("-o")); o >= 0 && o + 1 < unit.arguments.size())
                object = unit.arguments[o + 1];
        if (!object.isEmpty())
            unit.object = QDir::cleanPath(directory.absoluteFilePath(object));
        // "CMakeFiles/app.dir/src/a.cpp.o" gives "app"; an object elsewhere matches nothing and
        // leaves the target empty, so the key is the source alone.
        static const QRegularExpression targetFolder(QStringLiteral("CMakeFiles/([^/]+)\\.dir/"));
        unit.target = targetFolder.match(object).captured(1);
        // The first entry of a key wins, and the list keeps the order of the file.
        if (seen.contains(unit.key()))
            continue;
        seen.insert(unit.key());
        units << unit;
    }
    if (units.isEmpty())
        *error = QStringLiteral("%1 names no source of %2").arg(file.fileName(), sourceDir);
    return units;
}

OneUnit checkoutOfOneUnit(const QString& top, const Unit& model, const QString& modelRoot, const QByteArray& text)
{
    OneUnit unit;
    unit.root = top + QStringLiteral("/checkout");
    unit.build = top + QStringLiteral("/build");
    unit.source = unit.root + QStringLiteral("/src/reports/Kept.cpp");
    const auto write = [&unit](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
            return true;
        unit.error = path + QStringLiteral(": ") + file.errorString();
        return false;
    };
    if (!QDir().mkpath(QFileInfo(unit.source).path()) || !QDir().mkpath(unit.build)) {
        unit.error = QStringLiteral("%1: the folders cannot be made").arg(top);
        return unit;
    }
    unit.arguments = model.arguments;
    const qsizetype at = unit.arguments.indexOf(modelRoot + QLatin1Char('/') + model.source);
    // A missing "-o" gives -1 + 1 = 0, which the test below refuses; a "-o" at the end gives the
    // size of the list, refused too.
    const qsizetype out = unit.arguments.indexOf(QLatin1String("-o")) + 1;
    if (at < 0 || out <= 0 || out >= unit.arguments.size()) {
        unit.error = model.source + QStringLiteral(": its command names no source or no object");
        return unit;
    }
    // Replacing a word in place moves no other, so the index of the object still holds.
    unit.arguments.replace(at, unit.source);
    unit.arguments.replace(out, unit.build + QStringLiteral("/Kept.o"));
    const QJsonArray commands { QJsonObject { { "directory", unit.build }, { "file", unit.source },
        { "arguments", QJsonArray::fromStringList(unit.arguments) } } };
    // The commands are written only once the source is, so the error of a failed source is not
    // overwritten.
    if (write(unit.source, text))
        write(unit.build + QStringLiteral("/compile_commands.json"), QJsonDocument(commands).toJson());
    return unit;
}

}
