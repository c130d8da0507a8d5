#pragma once

// What the build compiles now, read from its own compile_commands.json: each source with its object and the
// arguments of its compiler. A folder of objects holds what earlier builds left too (a file deleted or reverted keeps
// its object until a clean build); the compile commands name only the sources of the build as it is configured.
#include <QList>
#include <QString>
#include <QStringList>

namespace CompiledUnits {

struct Unit {
    QString source; // relative to the checkout ("src/..." or "tests/...")
    QString object; // absolute
    QString target; // the target it is compiled for (as its object's folder names it), empty if none does
    // The unit among those of its source: its target's and its source's names (a source compiled for several targets
    // is as many units, each with its own command).
    QString key() const { return target.isEmpty() ? source : target + QLatin1Char('/') + source; }
    QStringList arguments; // the compiler first
    QString command; // as the build recorded it (its "command", or its "arguments" a line each)
};

// Every unit of the build in `buildDir` whose source lies in the checkout `sourceDir`, a source compiled for several
// targets once for each; `error` says why there are none when the commands cannot be read.
QList<Unit> read(const QString& buildDir, const QString& sourceDir, QString* error);

// A command line split as the shell would split it (quotes and backslashes).
QStringList splitCommand(const QString& command);

// A checkout of one unit under `top`: "checkout/src/reports/Kept.cpp" holding `text`, and a folder "build" whose
// compile_commands.json compiles it as `model` (of the checkout `modelRoot`) is compiled, its object
// "build/Kept.o". For the tests of what a kept result or object says once its unit is written again.
struct OneUnit {
    QString root;
    QString build;
    QString source;
    QStringList arguments; // the compiler first
    QString error; // empty when the checkout was made
};
OneUnit checkoutOfOneUnit(const QString& top, const Unit& model, const QString& modelRoot, const QByteArray& text);

}
