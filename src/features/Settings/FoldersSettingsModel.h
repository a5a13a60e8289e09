#pragma once

#include "core/Database/FolderRecord.h"

#include <QAbstractListModel>
#include <QImage>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;

// The Folders settings tab: its own copy of the folders with their live clip counts, in the
// order shown, and what the tab does to the store's `folders` table. Adding stores the name
// exactly as typed after every other folder; deleting asks first and sends the folder's clips
// back to no folder; a folder dragged by its handle moves through the rows while the drag is
// under way and its order is stored when it is dropped on a row. Every write drops its error and
// ends with a reload, which also hands the folders to the panel (AppState.folders); the delete
// runs off the main thread, the others on it. Main thread only.
class FoldersSettingsModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString newFolderName READ newFolderName WRITE setNewFolderName NOTIFY newFolderNameChanged)
    // "Add Folder" is enabled for any name of at least one character, spaces included.
    Q_PROPERTY(bool canAddFolder READ canAddFolder NOTIFY newFolderNameChanged)
    // The id of the folder being dragged by its handle; null when none is.
    Q_PROPERTY(QVariant draggedFolderId READ draggedFolderIdVariant NOTIFY draggedFolderIdChanged)
    Q_PROPERTY(bool showDeleteConfirm READ showDeleteConfirm NOTIFY deleteConfirmChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY deleteConfirmChanged)

public:
    enum Role {
        FolderIdRole = Qt::UserRole + 1,
        NameRole,
        ClipCountRole,
        // The count as a plain decimal number; empty when the folder holds no live clip.
        CountTextRole,
    };
    Q_ENUM(Role)

    // The provider of the handle's drag image: "image://<kDragImageProvider>/light" or "/dark".
    static inline const QString kDragImageProvider = QStringLiteral("quellboxfolderdrag");

    explicit FoldersSettingsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_folders.size()); }
    const QList<FolderWithCount> &folders() const { return m_folders; }
    QString newFolderName() const { return m_newFolderName; }
    void setNewFolderName(const QString &name);
    bool canAddFolder() const { return !m_newFolderName.isEmpty(); }
    std::optional<qint64> draggedFolderId() const { return m_draggedFolderId; }
    bool showDeleteConfirm() const { return m_showDeleteConfirm; }
    QString deleteMessage() const;

    // The handle's drag image: the symbol on a translucent rounded plate, at `pixelRatio`.
    static QImage dragImage(bool dark, qreal pixelRatio);

    // Reads the folders with their counts off the main thread, then shows them and hands them
    // to AppState.folders. A failed read changes nothing.
    Q_INVOKABLE void reloadFolders();
    // Stores a folder named exactly `newFolderName` after all others, empties the field and
    // reloads. An empty name does nothing; a name in use stores nothing.
    Q_INVOKABLE void addFolder();

    // A row's trash button: asks before deleting the folder.
    Q_INVOKABLE void requestDelete(qint64 folderId);
    // The alert's "Delete": the alert closes, the folder goes, its clips fall back to no folder;
    // once that is stored a panel filtered by it shows all clips again, then the rows reload.
    Q_INVOKABLE void confirmDelete();
    // The alert's "Cancel".
    Q_INVOKABLE void cancelDelete();

    // A drag started at the row's handle.
    Q_INVOKABLE void beginDrag(qint64 folderId);
    // A drag entered the row of `targetFolderId`: the dragged folder moves just before it.
    Q_INVOKABLE void dragEntered(qint64 targetFolderId);
    // Whether a drag over a row proposes a move (only a folder drag does).
    Q_INVOKABLE bool proposesMove() const { return m_draggedFolderId.has_value(); }
    // Something was dropped on a row: a folder drag stores the order shown (true); anything
    // else is refused (false).
    Q_INVOKABLE bool drop();
    // The handle's drag ended, dropped on a row or not.
    Q_INVOKABLE void dragEnded();

signals:
    void countChanged();
    void newFolderNameChanged();
    void draggedFolderIdChanged();
    void deleteConfirmChanged();
    // A reload finished; `succeeded` is false when the read failed and nothing changed.
    void foldersReloaded(bool succeeded);

protected:
    void classBegin() override;
    void componentComplete() override {}

private:
    QVariant draggedFolderIdVariant() const;
    void setDraggedFolderId(std::optional<qint64> id);
    void persistFolderOrder(const QList<FolderWithCount> &folders);
    void showFolders(QList<FolderWithCount> folders);
    void setDeleteConfirm(std::optional<FolderWithCount> folder, bool show);
    AppState *appState() const;

    QList<FolderWithCount> m_folders;
    QString m_newFolderName;
    std::optional<FolderWithCount> m_folderToDelete;
    bool m_showDeleteConfirm = false;
    std::optional<qint64> m_draggedFolderId;
    // A handle drag runs a loop of its own; a reload that ends meanwhile waits for it, so the
    // rows (and the handle the drag started at) stay in place until it is over.
    bool m_dragInProgress = false;
    std::optional<QList<FolderWithCount>> m_pendingFolders;
};
