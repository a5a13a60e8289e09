#include "features/ThemeShared/ThemeClipHistoryController.h"

#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipStore.h"
#include "core/GraphemeText.h"
#include "core/TimeMeasurer.h"
#include "platform/BackgroundTasks.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kTimingLabelSearchLength = 20;

} // namespace

ThemeClipHistoryController::ThemeClipHistoryController(db::DatabasePool *pool) : m_pool(pool) {}

db::DatabasePool &ThemeClipHistoryController::pool() const
{
    return m_pool ? *m_pool : AppDatabase::shared().pool();
}

ThemeClipHistoryController::PageQuery ThemeClipHistoryController::pageQuery(const QString &search,
                                                                            std::optional<qint64> folderId,
                                                                            qsizetype offset, int limit)
{
    PageQuery query{ClipStore::pageQuery(search, folderId, offset, limit), {}};
    if (search.isEmpty())
        query.timingLabel = QStringLiteral("load clips from DB (offset=%1 limit=%2)").arg(offset).arg(limit);
    else
        query.timingLabel = QStringLiteral("search clips from DB (q=%1 offset=%2)")
                                .arg(GraphemeText::prefix(search, kTimingLabelSearchLength))
                                .arg(offset);
    return query;
}

void ThemeClipHistoryController::loadMore(AppState &state) const
{
    if (!state.hasMore() || state.isLoading())
        return;
    state.setIsLoading(true);

    const PageQuery query = pageQuery(state.searchQuery(), state.selectedFolderId(), state.clips().size());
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
            state.editClips([&rows](QList<ClipRecord> &clips) { clips.append(rows); });
            state.setHasMore(rows.size() == kPageSize);
            state.setIsLoading(false);
            if (!state.selectedClipId())
                state.selectNewestClip();
        });
}

void ThemeClipHistoryController::resetAndReload(AppState &state) const
{
    state.startNewPageGeneration();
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
    if (found == clips.cend())
        return false;
    const qsizetype position = found - clips.cbegin();
    const QString uuid = clip.uuid;

    state.editClips([position](QList<ClipRecord> &list) { list.removeAt(position); });
    if (state.clips().isEmpty())
        state.setSelectedClipId(std::nullopt);
    else
        state.setSelectedClipId(state.clips().at(std::min(position, state.clips().size() - 1)).uuid);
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
