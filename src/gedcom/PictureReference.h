#pragma once

#include <QString>

class FTPicture;

// Where the file a picture's FILE line names lies, as the file's version writes it; the import reads every picture
// reference through it, and the export tells by it the kind of file a reference it writes back names, as the import
// reads it again.
//
// GEDCOM 7 writes a URI reference: a percent escape stands for the character it encodes, and a "file:" URI for its
// path. GEDCOM 5.5 writes a path (cleanFilename), as does a GEDCOM 7 file that writes one with a "\" (which no URI
// holds): every character of it ("%", "#", "?") is part of a name there. Only a text that a scheme and "//" begin
// ("https://...", "file://...") is read as an address, in either version, and a "file:" URI alike in both. In either, a "file:" URI of a host other than "localhost" (in any case) or none, a network path
// ("\\server\share\x.png", "//server/share/x.png"), a "file:" URI of a Windows drive ("file:///C:/x.png") and a path
// that Windows takes as it stands ("\\?\C:\x.png", "\\?\UNC\server\share\x.png") name another computer's file. A
// reference whose text names no file any computer can have (an escape that is none, escapes that are no UTF-8 or stand
// for a "/" or "\" inside a name, a control character) is kept as written, with the reason. A path is kept with its
// "." and ".." steps taken ("%2e%2e" as any other spelling of ".."), so that it never names more or another than the
// text said; a step above the root stays at the root ("/../x.png" is "/x.png", and a Windows drive is a root too:
// "C:\..\..\x.png" is "C:/x.png"), and so does a relative path's, read from the GEDCOM file's folder ("../../../x.png"
// from "/home" is "/x.png").
//
//   const PictureReference ref = PictureReference::of("media/Bront%C3%AB.jpg", true);
//   ref.path;    // "media/Brontë.jpg"
//   ref.kind();  // "jpg"
struct PictureReference {
    QString path;            // the path, relative to the GEDCOM file's folder when not absolute; or as written
    bool elsewhere = false;  // a file elsewhere than on this computer: the address as written
    QString computer;        // the host of another computer's file; empty for a web address
    QString drive;           // the Windows drive of another computer's file ("C:")
    QString notAName;        // why the text, kept as written, names no file
    bool windows = false;    // a path Windows takes as it stands ("\\?\..."), of another computer's file
    QString named;           // the path of another computer's file written as a path, with "/" for "\"; else empty

    static PictureReference of(const QString& written, bool gedcom7);

    // The file of this computer the path names, read from `folder` (the GEDCOM file's) when relative: absolute, its
    // steps taken, none above the root. Empty for a reference kept as written.
    QString resolvedFrom(const QString& folder) const;
    // The path a picture keeps of a file not found: the path as read, relative to the GEDCOM file's folder where it
    // is; or, for a relative path whose ".." steps climb above the root, the absolute path it names from `folder`,
    // which no other folder would read otherwise.
    QString link(const QString& folder) const;
    // A path cleaned of its steps (QDir::cleanPath) with those that lead above the root taken off: "/../x" is "/x".
    static QString withinRoot(const QString& cleaned);
    // A path (with "/" for "\\") with its steps taken, none above its root, "/" or a Windows drive: "C:/../x" is
    // "C:/x".
    static QString stepsTaken(const QString& path);

    bool keptAsWritten() const { return elsewhere || !notAName.isEmpty(); }
    // The file's kind by the extension of its name ("jpg"); empty for a name without one.
    QString kind() const;
    // The file's name without its extension, to title the picture ("x" of "\\server\share\x.png").
    QString title() const;
    // The path; of another computer's file written as a path, that path ("//server/Family #2/x.png"); of an
    // address, its path read as a URI ("/share/x.png" of "https://example.org/share/x.png?size=2#face").
    QString namedPath() const;
    // Whose file an address elsewhere names, for the log ("a file of the computer server"); empty for a web address.
    QString whose() const;

    // The path as other programs write it, made a plain path: ":images:" out, "\\" as "/", one "/" for a run of
    // them, a leading "/.PSF" off.
    static QString cleanFilename(const QString& path);
    // The kind of file a format or extension names: lower case, " alias" (a link in a pictures folder) cut off.
    static QString kindNamed(const QString& text);
    // The kind a picture without a file was given by the FORM of the file it came from, where the name it keeps
    // tells none: kept with the picture, for the export to write it back. Empty for any other picture.
    static void keepKindOf(FTPicture* picture, const QString& kind);
    static QString keptKindOf(const FTPicture* picture);
};
