// The one-way check as a build runs it (cmake/OneWay.cmake): a small project of its own, one unit that reaches its
// header through a name a macro makes, built with ninja as the program is. A unit is read again exactly when what
// the compiler read for it changed, a build with nothing to do does nothing, a kept result is taken only for the same
// files, and a build writes nothing outside its folder but the cache a user names. The header opens a standard file
// stream rather than a QFile: what is held here is the build's, the same for any rule, and compiling and reading a
// unit of Qt's headers would cost each of the builds below seconds.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kProject = R"(cmake_minimum_required(VERSION 3.25)
project(Planted CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
include(@ROOT@/cmake/OneWay.cmake)
add_library(planted OBJECT src/reports/Kept.cpp)
kinloom_oneway_results()
)";

const QByteArray kUnit = R"(// Reaches its header by a name a macro makes.
#define STREAM_HEADER "Stream.h"
#include STREAM_HEADER

bool keep(const char* path)
{
    return openIt(path);
}
)";

// The header, its file opened on its third line by a stream of the class given: to read (ifstream) or to write
// (ofstream).
QByteArray header(const char* stream)
{
    return QByteArray("#pragma once\n#include <fstream>\ninline bool openIt(const char* path) { std::") + stream
        + " file(path); return file.good(); }\n";
}

struct Outcome {
    int status = -1;
    QString output;
};

class SmallBuild {
public:
    explicit SmallBuild(const QString& top)
        : m_top(top)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), home());
        for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "KINLOOM_ONEWAY_CACHE", "CCACHE_DIR"})
            m_environment.remove(QString::fromLatin1(name));
        QDir().mkpath(home());
        QDir().mkpath(source() + QStringLiteral("/src/reports"));
        QByteArray project = kProject;
        project.replace("@ROOT@", QByteArray(KINLOOM_SOURCE_DIR));
        TestSupport::writeFile(source() + QStringLiteral("/CMakeLists.txt"), project);
        TestSupport::writeFile(source() + QStringLiteral("/src/reports/Kept.cpp"), kUnit);
    }
    QString home() const { return m_top + QStringLiteral("/home"); }
    QString source() const { return m_top + QStringLiteral("/project"); }
    void nameCache(const QString& folder) { m_environment.insert(QStringLiteral("KINLOOM_ONEWAY_CACHE"), folder); }

    // The header written anew, as an editor saves it.
    void writeHeader(const char* stream)
    {
        TestSupport::writeFile(source() + QStringLiteral("/src/reports/Stream.h"), header(stream));
    }

    Outcome run(const QString& program, const QStringList& arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(m_environment);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        Outcome r;
        if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit)
            r.status = p.exitCode();
        r.output = QString::fromUtf8(p.readAll());
        return r;
    }
    Outcome configure(const QString& build) const
    {
        return run(QStringLiteral(KINLOOM_CMAKE),
            {QStringLiteral("-S"), source(), QStringLiteral("-B"), build, QStringLiteral("-G"), QStringLiteral("Ninja"),
                QStringLiteral("-DCMAKE_MAKE_PROGRAM=" KINLOOM_MAKE_PROGRAM),
                QStringLiteral("-DCMAKE_CXX_COMPILER=" KINLOOM_CXX_COMPILER),
                QStringLiteral("-DKINLOOM_ONEWAY=ON"), QStringLiteral("-DKINLOOM_ONEWAY_PROGRAM=" KINLOOM_ONEWAY_CHECK)});
    }
    Outcome build(const QString& build) const { return run(QStringLiteral(KINLOOM_MAKE_PROGRAM), {QStringLiteral("-C"), build}); }

private:
    QString m_top;
    QProcessEnvironment m_environment;
};

// What the step kept of the unit: how it was read, and where each rule found a second way.
struct Kept {
    QString read;
    QStringList hits;
};

