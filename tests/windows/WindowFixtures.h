#pragma once

#include "common/ClipFixtures.h"
#include "core/Database/ClipRecord.h"

#include <QDateTime>
#include <QString>

// A text clip as capture makes it, not stored: what the window tests show in the preview.
using testclips::textClip;
