/*
 * Recognises store files SQLite would misread, moves damaged stores aside under unique names, and,
 * once keepWhole() runs, recovers from store files changed under the running program. keepWhole()
 * installs the clip journal on the writer, makes recover() the pool's file-fault handler, and on
 * the application's thread sets up a folder watcher whose changes start a background checkFiles().
 * recover() takes the journal's held clips while the old files are still open, moves aside a stray
 * log or a damaged store, reopens and migrates the pool, installs the journal again, replays the
 * held clips and queues one desktop notification. Weak copies of m_alive stop the watcher and the
 * quit hook once this object is gone.
 */
#include "core/Database/StoreRecovery.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/StoreMigrations.h"
#include "core/Errors.h"
#include "platform/BackgroundTasks.h"
#include "platform/DesktopNotifications.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <limits>
#include <memory>

#include <sqlite3.h>

using db::Connection;

StoreRecovery::StoreRecovery(db::DatabasePool &pool) : m_pool(&pool) {}

bool StoreRecovery::isDamage(int code)
{
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::optional<QString> StoreRecovery::damageOf(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link needs the isSymLink() test to get past here. A
    // plain missing path is no damage: the store is made new there.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (info.isDir())
        return QStringLiteral("a folder stands in its place");
    platform::SafeFile::Failure failure;
    const std::unique_ptr<QFile> file = platform::SafeFile::open(path, std::numeric_limits<qint64>::max(), &failure);
    if (!file) {
        if (failure.kind == platform::SafeFile::Failure::Kind::Missing)
            return QStringLiteral("it is a link that leads nowhere");
        if (failure.isRefusal())
            return failure.reason;
        return std::nullopt; // SQLite says why it cannot be read
    }
    // An empty file has no header to check, and SQLite takes it as a new database.
    if (file->size() == 0)
        return std::nullopt;
    // The first 100 bytes are the SQLite header. The 16-byte magic includes its terminating NUL,
    // so a file shorter than 16 bytes fails this test.
    const QByteArray header = file->read(100);
    // Told apart before SQLite opens it, which would discard the files beside it.
    if (!header.startsWith(QByteArray("SQLite format 3", 16)))
        return QStringLiteral("it is not a database");
    // A file that has the magic but not the whole header gives no sizes to check, so it is left to
    // SQLite.
    if (header.size() < 100)
        return std::nullopt;
    // A file shorter than the size its own header gives has lost pages: SQLite itself may
    // read it without complaint until it reaches them.
    const auto byteAt = [&header](int index) { return quint32(quint8(header.at(index))); };
    // The page size is stored big-endian at offset 16. Bytes 0x10 0x00 give 4096, and the value 1
    // stands for 65536, which 16 bits cannot hold.
    qint64 pageSize = (byteAt(16) << 8) | byteAt(17);
    if (pageSize == 1)
        pageSize = 65536;
    // The page count is stored big-endian at offsets 28 to 31. With 3 pages of 4096 bytes the file
    // must hold 12288 bytes, so an 8192-byte file is reported. A count of zero gives nothing to
    // compare against.
    const qint64 pages = (qint64(byteAt(28)) << 24) | (byteAt(29) << 16) | (byteAt(30) << 8) | byteAt(31);
    if (pages > 0 && file->size() < pages * pageSize)
        return QStringLiteral("it is shorter than its own header says");
    return std::nullopt;
}

QString StoreRecovery::setAsideName(const QString &path, const QDateTime &now)
{
    const QString base = path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // Dangling links count as taken too. Two set-asides within the same second get base and then
    // base-2.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

QString StoreRecovery::setAsideDamaged(const QString &path, const QString &damage, const QDateTime &now,
                                       bool withCompanions)
{
    const QString aside = setAsideName(path, now);
    // QDir's rename is the second try, for what QFile's rename does not move.
    if (!QFile::rename(path, aside) && !QDir().rename(path, aside))
        throw QuellboxError(QStringLiteral("cannot move %1 aside").arg(path));
    // Only the store file's move must succeed. A companion that fails to move stays where it is.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (withCompanions && QFileInfo::exists(companion))
            QFile::rename(companion, aside + QLatin1String(suffix));
    }
    qCCritical(lcAppDatabase).noquote()
        << QStringLiteral("The clip store %1 is damaged (%2); it was moved to %3").arg(path, damage, aside);
    return aside;
}

// These texts share the "AppDatabase" translation context.
QString StoreRecovery::replacedStoreSummary()
{
    return QCoreApplication::translate("AppDatabase", "The clip history was started again");
}

QString StoreRecovery::replacedStoreBody(const QString &path)
{
    return QCoreApplication::translate("AppDatabase",
                                       "The clip store %1 was deleted or replaced by another program while Quellbox "
                                       "was running. Your latest copies were written to the store now there, and "
                                       "what you copy from now on is kept there too.")
        .arg(path);
}

QString StoreRecovery::cutShortStoreBody(const QString &path, const QString &setAsidePath)
{
    return QCoreApplication::translate("AppDatabase",
                                       "The clip store %1 was cut short or overwritten by another program while "
                                       "Quellbox was running. What was left of it was kept as \"%2\", and a new clip "
                                       "history was started with your latest copies.")
        .arg(path, setAsidePath);
}

QString StoreRecovery::removedLogSummary()
{
    return QCoreApplication::translate("AppDatabase", "The clip history was saved again");
}

QString StoreRecovery::removedLogBody(const QString &path)
{
    return QCoreApplication::translate("AppDatabase",
                                       "Another program removed the log of the clip store %1 while Quellbox was "
                                       "running. Quellbox saved the clip history to the store again, with your "
                                       "latest copies.")
        .arg(path);
}

void StoreRecovery::keepWhole(std::function<void()> beforeQuit)
{
    m_keptWhole = true;
    // A fault found by the pool, whether before a write or by checkFiles(), comes back here as
    // recover().
    m_pool->setFileFaultHandler([this](db::FileFault fault) { recover(fault); });
    // Once the log is folded into the store file, the clips held since the last fold are in the
    // file, so the journal is emptied.
    m_pool->setLogFoldedHandler(&ClipJournal::clear);
    m_pool->withWriter([](Connection &writer) { ClipJournal::install(writer); });
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application there is no watcher and no quit hook. Faults then reach recover()
    // only through the pool.
    if (!application)
        return;
    // The folder's changes come on the application's thread; the look at the files, which
    // waits for the writer and may open the store afresh, runs off it.
    const QString path = m_pool->path();
    const std::weak_ptr<bool> alive = m_alive;
    // With no connection type given, this runs at once when called on the application's thread,
    // and is queued otherwise.
    QMetaObject::invokeMethod(application, [this, application, path, alive, beforeQuit = std::move(beforeQuit)] {
        if (alive.expired())
            return;
        auto *watcher = new QFileSystemWatcher(application);
        // Watching the folder catches the store being deleted or renamed over. Watching the file
        // catches writes made to it in place.
        watcher->addPath(QFileInfo(path).absolutePath());
        watcher->addPath(path);
        // Shared by every look, so a burst of change signals starts only one background check at a
        // time.
        auto pending = std::make_shared<std::atomic<bool>>(false);
        const auto look = [this, watcher, pending, path, alive] {
            if (alive.expired()) {
                watcher->deleteLater();
                return;
            }
            // A store opened afresh is a new file to watch.
            if (!watcher->files().contains(path) && QFileInfo::exists(path))
                watcher->addPath(path);
            if (pending->exchange(true))
                return;
            platform::BackgroundTasks::start([this, pending, alive] {
                // The flag is cleared before the check, so a change that arrives during it starts
                // another check.
                pending->store(false);
                if (alive.expired())
                    return;
                try {
                    m_pool->checkFiles();
                } catch (const std::exception &error) {
                    qCCritical(lcAppDatabase).noquote()
                        << QStringLiteral("The clip store could not be opened afresh: %1").arg(describeError(error));
                }
            });
        };
        // The watcher is the context of both connections, so they end when it is deleted at the
        // top of look.
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, look);
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, look);
        // What changed since the last look is dealt with before the program ends.
        QObject::connect(application, &QCoreApplication::aboutToQuit, watcher, [this, alive, beforeQuit] {
            if (alive.expired())
                return;
            if (beforeQuit)
                beforeQuit();
            try {
                m_pool->checkFiles();
            } catch (const std::exception &error) {
                qCCritical(lcAppDatabase).noquote()
                    << QStringLiteral("The clip store could not be opened afresh: %1").arg(describeError(error));
            }
        });
    });
}

