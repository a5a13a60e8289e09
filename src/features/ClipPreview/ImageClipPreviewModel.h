#pragma once

#include "core/Database/ClipRecord.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The image renderer's footer texts, read from the clip's metadata as capture wrote it:
// "W × H px" from "width" and "height", and the file-style size of "size_bytes". Each is empty
// when its numbers are missing or are not whole numbers. The picture itself comes from a
// ThemeClipImageLoader.
class ImageClipPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipRecordVariant WRITE setClipRecordVariant NOTIFY clipRecordChanged)
    Q_PROPERTY(QString dimensions READ dimensions NOTIFY clipRecordChanged)
    Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY clipRecordChanged)

public:
    static QString dimensionsText(qint64 width, qint64 height);
    static std::optional<QString> dimensions(const std::optional<QString> &metadata);
    static std::optional<QString> sizeLabel(const std::optional<QString> &metadata);

    explicit ImageClipPreviewModel(QObject *parent = nullptr);

    QVariant clipRecordVariant() const { return QVariant::fromValue(m_clip); }
    void setClipRecordVariant(const QVariant &clip);
    QString dimensions() const { return m_dimensions; }
    QString sizeLabel() const { return m_sizeLabel; }

signals:
    void clipRecordChanged();

private:
    ClipRecord m_clip;
    QString m_dimensions;
    QString m_sizeLabel;
};
