#pragma once

#include "core/Database/FolderRecord.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class AppState;

// The shared folder list (AppState.folders) as a list model for the folder pills and the
// Folders settings tab. Follows every assignment with the smallest row changes by folder id,
// so a reload that only changes counts or names keeps the views' delegates and positions.
// With leadsWithAllFolders, row 0 stands for "All" (no folder: a null folderId, no name, no
// count) and the folders follow it.
class FolderListModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool leadsWithAllFolders READ leadsWithAllFolders WRITE setLeadsWithAllFolders NOTIFY
                   leadsWithAllFoldersChanged)

public:
    enum Role { FolderIdRole = Qt::UserRole + 1, NameRole, ClipCountRole, OrderIndexRole };

    // Made by QML: follows the AppState of the engine that made it.
    explicit FolderListModel(QObject *parent = nullptr);
    explicit FolderListModel(AppState *state, QObject *parent = nullptr);

    bool leadsWithAllFolders() const { return m_leadsWithAllFolders; }
    void setLeadsWithAllFolders(bool leads);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void leadsWithAllFoldersChanged();

protected:
    void classBegin() override;
    void componentComplete() override {}

private:
    void followState(AppState *state);
    void follow(const QList<FolderWithCount> &folders);
    // The model's row of a folder row.
    int modelRow(qsizetype folderRow) const { return int(folderRow) + (m_leadsWithAllFolders ? 1 : 0); }

    QPointer<AppState> m_state;
    QList<FolderWithCount> m_rows;
    bool m_leadsWithAllFolders = false;
};
