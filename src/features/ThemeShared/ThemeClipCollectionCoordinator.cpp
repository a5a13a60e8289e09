#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"

#include "core/AppState.h"
#include "core/Database/ClipStore.h"
#include "core/ThemeManager.h"
#include "features/ThemeShared/QmlAppState.h"
#include "features/ThemeShared/ThemeClipCardActions.h"
#include "features/ThemeShared/ThemeClipListModel.h"
#include "features/ThemeShared/ThemeControlBarActions.h"
#include "platform/ProcessMemory.h"
#include "windows/ClipPreviewPanel.h"
#include "windows/MultiSelectionOverlayManager.h"
#include "windows/WindowManager.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

// --- Layout ---------------------------------------------------------------------------------

ThemeClipCollectionCoordinator::Layout ThemeClipCollectionCoordinator::Layout::fromCurrentTheme()
{
    const std::unique_ptr<BaseTheme> theme = ThemeManager::currentTheme();
    Layout layout;
    layout.cardSize = theme->cardSize();
    layout.spacing = theme->minimumLineSpacing();
    layout.insetTop = theme->collectionInsetTop();
    layout.insetLeft = theme->collectionInsetLeft();
    layout.insetBottom = theme->collectionInsetBottom();
    layout.insetRight = theme->collectionInsetRight();
    return layout;
}

qreal ThemeClipCollectionCoordinator::Layout::itemMinX(int row) const
{
    return insetLeft + row * (cardSize.width() + spacing);
}

qreal ThemeClipCollectionCoordinator::Layout::documentWidth(int count) const
{
    if (count <= 0)
        return insetLeft + insetRight;
    return itemMaxX(count - 1) + insetRight;
}

int ThemeClipCollectionCoordinator::Layout::firstVisibleRow(qreal visibleMinX, int count) const
{
    const qreal stride = cardSize.width() + spacing;
    if (count <= 0 || stride <= 0)
        return -1;
    // The first card whose right edge lies past the left edge of the visible range.
    return std::clamp(int(std::floor((visibleMinX - insetLeft + spacing) / stride)), 0, count - 1);
}

int ThemeClipCollectionCoordinator::Layout::lastVisibleRow(qreal visibleMinX, qreal visibleWidth, int count) const
{
    if (count <= 0 || visibleWidth <= 0)
        return -1;
    const qreal stride = cardSize.width() + spacing;
    const qreal visibleMaxX = visibleMinX + visibleWidth;
    // The last card that starts before the right edge of the visible range.
    const qreal reach = visibleMaxX - insetLeft;
    if (reach <= 0 || stride <= 0)
        return -1;
    const int last = std::min(count - 1, int(std::ceil(reach / stride)) - 1);
    if (last < 0 || itemMaxX(last) <= visibleMinX)
        return -1;
    return last;
}

// --- Coordinator ----------------------------------------------------------------------------

ThemeClipCollectionCoordinator::ThemeClipCollectionCoordinator(QObject *parent)
    : QObject(parent), m_layout(Layout::fromCurrentTheme())
{
    m_selectionUpdate.setSingleShot(true);
    m_selectionUpdate.setInterval(0);
    connect(&m_selectionUpdate, &QTimer::timeout, this, &ThemeClipCollectionCoordinator::updateSelection);
    // The cards and clips of the pages let go are gone by now, but the heap keeps what they
    // took, scattered between the pages that stayed, as free memory of its own.
    m_settled.setSingleShot(true);
    m_settled.setInterval(kSettleMs);
    connect(&m_settled, &QTimer::timeout, this, [this] {
        m_pagesLetGoSinceSettled = false;
        platform::ProcessMemory::releaseFreeMemory();
    });
}

ThemeClipCollectionCoordinator::ThemeClipCollectionCoordinator(AppState *state, QObject *parent)
    : ThemeClipCollectionCoordinator(parent)
{
    followState(state);
}

void ThemeClipCollectionCoordinator::classBegin()
{
    followState(QmlAppState::of(this));
}

