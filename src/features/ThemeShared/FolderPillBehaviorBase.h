#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;

// The part of every theme's folder pill that is not its look: the context menu's two verbs,
// which fill the shared state that opens the root view's rename and delete dialogs, and the
// drop target's callbacks. FolderPillBehavior.qml builds the menu and the drop area on it;
// a theme's pill lays that over itself with its own folder id and name.
class FolderPillBehaviorBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant folderId READ folderIdVariant WRITE setFolderIdVariant NOTIFY folderIdChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool hasMenu READ hasMenu NOTIFY folderIdChanged)
    Q_PROPERTY(QStringList dropKeys READ dropKeys CONSTANT)

public:
    // Made by QML: acts on the AppState of the engine that made it.
    explicit FolderPillBehaviorBase(QQuickItem *parent = nullptr);
    explicit FolderPillBehaviorBase(AppState *state, QQuickItem *parent = nullptr);

    std::optional<qint64> folderId() const { return m_folderId; }
    void setFolderId(std::optional<qint64> id);
    QString name() const { return m_name; }
    void setName(const QString &name);

    // Only a real folder has a menu; the "All" pill has none.
    bool hasMenu() const { return m_folderId.has_value(); }
    // The drag types the pill accepts: only the private list of card uuids, so text dragged
    // in from another program is refused.
    QStringList dropKeys() const;

    // "Rename": folderToRenameId, folderToRenameName, then showFolderRename, in that order.
    Q_INVOKABLE void rename();
    // "Delete": folderToDeleteId, folderToDeleteName, then showFolderDelete.
    Q_INVOKABLE void requestDelete();
    // A drag carrying clip uuids entered (true) or left (false) the pill.
    Q_INVOKABLE void setDropTargeted(bool targeted);
    // The dropped clip uuids, as the text of the private drag type.
    Q_INVOKABLE bool drop(const QString &payload);

signals:
    void folderIdChanged();
    void nameChanged();

protected:
    void classBegin() override;

private:
    void actOn(AppState *state);
    QVariant folderIdVariant() const;
    void setFolderIdVariant(const QVariant &value);

    QPointer<AppState> m_state;
    std::optional<qint64> m_folderId;
    QString m_name;
};
