/*
 * Works out, for one clip, which renderer draws the preview body and the footer texts, all at once
 * in setClipRecordVariant. The getters then only read the stored results. The static helpers take
 * the clip, and the time, as arguments, so they can be called without an instance. One change
 * signal covers every property.
 */
#include "features/ClipPreview/ClipPreviewContent.h"

#include "core/RelativeDateTimeFormatter.h"
#include "windows/UiEngine.h"

ClipPreviewContent::ClipPreviewContent(QObject *parent) : QObject(parent) {}

QString ClipPreviewContent::sourceName(const ClipRecord &clip)
{
    // Only an absent source gives "Unknown App"; a recorded empty string is returned as it is.
    return clip.sourceApp.value_or(QStringLiteral("Unknown App"));
}

QString ClipPreviewContent::kindBadge(const ClipRecord &clip)
{
    if (clip.clipType == ClipRecord::kTypeImage)
        return QStringLiteral("Image");
    if (clip.clipType == ClipRecord::kTypeFile)
        return QStringLiteral("File");
    return QStringLiteral("Text");
}

QString ClipPreviewContent::ageText(const ClipRecord &clip, const QDateTime &now)
{
    return RelativeDateTimeFormatter::shortString(clip.createdAt, now);
}

QUrl ClipPreviewContent::rendererSource() const
{
    // Text's document is the starting name, so the Text case leaves it unchanged.
    const char *name = "TextClipPreviewRenderer";
    switch (m_renderer) {
    case Renderer::Text:
        break;
    case Renderer::Image:
        name = "ImageClipPreviewRenderer";
        break;
    case Renderer::SingleImageFile:
        name = "SingleImageFilePreviewRenderer";
        break;
    case Renderer::FileList:
        name = "FileClipPreviewRenderer";
        break;
    }
    return UiEngine::moduleUrl(QStringLiteral("features/ClipPreview/%1.qml").arg(QLatin1String(name)));
}

void ClipPreviewContent::setClipRecordVariant(const QVariant &clip)
{
    m_clip = clip.value<ClipRecord>();
    // Renderer copies the factory's enum value for value, so the integer cast keeps the choice.
    m_renderer = Renderer(ClipPreviewRendererFactory::makeRenderer(m_clip));
    m_sourceName = sourceName(m_clip);
    m_kindBadge = kindBadge(m_clip);
    // The age is taken against this moment in UTC and is not recomputed while the preview stays
    // open.
    m_ageText = ageText(m_clip, QDateTime::currentDateTimeUtc());
    emit clipRecordChanged();
}
