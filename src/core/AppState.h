#pragma once

#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/Database/FolderRecord.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// What the AI result window shows: the action's title (or "Error"), the waiting text, the
// answer or the error's description, and whether the answer replaced the clip's text.
// Fixed when made.
class AIResultState {
    Q_GADGET
    Q_PROPERTY(QString action READ action CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool didReplace READ didReplace CONSTANT)
public:
    AIResultState() = default;
    AIResultState(QString action, QString text, bool didReplace)
        : m_action(std::move(action)), m_text(std::move(text)), m_didReplace(didReplace)
    {
    }

    QString action() const { return m_action; }
    QString text() const { return m_text; }
    bool didReplace() const { return m_didReplace; }

    bool operator==(const AIResultState &) const = default;

private:
    QString m_action;
    QString m_text;
    bool m_didReplace = false;
};

Q_DECLARE_METATYPE(AIResultState)

// The one store of user-interface state that every view shares: the loaded page of clips,
// paging flags, folder filter and search text, the selection, the folders with counts, the
// folder dialogs, the theme, search and new-folder visibility, the AI result and the folder
// under a drag. Lives on the main thread. Assigning an equal value notifies nothing, except
// `clips` and `folders`, which notify on every assignment; an edit in place always notifies.
// Optional values reach QML as null when absent.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<ClipRecord> clips READ clips WRITE setClips NOTIFY clipsChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasMore READ hasMore WRITE setHasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isUpdatingHistory READ isUpdatingHistory NOTIFY isUpdatingHistoryChanged)
    Q_PROPERTY(QVariant selectedFolderId READ selectedFolderIdVariant WRITE setSelectedFolderIdVariant NOTIFY
                   selectedFolderIdChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(
        QVariant selectedClipId READ selectedClipIdVariant WRITE setSelectedClipIdVariant NOTIFY selectedClipIdChanged)
    Q_PROPERTY(QStringList selectedClipIds READ selectedClipIds WRITE setSelectedClipIds NOTIFY selectedClipIdsChanged)
    Q_PROPERTY(QList<FolderWithCount> folders READ folders WRITE setFolders NOTIFY foldersChanged)
    Q_PROPERTY(bool showFolderRename READ showFolderRename WRITE setShowFolderRename NOTIFY showFolderRenameChanged)
    Q_PROPERTY(QVariant folderToRenameId READ folderToRenameIdVariant WRITE setFolderToRenameIdVariant NOTIFY
                   folderToRenameIdChanged)
    Q_PROPERTY(
        QString folderToRenameName READ folderToRenameName WRITE setFolderToRenameName NOTIFY folderToRenameNameChanged)
    Q_PROPERTY(bool showFolderDelete READ showFolderDelete WRITE setShowFolderDelete NOTIFY showFolderDeleteChanged)
    Q_PROPERTY(QVariant folderToDeleteId READ folderToDeleteIdVariant WRITE setFolderToDeleteIdVariant NOTIFY
                   folderToDeleteIdChanged)
    Q_PROPERTY(
        QString folderToDeleteName READ folderToDeleteName WRITE setFolderToDeleteName NOTIFY folderToDeleteNameChanged)
    Q_PROPERTY(QString uiTheme READ uiTheme WRITE setUiTheme NOTIFY uiThemeChanged)
    Q_PROPERTY(bool showSearch READ showSearch WRITE setShowSearch NOTIFY showSearchChanged)
    Q_PROPERTY(
        bool showFolderCreation READ showFolderCreation WRITE setShowFolderCreation NOTIFY showFolderCreationChanged)
    Q_PROPERTY(QVariant aiResult READ aiResultVariant WRITE setAiResultVariant NOTIFY aiResultChanged)
    Q_PROPERTY(QVariant dragTargetFolderId READ dragTargetFolderIdVariant WRITE setDragTargetFolderIdVariant NOTIFY
                   dragTargetFolderIdChanged)

public:
    // Starts from the initial values. `uiTheme` is the settings' theme (loading the settings
    // when nothing has yet) and follows every change of it: the settings are its one source.
    explicit AppState(QObject *parent = nullptr);

    const QList<ClipRecord> &clips() const { return m_clips; }
    void setClips(QList<ClipRecord> clips);
    // Changes the list in place (one element, a removal) and notifies.
    void editClips(const std::function<void(QList<ClipRecord> &)> &edit);

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool isLoading);
    bool hasMore() const { return m_hasMore; }
    void setHasMore(bool hasMore);
    // Whether pages before the first loaded clip were let go (the list holds a window of pages
    // as the strip scrolls on) and may be read again.
    bool hasEarlier() const { return m_hasEarlier; }
    void setHasEarlier(bool hasEarlier);
    // The first clip of the list with this uuid, else the held one (heldClips()).
    std::optional<ClipRecord> loadedClip(const QString &uuid) const;
    // Selected clips (and the current one) whose pages were let go: they stay at hand for what the
    // selection does, and are let go themselves once no longer selected. Not observable; only the
    // history controller adds to them.
    const QList<ClipRecord> &heldClips() const { return m_heldClips; }
    void setHeldClips(QList<ClipRecord> clips);

    // The store is being brought up to date beside the start (AppDatabase::isUpdating()): the
    // clip list cannot be read until it is over, and says so in place of an empty strip.
    bool isUpdatingHistory() const { return m_isUpdatingHistory; }

    std::optional<qint64> selectedFolderId() const { return m_selectedFolderId; }
    void setSelectedFolderId(std::optional<qint64> id);
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);

    std::optional<QString> selectedClipId() const { return m_selectedClipId; }
    void setSelectedClipId(const std::optional<QString> &uuid);
    const QStringList &selectedClipIds() const { return m_selectedClipIds; }
    void setSelectedClipIds(const QStringList &uuids);
    void editSelectedClipIds(const std::function<void(QStringList &)> &edit);
    // Makes the newest loaded clip the current one and the only selected one, so the card
    // shows as selected and Return pastes it. Nothing happens with no clips loaded.
    void selectNewestClip();
    // The same when no clip is selected: the panel opens on the newest clip unless the user
    // left a selection in it.
    void selectNewestClipUnlessSelected();

    // A paste ended the panel's showing: the clip history starts its next showing afresh (the
    // search closed and emptied, the newest clip current and selected, the strip at its start).
    // Set by the paste, cleared by whoever starts afresh. Not observable.
    bool freshStartPending() const { return m_freshStartPending; }
    void setFreshStartPending(bool pending) { m_freshStartPending = pending; }

    const QList<FolderWithCount> &folders() const { return m_folders; }
    void setFolders(QList<FolderWithCount> folders);
    // Reads of the folder list under way (each begun is ended once, whatever its outcome), so
    // the panel's warm-up can wait for the pills. Not observable from QML.
    bool isLoadingFolders() const { return m_folderReads > 0; }
    void beginFolderRead();
    void endFolderRead();
    void editFolders(const std::function<void(QList<FolderWithCount> &)> &edit);

    bool showFolderRename() const { return m_showFolderRename; }
    void setShowFolderRename(bool show);
    std::optional<qint64> folderToRenameId() const { return m_folderToRenameId; }
    void setFolderToRenameId(std::optional<qint64> id);
    QString folderToRenameName() const { return m_folderToRenameName; }
    void setFolderToRenameName(const QString &name);

    bool showFolderDelete() const { return m_showFolderDelete; }
    void setShowFolderDelete(bool show);
    std::optional<qint64> folderToDeleteId() const { return m_folderToDeleteId; }
    void setFolderToDeleteId(std::optional<qint64> id);
    QString folderToDeleteName() const { return m_folderToDeleteName; }
    void setFolderToDeleteName(const QString &name);

    QString uiTheme() const { return m_uiTheme; }
    // Stores `identifier` as the settings' theme, which this state then shows.
    void setUiTheme(const QString &identifier);
    bool showSearch() const { return m_showSearch; }
    void setShowSearch(bool show);
    bool showFolderCreation() const { return m_showFolderCreation; }
    void setShowFolderCreation(bool show);

    std::optional<AIResultState> aiResult() const { return m_aiResult; }
    void setAiResult(const std::optional<AIResultState> &result);

    std::optional<qint64> dragTargetFolderId() const { return m_dragTargetFolderId; }
    void setDragTargetFolderId(std::optional<qint64> id);

    // Counts the resets of the clip history, so a page read that finishes after a later reset
    // can tell its rows are stale, and stops the page reads of the last one (a keystroke's
    // read ends those it makes stale). Not observable; only the history controller uses these.
    quint64 pageGeneration() const { return m_pageGeneration; }
    void startNewPageGeneration();
    std::shared_ptr<const db::ReadCancel> pageReadCancel() const { return m_pageReadCancel; }
    // Where the next page of the clip list starts: after the last clip of the last page read,
    // or at the newest clip; and where the page before the first loaded clip ends. Not
    // observable; only the history controller uses them.
    const std::optional<ClipStore::PageKey> &nextPageKey() const { return m_nextPageKey; }
    void setNextPageKey(const std::optional<ClipStore::PageKey> &key) { m_nextPageKey = key; }
    const std::optional<ClipStore::PageKey> &earlierPageKey() const { return m_earlierPageKey; }
    void setEarlierPageKey(const std::optional<ClipStore::PageKey> &key) { m_earlierPageKey = key; }

