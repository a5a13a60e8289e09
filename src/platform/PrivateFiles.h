#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcPrivateFiles)

namespace platform {

// Keeps what the program stores to the user alone: the clip history holds whatever was copied,
// passwords and private text among it. The folders the program makes are readable by the user
// only (0700) and its files too (0600); what an earlier version left open to others is narrowed
// when the program starts. Any thread.
class PrivateFiles {
public:
    // Makes the folder `path` and every missing folder above it, each private; folders that are
    // there already are left as they are. True when `path` is a folder then.
    static bool makeFolder(const QString &path);
    // Creates `path` empty and private when nothing is there, so that what writes it later keeps
    // those permissions (a save that replaces a file keeps the file's; SQLite gives a store's log
    // the store's). True when something is at `path` then.
    static bool createFile(const QString &path);
    // Replaces `path` whole with `bytes` through a temporary file beside it, which is private from
    // its first byte. False, and why in the system's words in `error`, when any of it fails; the
    // file at `path` is then as it was.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // Copies `from` to a new file `to`, private.
    static bool copy(const QString &from, const QString &to);

    // Takes from `path` and everything below it that this user owns what others may reach: each
    // loses its group and other bits (a folder of 0755 becomes 0700, a file of 0644 0600). Links
    // are neither followed nor changed. Returns how many it narrowed.
    static int narrow(const QString &path);
    // Narrows the program's data and configuration folders: the folders themselves at once, what
    // they hold in the background; says once, in the log, how many it narrowed (nothing when
    // none). The program does so at its start.
    static void narrowProgramFiles();
};

} // namespace platform
