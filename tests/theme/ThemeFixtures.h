/*
 * Makes the test data and QML loading the theme tests share: text, image and file clips built in
 * memory, PNG bytes for icons and inline images, writing a clip to the shared database, and
 * finding named items in loaded documents. Image and file clips start from a text clip, so each
 * keeps its fresh uuid and creation time.
 */
#pragma once

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace theme {

// Fills an ARGB image of `size` with `color` and encodes it as PNG in memory, for inline image
// content or base64 source icons.
inline QByteArray pngBytes(QSize size, QColor color = Qt::red)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

inline ClipRecord textClip(const QString &text, std::optional<QString> sourceApp = std::nullopt)
{
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = ClipRecord::kTypeText;
    clip.content = text.toUtf8();
    clip.textPreview = ClipRecord::previewOfText(text);
    // The hash mixes in the fresh uuid, so two clips of the same text get different hashes.
    clip.contentHash = ClipRecord::sha256(clip.content + clip.uuid.toUtf8());
    clip.sourceApp = sourceApp;
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

// An image clip whose PNG is held inline, as older rows keep it.
inline ClipRecord imageClip(QSize size = QSize(64, 48))
{
    // Keeps the text clip's uuid, time and hash, then swaps in the PNG and its size metadata.
    ClipRecord clip = textClip(QStringLiteral("[Image]"));
    clip.clipType = ClipRecord::kTypeImage;
    clip.content = pngBytes(size, Qt::darkCyan);
    clip.textPreview = ClipRecord::kImagePreview;
    clip.metadata = ClipRecord::imageMetadata(size.width(), size.height(), clip.content.size());
    return clip;
}

inline ClipRecord fileClip(const QStringList &names)
{
    QList<ClipRecord::FileInfo> files;
    QStringList paths;
    for (const QString &name : names) {
        // Paths sit under a fixed home folder and each file claims 2048 bytes of plain text;
        // nothing is created on disk.
        const QString path = QStringLiteral("/home/user/") + name;
        files.append({path, name, 2048, QStringLiteral("text/plain")});
        paths.append(path);
    }
    ClipRecord clip = textClip(QStringLiteral("files"));
    clip.clipType = ClipRecord::kTypeFile;
    clip.content = ClipRecord::fileListContent(paths);
    clip.textPreview = ClipRecord::fileSummary(paths);
    clip.contentHash = ClipRecord::fileListHash(paths);
    clip.metadata = ClipRecord::fileListMetadata(files);
    return clip;
}

inline void store(ClipRecord &clip)
{
    AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
}

// Loads `qml` (a document importing Quellbox) into `engine`; the root object, or nullptr.
inline QObject *load(QQmlEngine &engine, const QByteArray &qml, const QString &name)
{
    QQmlComponent component(&engine);
    // The qrc URL names the document in error messages and resolves its relative URLs.
    component.setData(qml, QUrl(QStringLiteral("qrc:/tst_theme/") + name + QStringLiteral(".qml")));
    if (!component.isReady()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    return component.create();
}

// The first item named `name` below `root`, visible or not.
inline QQuickItem *item(QObject *root, const QString &name)
{
    return root ? root->findChild<QQuickItem *>(name) : nullptr;
}

inline void failOnAnyWarning()
{
    // The catch-all pattern makes any warning fail the current test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

} // namespace theme
