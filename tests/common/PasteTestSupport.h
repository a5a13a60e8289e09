#pragma once

#include "common/ClipFixtures.h"
#include "core/AutoPaste/PasteStrategy.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/StoredImageFiles.h"

#include "common/LogCapture.h"
#include "common/TestWaits.h"

#include <QBuffer>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

// The log categories the paste tests read.
inline const QString kDirectPasteLog = QStringLiteral("me.kelmor.quellbox.DirectPaste");
inline const QString kImageLoadLog = QStringLiteral("me.kelmor.quellbox.ImageLoad");
inline const QString kTimingLog = QStringLiteral("me.kelmor.quellbox.Timing");

// Counts the pastes the clipboard service asks for, with the time each came.
class RecordingStrategy : public PasteStrategy {
public:
    RecordingStrategy() { m_clock.start(); }
    void triggerPaste() override { m_times.append(m_clock.elapsed()); }
    int count() const { return int(m_times.size()); }
    qint64 firstAfterMs() const { return m_times.value(0, -1); }
    void restartClock()
    {
        m_times.clear();
        m_clock.restart();
    }

private:
    QElapsedTimer m_clock;
    QList<qint64> m_times;
};

// What another process gets when it asks for the clipboard as `target` (xclip).
inline QByteArray readClipboard(const QString &target)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    // The owner may be this very process: keep its event loop running while xclip asks.
    if (!xclip.waitForStarted(5000) ||
        !QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, kQuellboxTryTimeoutMs))
        return QByteArray("<xclip failed>");
    return xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
}

inline QStringList clipboardTargets()
{
    QStringList targets = QString::fromUtf8(readClipboard(QStringLiteral("TARGETS"))).split(QLatin1Char('\n'));
    targets.removeAll(QString());
    return targets;
}

inline QByteArray pngOf(const QSize &size, QColor color)
{
    return testclips::pictureBytes("png", size, color, 0, QImage::Format_RGB32);
}

// Stored clips for the tests, written straight into the store.
namespace fixtures {

inline ClipRecord makeClip(const QString &type, const QByteArray &content)
{
    ClipRecord clip = testclips::clipOf(type, content);
    clip.contentHash = ClipRecord::sha256(content.isEmpty() ? clip.uuid.toUtf8() : content);
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}

inline ClipRecord text(const QString &value)
{
    return makeClip(ClipRecord::kTypeText, value.toUtf8());
}

inline ClipRecord files(const QStringList &paths)
{
    ClipRecord clip = makeClip(ClipRecord::kTypeFile, ClipRecord::fileListContent(paths));
    clip.contentHash = ClipRecord::fileListHash(paths);
    return clip;
}

// An image clip whose PNG is kept by its image row: in a file under "images/" (when
// `inFile`) or in the row itself. Inserted into the store.
inline ClipRecord storedImage(const QByteArray &png, bool inFile)
{
    ClipRecord clip = makeClip(ClipRecord::kTypeImage, QByteArray());
    clip.contentHash = ClipRecord::sha256(png);
    const QString relative = QStringLiteral("images/%1.png").arg(clip.uuid);
    if (inFile) {
        QFile file(StoredImageFiles::imagesDirectory() + QLatin1Char('/') + clip.uuid + QStringLiteral(".png"));
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
            qFatal("cannot write the image fixture");
    }
    AppDatabase::shared().pool().write([&](db::Connection &c) {
        clip.insert(c);
        if (inFile)
            c.execute(QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_path, file_size, mime_type) "
                                     "VALUES (?, X'', ?, ?, 'image/png')"),
                      {clip.uuid, relative, png.size()});
        else
            c.execute(QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, mime_type) "
                                     "VALUES (?, ?, ?, 'image/png')"),
                      {clip.uuid, png, png.size()});
    });
    return clip;
}

// `clip` stored, and as a page of the clip list holds it (its content bounded).
inline ClipRecord storedAndPaged(ClipRecord clip)
{
    return AppDatabase::shared().pool().write([&](db::Connection &c) {
        clip.insert(c);
        return ClipRecord::fromRow(*c.fetchOne(QStringLiteral("SELECT ") + ClipRecord::pagedColumns() +
                                                   QStringLiteral(" FROM clips WHERE uuid = ?"),
                                               {qint64(ClipRecord::kPagedContentLimit), clip.uuid}));
    });
}

inline QString imageFilePath(const ClipRecord &clip)
{
    return StoredImageFiles::imagesDirectory() + QLatin1Char('/') + clip.uuid + QStringLiteral(".png");
}

} // namespace fixtures
