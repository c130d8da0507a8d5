#include "gedcom/PictureReference.h"

#include "model/FTPicture.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

const QString kKeptKind = QStringLiteral("gedcomFileKind");

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isSlash(QChar c)
{
    return c == u'/' || c == u'\\';
}

// The text of a URI with its escapes decoded, each run of them read as UTF-8 (either case of hex). A text that
// names no file leaves empty and says why in `why`: an escape that is none ("%ZZ", "%4", a "%" at the end), escaped
// bytes that are no UTF-8 (cut short, overlong as "%C0%AE", a surrogate), an escaped "/" or "\" (which no name can
// hold, and which would lead elsewhere than the text says), an escaped control character ("%00").
QString decodedEscapes(QStringView text, QString* why)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != u'%') {
            out += text[i++];
            continue;
        }
        const qsizetype start = i;
        QByteArray bytes;
        while (i < text.size() && text[i] == u'%') {
            const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                *why = QStringLiteral("\"%1\" is no escape").arg(text.mid(i, 3));
                return {};
            }
            bytes += char(high * 16 + low);
            i += 3;
        }
        const QStringView escapes = text.mid(start, i - start);
        // Stateless: a sequence cut short at the end of the run is an error, not the start of the next run.
        QStringDecoder utf8(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString chars = utf8(bytes);
        if (utf8.hasError()) {
            *why = QStringLiteral("\"%1\" stands for no UTF-8 text").arg(escapes);
            return {};
        }
        for (const QChar c : chars) {
            if (isSlash(c) || c.category() == QChar::Other_Control) {
                *why = isSlash(c) ? QStringLiteral("\"%1\" stands for a \"%2\" inside a name").arg(escapes, c)
                                  : QStringLiteral("\"%1\" stands for a control character").arg(escapes);
                return {};
            }
        }
        out += chars;
    }
    return out;
}

// Why a path read from the file names no file: a control character in it (a file written by hand, a damaged one).
QString controlCharacterIn(const QString& path)
{
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("it holds a control character (U+%1)")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    return {};
}

// The first step of `path` from `from` on, up to the next slash either way.
QStringView stepAt(QStringView path, qsizetype from)
{
    qsizetype end = from;
    while (end < path.size() && !isSlash(path[end]))
        ++end;
    return path.mid(from, end - from);
}

// The computer of a network path ("\\server\share\x.png", "//server/share/x.png"); empty for any other path.
QString computerOfNetworkPath(QStringView path)
{
    if (path.size() < 3 || !isSlash(path[0]) || !isSlash(path[1]) || isSlash(path[2]))
        return {};
    return stepAt(path, 2).toString();
}

// The length of the prefix of a Windows path that its system takes as it stands ("\\?\C:\x.png",
// "\\.\C:\x.png", either slash); 0 for any other path.
qsizetype windowsPrefixOf(QStringView path)
{
    const bool prefixed = path.size() >= 4 && isSlash(path[0]) && isSlash(path[1])
        && (path[2] == u'?' || path[2] == u'.') && isSlash(path[3]);
    return prefixed ? 4 : 0;
}

// The Windows drive a "file:" URI's path begins with ("/C:/x.png", "C:\x.png"): "C:"; empty for any other path.
QString driveOf(const QString& path)
{
    static const QRegularExpression drive(QStringLiteral("^[/\\\\]?([A-Za-z]:)(?:[/\\\\]|$)"));
    return drive.match(path).captured(1).toUpper();
}

} // namespace

QString PictureReference::kindNamed(const QString& text)
{
    QString kind = text.trimmed().toLower();
    if (const qsizetype at = kind.indexOf(QLatin1String(" alias")); at >= 0)
        kind.truncate(at);
    return kind;
}

QString PictureReference::cleanFilename(const QString& path)
{
    QString clean = path;
    clean.remove(QStringLiteral(":images:"));
    clean.replace(u'\\', u'/');
    while (clean.contains(QLatin1String("//")))
        clean.replace(QLatin1String("//"), QLatin1String("/"));
    if (clean.startsWith(QLatin1String("/.PSF")) || clean.startsWith(QLatin1String("/.psf")))
        clean.remove(0, 5);
    return clean;
}

