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
class FolderListModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    enum Role { FolderIdRole = Qt::UserRole + 1, NameRole, ClipCountRole, OrderIndexRole };

    // Made by QML: follows the AppState of the engine that made it.
    explicit FolderListModel(QObject *parent = nullptr);
    explicit FolderListModel(AppState *state, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    void classBegin() override;
    void componentComplete() override {}

private:
    void followState(AppState *state);
    void follow(const QList<FolderWithCount> &folders);

    QPointer<AppState> m_state;
    QList<FolderWithCount> m_rows;
};