void ThemeClipCollectionCoordinator::followState(AppState *state)
{
    m_state = state;
    m_model = new ThemeClipListModel(state, this, this);
    if (!m_state)
        return;
    // A change of the selection, or of the rows before the end, ends with the current clip in
    // view. An appended page does not: the user may have scrolled away from the current clip
    // to reach the end, and the strip stays where it was.
    connect(m_state, &AppState::selectedClipIdChanged, this, &ThemeClipCollectionCoordinator::scheduleSelectionUpdate);
    connect(m_state, &AppState::selectedClipIdsChanged, this, &ThemeClipCollectionCoordinator::scheduleSelectionUpdate);
    // A Return that waits for a page: pasted once the page is in and has selected its first clip
    // (after the read's own handling, hence queued); forgotten when the search or the folder
    // changes after it, as it was meant for the list being read.
    connect(m_state, &AppState::isLoadingChanged, this, [this] {
        if (m_pasteWhenLoaded && !m_state->isLoading())
            QMetaObject::invokeMethod(this, &ThemeClipCollectionCoordinator::pasteNowLoaded, Qt::QueuedConnection);
    });
    connect(m_state, &AppState::searchQueryChanged, this, [this] { m_pasteWhenLoaded = false; });
    connect(m_state, &AppState::selectedFolderIdChanged, this, [this] { m_pasteWhenLoaded = false; });
    // Pages let go or read again before the visible cards move none of them (the strip keeps
    // what it shows in place): the current clip, wherever the user scrolled from it, stays
    // where it is.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        // Pages let go at either end as the strip scrolls on; not a list emptied for a new one.
        const int countBefore = m_model->rowCount() + last - first + 1;
        const bool afterTheView =
            m_visibleWidth > 0 && first > m_layout.lastVisibleRow(m_visibleMinX, m_visibleWidth, countBefore);
        if (m_model->rowCount() > 0 && (isBeforeTheView(last) || afterTheView)) {
            m_pagesLetGoSinceSettled = true;
            m_settled.start();
        }
        // An emptied strip starts again at its beginning, as a new list should.
        if (m_model->rowCount() == 0 && m_visibleMinX != 0)
            emit scrollRequested(0, 0);
        if (!isBeforeTheView(last))
            scheduleSelectionUpdate();
    });
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &ThemeClipCollectionCoordinator::scheduleSelectionUpdate);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (last != m_model->rowCount() - 1 && first != 0)
            scheduleSelectionUpdate();
        // New rows under the visible range: the load-more rule may hold now.
        setViewport(m_visibleMinX, m_visibleWidth);
    });
}

ThemeClipCollectionCoordinator::~ThemeClipCollectionCoordinator() = default;

ThemeClipCollectionCoordinator::KeyAction ThemeClipCollectionCoordinator::keyAction(int key,
                                                                                    Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_F:
        return modifiers.testFlag(Qt::ControlModifier) ? KeyAction::OpenSearch : KeyAction::None;
    case Qt::Key_Menu:
        return KeyAction::OpenMenu;
    case Qt::Key_F10:
        return modifiers.testFlag(Qt::ShiftModifier) ? KeyAction::OpenMenu : KeyAction::None;
    case Qt::Key_Space:
        return KeyAction::TogglePreview;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyAction::PasteSelected;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return KeyAction::DeleteSelected;
    case Qt::Key_Escape:
        return KeyAction::Escape;
    case Qt::Key_Left:
        return KeyAction::NavigateLeft;
    case Qt::Key_Right:
        return KeyAction::NavigateRight;
    default:
        return KeyAction::None;
    }
}

bool ThemeClipCollectionCoordinator::handleKey(int key, int modifiers)
{
    if (!m_state)
        return false;
    switch (keyAction(key, Qt::KeyboardModifiers(modifiers))) {
    case KeyAction::None:
        return false;
    case KeyAction::OpenSearch:
        ThemeControlBarActions::openSearchIn(m_state);
        break;
    case KeyAction::OpenMenu:
        if (const std::optional<QString> current = m_state->selectedClipId()) {
            if (const int row = m_model->rowOf(*current); row >= 0)
                emit menuRequested(row);
        }
        break;
    case KeyAction::TogglePreview:
        togglePreview();
        break;
    case KeyAction::PasteSelected:
        pasteSelected();
        break;
    case KeyAction::DeleteSelected:
        deleteSelected();
        break;
    case KeyAction::Escape:
        escape();
        break;
    case KeyAction::NavigateLeft:
        navigate(-1);
        break;
    case KeyAction::NavigateRight:
        navigate(+1);
        break;
    }
    return true;
}

void ThemeClipCollectionCoordinator::togglePreview()
{
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    if (preview.isShowing()) {
        preview.hide();
        preview.setShowing(false);
        return;
    }
    if (const std::optional<QString> current = m_state->selectedClipId()) {
        if (const std::optional<ClipRecord> clip = getClip(*current))
            preview.show(*clip);
    }
}

