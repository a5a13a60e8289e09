#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppState;
class FolderOperations;

namespace db {
class DatabasePool;
}

// What the panel's root view decides in C++: which theme family draws AppState.uiTheme, the
// top padding (from the theme chosen in the settings, which may differ from AppState.uiTheme
// for a moment), the folder list kept fresh on every clipboardDidChange, the AI result window
// following every change of AppState.aiResult, and the buttons of the three folder dialogs.
class ContentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString family READ family NOTIFY familyChanged)
    Q_PROPERTY(qreal topPadding READ topPadding NOTIFY topPaddingChanged)

public:
    // Over the program's store and the AppState registered for QML. Hands the state to the
    // AI result window, whose close button clears AppState.aiResult.
    explicit ContentViewModel(QObject *parent = nullptr);
    ContentViewModel(db::DatabasePool &pool, AppState *state, QObject *parent = nullptr);

    QString family() const;
    qreal topPadding() const;

    FolderOperations &folderOperations() { return *m_operations; }

    // Refreshes AppState.folders (the view calls it when it appears).
    Q_INVOKABLE void loadFolders();

    // "New Folder" → "Create" with the text field's value; the view empties the field.
    Q_INVOKABLE void createFolder(const QString &name);
    // "Rename Folder": "Rename" renames the folder named by folderToRenameId (when there is
    // one) to folderToRenameName; both buttons then empty the name and drop the id.
    Q_INVOKABLE void confirmRename();
    Q_INVOKABLE void cancelRename();
    // "Delete Folder": "Delete" deletes the folder named by folderToDeleteId (when there is
    // one); both buttons then empty the name and drop the id.
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();

signals:
    void familyChanged();
    void topPaddingChanged();

private:
    // A new result is shown in the AI result window; none orders that window out.
    void aiResultDidChange();

    QPointer<AppState> m_state;
    FolderOperations *m_operations;
};
