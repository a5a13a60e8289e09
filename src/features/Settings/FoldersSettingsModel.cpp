/*
 * Holds the Folders tab's rows, serves them to the list view, and turns the tab's actions into
 * store writes, each followed by reloadFolders(). A reload reads off the main thread and hands its
 * result to showFolders(). That refreshes rows in place or resets the model, or parks the result
 * in m_pendingFolders while a handle drag is under way, until dragEnded(). A drag runs beginDrag,
 * any number of dragEntered moves, drop to store the order shown, then dragEnded. A delete runs
 * requestDelete, then confirmDelete or cancelDelete.
 */
#include "features/Settings/FoldersSettingsModel.h"

#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipStore.h"
#include "core/DisplayName.h"
#include "features/LookKit/SystemColors.h"
#include "features/Settings/FolderReorderDropDelegate.h"
#include "features/ThemeShared/QmlAppState.h"
#include "platform/SystemSymbols.h"

#include <QDateTime>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTimer>

#include <cmath>

namespace {

// Every read and write here goes through the one shared database pool.
db::DatabasePool &pool()
{
    return AppDatabase::shared().pool();
}

// Serves the two drag images, drawn beforehand on the main thread (icons cannot be drawn on
// the thread images load on).
class DragImageProvider : public QQuickImageProvider {
public:
    DragImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // Called on the main thread while requestImage runs on the image loading thread, so the mutex
    // guards the shared images.
    static void hold(const QImage &light, const QImage &dark)
    {
        QMutexLocker locker(&s_mutex);
        s_light = light;
        s_dark = dark;
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        QMutexLocker locker(&s_mutex);
        // Any id other than dark gets the light image. The reported size is the image's own, so
        // the requested size is ignored.
        const QImage image = id == QLatin1String("dark") ? s_dark : s_light;
        if (size)
            *size = image.size();
        return image;
    }

private:
    static inline QMutex s_mutex;
    static inline QImage s_light;
    static inline QImage s_dark;
};

} // namespace

FoldersSettingsModel::FoldersSettingsModel(QObject *parent) : QAbstractListModel(parent) {}

void FoldersSettingsModel::classBegin()
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return;
    // Registers the provider once per engine, then draws both images at pixel ratio 1 on this
    // thread. Without an engine nothing is registered.
    if (!engine->imageProvider(kDragImageProvider))
        engine->addImageProvider(kDragImageProvider, new DragImageProvider);
    DragImageProvider::hold(dragImage(false, 1), dragImage(true, 1));
}

int FoldersSettingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_folders.size());
}

