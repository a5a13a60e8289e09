#pragma once

#include "core/Database/FolderRecord.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class AppState;

namespace db {
class DatabasePool;
}

// The folder writes behind the panel's folder dialogs (create, rename, delete) and the reload
// of the shared folder list. Each write runs on a background thread in one transaction; once
// it has committed, back on the main thread, a delete first clears a folder filter that names
// the deleted folder, then clipboardDidChange is posted. A write that fails (a name another
// folder has, say) changes, shows and posts nothing. Main thread only.
class FolderOperations : public QObject {
    Q_OBJECT
public:
    enum class Kind { Create, Rename, Delete };
    Q_ENUM(Kind)

    // `pool` must outlive every write started here; `state` is followed weakly.
    FolderOperations(db::DatabasePool &pool, AppState *state, QObject *parent = nullptr);
    ~FolderOperations() override;

    // The name without white space and line breaks at either end; inner spaces stay.
    static QString trimmedName(const QString &name);

    // Reads every folder with its count of live clips and assigns them, in query order, to
    // AppState.folders. A failed read leaves the list as it was. The state counts the read as
    // under way until its answer came (or this object went).
    void loadFolders();
    // Stores a folder with the trimmed name and the next order index. A blank name starts
    // nothing (returns false).
    bool createFolder(const QString &name);
    // Gives the folder the trimmed name. A blank name starts nothing (returns false). An id
    // that names no folder changes nothing and still counts as done.
    bool renameFolder(qint64 id, const QString &newName);
    // Deletes the folder; its clips go back to no folder ("All") in the same statement.
    void deleteFolder(qint64 id);

signals:
    // A write ended; emitted on the main thread after its clipboardDidChange was posted.
    void operationFinished(FolderOperations::Kind kind, bool succeeded);
    // A reload ended; `succeeded` false when the read failed and the list was left alone.
    void foldersLoaded(bool succeeded);

private:
    template <typename Write> void runWrite(Kind kind, Write write);
    void finishWrite(Kind kind, bool succeeded, std::optional<qint64> deletedId);

    db::DatabasePool &m_pool;
    QPointer<AppState> m_state;
    int m_readsUnderWay = 0;
};