signals:
    void clipsChanged();
    void isLoadingChanged();
    void hasMoreChanged();
    void hasEarlierChanged();
    void isUpdatingHistoryChanged();
    void selectedFolderIdChanged();
    void searchQueryChanged();
    void selectedClipIdChanged();
    void selectedClipIdsChanged();
    void foldersChanged();
    void isLoadingFoldersChanged();
    void showFolderRenameChanged();
    void folderToRenameIdChanged();
    void folderToRenameNameChanged();
    void showFolderDeleteChanged();
    void folderToDeleteIdChanged();
    void folderToDeleteNameChanged();
    void uiThemeChanged();
    void showSearchChanged();
    void showFolderCreationChanged();
    void aiResultChanged();
    void dragTargetFolderIdChanged();

private:
    // The QML face of the optional properties: null (or undefined) for none.
    QVariant selectedFolderIdVariant() const;
    void setSelectedFolderIdVariant(const QVariant &value);
    QVariant selectedClipIdVariant() const;
    void setSelectedClipIdVariant(const QVariant &value);
    QVariant folderToRenameIdVariant() const;
    void setFolderToRenameIdVariant(const QVariant &value);
    QVariant folderToDeleteIdVariant() const;
    void setFolderToDeleteIdVariant(const QVariant &value);
    QVariant aiResultVariant() const;
    void setAiResultVariant(const QVariant &value);
    QVariant dragTargetFolderIdVariant() const;
    void setDragTargetFolderIdVariant(const QVariant &value);

    QList<ClipRecord> m_clips;
    // The index in m_clips of the first clip of each uuid, rebuilt with every change of it.
    QHash<QString, qsizetype> m_clipIndexByUuid;
    bool m_isLoading = false;
    bool m_hasMore = true;
    bool m_isUpdatingHistory = false;
    std::optional<qint64> m_selectedFolderId;
    QString m_searchQuery;
    std::optional<QString> m_selectedClipId;
    QStringList m_selectedClipIds;
    bool m_freshStartPending = false;
    QList<FolderWithCount> m_folders;
    int m_folderReads = 0;
    bool m_showFolderRename = false;
    std::optional<qint64> m_folderToRenameId;
    QString m_folderToRenameName;
    bool m_showFolderDelete = false;
    std::optional<qint64> m_folderToDeleteId;
    QString m_folderToDeleteName;
    QString m_uiTheme;
    bool m_showSearch = false;
    bool m_showFolderCreation = false;
    std::optional<AIResultState> m_aiResult;
    std::optional<qint64> m_dragTargetFolderId;
    quint64 m_pageGeneration = 0;
    std::shared_ptr<db::ReadCancel> m_pageReadCancel = std::make_shared<db::ReadCancel>();
    std::optional<ClipStore::PageKey> m_nextPageKey;
    std::optional<ClipStore::PageKey> m_earlierPageKey;
    bool m_hasEarlier = false;
    QList<ClipRecord> m_heldClips;
    // Lets go of the held clips no longer selected.
    void releaseUnselected();
    void indexClips();
};
