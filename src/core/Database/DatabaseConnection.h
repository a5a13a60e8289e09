#pragma once

#include "core/Errors.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failure reported by SQLite (constraint, I/O, busy, syntax) or by the access layer.
class DatabaseError : public QuellboxError {
public:
    DatabaseError(int code, const QString &description) : QuellboxError(description), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// Stops the reads it is handed to (DatabasePool::asyncRead()) once cancel() is called: at their
// next step they throw DatabaseError with SQLITE_INTERRUPT, or at once when they had not begun.
// Shared by the thread that asks for the reads and the threads that run them.
class ReadCancel {
public:
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled.load(); }

private:
    std::atomic<bool> m_cancelled{false};
};

// Whether `error` is a read stopped by its ReadCancel.
bool isCancelled(const DatabaseError &error);

// One fetched row. Values: null (invalid QVariant), qint64, double, QString (text) or
// QByteArray (blob), exactly as SQLite stored them.
class Row {
public:
    Row(std::shared_ptr<const QStringList> columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values))
    {
    }
    int count() const { return int(m_values.size()); }
    QVariant value(int index) const { return m_values.value(index); }
    // Throws DatabaseError when the row has no such column.
    QVariant value(QStringView column) const;
    // Every value by its column's name.
    QVariantMap named() const;
    bool contains(QStringView column) const { return m_columns->contains(column); }
    bool isNull(QStringView column) const { return !value(column).isValid(); }

private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

// One SQLite connection. Arguments are always bound to "?" placeholders, or by name to ":name"
// ones: nothing a user or a file provides ever becomes part of the SQL text. Accepted argument types: invalid
// QVariant or nullptr (NULL), bool and integers, double, QString (text), QByteArray (blob).
// A QDateTime is refused: dates are stored as text in one fixed form (see StoredDate).
class Connection {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens (and for ReadWrite creates) the file. Throws DatabaseError.
    Connection(const QString &path, Access access);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isReadOnly() const { return m_access == Access::ReadOnly; }

    // Runs one or more statements without arguments.
    void executeScript(const QString &sql);
    // Runs one statement to completion.
    void execute(const QString &sql, const QVariantList &arguments = {});
    // The same with every ":name" of the statement bound to the value of that name in `named`
    // (values it names no further are passed over); a name without a value throws.
    void execute(const QString &sql, const QVariantMap &named);
    std::vector<Row> fetchAll(const QString &sql, const QVariantList &arguments = {});
    std::optional<Row> fetchOne(const QString &sql, const QVariantList &arguments = {});
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant fetchValue(const QString &sql, const QVariantList &arguments = {});
    // Hands the rows to `visit` one by one as SQLite makes them, until there are no more or
    // `visit` returns false: rows after that are never made.
    void forEachRow(const QString &sql, const QVariantList &arguments, const std::function<bool(const Row &)> &visit);

    qint64 lastInsertRowId() const;
    int changes() const;
    // The rows changed since the connection was opened, by every statement and trigger.
    qint64 totalChanges() const;

    // From now on, closing this connection neither folds the write-ahead log into the store
    // file nor removes the log, even when it is the last connection: for a store file that
    // must not be written to any more, whose files are to be kept as they are.
    void keepFilesOnClose();
    // While one lives, the statements of `connection` stop at their next step once `cancel`
    // (none: nothing) is cancelled; one already cancelled throws at once.
    class CancelScope {
    public:
        CancelScope(Connection &connection, const ReadCancel *cancel);
        ~CancelScope();
        CancelScope(const CancelScope &) = delete;
        CancelScope &operator=(const CancelScope &) = delete;

    private:
        Connection &m_connection;
        bool m_set = false;
    };

    // Takes the folding of the write-ahead log into the store file away from the commits:
    // SQLite's own automatic checkpoint runs inside the commit that makes the log long, and
    // every write waits for it. Instead, `longLog` is called on the writing thread after each
    // commit that leaves the log at the size SQLite would have folded it at, so that it can be
    // folded elsewhere (checkpoint() on another connection). ReadWrite connections only.
    void setLongLogHandler(std::function<void()> longLog);

    enum class Checkpoint {
        Passive,  // copies what no read under way still needs; holds up no write
        Truncate, // copies the whole log and empties its file; gives up at once while a read
                  // under way needs a part of it
    };
    // Copies the write-ahead log's pages into the store file; true when all of them went in
    // (and, for Truncate, the log was emptied). Outside a transaction only. Throws
    // DatabaseError.
    bool checkpoint(Checkpoint mode);

private:
    static int afterCommit(void *self, sqlite3 *handle, const char *database, int frames);

    sqlite3_stmt *prepare(const QString &sql, const QVariantList &arguments);
    sqlite3_stmt *statementFor(const QString &sql);
    void bind(sqlite3_stmt *statement, const QVariantList &arguments);
    [[noreturn]] void fail(int code, const QString &context) const;

    sqlite3 *m_handle = nullptr;
    Access m_access;
    QHash<QString, sqlite3_stmt *> m_statements;
    std::function<void()> m_longLog;
};

// "a, b" as ":a, :b", and as "a = :a, b = :b": a statement's values named by their columns.
QString namedValues(const QStringList &columns);
QString namedAssignments(const QStringList &columns);

} // namespace db
