#pragma once

#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"

#include <QString>
#include <QVariantList>

#include <optional>

class AppState;

namespace db {
class DatabasePool;
}

// Pages clips out of the store into the shared AppState, 30 at a time and newest first, with
// the search text and the folder filter applied in SQL, and soft-deletes clips. Keeps no state
// of its own: the list, the paging flags and the selection live in AppState, so controllers
// are interchangeable. Main thread only; the store work runs off it.
class ThemeClipHistoryController {
public:
    static constexpr int kPageSize = 30;
    // The most clips the list holds: as the strip scrolls on, the pages furthest behind it are
    // let go (selected clips are held), and read again by their place when it comes back.
    static constexpr int kMostLoadedClips = 10 * kPageSize;

    // The statement of one page read (ClipStore::pageQuery()) and its timing label.
    struct PageQuery : ClipStore::PageQuery {
        QString timingLabel;
    };

    // Reads and writes `pool`; the program's store when none is given.
    explicit ThemeClipHistoryController(db::DatabasePool *pool = nullptr);

    // The read of `limit` clips after `from` (from the newest without it), `loaded` clips being
    // in the list already, each clip's content bounded (ClipRecord::pagedColumns()). The text is
    // put together from fixed pieces only; the search text and every number are bound values.
    // The search text matches as ClipStore::pageQuery() says.
    static PageQuery pageQuery(const QString &search, std::optional<qint64> folderId,
                               const std::optional<ClipStore::PageKey> &from, qsizetype loaded, int limit = kPageSize);

    // Reads the next page, after the last clip of the last page read, unless none may follow or
    // one is being read. A page that arrives while no clip is current selects the newest clip
    // (AppState::selectNewestClip()).
    void loadMore(AppState &state) const;
    // Reads the page before the first loaded clip again, when pages before it were let go,
    // unless a page is being read; the pages furthest ahead go in turn.
    void loadEarlier(AppState &state) const;
    // Empties the list and the selection and reads the first page again. A read still running
    // from before is stopped, and what it gave is discarded.
    void resetAndReload(AppState &state) const;
    // Takes the first loaded clip with this uuid out of the list (or the held one) and out of
    // the selection, moves the current clip to its neighbour and marks it deleted in the store.
    // Returns whether the clip was loaded; an unknown uuid changes nothing and writes nothing.
    bool softDeleteClip(const ClipRecord &clip, AppState &state) const;

private:
    db::DatabasePool &pool() const;

    db::DatabasePool *m_pool;
};
