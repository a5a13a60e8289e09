/*
 * Builds text and file clips as capture shapes them, stores them through the shared database pool,
 * and reads them back either whole or as a page of the clip list holds them. Each clip gets a
 * fresh uuid and the current UTC time.
 */
#pragma once

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <optional>

namespace cards {

inline ClipRecord textClip(const QString &text, std::optional<QString> preview = std::nullopt)
{
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = ClipRecord::kTypeText;
    clip.content = text.toUtf8();
    // Without a preview one is derived from the text; passing one lets a test give a preview that
    // differs from the content.
    clip.textPreview = preview ? preview : std::optional<QString>(ClipRecord::previewOfText(text));
    // The hash covers the content only, so two clips of the same text get equal hashes.
    clip.contentHash = ClipRecord::sha256(clip.content);
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

// fileClip(2) lists /home/user/file1.txt and file2.txt, plain text of `size` bytes each;
// std::nullopt stores no size.
inline ClipRecord fileClip(int count, std::optional<qint64> size = 10)
{
    QList<ClipRecord::FileInfo> files;
    QStringList paths;
    for (int i = 1; i <= count; ++i) {
        const QString path = QStringLiteral("/home/user/file%1.txt").arg(i);
        files.append({path, QStringLiteral("file%1.txt").arg(i), size, QStringLiteral("text/plain")});
        paths.append(path);
    }
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = ClipRecord::kTypeFile;
    clip.content = ClipRecord::fileListContent(paths);
    clip.textPreview = ClipRecord::fileSummary(paths);
    clip.contentHash = ClipRecord::fileListHash(paths);
    clip.metadata = ClipRecord::fileListMetadata(files);
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

inline void store(ClipRecord &clip)
{
    AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
}

inline std::optional<ClipRecord> stored(const QString &uuid)
{
    return AppDatabase::shared().pool().read([&](db::Connection &db) -> std::optional<ClipRecord> {
        const auto row = db.fetchOne(QStringLiteral("SELECT * FROM clips WHERE uuid = ?"), {uuid});
        // Gives std::nullopt when no row has this uuid.
        return row ? std::optional(ClipRecord::fromRow(*row)) : std::nullopt;
    });
}

// The clip as a page of the clip list holds it (its content bounded).
inline ClipRecord paged(const QString &uuid)
{
    return AppDatabase::shared().pool().read([&](db::Connection &db) {
        // Parameters bind in placeholder order: the content limit used by the paged columns comes
        // first, the uuid last.
        return ClipRecord::fromRow(*db.fetchOne(QStringLiteral("SELECT ") + ClipRecord::pagedColumns() +
                                                    QStringLiteral(" FROM clips WHERE uuid = ?"),
                                                {qint64(ClipRecord::kPagedContentLimit), uuid}));
    });
}

// QML tests fail on any warning.
inline void failOnAnyWarning()
{
    // The pattern matches every message, so any warning fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

} // namespace cards
