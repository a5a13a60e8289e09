/*
 * Connects an AppState to a clip-history controller. Folder and search changes in the state, and
 * store notifications, trigger reloads through the controller. Coordinator signals go to the
 * paste, copy, delete and paging handlers. A fresh start is a flag kept in AppState: it is set
 * before a paste, or when a clip is captured while the window is hidden, and startAfreshIfPending
 * consumes it when the window's visibility changes. QML creation wires the state in classBegin,
 * before componentComplete calls appear(), so the first load already sees the state.
 */
#include "features/ThemeShared/ThemeClipHistoryHost.h"

#include "core/Analytics.h"
#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/ViewWiring.h"
#include "features/ThemeShared/QmlAppState.h"
#include "windows/ClipPreviewPanel.h"
#include "windows/MultiSelectionOverlayManager.h"

#include <QQuickWindow>

// The QML constructor builds the controller with a null pool and finds the state later, in
// classBegin.
ThemeClipHistoryHost::ThemeClipHistoryHost(QQuickItem *parent) : QQuickItem(parent), m_controller(nullptr) {}

// classBegin runs only for items the QML engine creates, so this constructor must wire the state
// itself.
ThemeClipHistoryHost::ThemeClipHistoryHost(AppState *state, db::DatabasePool *pool, QQuickItem *parent)
    : QQuickItem(parent), m_controller(pool)
{
    followState(state);
}

ThemeClipHistoryHost::~ThemeClipHistoryHost()
{
    // The item's own destructor reports the window going, when this part of it is gone.
    disconnect(this, &QQuickItem::windowChanged, this, &ThemeClipHistoryHost::followWindow);
}

void ThemeClipHistoryHost::classBegin()
{
    QQuickItem::classBegin();
    // This runs before componentComplete, so appear() there can already check the loaded clips.
    followState(QmlAppState::of(this));
}

void ThemeClipHistoryHost::followState(AppState *state)
{
    m_state = state;
    if (!m_state) {
        qCWarning(lcViewWiring, "ThemeClipHistoryHost: no AppState to show");
        return;
    }
    // A selection change does not reload; it only refreshes an open preview.
    connect(m_state, &AppState::selectedClipIdChanged, this, &ThemeClipHistoryHost::followCurrentClipInPreview);
    connect(m_state, &AppState::selectedFolderIdChanged, this, &ThemeClipHistoryHost::reload);
    connect(m_state, &AppState::searchQueryChanged, this, &ThemeClipHistoryHost::reload);
    connect(&AppNotifications::shared(), &AppNotifications::clipboardDidChange, this,
            &ThemeClipHistoryHost::storeChanged);
    connect(this, &QQuickItem::windowChanged, this, &ThemeClipHistoryHost::followWindow);
    // The item may already sit in a window, and windowChanged would never report that window.
    followWindow(window());
}

void ThemeClipHistoryHost::followWindow(QQuickWindow *window)
{
    // Only the current window's visibility may trigger a fresh start. Disconnecting an empty
    // connection does nothing.
    disconnect(m_windowShown);
    if (!window)
        return;
    // Out of sight as the panel goes, the list is ready when it comes again.
    m_windowShown = connect(window, &QWindow::visibleChanged, this, &ThemeClipHistoryHost::startAfreshIfPending);
}

void ThemeClipHistoryHost::startAfreshIfPending()
{
    // This runs on every visibility change, both hiding and showing; the flag makes the work
    // happen once.
    if (!m_state || !m_state->freshStartPending())
        return;
    // The flag is cleared before the work, so a later visibility change does not repeat it.
    m_state->setFreshStartPending(false);
    m_state->setShowSearch(false);
    // An emptied query reloads by itself.
    if (m_state->searchQuery().isEmpty())
        reload();
    else
        m_state->setSearchQuery(QString());
}

void ThemeClipHistoryHost::storeChanged(AppNotifications::StoreChange change)
{
    if (!m_state)
        return;
    // A copy made while the panel is away is what the user opens it for next, as after a
    // paste; while it is open, the search and selection the user is working with stay.
    if (change == AppNotifications::StoreChange::ClipCaptured && !(window() && window()->isVisible())) {
        m_state->setFreshStartPending(true);
        // The window is already hidden, so no visibility change will arrive before the next
        // showing. Running now leaves the list ready and the flag cleared, so that showing keeps
        // it.
        startAfreshIfPending();
        return;
    }
    // Other changes, or a capture while visible, reload and keep the current search.
    reload();
}

