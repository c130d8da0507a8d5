#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class AnselTable;

// The character sets a GEDCOM file may be written in: which one a file's bytes are in (its byte-order mark, the
// zero bytes of UTF-16, the header's CHAR line, the bytes themselves), and the decoders (ANSEL's table is
// AnselTable's). Every decoder checks its bounds, turns each malformed sequence into U+FFFD and never puts a NUL
// into the text, so no byte of a damaged file can corrupt the lines around it. GedcomFileReader splits the text
// into lines and records.
class GedcomTextDecoder {
public:
    // The character-set codes of an import (the values are kept in stored load information).
    enum Encoding : unsigned {
        Undetermined = 0,
        ASCII = 1,
        UTF8 = 4,
        Unicode = 10,  // UTF-16 with a byte-order mark
        CP1252 = 12,
        MacRoman = 30,
        CP437 = 437,   // IBM PC (DOS)
        ANSEL = 9999,
        UTF16BE = 0x90000100,  // UTF-16 without byte-order mark, told by its zero bytes
        UTF16LE = 0x94000100,
    };

    // The decoder's name for messages ("UTF-8", "Windows CP1252 (Latin 1)", ...).
    static QString encodingName(unsigned code);

    // ---- Which character set ----
    // The character-set code of the file's bytes (0 when undetermined: no header first). `headerLines` receives
    // the header lines read for it, `alerts` the messages the user should see, `why` (for a set the header does
    // not name) the line for the log that says which set was taken and why.
    static unsigned getEncoding(QByteArrayView bytes, QStringList* headerLines = nullptr,
                                QStringList* alerts = nullptr, QString* why = nullptr);
    // The header's lines from the raw bytes (each byte one character): CR and LF end lines, empty
    // lines are skipped, leading blanks dropped; stops before the next level-0 line.
    static QStringList fileHeaderRecord(QByteArrayView bytes);
    // The same for decoded text (a UTF-16 file's).
    static QStringList headerLinesOfText(QStringView text);
    // UTF-16, with or without its byte-order mark: decoded as a whole, never cleaned byte by byte.
    static bool isUtf16(unsigned code);
    // The decoder for a file's bytes in `encoding`: that one, but for ASCII bytes that are not all ASCII, which the
    // lossy generic decoder (Windows CP1252) reads, after `alert` (may be null) receives what the user is told.
    static unsigned decoderFor(unsigned encoding, QByteArrayView bytes, const QString& path, QString* alert = nullptr);

    // ---- Decoding ----
    // The bytes decoded with `decoder` (a code above, UTF-16 aside): ANSEL by `ansel` (`gene`: the quirk of the
    // program that wrote ANSEL its own way, AnselTable::decode), UTF-8 skipping a byte-order mark `atStart`.
    // Messages and line numbers as the decoders below take them.
    static QString decode(unsigned decoder, QByteArrayView bytes, const AnselTable& ansel, bool gene, bool atStart,
                          QStringList* messages = nullptr, const std::vector<int>* lineNumbers = nullptr);

    // A damaged file can hold an error in every byte: a list of messages stops growing at this
    // size, with one last message saying that more were found.
    static constexpr int kMaxMessages = 50000;
    // Whether another message may go into the list; adds the closing message when it is full.
    static bool roomForMessage(QStringList* messages);

    // UTF-8; a leading byte-order mark is skipped (unless the bytes are not the start of the text).
    // Each malformed or truncated sequence becomes one U+FFFD and a message "UTF-8 encoding error in
    // line N, K chars = XX YY". `lineNumbers`, when given, turns the line of the bytes into the line
    // of the user's file.
    static QString decodeUtf8(QByteArrayView bytes, QStringList* messages = nullptr,
                              const std::vector<int>* lineNumbers = nullptr, bool skipByteOrderMark = true);
    // UTF-16 with its byte-order mark when it has one, else in the given byte order. Unpaired
    // surrogates and a lone last byte become U+FFFD.
    static QString decodeUtf16(QByteArrayView bytes, bool bigEndian, QStringList* messages = nullptr);
    static QString decodeCp1252(QByteArrayView bytes);
    static QString decodeMacRoman(QByteArrayView bytes);
    static QString decodeCp437(QByteArrayView bytes);
    // Whether the bytes hold at least one character above ASCII and are valid UTF-8 throughout.
    static bool isUtf8BeyondAscii(QByteArrayView bytes);
    // Strict 7-bit ASCII: fails (answers a null string) at the first byte above 127.
    static QString decodeAscii(QByteArrayView bytes);
};
