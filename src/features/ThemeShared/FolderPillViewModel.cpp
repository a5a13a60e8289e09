/*
 * Derives what one folder pill draws from its own properties and the shared AppState. The
 * selected, drop-target and highlighted flags are cached so that refresh emits a change signal
 * only for a flag whose value moved. refresh runs whenever one of its inputs changes: the state's
 * selected or drag-target folder id, the pill's folder id, or hovering. Dot colour, count text and
 * accent are computed on each read and announced by their own signals.
 */
#include "features/ThemeShared/FolderPillViewModel.h"

#include "core/AppColorIndex.h"
#include "core/AppState.h"
#include "core/Folders/FolderId.h"
#include "core/ViewWiring.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/QmlAppState.h"

FolderPillViewModel::FolderPillViewModel(QObject *parent) : QObject(parent)
{
    // The accent is read on demand, so a colour scheme change only needs to be re-announced.
    connect(SystemColors::instance(), &SystemColors::colorsChanged, this, &FolderPillViewModel::accentColorChanged);
}

FolderPillViewModel::FolderPillViewModel(AppState *state, QObject *parent) : FolderPillViewModel(parent)
{
    followState(state);
}

void FolderPillViewModel::classBegin()
{
    followState(QmlAppState::of(this));
}

void FolderPillViewModel::followState(AppState *state)
{
    m_state = state;
    if (!m_state) {
        qCWarning(lcViewWiring, "FolderPillViewModel: no AppState to follow");
        return;
    }
    connect(m_state, &AppState::selectedFolderIdChanged, this, &FolderPillViewModel::refresh);
    connect(m_state, &AppState::dragTargetFolderIdChanged, this, &FolderPillViewModel::refresh);
    // Brings the cached flags in line with the state at once.
    refresh();
}

void FolderPillViewModel::setFolderId(std::optional<qint64> id)
{
    if (id == m_folderId)
        return;
    m_folderId = id;
    emit folderIdChanged();
    refresh();
}

void FolderPillViewModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void FolderPillViewModel::setClipCount(qint64 count)
{
    if (count == m_clipCount)
        return;
    m_clipCount = count;
    emit clipCountChanged();
    // countChanged covers showsCount and countText, both derived from the count.
    emit countChanged();
}

void FolderPillViewModel::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
    refresh();
}

bool FolderPillViewModel::isSelected() const
{
    // With no folder id this compares an empty optional, so the "All" pill is selected exactly
    // when no folder is selected.
    return m_state && m_state->selectedFolderId() == m_folderId;
}

bool FolderPillViewModel::isDropTarget() const
{
    // The id check keeps the "All" pill from matching an empty drag target.
    return m_state && m_folderId && m_state->dragTargetFolderId() == m_folderId;
}

QColor FolderPillViewModel::dotColor() const
{
    // The colour comes from the name alone, so two folders of the same name share a dot colour.
    return Color::appColor(Color::appColorIndex(m_name));
}

bool FolderPillViewModel::showsCount() const
{
    // Zero and negative counts show no number.
    return m_clipCount >= 1;
}

QString FolderPillViewModel::countText() const
{
    return showsCount() ? QString::number(m_clipCount) : QString();
}

QColor FolderPillViewModel::accentColor() const
{
    return SystemColors::instance()->accent();
}

void FolderPillViewModel::select()
{
    if (m_state)
        m_state->setSelectedFolderId(m_folderId);
}

QVariant FolderPillViewModel::folderIdVariant() const
{
    return FolderId::toQml(m_folderId);
}

void FolderPillViewModel::setFolderIdVariant(const QVariant &value)
{
    if (const auto id = FolderId::fromQml(value, "FolderPillViewModel", "folderId"))
        setFolderId(*id);
}

void FolderPillViewModel::refresh()
{
    const bool selected = isSelected();
    const bool dropTarget = isDropTarget();
    // Highlighting also follows m_hovered, so it can change on hover alone while selection stays
    // put.
    const bool highlighted = isHighlighted();
    if (selected != m_selected) {
        m_selected = selected;
        emit isSelectedChanged();
    }
    if (dropTarget != m_dropTarget) {
        m_dropTarget = dropTarget;
        emit isDropTargetChanged();
    }
    if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        emit isHighlightedChanged();
    }
}
