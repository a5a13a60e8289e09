#pragma once

#include "core/Database/FolderRecord.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;

// The shared folder list (AppState.folders) as a list model for the folder pills and the
// Folders settings tab. Follows every assignment with the smallest row changes by folder id,
// so a reload that only changes counts or names keeps the views' delegates and positions.
class FolderListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { FolderIdRole = Qt::UserRole + 1, NameRole, ClipCountRole, OrderIndexRole };

    // Follows the AppState the application registered for QML.
    explicit FolderListModel(QObject *parent = nullptr);
    explicit FolderListModel(AppState *state, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void follow(const QList<FolderWithCount> &folders);

    QPointer<AppState> m_state;
    QList<FolderWithCount> m_rows;
};
