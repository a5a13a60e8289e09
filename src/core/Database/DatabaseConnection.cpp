#include "core/Database/DatabaseConnection.h"

#include "core/Database/CaseFolding.h"
#include "core/Database/SearchIndex.h"
#include "platform/PrivateFiles.h"

#include <sqlite3.h>

namespace db {

namespace {

// A locked store is retried for up to five seconds before a statement fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 5000;
// The log's size, in pages, at which it is folded into the store file (SQLite's default).
constexpr int kLogFoldFrames = 1000;
// What of the log is kept on disk once it was folded in and starts again from its beginning:
// one large write (a trim of thousands of clips) must not leave a log of its own size behind.
constexpr qint64 kLogSizeLimit = 4 * 1024 * 1024;
// The rows of each index the planner's statistics are taken from.
constexpr int kAnalysisRows = 1000;

// Resets a cached statement when a fetch leaves its scope, even by an exception.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt *statement) : m_statement(statement) {}
    ~StatementReset()
    {
        // Without the reset, the next use of the cached statement would continue the old run
        // instead of starting afresh.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    sqlite3_stmt *m_statement;
};

QVariant columnValue(sqlite3_stmt *statement, int index)
{
    // SQLITE_NULL falls to the default case and becomes an invalid QVariant, the same value a
    // missing row gives in fetchValue.
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
        // The length comes from column_bytes, so text holding NUL characters is read whole.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, index)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, index));
        // A zero-length blob yields a null pointer and an empty array.
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, index)));
    }
    default:
        return {};
    }
}

} // namespace

bool isCancelled(const DatabaseError &error)
{
    // Extended result codes are on, so the low byte is masked out to recognise every interrupt
    // variant.
    return (error.code() & 0xff) == SQLITE_INTERRUPT;
}

namespace {

// Looked at every so many steps of a statement: a few microseconds of work.
constexpr int kStepsBetweenCancelLooks = 1000;

int stopWhenCancelled(void *cancel)
{
    // A nonzero return makes SQLite stop the running statement with SQLITE_INTERRUPT.
    return static_cast<const ReadCancel *>(cancel)->isCancelled() ? 1 : 0;
}

} // namespace

Connection::CancelScope::CancelScope(Connection &connection, const ReadCancel *cancel) : m_connection(connection)
{
    if (!cancel)
        return;
    // A read cancelled before it starts fails with the same code isCancelled recognises, and no
    // handler is installed.
    if (cancel->isCancelled())
        throw DatabaseError(SQLITE_INTERRUPT, QStringLiteral("the read was cancelled"));
    sqlite3_progress_handler(m_connection.m_handle, kStepsBetweenCancelLooks, &stopWhenCancelled,
                             const_cast<ReadCancel *>(cancel));
    m_set = true;
}

Connection::CancelScope::~CancelScope()
{
    // The handler is removed when the scope ends, including by an exception, so later statements
    // on this connection are never interrupted by it.
    if (m_set)
        sqlite3_progress_handler(m_connection.m_handle, 0, nullptr, nullptr);
}

QVariant Row::value(QStringView column) const
{
    // The name lookup is linear and exact. An unknown name throws rather than returning an invalid
    // value that looks like NULL.
    const qsizetype index = m_columns->indexOf(column);
    if (index < 0)
        throw DatabaseError(SQLITE_ERROR, QStringLiteral("no column named %1 in the row").arg(column));
    return m_values.value(index);
}

QVariantMap Row::named() const
{
    QVariantMap values;
    // For duplicate column names, the later column's value wins in the map.
    for (qsizetype i = 0; i < m_columns->size(); ++i)
        values.insert(m_columns->at(i), m_values.value(i));
    return values;
}

// Example: {"a", "b"} gives ":a, :b".
QString namedValues(const QStringList &columns)
{
    QStringList values;
    for (const QString &column : columns)
        values.append(QLatin1Char(':') + column);
    return values.join(QStringLiteral(", "));
}

// Example: {"a", "b"} gives "a = :a, b = :b".
QString namedAssignments(const QStringList &columns)
{
    QStringList assignments;
    for (const QString &column : columns)
        assignments.append(QStringLiteral("%1 = :%1").arg(column));
    return assignments.join(QStringLiteral(", "));
}