PictureReference PictureReference::of(const QString& written, bool gedcom7)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(written);
    const bool isFile = match.hasMatch() && match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
    PictureReference reference;
    reference.path = written;
    QString path;
    if (isFile) {
        // "file:/path", "file:///path", or "file://host/path": the host "localhost" (or none) is this computer.
        QStringView rest = QStringView(written).mid(match.capturedLength());
        if (rest.startsWith(QLatin1String("//"))) {
            const qsizetype slash = rest.indexOf(u'/', 2);
            const QStringView host = rest.mid(2, slash < 0 ? -1 : slash - 2);
            if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
                reference.elsewhere = true;
                reference.computer = host.toString();
                return reference;
            }
            rest = slash < 0 ? QStringView() : rest.mid(slash);
        }
        path = decodedEscapes(rest, &reference.notAName);
    } else if (match.hasMatch() && written.mid(match.capturedLength()).startsWith(QLatin1String("//"))) {
        // A web address, in either version: a scheme and "//" (the scheme of a drive letter, "C:", is a letter
        // alone: a path). A scheme without them ("photos:x.jpg") is a name a path can hold.
        reference.elsewhere = true;
        return reference;
    } else {
        // GEDCOM 7's relative reference, its escapes decoded. A path as its computer writes it keeps every character
        // of a name ("%", "#", "?"): GEDCOM 5.5's, and in GEDCOM 7 one with a "\", which no URI holds.
        path = gedcom7 && !written.contains(u'\\') ? decodedEscapes(written, &reference.notAName) : written;
    }
    if (reference.notAName.isEmpty())
        reference.notAName = controlCharacterIn(path);
    if (!reference.notAName.isEmpty())
        return reference;
    if (const qsizetype prefix = windowsPrefixOf(path)) {
        // A path Windows takes as it stands names a file of a Windows computer: of a drive ("\\?\C:\x.png"), of
        // another computer ("\\?\UNC\server\share\x.png") or of a volume by its name.
        const QStringView rest = QStringView(path).mid(prefix);
        const QStringView first = stepAt(rest, 0);
        if (first.compare(QLatin1String("UNC"), Qt::CaseInsensitive) == 0)
            reference.computer = stepAt(rest, first.size() + 1).toString();
        else
            reference.drive = driveOf(rest.toString());
        reference.windows = true;
    } else {
        reference.computer = computerOfNetworkPath(path);
        // A file URI of a drive letter is a Windows computer's file: as a path of this computer it would name a
        // file that no one wrote.
        if (isFile && reference.computer.isEmpty())
            reference.drive = driveOf(path);
    }
    if (reference.windows || !reference.computer.isEmpty() || !reference.drive.isEmpty()) {
        reference.elsewhere = true;
        // A path, not an address: every character of it belongs to the name.
        if (!isFile)
            reference.named = QString(path).replace(u'\\', u'/');
        return reference;
    }
    const QString clean = cleanFilename(path);
    reference.path = clean.isEmpty() ? clean : stepsTaken(clean);
    return reference;
}

QString PictureReference::stepsTaken(const QString& path)
{
    // A Windows drive is a root as "/" is: "C:/../x" is "C:/x", never a step out of a folder called "C:".
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:(?=/|$)"));
    const QString root = drive.match(path).captured(0);
    if (root.isEmpty())
        return withinRoot(QDir::cleanPath(path));
    const QString rest = path.mid(root.size());
    return root + withinRoot(QDir::cleanPath(rest.isEmpty() ? QStringLiteral("/") : rest));
}

QString PictureReference::withinRoot(const QString& cleaned)
{
    QString path = cleaned;
    // Above the root is the root itself: "/../x" is "/x".
    while (path.startsWith(QLatin1String("/../")))
        path.remove(0, 3);
    if (path == QLatin1String("/.."))
        path = QStringLiteral("/");
    return path;
}

QString PictureReference::resolvedFrom(const QString& folder) const
{
    if (keptAsWritten() || path.isEmpty())
        return {};
    if (QDir::isAbsolutePath(path))
        return withinRoot(QDir::cleanPath(path));
    return withinRoot(QDir::cleanPath(QDir(folder).filePath(path)));
}

QString PictureReference::link(const QString& folder) const
{
    if (keptAsWritten() || QDir::isAbsolutePath(path))
        return path;
    // A relative path climbs above the root only through more ".." steps than the folder has: from the root on it
    // names the same file as the path it reaches, which it is kept as.
    const QString joined = QDir::cleanPath(QDir(folder).filePath(path));
    return joined == withinRoot(joined) ? path : withinRoot(joined);
}

QString PictureReference::namedPath() const
{
    if (!keptAsWritten())
        return path;
    if (!named.isEmpty())
        return named;
    // An address's path, decoded where its escapes name characters; a text that names no file, as written.
    const QString written = QString(path).replace(u'\\', u'/');
    if (!notAName.isEmpty())
        return written;
    QString why;
    const QString encoded = QUrl(written).path(QUrl::FullyEncoded);
    const QString decoded = decodedEscapes(encoded, &why);
    return why.isEmpty() ? decoded : encoded;
}

QString PictureReference::kind() const
{
    return kindNamed(QFileInfo(namedPath()).suffix());
}

QString PictureReference::title() const
{
    return QFileInfo(namedPath()).completeBaseName();
}

QString PictureReference::whose() const
{
    if (!computer.isEmpty())
        return QStringLiteral("a file of the computer %1").arg(computer);
    if (!drive.isEmpty())
        return QStringLiteral("a file of the drive %1 of a Windows computer").arg(drive);
    if (windows)
        return QStringLiteral("a file of a Windows computer");
    return {};
}

void PictureReference::keepKindOf(FTPicture* picture, const QString& kind)
{
    picture->setExtraDataValue(kKeptKind, kind);
}

QString PictureReference::keptKindOf(const FTPicture* picture)
{
    return picture->extraDataValue(kKeptKind).toString();
}