void ThemeClipCollectionCoordinator::escape()
{
    ClipPreviewPanel &preview = ClipPreviewPanel::shared();
    if (preview.isShowing()) {
        preview.hide();
        preview.setShowing(false);
        return;
    }
    WindowManager::shared().hide();
}

void ThemeClipCollectionCoordinator::navigate(int direction)
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const std::optional<QString> current = m_state->selectedClipId();
    const int position = current ? m_model->rowOf(*current) : -1;
    select(m_model->uuidAt(std::clamp(position + direction, 0, count - 1)), false);
}

void ThemeClipCollectionCoordinator::select(const QString &uuid, bool additive)
{
    if (!m_state)
        return;
    if (!additive) {
        m_state->setSelectedClipIds({uuid});
        m_state->setSelectedClipId(uuid);
    } else if (!m_state->selectedClipIds().contains(uuid)) {
        m_state->editSelectedClipIds([&uuid](QStringList &ids) { ids.append(uuid); });
        m_state->setSelectedClipId(uuid);
    } else {
        m_state->editSelectedClipIds([&uuid](QStringList &ids) { ids.removeAt(ids.indexOf(uuid)); });
        const QStringList &left = m_state->selectedClipIds();
        m_state->setSelectedClipId(left.isEmpty() ? std::nullopt : std::optional<QString>(left.last()));
    }
    MultiSelectionOverlayManager::shared().update(int(m_state->selectedClipIds().size()));
    if (const int row = m_model->rowOf(uuid); row >= 0)
        scrollSelectionIntoView(row);
}

void ThemeClipCollectionCoordinator::pasteSelected()
{
    if (!m_state)
        return;
    m_pasteWhenLoaded = false;
    // Typed fast, then Return: the search's first page is still being read and nothing is
    // selected yet. The user means its first result, so the paste waits for it.
    if (m_state->selectedClipIds().isEmpty() && m_state->isLoading()) {
        m_pasteWhenLoaded = true;
        return;
    }
    MultiSelectionOverlayManager::shared().hide(true);
    QList<ClipRecord> clips;
    for (const QString &uuid : m_state->selectedClipIds()) {
        if (const std::optional<ClipRecord> clip = getClip(uuid))
            clips.append(*clip);
    }
    if (!clips.isEmpty())
        emit pasteRequested(clips);
}

void ThemeClipCollectionCoordinator::pasteNowLoaded()
{
    if (!m_pasteWhenLoaded || m_state->isLoading())
        return;
    m_pasteWhenLoaded = false;
    // The user left the panel meanwhile (Escape, a click elsewhere): no paste behind their back.
    if (WindowManager::shared().isShown())
        pasteSelected();
}

void ThemeClipCollectionCoordinator::deleteSelected()
{
    if (!m_state)
        return;
    const QSet<QString> selected(m_state->selectedClipIds().cbegin(), m_state->selectedClipIds().cend());
    QList<ClipRecord> doomed;
    QSet<QString> seen;
    for (const QList<ClipRecord> *list : {&m_state->clips(), &m_state->heldClips()}) {
        for (const ClipRecord &clip : *list) {
            if (selected.contains(clip.uuid) && !seen.contains(clip.uuid)) {
                seen.insert(clip.uuid);
                doomed.append(clip);
            }
        }
    }
    // In the list's order, the held clips of pages let go in their places.
    std::stable_sort(doomed.begin(), doomed.end(), [](const ClipRecord &a, const ClipRecord &b) {
        const ClipStore::PageKey first = ClipStore::keyOf(a);
        const ClipStore::PageKey second = ClipStore::keyOf(b);
        return first.createdAt != second.createdAt ? first.createdAt > second.createdAt : first.id > second.id;
    });
    for (const ClipRecord &clip : std::as_const(doomed))
        emit deleteRequested(clip.uuid);
}

std::optional<ClipRecord> ThemeClipCollectionCoordinator::getClip(const QString &uuid) const
{
    if (!m_state)
        return std::nullopt;
    return m_state->loadedClip(uuid);
}

void ThemeClipCollectionCoordinator::cardPaste(const QString &uuid)
{
    if (const std::optional<ClipRecord> clip = getClip(uuid))
        emit pasteRequested({*clip});
}

void ThemeClipCollectionCoordinator::cardCopy(const QString &uuid)
{
    if (getClip(uuid))
        emit copyRequested(uuid);
}

void ThemeClipCollectionCoordinator::cardDelete(const QString &uuid)
{
    if (getClip(uuid))
        emit deleteRequested(uuid);
}

