/*
 * Decides whether a newer release exists, where it may be fetched from and under which name it is
 * saved, without doing any transfer itself. Text from the server passes through readVersionFile()
 * or readChecksumFile(), which return an empty value for whatever they do not accept. A version
 * that passes can go to canDownload() and releaseFileName(). On the address side, updateUrl()
 * applies isAllowedUrl() to the configured server, and fileUrl() adds a file name to it.
 */
#include "shell/UpdateCheck.h"

#include "platform/FreeName.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVersionNumber>

const QString UpdateCheck::kUpdateUrlKey = QStringLiteral("updateURL");
const QString UpdateCheck::kDefaultUpdateUrl = QStringLiteral("https://kinloom.org");

namespace {
const QString kReleasePrefix = QStringLiteral("KinloomForVovadid");
const QString kReleaseExtension = QStringLiteral("tar.gz");

// This machine: "localhost", 127.0.0.0/8 or ::1.
bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    // The pattern wants four complete numeric parts, so a host name that merely begins with "127."
    // fails. The loop below then turns away parts such as 256.
    static const QRegularExpression ipv4(QStringLiteral("^127\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch match = ipv4.match(host);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 3; ++i)
        if (match.captured(i).toInt() > 255)
            return false;
    return true;
}

// Splits "V<major>.<minor>" into its two numbers; false unless there are exactly two parts.
bool versionNumbers(const QString& version, long long* major, long long* minor)
{
    if (!version.startsWith(QLatin1Char('V')))
        return false;
    const QStringList parts = version.mid(1).split(QLatin1Char('.'));
    if (parts.size() != 2)
        return false;
    *major = parts[0].toLongLong();
    // The minor part is a decimal fraction: "5" ranks above "45".
    *minor = parts[1].leftJustified(6, QLatin1Char('0'), true).toLongLong();
    return true;
}
}

QString UpdateCheck::installedVersion(const QString& programVersion)
{
    // Parts after the second are dropped, and a text without a leading number gives "V0.0".
    const QVersionNumber number = QVersionNumber::fromString(programVersion);
    return QStringLiteral("V%1.%2").arg(number.majorVersion()).arg(number.minorVersion());
}

bool UpdateCheck::canDownload(const QString& installed, const QString& latest)
{
    long long installedMajor = 0, installedMinor = 0, latestMajor = 0, latestMinor = 0;
    if (!versionNumbers(installed, &installedMajor, &installedMinor)
        || !versionNumbers(latest, &latestMajor, &latestMinor))
        return false;
    if (installedMajor != latestMajor)
        return installedMajor < latestMajor;
    // Minors arrive padded to six digits: "45" is 450000 and "5" is 500000, so V2.5 is offered to
    // V2.45. "1" and "10" both become 100000, so neither is newer than the other.
    return installedMinor < latestMinor;
}

bool UpdateCheck::isReleaseVersion(const QString& version)
{
    // Six minor digits is also the width versionNumbers() pads to, so no digit of an accepted
    // version is cut off there.
    static const QRegularExpression form(QStringLiteral("^V[0-9]{1,6}\\.[0-9]{1,6}$"));
    return form.match(version).hasMatch();
}

QString UpdateCheck::readVersionFile(const QByteArray& data)
{
    if (data.size() > kMaxVersionFileBytes)
        return {};
    // Bytes are checked before trimming, since trimmed() would silently remove a form feed or
    // vertical tab at either end.
    for (const char c : data) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 126 || (u < 32 && c != '\n' && c != '\r' && c != '\t'))
            return {};
    }
    const QString version = QString::fromLatin1(data).trimmed();
    return isReleaseVersion(version) ? version : QString();
}

QString UpdateCheck::releaseFileName(const QString& version)
{
    if (!isReleaseVersion(version))
        return {};
    return QStringLiteral("%1%2.%3").arg(kReleasePrefix, version, kReleaseExtension);
}

QByteArray UpdateCheck::readChecksumFile(const QByteArray& data, const QString& fileName)
{
    if (data.size() > kMaxChecksumFileBytes)
        return {};
    // Group 1 is the digest, group 2 the optional file name; the "*" is sha256sum's mark for
    // binary mode. Because "." does not match a line feed, a file listing several digests is
    // refused rather than read for its first line.
    static const QRegularExpression line(QStringLiteral("^([0-9A-Fa-f]{64})(?:[ \\t]+\\*?(\\S.*?))?[ \\t]*$"));
    const QString text = QString::fromLatin1(data).trimmed();
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch())
        return {};
    // A bare digest leaves this empty and is accepted for `fileName`; a name that is present must
    // match exactly, including case and any folder part.
    const QString named = match.captured(2);
    if (!named.isEmpty() && named != fileName)
        return {};
    return match.captured(1).toLower().toLatin1();
}

QUrl UpdateCheck::updateUrl(QString* error)
{
    QString text = UserDefaults::standard().stringForKey(kUpdateUrlKey).trimmed();
    if (text.isEmpty())
        text = kDefaultUpdateUrl;
    // Strict parsing makes a malformed address invalid instead of repairing it, so isAllowedUrl()
    // refuses it.
    const QUrl url(text, QUrl::StrictMode);
    if (!isAllowedUrl(url, error))
        return {};
    return url;
}

bool UpdateCheck::isAllowedUrl(const QUrl& url, QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("\"%1\" is not a web address.").arg(url.toString()));
    // Tested before the scheme, because the last refusal quotes the whole address and would
    // otherwise show the password.
    if (!url.userInfo().isEmpty())
        return refuse(QStringLiteral("The address of the update server may not hold a user name or password."));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("http") && isLoopback(url.host()))
        return true;
    return refuse(QStringLiteral("The update server must be reached over https: \"%1\".").arg(url.toString()));
}

QUrl UpdateCheck::fileUrl(const QUrl& server, const QString& fileName)
{
    QUrl url = server;
    QString path = url.path();
    // Without the slash, a server path "/kin" would give "/kinversion.txt" instead of
    // "/kin/version.txt". An empty path becomes "/".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + fileName);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString UpdateCheck::downloadFolder(bool make)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    if (make)
        QDir().mkpath(folder);
    return folder;
}

QString UpdateCheck::freeDownloadPath(const QString& folder, const QString& fileName, QString* error)
{
    // "_1" goes before the whole ".tar.gz".
    const QString suffix = QStringLiteral(".") + kReleaseExtension;
    // QFileInfo alone would split "KinloomForVovadidV2.5.tar.gz" into a base ending in ".tar" and
    // the suffix "gz", putting the number before ".gz". Names without the release ending are split
    // at their last dot.
    const bool release = fileName.endsWith(suffix);
    const QString base = release ? fileName.chopped(suffix.size()) : QFileInfo(fileName).completeBaseName();
    const QString extension = release ? kReleaseExtension : QFileInfo(fileName).suffix();
    return FreeName::inFolder(folder, base, extension, -1, error);
}