Connection::Connection(const QString &path, Access access) : m_access(access)
{
    // A read-only open never creates a file.
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A store made here is the user's alone, and so are its log and index, which SQLite makes
    // with the store's permissions.
    if (access == Access::ReadWrite && !path.isEmpty() && !path.startsWith(QLatin1Char(':')))
        platform::PrivateFiles::createFile(path);
    // NOMUTEX: one thread at a time may use this connection.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite can hand back a handle even when the open fails, so it must still be closed.
        sqlite3_close(m_handle);
        m_handle = nullptr;
        throw DatabaseError(rc, QStringLiteral("cannot open %1: %2").arg(path, message));
    }
    // With extended codes on, error codes carry the extended byte, which is why checks here mask
    // with 0xff.
    sqlite3_extended_result_codes(m_handle, 1);
    sqlite3_busy_timeout(m_handle, kBusyTimeoutMs);
    try {
        // The search index's triggers and the search's check fold text in SQL.
        if (!CaseFolding::installSqlFunctions(m_handle))
            fail(sqlite3_errcode(m_handle), QStringLiteral("cannot add the case folding to %1").arg(path));
        if (!SearchIndex::installTokenizer(m_handle))
            fail(sqlite3_errcode(m_handle), QStringLiteral("cannot add the search index's reader to %1").arg(path));
        SearchIndex::addTermList(*this);
        if (access == Access::ReadWrite) {
            // A new store gives the pages freed by deletions back to the system bit by bit (see
            // AppDatabase's upkeep); an older one takes this up when it is next rebuilt. Only a
            // file with no page yet is asked: the pragma writes to a store that has them, and a
            // store opened must stay untouched until it is known to be sound.
            if (fetchValue(QStringLiteral("PRAGMA page_count")).toLongLong() == 0)
                executeScript(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
            const QString mode = fetchValue(QStringLiteral("PRAGMA journal_mode = WAL")).toString();
            if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
                throw DatabaseError(SQLITE_ERROR, QStringLiteral("cannot switch %1 to write-ahead logging").arg(path));
            // The statistics the query planner keeps (PRAGMA optimize, at quit) are taken from a
            // sample of each index, so that taking them costs the same at any history size.
            executeScript(QStringLiteral("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
                                         "PRAGMA journal_size_limit = %1; PRAGMA analysis_limit = %2;")
                              .arg(kLogSizeLimit)
                              .arg(kAnalysisRows));
        } else {
            // query_only makes every write on this connection fail.
            executeScript(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA query_only = ON;"));
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here
        // before rethrowing.
        sqlite3_close(m_handle);
        m_handle = nullptr;
        throw;
    }
}

Connection::~Connection()
{
    // Cached statements are finalized first, because sqlite3_close refuses a handle with live
    // statements.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    if (m_handle)
        sqlite3_close(m_handle);
}

void Connection::fail(int code, const QString &context) const
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
    throw DatabaseError(code, context.isEmpty() ? message : QStringLiteral("%1: %2").arg(context, message));
}

void Connection::executeScript(const QString &sql)
{
    char *error = nullptr;
    // sqlite3_exec runs several statements, binds nothing and caches nothing, so only fixed texts
    // should come through here.
    const int rc = sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(rc, message);
    }
}

sqlite3_stmt *Connection::prepare(const QString &sql, const QVariantList &arguments)
{
    sqlite3_stmt *statement = statementFor(sql);
    bind(statement, arguments);
    return statement;
}

sqlite3_stmt *Connection::statementFor(const QString &sql)
{
    // The cache key is the exact text: two texts that differ only in spacing get separate entries.
    // Entries live until the connection is destroyed.
    sqlite3_stmt *statement = m_statements.value(sql);
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                          &statement, &tail);
        if (rc != SQLITE_OK)
            fail(rc, QString());
        // Text holding only whitespace or comments prepares without error but yields no statement.
        if (!statement)
            throw DatabaseError(SQLITE_MISUSE, QStringLiteral("empty statement"));
        // Only whitespace or a single trailing semicolon may follow the first statement. Otherwise
        // it is finalized without ever being cached.
        if (tail && *tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
            sqlite3_finalize(statement);
            throw DatabaseError(SQLITE_MISUSE, QStringLiteral("one statement expected, found several"));
        }
        m_statements.insert(sql, statement);
    }
    return statement;
}

void Connection::bind(sqlite3_stmt *statement, const QVariantList &arguments)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    // Checked before anything runs, so a missing or extra argument never executes with a stale
    // binding.
    if (expected != arguments.size())
        throw DatabaseError(
            SQLITE_RANGE, QStringLiteral("statement takes %1 arguments, %2 given").arg(expected).arg(arguments.size()));
    for (int i = 0; i < arguments.size(); ++i) {
        const QVariant &value = arguments.at(i);
        // SQLite numbers parameters from 1.
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // A bool binds as 0 or 1.
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // Unsigned values beyond the signed 64-bit range are rejected rather than wrapped.
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                throw DatabaseError(SQLITE_RANGE, QStringLiteral("integer argument out of range"));
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is gone after this
            // block.
            rc = sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // A zero-length blob must stay a blob, not NULL.
            rc = sqlite3_bind_blob64(statement, index, bytes.isEmpty() ? "" : bytes.constData(),
                                     sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // Any other type, such as a QDateTime, is refused, so callers must turn it into text
            // or a number first.
            throw DatabaseError(
                SQLITE_MISMATCH,
                QStringLiteral("cannot bind a value of type %1").arg(QString::fromLatin1(value.typeName())));
        }
        if (rc != SQLITE_OK)
            fail(rc, QString());
    }
}

