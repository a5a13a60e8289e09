#pragma once

#include "core/AppNotifications.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"
#include "features/ThemeShared/ThemeClipHistoryController.h"

#include <QPointer>
#include <QQuickItem>

class AppState;

// Hosts a theme's clip strip: answers the requests of the strip's coordinator (paste, copy,
// delete, load more or earlier) and keeps the list fresh: it reloads the first page when the folder filter or the
// search text changes, when the store announces a change, and when it first appears with
// nothing loaded. While the preview window is open it follows the current clip. After a paste,
// and after a copy captured while the panel is hidden, the next showing starts afresh
// (AppState::freshStartPending()): as the panel goes, as it comes when nothing was there to
// see it go, or at once when it is hidden already, the search closes and empties and the
// first page is read again, which selects the newest clip and brings the strip back to its
// start.
class ThemeClipHistoryHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The coordinator of the strip hosted, whose requests this answers.
    Q_PROPERTY(
        ThemeClipCollectionCoordinator *coordinator READ coordinator WRITE setCoordinator NOTIFY coordinatorChanged)

public:
    // Made by QML: follows the AppState of the engine that made it, over the program's store.
    explicit ThemeClipHistoryHost(QQuickItem *parent = nullptr);
    ThemeClipHistoryHost(AppState *state, db::DatabasePool *pool, QQuickItem *parent = nullptr);
    ~ThemeClipHistoryHost() override;

    const ThemeClipHistoryController &controller() const { return m_controller; }

    ThemeClipCollectionCoordinator *coordinator() const { return m_coordinator; }
    void setCoordinator(ThemeClipCollectionCoordinator *coordinator);

    // Every paste, whichever key or click asked for it: the next showing starts afresh, the
    // clips go to the paste service together in this order, and each is counted as pasted.
    void paste(const QList<ClipRecord> &clips);
    // A copy or a delete takes the first loaded clip with the uuid (or a selected one whose page
    // was let go); an uuid that is not loaded does nothing.
    void copy(const QString &uuid);
    void deleteClip(const QString &uuid);
    void loadMore();
    // As the strip comes back to pages it let go: the page before the first loaded clip.
    void loadEarlier();

    // Starts afresh now if a paste asked for it.
    void startAfreshIfPending();

    // The appearance handler: reloads when nothing is loaded, otherwise keeps the list and
    // the selection (as after a theme switch). Runs when the host is complete in QML.
    void appear();

signals:
    void coordinatorChanged();

protected:
    void classBegin() override;
    void componentComplete() override;

private:
    void followState(AppState *state);
    std::optional<ClipRecord> loadedClip(const QString &uuid) const;
    void reload();
    void storeChanged(AppNotifications::StoreChange change);
    void followCurrentClipInPreview();
    void followWindow(QQuickWindow *window);

    QPointer<AppState> m_state;
    QPointer<ThemeClipCollectionCoordinator> m_coordinator;
    QMetaObject::Connection m_windowShown;
    ThemeClipHistoryController m_controller;
};
