// The rules of the update check: comparing versions, reading the version and checksum files, the addresses the
// check may use, and where a downloaded release goes.
#include "shell/UpdateCheck.h"

#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::readFile;


TEST(UpdateCheck, CanDownloadOnlyANewerVersionOfTheForm_V_Major_Minor)
{
    struct Case {
        const char* installed;
        const char* latest;
        bool offered;
    };
    const Case cases[] = {
        {"V2.5", "V2.45", false}, // the minor parts compare as fractions: .5 > .45
        {"V2.45", "V2.5", true},
        {"V2.9", "V3.0", true},
        {"V3.0", "V2.9", false},
        {"V2.6", "V2.6", false},
        {"V2.6", "V2.60", false}, // the same fraction
        {"V2.05", "V2.5", true},
        {"V10.0", "V9.9", false}, // majors compare as numbers, not text
        {"V2.6.1", "V2.7", false}, // three parts never compare
        {"V2.6", "V2.7.0", false},
        {"2.6", "V2.7", false}, // no "V"
        {"V2.6", "2.7", false},
        {"V2.6", "", false},
        {"V2", "V3", false}, // one part
        {"V2.1234567", "V2.1234568", false}, // only six places of the fraction count
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateCheck::canDownload(c.installed, c.latest), c.offered) << c.installed << " / " << c.latest;
}

TEST(UpdateCheck, TheInstalledVersionIsVWithMajorAndMinorOfTheProgram)
{
    EXPECT_EQ(UpdateCheck::installedVersion("0.1.0"), "V0.1");
    EXPECT_EQ(UpdateCheck::installedVersion("2.45.3"), "V2.45");
    EXPECT_EQ(UpdateCheck::installedVersion("3"), "V3.0");
    EXPECT_TRUE(UpdateCheck::isReleaseVersion(UpdateCheck::installedVersion()));
}

TEST(UpdateCheck, TheVersionFileIsOneShortLineOfAsciiHoldingAVersion)
{
    struct Case {
        QByteArray data;
        const char* version;
    };
    const Case cases[] = {
        {"V2.6\r\n", "V2.6"},
        {"  V2.6\n\n", "V2.6"},
        {"\tV12.345 ", "V12.345"},
        {"", ""}, // an empty file is no answer
        {"\r\n", ""},
        {"V2.6" + QByteArray(61, ' '), ""}, // 65 bytes
        {"V2.6" + QByteArray(60, ' '), "V2.6"}, // 64 bytes
        {"<html><body>Not found</body></html>", ""},
        {"V2.6\nV2.7\n", ""},
        {"V2.6.1", ""},
        {"v2.6", ""},
        {QByteArray("V2.6\0", 5), ""},
        {QByteArray("V2.6\xc2\xa0"), ""}, // not ASCII
        {"V../../x.1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateCheck::readVersionFile(c.data), c.version) << c.data.toStdString();
}

TEST(UpdateCheck, TheReleaseIsNamedOnlyFromAReleaseVersion)
{
    EXPECT_EQ(UpdateCheck::releaseFileName("V2.6"), "KinloomForVovadidV2.6.tar.gz");
    EXPECT_EQ(UpdateCheck::releaseFileName("V2.6/../../.bashrc"), "");
    EXPECT_EQ(UpdateCheck::releaseFileName(""), "");
}

TEST(UpdateCheck, TheChecksumFileGivesADigestForTheReleaseOnly)
{
    const QByteArray digest = QCryptographicHash::hash("release", QCryptographicHash::Sha256).toHex();
    const QString name = "KinloomForVovadidV2.6.tar.gz";
    EXPECT_EQ(UpdateCheck::readChecksumFile(digest, name), digest);
    EXPECT_EQ(UpdateCheck::readChecksumFile(digest.toUpper() + "  " + name.toLatin1() + "\n", name), digest);
    EXPECT_EQ(UpdateCheck::readChecksumFile(digest + " *" + name.toLatin1(), name), digest);
    EXPECT_EQ(UpdateCheck::readChecksumFile(digest + "  other.tar.gz", name), "");
    EXPECT_EQ(UpdateCheck::readChecksumFile(digest.left(63), name), "");
    EXPECT_EQ(UpdateCheck::readChecksumFile("", name), "");
    EXPECT_EQ(UpdateCheck::readChecksumFile(digest + "\n" + digest, name), "");
    EXPECT_EQ(UpdateCheck::readChecksumFile(QByteArray(2000, 'a'), name), "");
}

TEST(UpdateCheck, TheServerIsReachedOverHttpsOrOnThisMachineWithoutCredentials)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://kinloom.org", true},
        {"https://example.org/updates/", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.1.2.3", true},
        {"http://localhost:1234/x", true},
        {"http://[::1]:80", true},
        {"http://kinloom.org", false},
        {"http://127.0.0.1.example.org", false},
        {"http://10.0.0.1", false},
        {"ftp://updates:secret@kinloom.org", false},
        {"ftp://kinloom.org", false},
        {"https://updates:secret@kinloom.org", false},
        {"https://user@kinloom.org", false},
        {"file:///etc/passwd", false},
        {"kinloom.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_EQ(UpdateCheck::isAllowedUrl(QUrl(c.url), &why), c.allowed) << c.url;
        EXPECT_EQ(why.isEmpty(), c.allowed) << c.url;
    }
}

TEST(UpdateCheck, TheServerComesFromTheUserDefaultsAndFilesSitBesideTheVersionFile)
{
    TestSupport::useFreshDefaults();
    EXPECT_EQ(UpdateCheck::updateUrl().toString(), UpdateCheck::kDefaultUpdateUrl);
    UserDefaults::standard().setString(UpdateCheck::kUpdateUrlKey, "http://kinloom.org");
    QString why;
    EXPECT_FALSE(UpdateCheck::updateUrl(&why).isValid());
    EXPECT_FALSE(why.isEmpty());
    UserDefaults::standard().setString(UpdateCheck::kUpdateUrlKey, "https://kinloom.org/releases?x=1#top");
    const QUrl server = UpdateCheck::updateUrl();
    EXPECT_EQ(UpdateCheck::fileUrl(server, "version.txt").toString(), "https://kinloom.org/releases/version.txt");
    EXPECT_EQ(UpdateCheck::fileUrl(QUrl("https://kinloom.org"), "version.txt").toString(),
              "https://kinloom.org/version.txt");
}

TEST(UpdateCheck, ADownloadTakesTheFirstFreeName)
{
    QTemporaryDir dir(TestSupport::tempRoot() + "/place-XXXXXX");
    const QString name = "KinloomForVovadidV2.6.tar.gz";
    EXPECT_EQ(UpdateCheck::freeDownloadPath(dir.path(), name), dir.filePath(name));
    ASSERT_TRUE(TestSupport::writeFile(dir.filePath(name), "the user's own file"));
    QString error;
    const QString first = UpdateCheck::freeDownloadPath(dir.path(), name, &error);
    EXPECT_EQ(first, dir.filePath("KinloomForVovadidV2.6_1.tar.gz")) << error.toStdString();
    ASSERT_TRUE(TestSupport::writeFile(first, "first"));
    EXPECT_EQ(UpdateCheck::freeDownloadPath(dir.path(), name), dir.filePath("KinloomForVovadidV2.6_2.tar.gz"));
    EXPECT_EQ(UpdateCheck::freeDownloadPath(dir.path(), "notes.txt"), dir.filePath("notes.txt"));
}
