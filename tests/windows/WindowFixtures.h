#pragma once

#include "core/Database/ClipRecord.h"

#include <QDateTime>
#include <QString>

// A text clip as capture makes it, not stored: what the window tests show in the preview.
inline ClipRecord textClip(const QString &text)
{
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = ClipRecord::kTypeText;
    clip.content = text.toUtf8();
    clip.textPreview = ClipRecord::previewOfText(text);
    clip.createdAt = QDateTime::currentDateTimeUtc();
    return clip;
}
