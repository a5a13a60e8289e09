#include "core/Database/StoredDate.h"

namespace StoredDate {

QString toText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime fromText(const QString &text)
{
    // Date and time are parsed apart and joined in UTC: parsing the whole text as a local time
    // would shift or reject the hour a daylight-saving change skips locally.
    if (text.size() < 19 || text.at(10) != QLatin1Char(' '))
        return {};
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString timeText = text.mid(11);
    const QTime time =
        QTime::fromString(timeText, timeText.size() == 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm:ss.zzz"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace StoredDate
