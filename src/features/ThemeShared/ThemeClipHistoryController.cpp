#include "features/ThemeShared/ThemeClipHistoryController.h"

#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/GraphemeText.h"
#include "core/TimeMeasurer.h"
#include "platform/BackgroundTasks.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kTimingLabelSearchLength = 20;

// The search text as a LIKE pattern that matches only itself: the user looks for "100%" or
// "snake_case" as typed, so the wildcards and the escape character lose their meaning.
QString likeLiteral(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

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
    PageQuery query;
    // A page holds each clip's content only up to a bound; the cards draw the preview.
    query.arguments.append(QVariant::fromValue(qint64(ClipRecord::kPagedContentLimit)));
    const QString select = QStringLiteral("SELECT ") + ClipRecord::pagedColumns() + QStringLiteral(" FROM clips");
    if (search.isEmpty()) {
        query.sql = select + QStringLiteral(" WHERE is_deleted = 0");
        query.timingLabel = QStringLiteral("load clips from DB (offset=%1 limit=%2)").arg(offset).arg(limit);
    } else {
        query.sql = select + QStringLiteral(" WHERE is_deleted = 0 AND text_preview LIKE ? ESCAPE '\\'");
        query.arguments.append(QLatin1Char('%') + likeLiteral(search) + QLatin1Char('%'));
        query.timingLabel = QStringLiteral("search clips from DB (q=%1 offset=%2)")
                                .arg(GraphemeText::prefix(search, kTimingLabelSearchLength))
                                .arg(offset);
    }
    if (folderId) {
        query.sql += QStringLiteral(" AND folder_id = ?");
        query.arguments.append(QVariant::fromValue(*folderId));
    }
    query.sql += QStringLiteral(" ORDER BY created_at DESC LIMIT ? OFFSET ?");
    query.arguments.append(limit);
    query.arguments.append(QVariant::fromValue(qint64(offset)));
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
        &state,
        [sql = query.sql, arguments = query.arguments](db::Connection &db) {
            QList<ClipRecord> rows;
            for (const db::Row &row : db.fetchAll(sql, arguments))
                rows.append(ClipRecord::fromRow(row));
            return rows;
        },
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
                selectNewestClip(state);
        });
}

void ThemeClipHistoryController::selectNewestClip(AppState &state)
{
    if (state.clips().isEmpty())
        return;
    const QString newest = state.clips().first().uuid;
    state.setSelectedClipIds({newest});
    state.setSelectedClipId(newest);
}

void ThemeClipHistoryController::selectNewestClipUnlessSelected(AppState &state)
{
    if (state.selectedClipIds().isEmpty())
        selectNewestClip(state);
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
            target->write([&uuid](db::Connection &db) {
                db.execute(QStringLiteral("UPDATE clips SET is_deleted = 1 WHERE uuid = ?"), {uuid});
            });
        } catch (const std::exception &) {
            // The clip is already out of the list; it comes back at the next reload.
        }
    });
    return true;
}
