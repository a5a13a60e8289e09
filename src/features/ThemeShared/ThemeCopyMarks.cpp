/*
 * Keeps the marked uuids in one set for the whole app; markChanged is emitted only when that set
 * changes, on marking and again on unmarking.
 */
#include "features/ThemeShared/ThemeCopyMarks.h"

#include <QTimer>

ThemeCopyMarks &ThemeCopyMarks::shared()
{
    static auto *marks = new ThemeCopyMarks;
    return *marks;
}

void ThemeCopyMarks::mark(const QString &uuid)
{
    if (uuid.isEmpty())
        return;
    if (!m_marked.contains(uuid)) {
        m_marked.insert(uuid);
        emit markChanged(uuid);
    }
    QTimer::singleShot(m_duration, this, [this, uuid] {
        if (m_marked.remove(uuid))
            emit markChanged(uuid);
    });
}
