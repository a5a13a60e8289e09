#include "features/ThemeShared/ThemeClipHistoryController.h"

#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipStore.h"
#include "core/GraphemeText.h"
#include "core/TimeMeasurer.h"
#include "features/ThemeShared/ClipThumbnails.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "platform/BackgroundTasks.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace {

constexpr int kTimingLabelSearchLength = 20;

} // namespace

ThemeClipHistoryController::ThemeClipHistoryController(db::DatabasePool *pool) : m_pool(pool) {}

db::DatabasePool &ThemeClipHistoryController::pool() const
{
    return m_pool ? *m_pool : AppDatabase::shared().pool();
}

ThemeClipHistoryController::PageQuery
ThemeClipHistoryController::pageQuery(const QString &search, std::optional<qint64> folderId,
                                      const std::optional<ClipStore::PageKey> &from, qsizetype loaded, int limit)
{
    const qsizetype offset = loaded;
    PageQuery query{ClipStore::pageQuery(search, folderId, from, limit), {}};
    if (search.isEmpty())
        query.timingLabel = QStringLiteral("load clips from DB (offset=%1 limit=%2)").arg(offset).arg(limit);
    else
        query.timingLabel = QStringLiteral("search clips from DB (q=%1 offset=%2)")
                                .arg(GraphemeText::prefix(search, kTimingLabelSearchLength))
                                .arg(offset);
    return query;
}

namespace {

// Takes the clips that came in out of the held ones, and holds the selected ones of `leaving`
// (clips let go at one end of the window). The pictures of the others go with them.
void holdSelected(AppState &state, const QList<ClipRecord> &arriving, const QList<ClipRecord> &leaving)
{
    QStringList unseen;
    for (const ClipRecord &clip : leaving) {
        if (clip.clipType == ClipRecord::kTypeImage && clip.uuid != state.selectedClipId() &&
            !state.selectedClipIds().contains(clip.uuid)) {
            unseen.append(clip.uuid);
            ThemeClipCardLogic::imageDataCache().remove(clip.uuid);
        }
    }
    ClipThumbnails::forget(unseen);
    if (state.heldClips().isEmpty() && state.selectedClipIds().isEmpty() && !state.selectedClipId())
        return;
    QList<ClipRecord> held = state.heldClips();
    held.removeIf([&arriving](const ClipRecord &clip) {
        return std::any_of(arriving.cbegin(), arriving.cend(),
                           [&clip](const ClipRecord &row) { return row.uuid == clip.uuid; });
    });
    for (const ClipRecord &clip : leaving) {
        if (clip.uuid == state.selectedClipId() || state.selectedClipIds().contains(clip.uuid))
            held.append(clip);
    }
    state.setHeldClips(std::move(held));
}

// How many loaded clips go, from the end away from where `page` comes in, so the list keeps
// at most kMostLoadedClips.
qsizetype leavingCount(const QList<ClipRecord> &loaded, const QList<ClipRecord> &page)
{
    return std::clamp<qsizetype>(loaded.size() + page.size() - ThemeClipHistoryController::kMostLoadedClips, 0,
                                 loaded.size());
}

// `first` then `second` in a list of exactly their size. A list grown from a copy of the last
// one keeps the room of the clips let go at its front and adds the page's: it would grow by a
// page with every page the strip scrolls through, however few clips it holds.
QList<ClipRecord> joined(const QList<ClipRecord> &first, const QList<ClipRecord> &second)
{
    QList<ClipRecord> list;
    list.reserve(first.size() + second.size());
    std::copy(first.cbegin(), first.cend(), std::back_inserter(list));
    std::copy(second.cbegin(), second.cend(), std::back_inserter(list));
    return list;
}

} // namespace

void ThemeClipHistoryController::loadMore(AppState &state) const
{
    // While the store is brought up to date its columns may not be there yet: the list is read
    // once the update is over, which announces a change of the store.
    if (!state.hasMore() || state.isLoading() || state.isUpdatingHistory())
        return;
    state.setIsLoading(true);

    const PageQuery query =
        pageQuery(state.searchQuery(), state.selectedFolderId(), state.nextPageKey(), state.clips().size());
    const quint64 generation = state.pageGeneration();
    QElapsedTimer timer;
    timer.start();
    QPointer<AppState> target(&state);
    pool().asyncRead(
        &state, [page = ClipStore::PageQuery(query)](db::Connection &db) { return ClipStore::readPage(db, page); },
        [target, generation, label = query.timingLabel, timer](db::ReadResult<QList<ClipRecord>> result) {
            TimeMeasurer::writeLine(label, std::chrono::nanoseconds(timer.nsecsElapsed()), !result.ok());
            if (!target)
                return;
            AppState &state = *target;
            // A reset came after this read began: its rows belong to an earlier search or
            // folder, and the loading flag now belongs to the read the reset started.
            if (state.pageGeneration() != generation)
                return;
            if (!result.ok()) {
                state.setIsLoading(false);
                return;
            }
            const QList<ClipRecord> &rows = *result.value;
            if (!rows.isEmpty())
                state.setNextPageKey(ClipStore::keyOf(rows.last()));
            // The pages furthest behind go, as one change with the page that came.
            const QList<ClipRecord> &loaded = state.clips();
            const qsizetype leaving = leavingCount(loaded, rows);
            holdSelected(state, rows, loaded.first(leaving));
            QList<ClipRecord> clips = joined(loaded.sliced(leaving), rows);
            if (leaving > 0) {
                state.setHasEarlier(true);
                state.setEarlierPageKey(ClipStore::keyOf(clips.first()));
            }
            state.setClips(std::move(clips));
            state.setHasMore(rows.size() == kPageSize);
            state.setIsLoading(false);
            if (!state.selectedClipId())
                state.selectNewestClip();
        },
        state.pageReadCancel());
}

