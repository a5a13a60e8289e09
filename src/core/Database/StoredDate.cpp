#include "core/Database/StoredDate.h"

#include "core/Database/DatabaseConnection.h"

#include <sqlite3.h>

#include <cmath>

namespace StoredDate {

namespace {

// The Julian day of 1970-01-01 00:00 UTC.
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kMillisecondsPerDay = 86400000.0;

// Reads dates with SQLite's own julianday(), so every form it accepts is read exactly as it
// reads it. One private in-memory connection per thread, made on first use.
class SqliteDateReader {
public:
    SqliteDateReader()
    {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK)
            sqlite3_prepare_v2(m_db, "SELECT julianday(?1)", -1, &m_statement, nullptr);
    }
    ~SqliteDateReader()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    SqliteDateReader(const SqliteDateReader &) = delete;
    SqliteDateReader &operator=(const SqliteDateReader &) = delete;

    std::optional<double> julianDay(const QString &text)
    {
        if (!m_statement)
            return std::nullopt;
        const QByteArray utf8 = text.toUtf8();
        std::optional<double> day;
        if (sqlite3_bind_text(m_statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(m_statement) == SQLITE_ROW && sqlite3_column_type(m_statement, 0) != SQLITE_NULL)
            day = sqlite3_column_double(m_statement, 0);
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return day;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// The two forms the program itself writes, read without a round trip through SQLite.
QDateTime fromOwnForm(const QString &text)
{
    // Date and time are parsed apart and joined in UTC: parsing the whole text as a local time
    // would shift or reject the hour a daylight-saving change skips locally.
    if ((text.size() != 19 && text.size() != 23) || text.at(10) != QLatin1Char(' '))
        return {};
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString timeText = text.mid(11);
    const QTime time =
        QTime::fromString(timeText, timeText.size() == 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm:ss.zzz"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QString toText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime latest()
{
    return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
}

QString requiredText(const QDateTime &date, const QString &what)
{
    if (!date.isValid())
        throw db::DatabaseError(SQLITE_CONSTRAINT_NOTNULL, what);
    return toText(date);
}

QDateTime fromText(const QString &text)
{
    const QDateTime own = fromOwnForm(text);
    if (own.isValid())
        return own;
    if (text.trimmed().compare(QLatin1String("now"), Qt::CaseInsensitive) == 0)
        return {};
    thread_local SqliteDateReader reader;
    const std::optional<double> day = reader.julianDay(text);
    if (!day || !std::isfinite(*day))
        return {};
    return QDateTime::fromMSecsSinceEpoch(std::llround((*day - kUnixEpochJulianDay) * kMillisecondsPerDay), Qt::UTC);
}

} // namespace StoredDate