Kept keptIn(const QString& build)
{
    Kept kept;
    const QString text = QString::fromUtf8(
        TestSupport::readFile(build + QStringLiteral("/oneway/units/planted/src/reports/Kept.cpp.result")));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("read ")))
            kept.read = line.mid(5);
        else if (line.startsWith(QLatin1String("hit ")))
            kept.hits << line.mid(4);
        else if (line.startsWith(QLatin1String("error ")))
            kept.hits << line;
    }
    return kept;
}

int readings(const Outcome& outcome) { return int(outcome.output.count(QLatin1String("Reading src/reports/Kept.cpp for a second way"))); }

}

TEST(OneWayBuild, AUnitIsReadAgainExactlyWhenWhatTheCompilerReadForItChanges)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    SmallBuild small(top.path());
    small.writeHeader("ifstream");
    const QString build = top.filePath(QStringLiteral("build"));
    const Outcome configured = small.configure(build);
    ASSERT_EQ(configured.status, 0) << configured.output.toStdString();

    const Outcome first = small.build(build);
    ASSERT_EQ(first.status, 0) << first.output.toStdString();
    EXPECT_EQ(readings(first), 1) << first.output.toStdString();
    Kept kept = keptIn(build);
    EXPECT_FALSE(kept.read.isEmpty());
    EXPECT_NE(kept.read, QStringLiteral("none")) << "the unit names a file opened, in the header it reaches";
    EXPECT_TRUE(kept.hits.isEmpty()) << kept.hits.join(QLatin1Char('\n')).toStdString();

    const Outcome again = small.build(build);
    ASSERT_EQ(again.status, 0);
    EXPECT_TRUE(again.output.contains(QLatin1String("no work to do"))) << again.output.toStdString();

    // The header reached through the macro now opens its file to write: the next build reads the unit once, and
    // finds it.
    small.writeHeader("ofstream");
    const Outcome changed = small.build(build);
    ASSERT_EQ(changed.status, 0) << changed.output.toStdString();
    EXPECT_EQ(readings(changed), 1) << changed.output.toStdString();
    kept = keptIn(build);
    EXPECT_EQ(kept.hits, QStringList {QStringLiteral("file-stream 3 src/reports/Stream.h")});
    EXPECT_TRUE(small.build(build).output.contains(QLatin1String("no work to do")));

    // Nothing outside the build folder.
    EXPECT_TRUE(QDir(small.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(small.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
}

TEST(OneWayBuild, AKeptResultIsTakenOnlyForTheSameFiles)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    SmallBuild small(top.path());
    const QString cache = top.filePath(QStringLiteral("cache"));
    small.nameCache(cache);

    // One build reads the unit as it opens its file to write, then to read: the cache holds both.
    small.writeHeader("ofstream");
    const QString first = top.filePath(QStringLiteral("first"));
    ASSERT_EQ(small.configure(first).status, 0);
    ASSERT_EQ(small.build(first).status, 0);
    EXPECT_EQ(keptIn(first).hits.size(), 1);
    small.writeHeader("ifstream");
    ASSERT_EQ(small.build(first).status, 0);
    EXPECT_TRUE(keptIn(first).hits.isEmpty());

    // Another build of the same files takes what the first found for the text its header has now, and again when the
    // header changes: never what was found for another text of it.
    const QString second = top.filePath(QStringLiteral("second"));
    ASSERT_EQ(small.configure(second).status, 0);
    ASSERT_EQ(small.build(second).status, 0);
    Kept kept = keptIn(second);
    EXPECT_TRUE(kept.read.endsWith(QLatin1String("(kept from before)"))) << kept.read.toStdString();
    EXPECT_TRUE(kept.hits.isEmpty()) << kept.hits.join(QLatin1Char('\n')).toStdString();
    small.writeHeader("ofstream");
    const Outcome changed = small.build(second);
    ASSERT_EQ(changed.status, 0) << changed.output.toStdString();
    EXPECT_EQ(readings(changed), 1);
    kept = keptIn(second);
    EXPECT_TRUE(kept.read.endsWith(QLatin1String("(kept from before)"))) << kept.read.toStdString();
    EXPECT_EQ(kept.hits, QStringList {QStringLiteral("file-stream 3 src/reports/Stream.h")});
    EXPECT_TRUE(QDir(small.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}
