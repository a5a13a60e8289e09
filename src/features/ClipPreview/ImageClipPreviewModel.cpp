/*
 * Reads an image clip's metadata JSON and turns its width, height and size_bytes into footer
 * texts. dimensions() and sizeLabel() each parse the metadata separately through metadataObject.
 * setClipRecordVariant stores both results, using empty strings where there is nothing, and then
 * emits one change signal.
 */
#include "features/ClipPreview/ImageClipPreviewModel.h"

#include "core/ByteCountFormatter.h"
#include "core/WholeNumber.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::optional<QJsonObject> metadataObject(const std::optional<QString> &metadata)
{
    if (!metadata)
        return std::nullopt;
    // Invalid JSON, or JSON whose top level is an array or a scalar, gives nothing.
    const QJsonDocument document = QJsonDocument::fromJson(metadata->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

QString ImageClipPreviewModel::dimensionsText(qint64 width, qint64 height)
{
    // 1920 and 1080 give "1920 × 1080 px"; U+00D7 is the multiplication sign.
    return QStringLiteral("%1 \u00D7 %2 px").arg(width).arg(height);
}

std::optional<QString> ImageClipPreviewModel::dimensions(const std::optional<QString> &metadata)
{
    const std::optional<QJsonObject> object = metadataObject(metadata);
    if (!object)
        return std::nullopt;
    const std::optional<qint64> width = WholeNumber::fromJson(object->value(QLatin1String("width")));
    const std::optional<qint64> height = WholeNumber::fromJson(object->value(QLatin1String("height")));
    // Both numbers are needed: width 1920 with a missing height, or a height of 1080.5, gives
    // nothing.
    if (!width || !height)
        return std::nullopt;
    return dimensionsText(*width, *height);
}

std::optional<QString> ImageClipPreviewModel::sizeLabel(const std::optional<QString> &metadata)
{
    const std::optional<QJsonObject> object = metadataObject(metadata);
    if (!object)
        return std::nullopt;
    const std::optional<qint64> bytes = WholeNumber::fromJson(object->value(QLatin1String("size_bytes")));
    if (!bytes)
        return std::nullopt;
    return ByteCountFormatter::fileString(*bytes);
}

ImageClipPreviewModel::ImageClipPreviewModel(QObject *parent) : QObject(parent) {}

void ImageClipPreviewModel::setClipRecordVariant(const QVariant &clip)
{
    m_clip = clip.value<ClipRecord>();
    // Nothing becomes an empty string, which the view reads as no text.
    m_dimensions = dimensions(m_clip.metadata).value_or(QString());
    m_sizeLabel = sizeLabel(m_clip.metadata).value_or(QString());
    emit clipRecordChanged();
}