void Connection::execute(const QString &sql, const QVariantList &arguments)
{
    sqlite3_stmt *statement = prepare(sql, arguments);
    StatementReset reset(statement);
    int rc;
    // Rows a statement returns are stepped over and dropped.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(rc, QString());
}

void Connection::execute(const QString &sql, const QVariantMap &named)
{
    sqlite3_stmt *statement = statementFor(sql);
    QVariantList arguments;
    // Each placeholder's name is looked up without its ':'. A positional '?' has no name and fails
    // unless the map holds an empty key; keys the statement does not use are ignored.
    for (int index = 1; index <= sqlite3_bind_parameter_count(statement); ++index) {
        const char *name = sqlite3_bind_parameter_name(statement, index);
        const QString key = name && name[0] == ':' ? QString::fromUtf8(name + 1) : QString();
        if (!named.contains(key))
            throw DatabaseError(SQLITE_RANGE, QStringLiteral("no value named for argument %1 (%2)")
                                                  .arg(index)
                                                  .arg(QString::fromUtf8(name ? name : "?")));
        arguments.append(named.value(key));
    }
    execute(sql, arguments);
}

std::vector<Row> Connection::fetchAll(const QString &sql, const QVariantList &arguments)
{
    std::vector<Row> rows;
    // Returning true asks forEachRow for the next row.
    forEachRow(sql, arguments, [&rows](const Row &row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::optional<Row> Connection::fetchOne(const QString &sql, const QVariantList &arguments)
{
    std::optional<Row> first;
    forEachRow(sql, arguments, [&first](const Row &row) {
        first = row;
        // Returning false stops after the first row, and the reset still runs.
        return false;
    });
    return first;
}

void Connection::forEachRow(const QString &sql, const QVariantList &arguments,
                            const std::function<bool(const Row &)> &visit)
{
    sqlite3_stmt *statement = prepare(sql, arguments);
    StatementReset reset(statement);
    const int columnCount = sqlite3_column_count(statement);
    auto columns = std::make_shared<QStringList>();
    for (int i = 0; i < columnCount; ++i)
        columns->append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    // Column names are read once and shared by every Row of the result.
    std::shared_ptr<const QStringList> sharedColumns = columns;
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList values;
        values.reserve(columnCount);
        for (int i = 0; i < columnCount; ++i)
            values.append(columnValue(statement, i));
        if (!visit(Row(sharedColumns, std::move(values))))
            return;
    }
    if (rc != SQLITE_DONE)
        fail(rc, QString());
}

QVariant Connection::fetchValue(const QString &sql, const QVariantList &arguments)
{
    sqlite3_stmt *statement = prepare(sql, arguments);
    StatementReset reset(statement);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return sqlite3_column_count(statement) > 0 ? columnValue(statement, 0) : QVariant();
    if (rc != SQLITE_DONE)
        fail(rc, QString());
    return {};
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

int Connection::changes() const
{
    // Rows changed by the last INSERT, UPDATE or DELETE on this connection, which replaceText and
    // moveUp rely on.
    return sqlite3_changes(m_handle);
}

qint64 Connection::totalChanges() const
{
    return sqlite3_total_changes64(m_handle);
}

void Connection::keepFilesOnClose()
{
    // With this set, closing runs no checkpoint, so the log files stay on disk.
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void Connection::setLongLogHandler(std::function<void()> longLog)
{
    m_longLog = std::move(longLog);
    // Setting a WAL hook replaces SQLite's automatic checkpoint, so after this the handler is what
    // triggers folding. `this` must outlive the handle's commits.
    sqlite3_wal_hook(m_handle, &Connection::afterCommit, this);
}

int Connection::afterCommit(void *self, sqlite3 *, const char *, int frames)
{
    auto *connection = static_cast<Connection *>(self);
    // `frames` is the log's size in pages after the commit; at 1000 or more the handler runs.
    if (frames >= kLogFoldFrames && connection->m_longLog)
        connection->m_longLog();
    return SQLITE_OK;
}

bool Connection::checkpoint(Checkpoint mode)
{
    int logFrames = 0;
    int foldedFrames = 0;
    int rc = SQLITE_OK;
    if (mode == Checkpoint::Passive) {
        // Passive folds what it can without waiting for any reader or writer.
        rc = sqlite3_wal_checkpoint_v2(m_handle, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &foldedFrames);
    } else {
        // Waiting for reads to end would hold every write up meanwhile: the caller tries again.
        sqlite3_busy_timeout(m_handle, 0);
        rc = sqlite3_wal_checkpoint_v2(m_handle, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &foldedFrames);
        // The usual timeout is restored for every later statement.
        sqlite3_busy_timeout(m_handle, kBusyTimeoutMs);
    }
    // Another connection folding the log at the same moment, or a read in the way.
    if ((rc & 0xff) == SQLITE_BUSY)
        return false;
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("cannot fold the log into the store"));
    // Passive reports true only when every frame was folded. Example: 1200 frames with 800 folded
    // gives false. A successful truncate has emptied the log.
    return mode == Checkpoint::Truncate || logFrames == foldedFrames;
}

} // namespace db
