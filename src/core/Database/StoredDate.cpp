#include "core/Database/StoredDate.h"

#include <QTimeZone>

namespace StoredDate {

QString toText(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime fromText(const QString &text)
{
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid()) {
            parsed.setTimeZone(QTimeZone::utc());
            return parsed;
        }
    }
    return {};
}

} // namespace StoredDate
