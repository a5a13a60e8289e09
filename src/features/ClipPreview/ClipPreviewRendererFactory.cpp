/*
 * Chooses a clip's preview renderer from its stored type. For a file clip it also looks at the
 * recorded MIME type of the clip's only file. makeRenderer relies on singleImageFile, which relies
 * on isImageType, and that asks the system MIME database.
 */
#include "features/ClipPreview/ClipPreviewRendererFactory.h"

#include <QMimeDatabase>

namespace ClipPreviewRendererFactory {

namespace {
bool isImageName(const QString &name)
{
    return name.startsWith(QLatin1String("image/"));
}
} // namespace

bool isImageType(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // A name the database does not know gives an invalid type, which counts as no image.
    if (!type.isValid())
        return false;
    if (isImageName(type.name()))
        return true;
    // A type whose own name does not start with "image/" still counts when any of its ancestors
    // does.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), isImageName);
}

std::optional<ClipRecord::FileInfo> singleImageFile(const ClipRecord &clip)
{
    if (clip.clipType != ClipRecord::kTypeFile)
        return std::nullopt;
    const QList<ClipRecord::FileInfo> files = ClipRecord::fileInfos(clip);
    // Zero or several files, a file with no recorded type, or a non-image type all lead to the
    // file list.
    if (files.size() != 1 || !files.front().uti || !isImageType(*files.front().uti))
        return std::nullopt;
    return files.front();
}

Renderer makeRenderer(const ClipRecord &clip)
{
    if (clip.clipType == ClipRecord::kTypeImage)
        return Renderer::Image;
    if (clip.clipType == ClipRecord::kTypeFile)
        return singleImageFile(clip) ? Renderer::SingleImageFile : Renderer::FileList;
    return Renderer::Text;
}

} // namespace ClipPreviewRendererFactory
