#pragma once

#include "core/Database/ClipRecord.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class AppState;
class ThemeClipCollectionCoordinator;

// The clips the strip shows: AppState.clips keyed by uuid, each uuid once (at its first
// occurrence), with the highlight of AppState.selectedClipIds. Follows every change with the
// smallest row changes: an appended page is one insertion at the end, a deleted clip one
// removal, and a change of content or highlight only a dataChanged of the rows concerned, so
// the view keeps its delegates and its scroll position. A reset of the model never happens.
class ThemeClipListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The strip's coordinator owns its model")

public:
    enum Role {
        UuidRole = Qt::UserRole + 1,
        ClipTypeRole,
        TextPreviewRole,
        PlainTextRole,
        SourceAppRole,
        CreatedAtRole,
        IsSelectedRole,
        ActionsRole,
        // The whole ClipRecord, an opaque value for the card helpers (ThemeClipCardLogic).
        ClipRecordRole,
    };

    // Follows `state`; card actions of its rows go to `coordinator` (none: rows carry no actions).
    explicit ThemeClipListModel(AppState *state, ThemeClipCollectionCoordinator *coordinator = nullptr,
                                QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The shown uuids in display order.
    QStringList uuids() const;
    // The row of `uuid`, or -1.
    int rowOf(const QString &uuid) const;
    QString uuidAt(int row) const;

    // The plain card's text: the clip's preview, or its kind when it has none.
    static QString plainText(const ClipRecord &clip);

private:
    struct Row {
        ClipRecord clip;
        bool isSelected = false;
    };

    void follow();
    void followHighlight();
    // Rebuilds m_rowByUuid; before each end of a change of rows, so the views see it whole.
    void indexRows();

    QPointer<AppState> m_state;
    QPointer<ThemeClipCollectionCoordinator> m_coordinator;
    QList<Row> m_rows;
    QHash<QString, int> m_rowByUuid;
};
