#pragma once

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/StoredDate.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

namespace cardkit {

// Collects what the named logging categories write while it lives, from any thread; other
// messages go on to the handler that was there before.
class LogLines {
public:
    struct Line {
        QString category;
        QtMsgType type;
        QString text;
    };

    explicit LogLines(QStringList categories) : m_categories(std::move(categories))
    {
        QMutexLocker locker(&mutex());
        s_active = this;
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        QMutexLocker locker(&mutex());
        s_active = nullptr;
    }

    QStringList texts(const QString &category, std::optional<QtMsgType> type = std::nullopt) const
    {
        QMutexLocker locker(&mutex());
        QStringList result;
        for (const Line &line : m_lines) {
            if (line.category == category && (!type || line.type == *type))
                result.append(line.text);
        }
        return result;
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QMutexLocker locker(&mutex());
        if (!s_active)
            return;
        if (context.category && s_active->m_categories.contains(QLatin1String(context.category))) {
            s_active->m_lines.append({QString::fromLatin1(context.category), type, text});
            return;
        }
        if (s_active->m_previous)
            s_active->m_previous(type, context, text);
    }

    static inline LogLines *s_active = nullptr;
    QStringList m_categories;
    QtMessageHandler m_previous = nullptr;
    QList<Line> m_lines;
};

inline const QString kImageLoadCategory = QStringLiteral("me.kelmor.quellbox.ImageLoad");
inline const QString kTimingCategory = QStringLiteral("me.kelmor.quellbox.Timing");

// A small picture of one colour in the given format ("png", "bmp", ...).
inline QByteArray pictureBytes(const char *format, QColor colour = Qt::red, QSize size = QSize(8, 6))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An image clip as capture leaves it: no inline bytes, the preview "[Image]".
inline ClipRecord imageClip(const QByteArray &inlineBytes = {})
{
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = ClipRecord::kTypeImage;
    clip.content = inlineBytes;
    clip.textPreview = ClipRecord::kImagePreview;
    clip.contentHash = ClipRecord::sha256(clip.uuid.toUtf8());
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

inline QString imageFilePath(const ClipRecord &clip)
{
    return QDir(AppDatabase::imagesDirectory()).filePath(clip.uuid + QStringLiteral(".png"));
}

inline QString relativeImagePath(const ClipRecord &clip)
{
    return QStringLiteral("images/") + clip.uuid + QStringLiteral(".png");
}

// Stores the clip with its clip_images row: `filePath` (relative, or none) and `imageData`.
inline void storeImageClip(ClipRecord &clip, const std::optional<QString> &filePath, const QByteArray &imageData = {})
{
    AppDatabase::shared().pool().write([&](db::Connection &connection) {
        clip.insert(connection);
        connection.execute(
            QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, file_path) "
                           "VALUES (?, ?, ?, ?)"),
            {clip.uuid, imageData, qint64(imageData.size()), filePath ? QVariant(*filePath) : QVariant()});
    });
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An image clip whose bytes live in its file under the images folder, as capture saves it.
inline ClipRecord storedImageWithFile(const QByteArray &bytes)
{
    ClipRecord clip = imageClip();
    if (!writeFile(imageFilePath(clip), bytes))
        qFatal("cannot write the test image file");
    storeImageClip(clip, relativeImagePath(clip));
    return clip;
}

} // namespace cardkit
