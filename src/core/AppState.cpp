/*
 * Holds the window's shared state for the QML views: the loaded clips with a uuid index, the clips
 * held for selection, the folders, the selection, dialog flags and the AI result. Setters go
 * through assign(), which emits a property's change signal only when the value differs. The theme
 * and the history-update flag follow SettingsManager and AppNotifications. The Variant accessors
 * translate optional ids and the AI result to and from QML, where null stands for none.
 */
#include "core/AppState.h"

#include "core/AppNotifications.h"
#include "core/Database/AppDatabase.h"
#include "core/Folders/FolderId.h"
#include "core/Settings/SettingsManager.h"
#include "core/ViewWiring.h"

#include <QDebug>

namespace {

// Stores `value` and emits `changed` only when it differs from the current one.
template <typename T> void assign(AppState *state, T &field, const T &value, void (AppState::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(state->*changed)();
}

// Treats both an invalid QVariant and a null one as no value.
bool isNone(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

// The theme is read once here and then kept in step by settingsChanged; uiThemeChanged fires only
// when uiTheme itself differs.
AppState::AppState(QObject *parent) : QObject(parent), m_uiTheme(SettingsManager::shared().settings().uiTheme)
{
    SettingsManager &settings = SettingsManager::shared();
    connect(&settings, &SettingsManager::settingsChanged, this,
            [this, &settings] { assign(this, m_uiTheme, settings.settings().uiTheme, &AppState::uiThemeChanged); });
    // Takes the current flag before connecting, and on historyUpdateEnded re-reads
    // AppDatabase::isUpdating() instead of assuming false.
    m_isUpdatingHistory = AppDatabase::isUpdating();
    connect(&AppNotifications::shared(), &AppNotifications::historyUpdateEnded, this, [this] {
        assign(this, m_isUpdatingHistory, AppDatabase::isUpdating(), &AppState::isUpdatingHistoryChanged);
    });
}

void AppState::setClips(QList<ClipRecord> clips)
{
    m_clips = std::move(clips);
    // Rebuilds the uuid index after every replacement, so loadedClip() never reads a stale
    // position.
    indexClips();
    emit clipsChanged();
}

// The edit may change m_clips in any way, so the index is rebuilt and clipsChanged emitted even
// when nothing changed.
void AppState::editClips(const std::function<void(QList<ClipRecord> &)> &edit)
{
    edit(m_clips);
    indexClips();
    emit clipsChanged();
}

void AppState::indexClips()
{
    m_clipIndexByUuid.clear();
    m_clipIndexByUuid.reserve(m_clips.size());
    // From the end, so the first clip of a uuid is the one kept.
    for (qsizetype index = m_clips.size() - 1; index >= 0; --index)
        m_clipIndexByUuid.insert(m_clips.at(index).uuid, index);
}

void AppState::setIsLoading(bool isLoading)
{
    assign(this, m_isLoading, isLoading, &AppState::isLoadingChanged);
}

void AppState::setHasMore(bool hasMore)
{
    assign(this, m_hasMore, hasMore, &AppState::hasMoreChanged);
}

void AppState::setHasEarlier(bool hasEarlier)
{
    assign(this, m_hasEarlier, hasEarlier, &AppState::hasEarlierChanged);
}

std::optional<ClipRecord> AppState::loadedClip(const QString &uuid) const
{
    // Loaded clips are found through the index in constant time; held clips, kept apart from the
    // page, are searched one by one.
    if (const auto found = m_clipIndexByUuid.constFind(uuid); found != m_clipIndexByUuid.cend())
        return m_clips.at(*found);
    // Only selected clips are held: a few.
    for (const ClipRecord &clip : m_heldClips) {
        if (clip.uuid == uuid)
            return clip;
    }
    return std::nullopt;
}

void AppState::setHeldClips(QList<ClipRecord> clips)
{
    m_heldClips = std::move(clips);
    // Held clips that are neither the focused clip nor among the selected ids are dropped at once,
    // so only the selection keeps a clip held.
    releaseUnselected();
}

void AppState::releaseUnselected()
{
    m_heldClips.removeIf([this](const ClipRecord &clip) {
        return clip.uuid != m_selectedClipId && !m_selectedClipIds.contains(clip.uuid);
    });
}

void AppState::setSelectedFolderId(std::optional<qint64> id)
{
    assign(this, m_selectedFolderId, id, &AppState::selectedFolderIdChanged);
}

void AppState::setSearchQuery(const QString &query)
{
    assign(this, m_searchQuery, query, &AppState::searchQueryChanged);
}

void AppState::setSelectedClipId(const std::optional<QString> &uuid)
{
    assign(this, m_selectedClipId, uuid, &AppState::selectedClipIdChanged);
    // Runs whether or not the id changed, so clips no longer focused or selected are released.
    releaseUnselected();
}

void AppState::setSelectedClipIds(const QStringList &uuids)
{
    assign(this, m_selectedClipIds, uuids, &AppState::selectedClipIdsChanged);
    releaseUnselected();
}

void AppState::editSelectedClipIds(const std::function<void(QStringList &)> &edit)
{
    // Unlike the setters, emits selectedClipIdsChanged after every edit, changed or not.
    edit(m_selectedClipIds);
    releaseUnselected();
    emit selectedClipIdsChanged();
}

void AppState::startNewPageGeneration()
{
    // Cancels the token shared by reads started for the previous page and gives later reads a
    // fresh one; the generation count changes with it.
    ++m_pageGeneration;
    m_pageReadCancel->cancel();
    m_pageReadCancel = std::make_shared<db::ReadCancel>();
}

void AppState::selectNewestClip()
{
    if (m_clips.isEmpty())
        return;
    // The first clip counts as the newest; the id list is set before the focused id, and each
    // setter emits its own change.
    const QString newest = m_clips.first().uuid;
    setSelectedClipIds({newest});
    setSelectedClipId(newest);
}

void AppState::selectNewestClipUnlessSelected()
{
    if (m_selectedClipIds.isEmpty())
        selectNewestClip();
}

void AppState::beginFolderRead()
{
    // A counter, so overlapping reads keep folders loading until the last one ends; the signal
    // fires only on 0 to 1 and 1 to 0, so two begins and one end keep it loading.
    if (m_folderReads++ == 0)
        emit isLoadingFoldersChanged();
}

void AppState::endFolderRead()
{
    // An end without a matching begin at zero is ignored instead of going negative.
    if (m_folderReads > 0 && --m_folderReads == 0)
        emit isLoadingFoldersChanged();
}

void AppState::setFolders(QList<FolderWithCount> folders)
{
    m_folders = std::move(folders);
    emit foldersChanged();
}

void AppState::editFolders(const std::function<void(QList<FolderWithCount> &)> &edit)
{
    edit(m_folders);
    emit foldersChanged();
}

void AppState::setShowFolderRename(bool show)
{
    assign(this, m_showFolderRename, show, &AppState::showFolderRenameChanged);
}

void AppState::setFolderToRenameId(std::optional<qint64> id)
{
    assign(this, m_folderToRenameId, id, &AppState::folderToRenameIdChanged);
}

void AppState::setFolderToRenameName(const QString &name)
{
    assign(this, m_folderToRenameName, name, &AppState::folderToRenameNameChanged);
}

void AppState::setShowFolderDelete(bool show)
{
    assign(this, m_showFolderDelete, show, &AppState::showFolderDeleteChanged);
}

void AppState::setFolderToDeleteId(std::optional<qint64> id)
{
    assign(this, m_folderToDeleteId, id, &AppState::folderToDeleteIdChanged);
}

void AppState::setFolderToDeleteName(const QString &name)
{
    assign(this, m_folderToDeleteName, name, &AppState::folderToDeleteNameChanged);
}

void AppState::setUiTheme(const QString &identifier)
{
    // Leaves m_uiTheme alone; the new value comes back through the settingsChanged connection made
    // in the constructor.
    SettingsManager::shared().update([&identifier](AppSettings &settings) { settings.uiTheme = identifier; });
}

void AppState::setShowSearch(bool show)
{
    assign(this, m_showSearch, show, &AppState::showSearchChanged);
}

void AppState::setShowFolderCreation(bool show)
{
    assign(this, m_showFolderCreation, show, &AppState::showFolderCreationChanged);
}

void AppState::setAiResult(const std::optional<AIResultState> &result)
{
    assign(this, m_aiResult, result, &AppState::aiResultChanged);
}

void AppState::setDragTargetFolderId(std::optional<qint64> id)
{
    assign(this, m_dragTargetFolderId, id, &AppState::dragTargetFolderIdChanged);
}

QVariant AppState::selectedFolderIdVariant() const
{
    return FolderId::toQml(m_selectedFolderId);
}

void AppState::setSelectedFolderIdVariant(const QVariant &value)
{
    // When FolderId::fromQml gives no result the write is ignored and the selected folder stays as
    // it was.
    if (const auto id = FolderId::fromQml(value, "AppState", "selectedFolderId"))
        setSelectedFolderId(*id);
}

QVariant AppState::selectedClipIdVariant() const
{
    // QML sees null, not an empty string, when no clip is focused.
    return m_selectedClipId ? QVariant(*m_selectedClipId) : QVariant::fromValue(nullptr);
}

void AppState::setSelectedClipIdVariant(const QVariant &value)
{
    // Only a string or null is accepted; any other type is logged and leaves the focused clip as
    // it was.
    if (isNone(value))
        setSelectedClipId(std::nullopt);
    else if (value.typeId() == QMetaType::QString)
        setSelectedClipId(value.toString());
    else
        qCWarning(lcViewWiring).nospace() << "AppState: ignoring a " << value.metaType().name()
                                          << " written to selectedClipId; a clip id is a string or null";
}

QVariant AppState::folderToRenameIdVariant() const
{
    return FolderId::toQml(m_folderToRenameId);
}

void AppState::setFolderToRenameIdVariant(const QVariant &value)
{
    if (const auto id = FolderId::fromQml(value, "AppState", "folderToRenameId"))
        setFolderToRenameId(*id);
}

QVariant AppState::folderToDeleteIdVariant() const
{
    return FolderId::toQml(m_folderToDeleteId);
}

void AppState::setFolderToDeleteIdVariant(const QVariant &value)
{
    if (const auto id = FolderId::fromQml(value, "AppState", "folderToDeleteId"))
        setFolderToDeleteId(*id);
}

QVariant AppState::aiResultVariant() const
{
    return m_aiResult ? QVariant::fromValue(*m_aiResult) : QVariant::fromValue(nullptr);
}

void AppState::setAiResultVariant(const QVariant &value)
{
    if (isNone(value))
        setAiResult(std::nullopt);
    else if (value.metaType() == QMetaType::fromType<AIResultState>())
        setAiResult(value.value<AIResultState>());
    else
        qCWarning(lcViewWiring).nospace() << "AppState: ignoring a " << value.metaType().name()
                                          << " written to aiResult; an AI result is an aiResultState or null";
}

QVariant AppState::dragTargetFolderIdVariant() const
{
    return FolderId::toQml(m_dragTargetFolderId);
}

void AppState::setDragTargetFolderIdVariant(const QVariant &value)
{
    if (const auto id = FolderId::fromQml(value, "AppState", "dragTargetFolderId"))
        setDragTargetFolderId(*id);
}
