#include "core/Folders/FolderOperations.h"

#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Database/ClipStore.h"
#include "core/Database/DatabasePool.h"
#include "platform/BackgroundTasks.h"

FolderOperations::FolderOperations(db::DatabasePool &pool, AppState *state, QObject *parent)
    : QObject(parent), m_pool(pool), m_state(state)
{
}

QString FolderOperations::trimmedName(const QString &name)
{
    return name.trimmed();
}

FolderOperations::~FolderOperations()
{
    // Reads whose answers will not come here any more are over for the state too.
    while (m_state && m_readsUnderWay-- > 0)
        m_state->endFolderRead();
}

void FolderOperations::loadFolders()
{
    if (m_state) {
        m_state->beginFolderRead();
        ++m_readsUnderWay;
    }
    m_pool.asyncRead(
        this, [](db::Connection &db) { return FolderWithCount::fetchAll(db); },
        [this](db::ReadResult<QList<FolderWithCount>> result) {
            if (result.ok() && m_state)
                m_state->setFolders(std::move(*result.value));
            if (m_state && m_readsUnderWay > 0) {
                --m_readsUnderWay;
                m_state->endFolderRead();
            }
            emit foldersLoaded(result.ok());
        });
}

bool FolderOperations::createFolder(const QString &name)
{
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty())
        return false;
    runWrite(Kind::Create,
             [trimmed](db::Connection &db) { ClipStore::insertFolder(db, trimmed, QDateTime::currentDateTimeUtc()); });
    return true;
}

bool FolderOperations::renameFolder(qint64 id, const QString &newName)
{
    const QString trimmed = trimmedName(newName);
    if (trimmed.isEmpty())
        return false;
    runWrite(Kind::Rename, [id, trimmed](db::Connection &db) { ClipStore::renameFolder(db, id, trimmed); });
    return true;
}

void FolderOperations::deleteFolder(qint64 id)
{
    ClipStore::deleteFolder(m_pool, id, this, [this, id](bool deleted) { finishWrite(Kind::Delete, deleted, id); });
}

template <typename Write> void FolderOperations::runWrite(Kind kind, Write write)
{
    QPointer<FolderOperations> self(this);
    db::DatabasePool *pool = &m_pool;
    platform::BackgroundTasks::start([self, pool, kind, write = std::move(write)] {
        bool succeeded = true;
        try {
            pool->write(write);
        } catch (const std::exception &) {
            // A refused write (a duplicate name among them) is dropped without a word.
            succeeded = false;
        }
        // The notifications object lives on the main thread until exit, so the hand-back is
        // safe even when this object is gone by then.
        QMetaObject::invokeMethod(
            &AppNotifications::shared(),
            [self, kind, succeeded] {
                if (self)
                    self->finishWrite(kind, succeeded, std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

void FolderOperations::finishWrite(Kind kind, bool succeeded, std::optional<qint64> deletedId)
{
    if (succeeded) {
        // The filter must not name a folder that is gone by the time the list reloads.
        if (deletedId && m_state && m_state->selectedFolderId() == deletedId)
            m_state->setSelectedFolderId(std::nullopt);
        AppNotifications::shared().postClipboardDidChange();
    }
    emit operationFinished(kind, succeeded);
}
