/*
 * Gives a folder pill its actions against the shared AppState. The rename and delete menu verbs
 * stage the folder's id and name before raising the flag that shows the dialog. The drop target's
 * enter, leave and drop calls go to ThemeFolderActions. The state is taken in the constructor or
 * in classBegin; without it every verb does nothing, and the menu verbs also need a folder id.
 */
#include "features/ThemeShared/FolderPillBehaviorBase.h"

#include "core/AppState.h"
#include "core/Folders/FolderId.h"
#include "core/ViewWiring.h"
#include "features/ThemeShared/ClipDragProvider.h"
#include "features/ThemeShared/QmlAppState.h"
#include "features/ThemeShared/ThemeFolderActions.h"

FolderPillBehaviorBase::FolderPillBehaviorBase(QQuickItem *parent) : QQuickItem(parent) {}

FolderPillBehaviorBase::FolderPillBehaviorBase(AppState *state, QQuickItem *parent) : QQuickItem(parent)
{
    actOn(state);
}

void FolderPillBehaviorBase::classBegin()
{
    // The base classBegin runs first; then the engine's AppState is looked up.
    QQuickItem::classBegin();
    actOn(QmlAppState::of(this));
}

void FolderPillBehaviorBase::actOn(AppState *state)
{
    // A missing state only logs; the item stays usable with every verb a no-op.
    m_state = state;
    if (!m_state)
        qCWarning(lcViewWiring, "FolderPillBehavior: no AppState to act on");
}

void FolderPillBehaviorBase::setFolderId(std::optional<qint64> id)
{
    if (id == m_folderId)
        return;
    m_folderId = id;
    emit folderIdChanged();
}

void FolderPillBehaviorBase::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

QStringList FolderPillBehaviorBase::dropKeys() const
{
    return {ThemeFolderActions::clipUuidsMimeType()};
}

void FolderPillBehaviorBase::rename()
{
    if (!m_state || !m_folderId)
        return;
    // Id and name go in before the show flag, so whatever reacts to the flag reads the right
    // folder.
    m_state->setFolderToRenameId(m_folderId);
    m_state->setFolderToRenameName(m_name);
    m_state->setShowFolderRename(true);
}

void FolderPillBehaviorBase::requestDelete()
{
    if (!m_state || !m_folderId)
        return;
    m_state->setFolderToDeleteId(m_folderId);
    m_state->setFolderToDeleteName(m_name);
    m_state->setShowFolderDelete(true);
}

void FolderPillBehaviorBase::setDropTargeted(bool targeted)
{
    // The folder id may be empty here, for the "All" pill.
    if (m_state)
        ThemeFolderActions::updateDropTarget(*m_state, m_folderId, targeted);
}

bool FolderPillBehaviorBase::drop(const QString &payload)
{
    if (!m_state)
        return false;
    // The payload is turned into UTF-8 bytes before decoding into uuids; handleDrop's result tells
    // QML whether the drop was taken.
    return ThemeFolderActions::handleDrop(ClipDragProvider::decodeClipUuids(payload.toUtf8()), m_folderId, *m_state);
}

QVariant FolderPillBehaviorBase::folderIdVariant() const
{
    return FolderId::toQml(m_folderId);
}

void FolderPillBehaviorBase::setFolderIdVariant(const QVariant &value)
{
    // When fromQml gives nothing, the id is left unchanged.
    if (const auto id = FolderId::fromQml(value, "FolderPillBehavior", "folderId"))
        setFolderId(*id);
}
