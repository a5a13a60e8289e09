#pragma once

#include "core/Database/DatabaseConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One row of the `clips` table and the clip value the whole program passes around. The
// static members hold the rules of the three kinds of clip ("text", "image", "file") and
// the small store functions that belong with the record.
struct ClipRecord {
    static constexpr int kPreviewLength = 300;
    static inline const QString kTypeText = QStringLiteral("text");
    static inline const QString kTypeImage = QStringLiteral("image");
    static inline const QString kTypeFile = QStringLiteral("file");
    static inline const QString kImagePreview = QStringLiteral("[Image]");
    // The duplicate lookup of a capture: the live clip with a content hash, if any.
    static inline const QString kDuplicateLookup =
        QStringLiteral("SELECT id FROM clips WHERE content_hash = ? AND is_deleted = 0 LIMIT 1");

    std::optional<qint64> id;
    QString uuid;
    QString clipType;
    QByteArray content;
    std::optional<QString> textPreview;
    QString contentHash;
    std::optional<qint64> folderId;
    int isDeleted = 0;
    std::optional<QString> sourceApp;
    std::optional<QString> sourceIcon;
    std::optional<QString> metadata;
    QDateTime createdAt;
    // `created_at` as the store holds the text, for a clip read from it or written by insert():
    // the list is in the order of this text (ClipStore::PageKey). Empty for any other clip.
    QString createdAtText;
    std::optional<QDateTime> lastPastedAt;
    // A text clip's length in user-perceived characters, counted over the whole text when it
    // was kept (the preview holds only the first 300); absent for other kinds and for texts
    // kept before the store counted them.
    std::optional<qint64> characterCount;
    // A page of the clip list holds a clip's content only up to kPagedContentLimit bytes (the
    // cards draw `textPreview` and `metadata`): when it is longer, `content` is empty (or, for
    // a clip without a preview, its first bytes) and this is set. Whatever needs the content
    // itself loads the whole clip (WholeClip).
    bool isContentPartial = false;

    // One entry of a file clip's file list.
    struct FileInfo {
        QString path;
        QString name;
        std::optional<qint64> size;
        std::optional<QString> uti;
        bool operator==(const FileInfo &) const = default;
    };

    // The image bytes of an image clip as its clip_images row holds them.
    struct ImageRow {
        std::optional<QByteArray> imageData;
        std::optional<QString> filePath;
    };

    static constexpr qsizetype kPagedContentLimit = 16 * 1024;

    // Decodes a row that carries the columns of `clips` (and, from a page read, the column
    // "content_is_partial"). Throws db::DatabaseError.
    static ClipRecord fromRow(const db::Row &row);
    // The select list of a page read: every column of `clips`, the content bounded as
    // `isContentPartial` says. Its one argument (bound first) is kPagedContentLimit.
    static const QString &pagedColumns();
    // Bounds the content held in memory as a page read would.
    void boundContent();
    // Every column of `clips` but `id`, in one order: the columns a whole clip is written with
    // (insert(), update(), ClipStore::keep()) and that the journal holds (ClipJournal).
    static const QStringList &storedColumns();
    // This clip's value of each of storedColumns() and of "id", by name, as the store holds
    // them (absent values as NULL). Throws db::DatabaseError for a clip without a valid date.
    QVariantMap storedValues() const;
    // Writes a new row of these values (storedValues(), or a row as the journal holds it; a
    // column without a value is NULL) and gives its id. Fails on a duplicate uuid.
    static qint64 insertStored(db::Connection &db, const QVariantMap &values);
    // Writes every column (absent values as NULL) and sets `id`. Fails on a duplicate uuid.
    void insert(db::Connection &db);
    // Writes every column but `id` to the row with this `id`.
    void update(db::Connection &db) const;

    // A new random uuid in its upper-case 36-character form.
    static QString makeUuid();
    // SHA-256 as 64 lower-case hexadecimal characters.
    static QString sha256(const QByteArray &bytes);

    // The first 300 user-perceived characters.
    static QString previewOfText(const QString &text);
    // The last path component ("b" for "/a/b/"; "/" for "/").
    static QString lastPathComponent(const QString &path);
    // "a.txt" / "b.txt, a.txt" / "a.txt + 4 more files", cut to 300 characters.
    static QString fileSummary(const QStringList &paths);
    // The file clip's content: a compact JSON array of the paths, each "/" written as "\/".
    static QByteArray fileListContent(const QStringList &paths);
    // The file clip's hash: the paths sorted (by Unicode scalar values of their NFC forms),
    // joined with "\n", as UTF-8; the same files in any order give the same hash.
    static QString fileListHash(const QStringList &paths);
    // The file clip's metadata: {"files":[{path,name,size,uti}...],"file_count":n,"total_size":t}.
    static QString fileListMetadata(const QList<FileInfo> &files);
    // The image clip's metadata, keys in this order: {"width":W,"height":H,"format":"png","size_bytes":N}.
    static QString imageMetadata(int width, int height, qint64 pngSize);

    // The file list of a file clip; empty for other kinds or malformed metadata. Never fails.
    static QList<FileInfo> fileInfos(const ClipRecord &clip);
    static std::optional<ImageRow> imageRow(db::Connection &db, const QString &uuid);
    // The number of live clips.
    static qint64 getHistorySize(db::Connection &db);
    // What a deletion of whole rows took with it: the number of clips and the stored image
    // files (clip_images.file_path, relative to the program folder) of the image rows that
    // went with them.
    struct RemovedRows {
        int clips = 0;
        QStringList imageFiles;
        // False when a trim stopped at its time budget with clips still over the limit.
        bool complete = true;
    };
    // Removes the copies of a content that are duplicates of another, with their image rows:
    // of each content hash the newest live copy (by date, then id) stays, and with it the
    // newest live copy of each other folder, since copies filed in different folders are
    // not duplicates of each other; the copy kept takes the folder of the newest filed copy
    // when it has none of its own. Of a content with no live copy the newest stays. Run it
    // inside a write.
    static RemovedRows removeDuplicates(db::Connection &db);
    // The same for the contents of `hashes` alone, so that a long history is cleaned up in
    // slices, each a write of its own.
    static RemovedRows removeDuplicates(db::Connection &db, const QStringList &hashes);
    // The content hashes the store holds more than one copy of, by the id of their first copy:
    // removed in that order, the copies leave the search index mostly by rising ids, which FTS5
    // writes as one new part of it per write, where each fall of the id starts one more.
    static QStringList duplicatedHashes(db::Connection &db);
    // Deletes every clip, live or not and in every folder, and every image row; folders stay.
    // Run it inside a write.
    static RemovedRows deleteAll(db::Connection &db);
    // Keeps the `maxItems` newest live clips (by date, then id; ClipTally says how many there
    // are, so the clips kept are not read) and purges soft-deleted clips captured more than
    // `autoDeleteDays` days ago; a value of 0 or less switches its step off. It removes the
    // oldest first, a few hundred at a time, and stops between two such steps once `budget`
    // has run out, saying it is not complete. Returns the image files of the rows it removed,
    // for StoredImageFiles::removeImageFiles() once the write has committed.
    static RemovedRows trimToLimit(db::Connection &db, int maxItems, int autoDeleteDays,
                                   QDeadlineTimer budget = QDeadlineTimer(QDeadlineTimer::Forever));
};

Q_DECLARE_METATYPE(ClipRecord)