QVariant FoldersSettingsModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and child indexes of this flat list get an empty variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FolderWithCount &row = m_folders.at(index.row());
    switch (role) {
    case FolderIdRole:
        // A folder without an id gives a null variant instead of a number.
        return row.folder.id ? QVariant(*row.folder.id) : QVariant();
    case Qt::DisplayRole:
    case NameRole:
        return row.folder.name;
    case ClipCountRole:
        return row.clipCount;
    case CountTextRole:
        // A count of 12 gives "12"; zero gives an empty string, so the row shows no number.
        return row.clipCount > 0 ? QString::number(row.clipCount) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> FoldersSettingsModel::roleNames() const
{
    return {{FolderIdRole, "folderId"}, {NameRole, "name"}, {ClipCountRole, "clipCount"}, {CountTextRole, "countText"}};
}

void FoldersSettingsModel::setNewFolderName(const QString &name)
{
    if (name == m_newFolderName)
        return;
    m_newFolderName = name;
    emit newFolderNameChanged();
}

QString FoldersSettingsModel::deleteMessage() const
{
    const QString name = m_folderToDelete ? m_folderToDelete->folder.name : QString();
    return tr("Are you sure you want to delete '%1'? Clips inside will be moved to 'All'.",
              "Folder delete confirmation")
        .arg(DisplayName::isolated(name));
}

QImage FoldersSettingsModel::dragImage(bool dark, qreal pixelRatio)
{
    constexpr qreal kSymbolPoints = 16;
    constexpr qreal kPadding = 6;
    constexpr qreal kRadius = 6;
    // Sizes are in points: an 18-point symbol box inside 6 points of padding makes a 30-point
    // plate. At ratio 2 that is a 60-pixel image with a 36-pixel symbol.
    const qreal symbolSide = kSymbolPoints + 2;
    const qreal side = symbolSide + 2 * kPadding;
    const int pixels = int(std::ceil(side * pixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With the ratio set, the painter below works in points while the image holds device pixels.
    image.setDevicePixelRatio(pixelRatio);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor plate = SystemColors::color(SystemColors::Name::WindowBackground, dark);
    plate.setAlphaF(0.85f);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, side, side), kRadius, kRadius);
    painter.fillPath(outline, plate);
    const int symbolPixels = int(std::ceil(symbolSide * pixelRatio));
    const QPixmap symbol = platform::SystemSymbols::icon(QStringLiteral("line.3.horizontal"),
                                                         SystemColors::color(SystemColors::Name::Label, dark))
                               .pixmap(QSize(symbolPixels, symbolPixels));
    painter.drawPixmap(QRectF(kPadding, kPadding, symbolSide, symbolSide), symbol, QRectF(symbol.rect()));
    return image;
}

AppState *FoldersSettingsModel::appState() const
{
    return QmlAppState::of(this);
}

void FoldersSettingsModel::reloadFolders()
{
    // The folders the panel holds show at once; the store's answer then updates them. Thousands
    // of folders take a while to read, and the tab would stand empty meanwhile.
    if (m_folders.isEmpty() && !m_dragInProgress) {
        // Fills in the panel's folders at once, but only while the tab is still empty and no drag
        // holds the rows.
        if (AppState *state = appState(); state && !state->folders().isEmpty()) {
            beginResetModel();
            m_folders = state->folders();
            endResetModel();
            emit countChanged();
        }
    }
    // The result callback is tied to this object. It updates rows only on success, while
    // foldersReloaded reports either outcome.
    pool().asyncRead(
        this, [](db::Connection &db) { return FolderWithCount::fetchAll(db); },
        [this](db::ReadResult<QList<FolderWithCount>> result) {
            // A failed read leaves the rows and the panel's folders as they were.
            if (result.ok())
                showFolders(std::move(*result.value));
            emit foldersReloaded(result.ok());
        });
}

void FoldersSettingsModel::showFolders(QList<FolderWithCount> folders)
{
    if (m_dragInProgress) {
        m_pendingFolders = std::move(folders);
        return;
    }
    // Sizes are compared too, which catches lists that differ only in rows without an id, since
    // orderedIds leaves those out.
    const bool sameRows =
        FolderReorderDropDelegate::orderedIds(folders) == FolderReorderDropDelegate::orderedIds(m_folders) &&
        folders.size() == m_folders.size();
    if (sameRows) {
        // The rows stay where they are: only names and counts may differ.
        m_folders = folders;
        // One dataChanged over all rows updates them in place instead of resetting. An empty list
        // has no range to report.
        if (!m_folders.isEmpty())
            emit dataChanged(index(0), index(int(m_folders.size()) - 1));
    } else {
        const qsizetype before = m_folders.size();
        beginResetModel();
        m_folders = folders;
        endResetModel();
        // countChanged fires only when the row count changed, even though the model was reset.
        if (m_folders.size() != before)
            emit countChanged();
    }
    // The panel gets the same list right after the rows, so both show one state.
    if (AppState *state = appState())
        state->setFolders(std::move(folders));
}

void FoldersSettingsModel::addFolder()
{
    // An empty field does nothing: no write, no reload, and the field keeps its value.
    const QString name = m_newFolderName;
    if (name.isEmpty())
        return;
    try {
        pool().write(
            [&name](db::Connection &db) { ClipStore::insertFolder(db, name, QDateTime::currentDateTimeUtc()); });
    } catch (const std::exception &) {
        // A name another folder has (or a store that refuses the write) adds nothing.
    }
    // The field empties and the rows reload whether the write succeeded or not.
    setNewFolderName(QString());
    reloadFolders();
}

void FoldersSettingsModel::requestDelete(qint64 folderId)
{
    // Only a folder in the current rows can be asked about; an unknown id leaves the alert closed.
    for (const FolderWithCount &row : std::as_const(m_folders)) {
        if (row.folder.id == folderId) {
            setDeleteConfirm(row, true);
            return;
        }
    }
}

void FoldersSettingsModel::setDeleteConfirm(std::optional<FolderWithCount> folder, bool show)
{
    m_folderToDelete = std::move(folder);
    m_showDeleteConfirm = show;
    emit deleteConfirmChanged();
}

void FoldersSettingsModel::confirmDelete()
{
    // The id is read before setDeleteConfirm clears the held folder. A held folder without an id
    // only closes the alert.
    const std::optional<qint64> id = m_folderToDelete ? m_folderToDelete->folder.id : std::nullopt;
    if (!id) {
        setDeleteConfirm(std::nullopt, false);
        return;
    }
    setDeleteConfirm(std::nullopt, false);
    // The callback gets whether the delete succeeded.
    ClipStore::deleteFolder(pool(), *id, this, [this, id](bool deleted) {
        // A panel filtered by a folder that no longer exists would show nothing: it shows all.
        // A failed delete changed nothing, and the reload shows the folder still there.
        if (AppState *state = appState(); deleted && state && state->selectedFolderId() == id)
            state->setSelectedFolderId(std::nullopt);
        reloadFolders();
    });
}

void FoldersSettingsModel::cancelDelete()
{
    setDeleteConfirm(std::nullopt, false);
}

QVariant FoldersSettingsModel::draggedFolderIdVariant() const
{
    return m_draggedFolderId ? QVariant(*m_draggedFolderId) : QVariant();
}

void FoldersSettingsModel::setDraggedFolderId(std::optional<qint64> id)
{
    if (id == m_draggedFolderId)
        return;
    m_draggedFolderId = id;
    emit draggedFolderIdChanged();
}

void FoldersSettingsModel::beginDrag(qint64 folderId)
{
    // Marks the drag, so a reload that finishes during it waits in m_pendingFolders instead of
    // moving rows under the handle.
    m_dragInProgress = true;
    setDraggedFolderId(folderId);
}

void FoldersSettingsModel::dragEntered(qint64 targetFolderId)
{
    const std::optional<FolderReorderDropDelegate::Move> move =
        FolderReorderDropDelegate::liveMove(m_folders, m_draggedFolderId, targetFolderId);
    if (!move)
        return;
    // Qt counts the destination in the list before the move.
    const qsizetype destination = move->insertAt > move->from ? move->insertAt + 1 : move->insertAt;
    // With from 0 and insertAt 1, Qt's destination is 2: the row goes in front of what was row 2
    // before the move.
    beginMoveRows({}, int(move->from), int(move->from), {}, int(destination));
    // QList::move puts the row at insertAt counted after its removal, matching liveMove's
    // take-then-insert.
    m_folders.move(move->from, move->insertAt);
    endMoveRows();
}

bool FoldersSettingsModel::drop()
{
    // A drop with no folder drag, such as something dragged in from elsewhere, is refused.
    if (!m_draggedFolderId)
        return false;
    setDraggedFolderId(std::nullopt);
    // The order is copied as it stands now and stored from the event loop after drop() returns. If
    // the drag is still marked in progress then, the reload's answer waits until dragEnded.
    const QList<FolderWithCount> shown = m_folders;
    QTimer::singleShot(0, this, [this, shown] { persistFolderOrder(shown); });
    return true;
}

void FoldersSettingsModel::dragEnded()
{
    // A drag released outside every row stores nothing, and leaves no folder marked as dragged
    // that a later drop from elsewhere could store.
    setDraggedFolderId(std::nullopt);
    // The flag is cleared before the held reload is shown, so showFolders applies it instead of
    // parking it again.
    m_dragInProgress = false;
    if (m_pendingFolders) {
        QList<FolderWithCount> folders = std::move(*m_pendingFolders);
        m_pendingFolders.reset();
        showFolders(std::move(folders));
    }
}

void FoldersSettingsModel::persistFolderOrder(const QList<FolderWithCount> &folders)
{
    // Only folders with ids are stored, in row order.
    const QList<qint64> ids = FolderReorderDropDelegate::orderedIds(folders);
    try {
        pool().write([&ids](db::Connection &db) { FolderRecord::updateOrder(db, ids); });
    } catch (const std::exception &) {
        // One transaction: nothing of the new order was stored, and the reload shows the old.
    }
    reloadFolders();
}
