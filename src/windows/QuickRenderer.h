#pragma once

#include "platform/GraphicsProbe.h"

#include <QString>

// How Qt Quick draws every window of the process: on OpenGL where a graphics card draws it,
// with Qt Quick's software renderer where the only OpenGL is a software rasteriser (or there is
// none), which costs far less memory and processor time there. QUELLBOX_RENDERER=software or
// =opengl decides instead; a Qt Quick backend the user set for Qt itself (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) is left as it is.
namespace QuickRenderer {

struct Choice {
    // nullopt: Qt's own choice stands.
    std::optional<platform::Renderer> renderer;
    // Why, in a sentence for the log.
    QString reason;
};

// Decides from the environment and the display; runs before the application object exists.
Choice choose();

// Makes Qt Quick draw as chosen: before the application object and the first window exist.
// The software renderer also keeps Qt from setting up OpenGL for the display at all.
void apply(const Choice &choice);

} // namespace QuickRenderer