void ThemeClipHistoryController::loadEarlier(AppState &state) const
{
    if (!state.hasEarlier() || !state.earlierPageKey() || state.isLoading() || state.isUpdatingHistory())
        return;
    state.setIsLoading(true);
    const ClipStore::PageQuery query = ClipStore::pageQuery(
        state.searchQuery(), state.selectedFolderId(), state.earlierPageKey(), kPageSize, ClipStore::Toward::Newer);
    const quint64 generation = state.pageGeneration();
    QPointer<AppState> target(&state);
    pool().asyncRead(
        &state, [query](db::Connection &db) { return ClipStore::readPage(db, query); },
        [target, generation](db::ReadResult<QList<ClipRecord>> result) {
            if (!target || target->pageGeneration() != generation)
                return;
            AppState &state = *target;
            if (!result.ok()) {
                state.setIsLoading(false);
                return;
            }
            const QList<ClipRecord> &rows = *result.value;
            state.setHasEarlier(rows.size() == kPageSize);
            if (!rows.isEmpty())
                state.setEarlierPageKey(ClipStore::keyOf(rows.first()));
            // The pages furthest ahead go, to be read again as the strip comes back to them.
            const QList<ClipRecord> &loaded = state.clips();
            const qsizetype leaving = leavingCount(loaded, rows);
            holdSelected(state, rows, loaded.last(leaving));
            QList<ClipRecord> clips = joined(rows, loaded.first(loaded.size() - leaving));
            if (leaving > 0) {
                state.setHasMore(true);
                state.setNextPageKey(ClipStore::keyOf(clips.last()));
            }
            state.setClips(std::move(clips));
            state.setIsLoading(false);
        },
        state.pageReadCancel());
}

void ThemeClipHistoryController::resetAndReload(AppState &state) const
{
    state.startNewPageGeneration();
    state.setNextPageKey(std::nullopt);
    state.setEarlierPageKey(std::nullopt);
    state.setHasEarlier(false);
    state.setClips({});
    state.setHasMore(true);
    state.setIsLoading(false);
    state.setSelectedClipId(std::nullopt);
    state.setSelectedClipIds({});
    loadMore(state);
}

bool ThemeClipHistoryController::softDeleteClip(const ClipRecord &clip, AppState &state) const
{
    const QList<ClipRecord> &clips = state.clips();
    const auto found = std::find_if(clips.cbegin(), clips.cend(),
                                    [&clip](const ClipRecord &loaded) { return loaded.uuid == clip.uuid; });
    const bool held = std::any_of(state.heldClips().cbegin(), state.heldClips().cend(),
                                  [&clip](const ClipRecord &kept) { return kept.uuid == clip.uuid; });
    if (found == clips.cend() && !held)
        return false;
    const QString uuid = clip.uuid;

    if (found != clips.cend()) {
        const qsizetype position = found - clips.cbegin();
        state.editClips([position](QList<ClipRecord> &list) { list.removeAt(position); });
        if (state.clips().isEmpty())
            state.setSelectedClipId(std::nullopt);
        else
            state.setSelectedClipId(state.clips().at(std::min(position, state.clips().size() - 1)).uuid);
    } else if (state.selectedClipId() == uuid) {
        // Held, its page let go: the current clip moves to the first one loaded.
        state.setSelectedClipId(state.clips().isEmpty() ? std::nullopt
                                                        : std::optional<QString>(state.clips().first().uuid));
    }
    // A deleted clip stays out of the selection, so nothing pastes or counts a clip that is gone.
    if (state.selectedClipIds().contains(uuid))
        state.editSelectedClipIds([&uuid](QStringList &ids) { ids.removeAll(uuid); });

    db::DatabasePool *target = &pool();
    platform::BackgroundTasks::start([target, uuid] {
        try {
            target->write([&uuid](db::Connection &db) { ClipStore::softDelete(db, uuid); });
        } catch (const std::exception &) {
            // The clip is already out of the list; it comes back at the next reload.
        }
    });
    return true;
}
