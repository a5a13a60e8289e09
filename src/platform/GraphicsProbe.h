#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whether this machine draws OpenGL on a graphics card or only in software, told without
// loading any OpenGL library: loading Mesa's driver to ask it maps its LLVM and JIT compiler
// into the process, the very cost a machine without a graphics card should not pay. The X
// server's extensions and the kernel's render devices tell it instead.
namespace platform {

enum class Renderer { Software, OpenGL };

// What the probe found.
struct GraphicsFacts {
    // An X display answered.
    bool display = false;
    // It is reached through a local socket (a display forwarded over the network draws
    // OpenGL in software whatever the server has).
    bool localDisplay = false;
    // The server hands clients a render device of their own (DRI3): it draws with a graphics
    // card (an X server without acceleration, such as Xvfb or a VNC server, has none).
    bool dri3 = false;
    // The server offers GLX at all.
    bool glx = false;
    // The kernel drivers behind /dev/dri/renderD* ("i915", "amdgpu", "vgem", ...).
    QStringList renderDrivers;
    // NVIDIA's own driver is loaded (it offers GLX without DRI3).
    bool nvidiaDriver = false;
    // Mesa is told to draw in software (LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming
    // llvmpipe, softpipe or swrast).
    bool mesaSoftwareForced = false;
};

// Reads the facts from the display named by DISPLAY, /sys and the environment.
GraphicsFacts probeGraphics();

// OpenGL where a graphics card draws it, software otherwise (only a software rasteriser, or
// no OpenGL at all).
Renderer rendererFor(const GraphicsFacts &facts);

// A renderer the user asked for by name ("software" or "opengl", in any case, spaces around
// ignored); nullopt for an empty or unknown name.
std::optional<Renderer> rendererNamed(const QString &name);

// "software" or "opengl".
QString rendererName(Renderer renderer);

} // namespace platform
