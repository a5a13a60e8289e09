#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace platform {

// What one change of the clipboard offered, taken off the clipboard as it came: the offered
// type names and the raw bytes of the kinds the capture loop takes (file URLs win over an
// image, an image over text; the text is kept beside an image, for an image that cannot be
// decoded). Nothing here is decoded beyond the file list.
struct ClipboardOffer {
    // A text or an image (its bytes as offered) larger than this is not taken off the
    // clipboard: a clip of that size would hold up everything that reads the history.
    static constexpr qint64 kMaxPayloadBytes = 64 * 1024 * 1024;
    // A file list ("text/uri-list") larger than this is not taken either (some 40,000 paths).
    static constexpr qint64 kMaxFileListBytes = 4 * 1024 * 1024;
    // The bound of what only describes the offer: the list of types, a password manager's hint.
    static constexpr qint64 kMaxTypeListBytes = 1024 * 1024;

    enum class Status {
        Read,       // taken off the clipboard; the fields below hold what was offered
        NoOwner,    // nobody holds the clipboard
        Superseded, // the clipboard changed again before this change could be read
        Failed,     // the owner refused, did not answer in time, or went away meanwhile
        TooLarge,   // the payload to capture is over the bound; `oversized` says which and how large
    };

    // A payload left on the clipboard for its size; nothing of it was kept.
    struct Oversized {
        enum class Kind { Text, Image, FileList };
        Kind kind = Kind::Text;
        // The size the owner named, or, when `isExact` is false, the bytes that had arrived
        // when the transfer was stopped (the payload is at least that large).
        qint64 bytes = 0;
        bool isExact = true;
        // The bound it passed.
        qint64 limit = kMaxPayloadBytes;
    };

    Status status = Status::Failed;
    QString failure; // why, when Failed
    // Who offered it, for the log: the owner's window class in quotes, else its window id.
    // Set when the read failed or the payload was too large.
    QString owner;
    // With TooLarge: the file list, the image, or the text when no image was offered. With
    // Read: the text offered beside an image, which is then left empty.
    std::optional<Oversized> oversized;
    QStringList types;
    // A password manager marked the offer: the hint type holding "secret", or the concealed
    // or transient type present. Nothing else is read then.
    bool concealed = false;
    // The local files of "text/uri-list" (else of "x-special/gnome-copied-files"), in offer
    // order.
    QList<QUrl> fileUrls;
    // File URIs of the list that named another computer, left out of `fileUrls`.
    int remoteFileEntries = 0;
    // The bytes of the chosen image type: "image/png" when offered, else the first offered
    // image type that can be decoded. Empty when there are files or no image.
    QByteArray image;
    QString imageType;
    // The plain text as offered (UTF-8, or Latin-1 when `textIsLatin1`). Empty when there are
    // files or no text.
    QByteArray text;
    bool textIsLatin1 = false;
    // Why no text was taken although the owner offered text: it answered with another type,
    // or with bytes that are not text in its type's encoding. Empty otherwise.
    QString refusedText;

    bool isRead() const { return status == Status::Read; }
    // The text decoded; a null string when there is none.
    QString decodedText() const;
};

// The files a file list names, as local file URLs in the list's order.
struct FileUriList {
    QList<QUrl> files;
    // File URIs naming a host other than none or "localhost": another computer's files, left out.
    int remoteEntries = 0;
};

// A "text/uri-list" body read as RFC 2483 has it: one URI a line, lines ended by CRLF or LF,
// "#" lines are comments; empty lines and the NUL bytes some file managers end the list with
// are ignored. Each URI is percent-decoded; only file URIs of this computer are kept.
FileUriList parseUriList(const QByteArray &uriList);
// An "x-special/gnome-copied-files" body: "copy" or "cut" on its first line, then the URIs
// as in "text/uri-list".
FileUriList parseGnomeCopiedFiles(const QByteArray &copiedFiles);

} // namespace platform