void StoreRecovery::storeEmptied()
{
    // The held clips belong to the old history and must not reach the cleared one. The newly
    // opened store has no journal until it is installed here.
    m_heldForReplay = ClipJournal::Entries();
    if (m_keptWhole)
        m_pool->withWriter([](Connection &opened) { ClipJournal::install(opened); });
}

void StoreRecovery::recover(db::FileFault fault)
{
    const QString path = m_pool->path();
    const QDateTime now = QDateTime::currentDateTime();
    switch (fault) {
    case db::FileFault::LogRemoved:
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The log of the clip store %1 was removed while the program ran; the store is opened "
                              "again")
                   .arg(path);
        break;
    case db::FileFault::CutShort:
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clip store %1 was cut short or overwritten while the program ran; what is left "
                              "of it is set aside and a new store is opened")
                   .arg(path);
        break;
    default:
        qCCritical(lcAppDatabase).noquote()
            << QStringLiteral("The clip store %1 was deleted or replaced while the program ran; the store now "
                              "there is opened")
                   .arg(path);
    }
    // Read while the old files are still open: after them only this copy is left. Without a
    // writer (an earlier try failed) the copy that try made is still here.
    try {
        m_heldForReplay = m_pool->withWriter([](Connection &writer) { return ClipJournal::take(writer); });
    } catch (const std::exception &error) {
        qCWarning(lcAppDatabase).noquote()
            << QStringLiteral("The clips held since the last save whole cannot be read (%1)").arg(describeError(error));
    }
    // The folder may have gone along with the store. Remaking it lets reopen create a new store
    // there.
    platform::PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    QString setAside;
    // When the log was removed, a file or link now at the log path belongs to someone else.
    if (fault == db::FileFault::LogRemoved &&
        (QFileInfo::exists(m_pool->logPath()) || QFileInfo(m_pool->logPath()).isSymLink())) {
        // Not the store's own log: it must neither be taken for it nor be removed as SQLite
        // closes the store.
        const QString aside = setAsideName(path, now) + QStringLiteral("-wal");
        if (QFile::rename(m_pool->logPath(), aside))
            qCCritical(lcAppDatabase).noquote()
                << QStringLiteral("A log that is not the clip store's was moved to %1").arg(aside);
    }
    // Every reopen is followed by the migrations, because the store now at the path may be empty
    // or on an older schema.
    const auto reopenAndMigrate = [&](db::DatabasePool::Closing closing, const std::function<void()> &whileClosed) {
        m_pool->reopen(closing, whileClosed);
        StoreMigrations::apply(*m_pool);
    };
    try {
        if (fault == db::FileFault::CutShort) {
            // Nothing of it is folded into the file or removed: it is kept whole, log and all.
            reopenAndMigrate(db::DatabasePool::Closing::KeepFiles, [&] {
                setAside = setAsideDamaged(path, QStringLiteral("it was cut short or overwritten"), now);
            });
        } else {
            // The old files are closed as SQLite closes a store: a log removed from the folder but
            // still open goes into the store file first. The -wal and -shm at the path are the old
            // store's, not a newcomer's.
            reopenAndMigrate(db::DatabasePool::Closing::Fold, [&] {
                if (const std::optional<QString> damage = damageOf(path))
                    setAside = setAsideDamaged(path, *damage, now, false);
            });
        }
    } catch (const db::DatabaseError &error) {
        // Any other error goes on to the pool's caller. m_heldForReplay keeps the clips for the
        // next attempt.
        if (!isDamage(error.code()))
            throw;
        // What was put there passed for a store until SQLite read it.
        setAside = setAsideDamaged(path, error.description(), now);
        // A failure in this second reopen is not caught here.
        reopenAndMigrate(db::DatabasePool::Closing::Fold, {});
    }
    // The store opened afresh has no journal until it is installed here.
    m_pool->withWriter([](Connection &writer) { ClipJournal::install(writer); });
    if (!m_heldForReplay.isEmpty()) {
        try {
            const int written = m_pool->write([this, fault](Connection &connection) {
                return ClipJournal::replay(connection, m_heldForReplay, fault == db::FileFault::LogRemoved);
            });
            // The held clips are dropped only after a replay that succeeded. On failure they wait
            // for a later recovery.
            m_heldForReplay = ClipJournal::Entries();
            qCInfo(lcAppDatabase).noquote()
                << QStringLiteral("%1 clips written since the store was last saved whole were written to it again")
                       .arg(written);
        } catch (const std::exception &error) {
            qCCritical(lcAppDatabase).noquote()
                << QStringLiteral("The latest clips could not be written to the store again: %1")
                       .arg(describeError(error));
        }
    }
    const QString summary = fault == db::FileFault::LogRemoved ? removedLogSummary() : replacedStoreSummary();
    // A removed log gets the removed-log text, a store cut short gets the text naming its
    // set-aside copy, and any other fault gets the replaced-store text.
    const QString body = fault == db::FileFault::LogRemoved ? removedLogBody(path)
                         : fault == db::FileFault::CutShort ? cutShortStoreBody(path, setAside)
                                                            : replacedStoreBody(path);
    // Queued to the application's thread, since recover() may run on a background task.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [summary, body] { platform::DesktopNotifications::show(summary, body); },
        Qt::QueuedConnection);
}
