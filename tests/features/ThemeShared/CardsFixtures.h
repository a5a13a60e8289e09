#pragma once

#include "common/ClipFixtures.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <optional>

namespace cards {

// Equal texts share a hash here, as capture gives them.
inline ClipRecord textClip(const QString &text, std::optional<QString> preview = std::nullopt)
{
    ClipRecord clip = testclips::textClip(text);
    if (preview)
        clip.textPreview = preview;
    clip.contentHash = ClipRecord::sha256(clip.content);
    return clip;
}

inline ClipRecord fileClip(int count, std::optional<qint64> size = 10)
{
    return testclips::fileClip(testclips::numberedFiles(count, size));
}

inline void store(ClipRecord &clip)
{
    AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
}

inline std::optional<ClipRecord> stored(const QString &uuid)
{
    return AppDatabase::shared().pool().read([&](db::Connection &db) -> std::optional<ClipRecord> {
        const auto row = db.fetchOne(QStringLiteral("SELECT * FROM clips WHERE uuid = ?"), {uuid});
        return row ? std::optional(ClipRecord::fromRow(*row)) : std::nullopt;
    });
}

// The clip as a page of the clip list holds it (its content bounded).
inline ClipRecord paged(const QString &uuid)
{
    return AppDatabase::shared().pool().read([&](db::Connection &db) {
        return ClipRecord::fromRow(*db.fetchOne(QStringLiteral("SELECT ") + ClipRecord::pagedColumns() +
                                                    QStringLiteral(" FROM clips WHERE uuid = ?"),
                                                {qint64(ClipRecord::kPagedContentLimit), uuid}));
    });
}

// QML tests fail on any warning.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

} // namespace cards
