#pragma once

#include "core/Database/ClipRecord.h"

#include <QImage>
#include <QObject>
#include <QQmlParserStatus>
#include <QSize>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The single-image-file renderer's content: the clip's one file, read from disk and decoded
// on a pool thread each time a renderer is made (never cached, so a changed or deleted file
// shows as it is now), and its footer texts. Only a regular file of at most kMaxFileBytes is
// opened: a pipe, device, socket or folder at the path, or a larger file, is unavailable at
// once, without reading. The picture is decoded no larger than `boundingSize` (in device
// pixels) and served to the view as `source`; loading starts once that size is known.
class SingleImageFilePreviewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipRecordVariant WRITE setClipRecordVariant NOTIFY clipRecordChanged)
    Q_PROPERTY(QSizeF boundingSize READ boundingSizeF WRITE setBoundingSize NOTIFY boundingSizeChanged)
    Q_PROPERTY(QString name READ name NOTIFY clipRecordChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY clipRecordChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loaded)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY loaded)
    Q_PROPERTY(QUrl source READ source NOTIFY loaded)
    Q_PROPERTY(QString dimensions READ dimensions NOTIFY loaded)

public:
    static constexpr qint64 kMaxFileBytes = 256ll * 1024 * 1024;
    static inline const QString kImageProvider = QStringLiteral("quellboxpreviewimage");

    struct LoadedImage {
        QImage image;    // scaled down to the bounding size
        QSize pixelSize; // of the picture in the file, orientation applied
    };
    // Reads and decodes the picture at `path` on the calling thread; nothing when the path is
    // no regular file, the file is too large, or it holds no picture Qt can decode.
    static std::optional<LoadedImage> loadImage(const QString &path, const QSize &boundingSize);

    explicit SingleImageFilePreviewModel(QObject *parent = nullptr);
    ~SingleImageFilePreviewModel() override;

    QVariant clipRecordVariant() const { return QVariant::fromValue(m_clip); }
    void setClipRecordVariant(const QVariant &clip);
    QSize boundingSize() const { return m_boundingSize; }
    QSizeF boundingSizeF() const { return QSizeF(m_boundingSize); }
    // Rounded up to whole pixels.
    void setBoundingSize(const QSizeF &size);

    QString name() const { return m_file.name; }
    // The recorded size in the file style; empty when none or 0 was recorded.
    QString sizeText() const;
    bool isLoading() const { return m_isLoading; }
    bool hasImage() const { return !m_source.isEmpty(); }
    QUrl source() const { return m_source; }
    // "W × H px" once the picture is loaded.
    QString dimensions() const { return m_dimensions; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void clipRecordChanged();
    void boundingSizeChanged();
    void loaded();

private:
    void reload();
    void show(const std::optional<LoadedImage> &image);
    void release();

    ClipRecord m_clip;
    ClipRecord::FileInfo m_file;
    QSize m_boundingSize;
    bool m_complete = false;
    quint64 m_generation = 0;
    bool m_isLoading = true;
    QString m_key;
    QUrl m_source;
    QString m_dimensions;
};
