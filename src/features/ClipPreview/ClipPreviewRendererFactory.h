#pragma once

#include "core/Database/ClipRecord.h"

#include <QString>

#include <optional>

// Picks the preview's renderer for a clip. Pure: it reads only the clip's type and its file
// list, and asks the MIME database about a file's recorded type.
namespace ClipPreviewRendererFactory {

enum class Renderer {
    Text,            // TextClipPreviewRenderer
    Image,           // ImageClipPreviewRenderer
    SingleImageFile, // SingleImageFilePreviewRenderer
    FileList,        // FileClipPreviewRenderer
};

// "image" (exactly): the image renderer. "file": the single-image-file renderer for one file
// whose recorded type is an image type, else the file list. Anything else: the text renderer.
Renderer makeRenderer(const ClipRecord &clip);

// The one file a single-image-file clip shows; nothing for any other clip.
std::optional<ClipRecord::FileInfo> singleImageFile(const ClipRecord &clip);

// True when the MIME database knows `mimeType` (a file's recorded type, "image/png") and it is,
// or inherits from, an image type. Empty and unknown names are no image.
bool isImageType(const QString &mimeType);

} // namespace ClipPreviewRendererFactory