void ThemeClipCollectionCoordinator::setViewport(qreal visibleMinX, qreal visibleWidth)
{
    // A strip that just got its size brings the current clip into view (a new strip after a
    // theme switch starts with whatever AppState holds).
    if (m_visibleWidth <= 0 && visibleWidth > 0)
        scheduleSelectionUpdate();
    m_visibleMinX = visibleMinX;
    m_visibleWidth = visibleWidth;
    if (m_pagesLetGoSinceSettled)
        m_settled.start();
    const int total = m_model->rowCount();
    const int last = m_layout.lastVisibleRow(visibleMinX, visibleWidth, total);
    if (last < 0)
        return;
    if (total - last - 1 <= kLoadMoreThreshold) {
        // After the current scroll step has been handled.
        QTimer::singleShot(0, this, &ThemeClipCollectionCoordinator::loadMoreRequested);
    }
    // Back near the first loaded clip, the pages let go before it are read again.
    if (m_state && m_state->hasEarlier() && m_layout.firstVisibleRow(visibleMinX, total) <= kLoadMoreThreshold)
        QTimer::singleShot(0, this, &ThemeClipCollectionCoordinator::loadEarlierRequested);
}

bool ThemeClipCollectionCoordinator::isBeforeTheView(int row) const
{
    return m_visibleWidth > 0 && row < m_layout.firstVisibleRow(m_visibleMinX, m_model->rowCount() + row + 1);
}

void ThemeClipCollectionCoordinator::scheduleSelectionUpdate()
{
    m_selectionUpdate.start();
}

void ThemeClipCollectionCoordinator::updateSelection()
{
    if (!m_state)
        return;
    const std::optional<QString> current = m_state->selectedClipId();
    if (!current)
        return;
    const int row = m_model->rowOf(*current);
    if (row < 0)
        return;
    scrollSelectionIntoView(row);
    // A held arrow key outruns the scroll that follows it: the next page is asked for as the
    // selection nears the end, not only once the strip has scrolled there.
    if (m_model->rowCount() - row - 1 <= kLoadMoreThreshold)
        emit loadMoreRequested();
}

std::optional<qreal> ThemeClipCollectionCoordinator::primaryScrollTarget(qreal itemMinX, qreal itemMaxX,
                                                                         qreal visibleMinX, qreal visibleWidth,
                                                                         qreal documentWidth, qreal margin)
{
    const qreal visibleMaxX = visibleMinX + visibleWidth;
    qreal target = visibleMinX;
    if (visibleMinX > itemMinX - margin)
        target = itemMinX - margin;
    else if (itemMaxX + margin > visibleMaxX)
        target = itemMaxX + margin - visibleWidth;
    target = std::min(std::max<qreal>(0, documentWidth - visibleWidth), std::max<qreal>(0, target));
    if (std::abs(target - visibleMinX) <= 0.5)
        return std::nullopt;
    return target;
}

int ThemeClipCollectionCoordinator::scrollDurationMs(double selectionAnimationDuration)
{
    return int(std::lround(std::max(kMinimumScrollSeconds, selectionAnimationDuration) * 1000));
}

void ThemeClipCollectionCoordinator::scrollSelectionIntoView(int row)
{
    // Nothing to scroll before the strip has reported its visible range.
    if (m_visibleWidth <= 0 || row < 0 || row >= m_model->rowCount())
        return;
    const std::unique_ptr<BaseTheme> theme = ThemeManager::currentTheme();
    const qreal margin = theme->cardSize().width() * 0.5;
    const std::optional<qreal> target =
        primaryScrollTarget(m_layout.itemMinX(row), m_layout.itemMaxX(row), m_visibleMinX, m_visibleWidth,
                            m_layout.documentWidth(m_model->rowCount()), margin);
    if (target)
        emit scrollRequested(*target, scrollDurationMs(theme->selectionAnimationDuration()));
}

// --- Card actions ---------------------------------------------------------------------------

ThemeClipCardActions::ThemeClipCardActions(QString uuid, ThemeClipCollectionCoordinator *coordinator)
    : m_uuid(std::move(uuid)), m_coordinator(coordinator)
{
}

void ThemeClipCardActions::onPaste() const
{
    if (m_coordinator)
        m_coordinator->cardPaste(m_uuid);
}

void ThemeClipCardActions::onCopy() const
{
    if (m_coordinator)
        m_coordinator->cardCopy(m_uuid);
}

void ThemeClipCardActions::onDelete() const
{
    if (m_coordinator)
        m_coordinator->cardDelete(m_uuid);
}

void ThemeClipCardActions::onSelect() const
{
    if (m_coordinator)
        m_coordinator->select(m_uuid, QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
}
