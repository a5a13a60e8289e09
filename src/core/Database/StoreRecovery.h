#pragma once

#include "core/Database/ClipJournal.h"
#include "core/Database/DatabasePool.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// What is done with a damaged store: telling one apart before SQLite sees it, setting it aside
// whole, and, once the program runs, keeping the store whole against files deleted, replaced,
// cut short or robbed of their log by another program, with what the user is told of it.
class StoreRecovery {
public:
    explicit StoreRecovery(db::DatabasePool &pool);
    StoreRecovery(const StoreRecovery &) = delete;
    StoreRecovery &operator=(const StoreRecovery &) = delete;

    // Keeps the store whole from now on: the clips written since its log was last folded in
    // are held (ClipJournal), and a store found deleted, replaced, cut short or robbed of its
    // log, before a write or when its folder changes, is handled as a store replaced under the
    // program: what is left of a damaged one is set aside whole, the store at the path is
    // opened afresh, the clips held are written to it again, and the user is told once by a
    // desktop notification. `beforeQuit` runs as the application quits, before the last look
    // at the files. Call it once, on the thread the application runs on. Throws QuellboxError
    // when the journal cannot be kept.
    void keepWhole(std::function<void()> beforeQuit);
    // An empty store took the place of the one open (the history was cleared): nothing held
    // is written to it again, and it is kept whole as the old one was. Under the pool's writer.
    void storeEmptied();

    // What the user is told when the store was deleted or replaced under the running program,
    // cut short in place (what was left kept as `setAsidePath`), or robbed of its log.
    static QString replacedStoreSummary();
    static QString replacedStoreBody(const QString &path);
    static QString cutShortStoreBody(const QString &path, const QString &setAsidePath);
    static QString removedLogSummary();
    static QString removedLogBody(const QString &path);

    // Whether SQLite's result `code` says the file is no store or a damaged one.
    static bool isDamage(int code);
    // What is wrong with the file at `path` before SQLite sees it; nothing for a file that may
    // be opened as a store (a missing or empty one becomes a new store). Never blocks on what
    // another program put there: a pipe or a device is refused unopened.
    static std::optional<QString> damageOf(const QString &path);
    // "quellbox.db.damaged-<date-time>", made unique; its -wal and -shm take the same name.
    static QString setAsideName(const QString &path, const QDateTime &now);
    // Keeps the damaged store whole under a new name, with the files SQLite keeps beside it
    // when they are its own (`withCompanions`), and says so in the log; gives the new name.
    // Throws QuellboxError when it cannot be moved.
    static QString setAsideDamaged(const QString &path, const QString &damage, const QDateTime &now,
                                   bool withCompanions = true);

private:
    // The pool's fault handler (see keepWhole()).
    void recover(db::FileFault fault);

    db::DatabasePool *m_pool;
    // keepWhole() was called: a store opened afresh gets the journal too.
    std::atomic<bool> m_keptWhole{false};
    // What the journal held when the files went wrong, until it is written to the store again
    // (a recovery that fails is tried again by the next write). Under the pool's writer.
    ClipJournal::Entries m_heldForReplay;
    // Gone with this: the store's watcher belongs to the application, which may outlive the
    // store (a test's), and looks at it only while this lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
