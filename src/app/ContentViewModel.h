#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AppState;
class FolderOperations;

namespace db {
class DatabasePool;
}

// What the panel's root view decides in C++: which theme family AppState.uiTheme belongs to and
// which family's view draws it, the folder list kept fresh on every clipboardDidChange, the AI
// result window following every change of AppState.aiResult, and the buttons of the three
// folder dialogs.
class ContentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString family READ family NOTIFY familyChanged)
    // The view that draws AppState.uiTheme (<prefix>ThemeView of the drawing family) and its
    // type name. viewChanged comes with every change of AppState.uiTheme, also when the same
    // family draws the new theme: the view is made anew, with the new theme's metrics.
    Q_PROPERTY(QUrl viewUrl READ viewUrl NOTIFY viewChanged)
    Q_PROPERTY(QString viewName READ viewName NOTIFY viewChanged)

public:
    // Over the program's store and the AppState registered for QML. Hands the state to the
    // AI result window, whose close button clears AppState.aiResult.
    explicit ContentViewModel(QObject *parent = nullptr);
    ContentViewModel(db::DatabasePool &pool, AppState *state, QObject *parent = nullptr);

    QString family() const;
    QUrl viewUrl() const;
    QString viewName() const;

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
    void viewChanged();

private:
    // A new result is shown in the AI result window; none orders that window out.
    void aiResultDidChange();

    QPointer<AppState> m_state;
    QString m_family;
    FolderOperations *m_operations;
};
