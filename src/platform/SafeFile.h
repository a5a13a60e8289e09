#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QFile;

namespace platform {

// Opens files that the user's environment controls (desktop entries, the store, stored images,
// the settings file, icons) so that whatever another program put at the path can neither
// block the reader nor make it read without end: only a regular file (links followed, the
// type checked again on the open descriptor) of at most `maxBytes` is opened, and the open
// itself never waits (a pipe swapped in meanwhile is refused, not waited for). Any thread;
// a regular file is still read from disk, so callers keep such reads off the main thread
// wherever a folder can hold many of them.
//
//   SafeFile::Failure failure;
//   if (const std::optional<QByteArray> bytes = SafeFile::read(path, kMaxBytes, &failure)) ...
//   else if (SafeFile::isFirstRefusal(path, failure.reason)) qCWarning(...) << path << failure.reason;
class SafeFile {
public:
    // Why a file was not opened or read.
    struct Failure {
        enum class Kind {
            Missing,    // nothing is at the path (or a link there leads nowhere)
            NotRegular, // a folder, pipe, device or socket is there
            TooLarge,   // the file holds more than the bound
            Unreadable, // the system refused to open or read it
        };
        Kind kind = Kind::Unreadable;
        QString reason; // in words: "it is not a regular file", "it is larger than N bytes", …
        // Refused for what stands at the path, rather than missing or unreadable.
        bool isRefusal() const { return kind == Kind::NotRegular || kind == Kind::TooLarge; }
    };

    // The file opened for reading, positioned at its start; nothing (and why, in `failure`)
    // when it cannot be opened or is not a regular file of at most `maxBytes`.
    static std::unique_ptr<QFile> open(const QString &path, qint64 maxBytes, Failure *failure = nullptr);
    // The whole file, read as open() opens it; refused as well when it grew past `maxBytes`
    // while it was read.
    static std::optional<QByteArray> read(const QString &path, qint64 maxBytes, Failure *failure = nullptr);

    // Whether `path` is refused for `refusal` for the first time in this process, so that
    // each file's refusal is logged once and not on every later look at it.
    static bool isFirstRefusal(const QString &path, const QString &refusal);

    // Whether `path` is a real folder: neither missing nor a link nor anything else.
    static bool isRealFolder(const QString &path);
};

} // namespace platform
