#pragma once

#include "core/Database/ClipRecord.h"
#include "core/Database/DatabasePool.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QObject;
class StoreRecovery;

// The store's upkeep, one piece after another on a background thread, and the history's two
// clean-ups. Each write of it is short (a slice of a trim, a step of the vacuum, a slice of
// the duplicates), so a capture never waits long for it.
class StoreUpkeep {
public:
    // Keeps `pool`; a clear of the history tells `recovery` of the empty store it puts in place.
    StoreUpkeep(db::DatabasePool &pool, StoreRecovery &recovery);
    // Stops the upkeep and waits for the piece under way.
    ~StoreUpkeep();
    StoreUpkeep(const StoreUpkeep &) = delete;
    StoreUpkeep &operator=(const StoreUpkeep &) = delete;

    // After a save: a trim the save's budget did not finish goes on in slices until the
    // limits hold, and a trim that removed many clips gives the space back.
    void afterTrim(const ClipRecord::RemovedRows &trimmed, int maxItems, int autoDeleteDays);
    // Gives the space deleted rows left in the store back to the system when it is much: a
    // store that frees pages bit by bit (every store made now) does so in small steps; an older
    // one is rebuilt once, at once when what it holds is small, else at a quiet moment (no other
    // write for kQuietMoment), and frees pages bit by bit from then on. The log is then emptied.
    void giveSpaceBack();
    // Blocks until the upkeep asked for so far is done; false when `timeout` passed first.
    bool waitForUpkeep(std::chrono::milliseconds timeout) const;
    // Stops the upkeep between two of its writes; what it did not do waits for the next trim
    // or start. For the program's quit.
    void stopUpkeep();

    // Free space worth giving back: this much, and this share of the store.
    static constexpr qint64 kLeastSpaceGivenBack = 1024 * 1024;
    static constexpr int kLeastSharePercentGivenBack = 20;
    // An older store holding no more than this is rebuilt at once.
    static constexpr qint64 kLargestQuickRebuild = 8 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kQuietMoment{3000};
    // How long one slice of a trim may go on before it lets another write in.
    static constexpr std::chrono::milliseconds kTrimSlice{20};
    // How long one write that merges the search index after a slice of Remove Duplicates goes
    // on; the merge under way at its end finishes first.
    static constexpr std::chrono::milliseconds kSearchIndexMergeStep{10};

    // The history's two clean-ups, each off the calling thread and never holding a capture
    // long, whatever the history's size; the image files of the rows that went are removed once
    // they are gone, still off that thread. `done` gets what went (or the error) on the thread
    // of `context`, and nothing once the context is gone. Call them on the context's thread.
    using RemovalDone = std::function<void(db::AsyncResult<ClipRecord::RemovedRows>)>;
    // Keeps one row per content hash (ClipRecord::removeDuplicates), a slice of the contents
    // at a time.
    void removeDuplicateClips(QObject *context, RemovalDone done);
    // Deletes every clip and image row; folders stay. The store is not emptied row by row: an
    // empty one of the same schema is made beside it and takes its place, with the folders, and
    // with what was copied while it was made; the old file and its space go at once.
    void removeAllClips(QObject *context, RemovalDone done);
    // What removeAllClips() names the empty store while it makes it: beside the store, with
    // this after its name.
    static constexpr const char *kFreshStoreSuffix = ".fresh";
    // The old store file's name once the empty one has taken its place, until its space is back
    // (in the background, a slice at a time).
    static constexpr const char *kClearedStoreSuffix = ".cleared";
    // Removes what a clear of the history beside the store at `storePath` left behind when the
    // program ended in its midst; the old store's space goes back in the background.
    static void removeClearLeftovers(const QString &storePath);

private:
    struct Upkeep;
    // What Clear History clears: the clips up to this id, and those dated up to this text.
    struct ClearedUpTo {
        qint64 lastId = 0;
        QString newest;
    };
    void removeRowsInBackground(QObject *context, std::function<ClipRecord::RemovedRows()> removal, RemovalDone done);
    ClipRecord::RemovedRows removeDuplicatesInSlices();
    ClipRecord::RemovedRows replaceWithEmptyStore(const ClearedUpTo &upTo);
    void startUpkeep();
    void runUpkeep();
    void trimInSlices(int maxItems, int autoDeleteDays);
    void returnFreeSpace();

    db::DatabasePool *m_pool;
    StoreRecovery *m_recovery;
    std::unique_ptr<Upkeep> m_upkeep;
};