void ThemeClipHistoryHost::componentComplete()
{
    QQuickItem::componentComplete();
    appear();
}

void ThemeClipHistoryHost::appear()
{
    // A non-empty list is kept, together with its selection.
    if (m_state && m_state->clips().isEmpty())
        reload();
}

void ThemeClipHistoryHost::reload()
{
    if (m_state)
        m_controller.resetAndReload(*m_state);
}

std::optional<ClipRecord> ThemeClipHistoryHost::loadedClip(const QString &uuid) const
{
    if (!m_state)
        return std::nullopt;
    return m_state->loadedClip(uuid);
}

void ThemeClipHistoryHost::setCoordinator(ThemeClipCollectionCoordinator *coordinator)
{
    if (coordinator == m_coordinator)
        return;
    // Drops every connection from the old coordinator to this item, so the two coordinators never
    // both drive it.
    if (m_coordinator)
        disconnect(m_coordinator, nullptr, this, nullptr);
    m_coordinator = coordinator;
    if (m_coordinator) {
        using Coordinator = ThemeClipCollectionCoordinator;
        connect(m_coordinator, &Coordinator::pasteRequested, this, &ThemeClipHistoryHost::paste);
        connect(m_coordinator, &Coordinator::copyRequested, this, &ThemeClipHistoryHost::copy);
        connect(m_coordinator, &Coordinator::deleteRequested, this, &ThemeClipHistoryHost::deleteClip);
        connect(m_coordinator, &Coordinator::loadMoreRequested, this, &ThemeClipHistoryHost::loadMore);
        connect(m_coordinator, &Coordinator::loadEarlierRequested, this, &ThemeClipHistoryHost::loadEarlier);
    }
    emit coordinatorChanged();
}

void ThemeClipHistoryHost::paste(const QList<ClipRecord> &clips)
{
    if (!m_state || clips.isEmpty())
        return;
    // Before the paste hides the panel.
    m_state->setFreshStartPending(true);
    if (clips.size() == 1)
        ClipPasteboardService::paste(clips.first());
    else
        ClipPasteboardService::pasteMultiple(clips);
    // One event per clip: pasting three clips records three events.
    for (const ClipRecord &clip : clips)
        Analytics::track(QStringLiteral("clip_pasted"), {{QStringLiteral("type"), clip.clipType}});
}

void ThemeClipHistoryHost::copy(const QString &uuid)
{
    const std::optional<ClipRecord> clip = loadedClip(uuid);
    if (!clip)
        return;
    ClipPasteboardService::copy(*clip);
    Analytics::track(QStringLiteral("clip_copied"), {{QStringLiteral("type"), clip->clipType}});
}

void ThemeClipHistoryHost::deleteClip(const QString &uuid)
{
    // loadedClip returns nothing when there is no state, so the dereferences below always have a
    // state.
    const std::optional<ClipRecord> clip = loadedClip(uuid);
    if (!clip)
        return;
    const qsizetype selectedBefore = m_state->selectedClipIds().size();
    m_controller.softDeleteClip(*clip, *m_state);
    // The overlay never counts clips that are gone.
    if (m_state->selectedClipIds().size() != selectedBefore)
        MultiSelectionOverlayManager::shared().update(int(m_state->selectedClipIds().size()));
}

void ThemeClipHistoryHost::loadMore()
{
    if (m_state)
        m_controller.loadMore(*m_state);
}

void ThemeClipHistoryHost::loadEarlier()
{
    if (m_state)
        m_controller.loadEarlier(*m_state);
}

void ThemeClipHistoryHost::followCurrentClipInPreview()
{
    const std::optional<QString> current = m_state->selectedClipId();
    // Only a preview that is already open follows the selection; a selection change never opens
    // one.
    if (!current || !ClipPreviewPanel::shared().isShowing())
        return;
    if (const std::optional<ClipRecord> clip = loadedClip(*current))
        ClipPreviewPanel::shared().show(*clip);
}
