/*
 * Collects facts about the X display, the kernel's render devices and the environment without
 * loading OpenGL, then chooses a renderer from them. probeGraphics reads two environment
 * variables, the driver links of the render nodes, the NVIDIA proc file and two X extensions over
 * a short-lived connection. rendererFor then applies fixed rules to those facts.
 */
#include "platform/GraphicsProbe.h"

#include <QDir>
#include <QFileInfo>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <sys/socket.h>

namespace platform {

namespace {

bool hasExtension(xcb_connection_t *connection, const char *name)
{
    // Makes a synchronous round trip; a failed request gives a null reply, which counts as absent.
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, uint16_t(std::strlen(name)), name), nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

bool isLocalSocket(int descriptor)
{
    // getsockname tells the socket's family; only AF_UNIX counts as local, so a TCP display, even
    // one on localhost, is treated as remote.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

// Devices that render nothing themselves: a memory-only device and a virtual display.
bool rendersNothing(const QString &driver)
{
    return driver == QLatin1String("vgem") || driver == QLatin1String("vkms");
}

bool namesSoftwareRasteriser(const QByteArray &driver)
{
    const QByteArray name = driver.trimmed().toLower();
    return name == "llvmpipe" || name == "softpipe" || name == "swrast";
}

} // namespace

GraphicsFacts probeGraphics()
{
    GraphicsFacts facts;
    const QByteArray alwaysSoftware = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    // Any non-empty value other than "0" or "false" forces software, for example "1" or "yes"; the
    // comparison is case-sensitive.
    facts.mesaSoftwareForced = (!alwaysSoftware.isEmpty() && alwaysSoftware != "0" && alwaysSoftware != "false") ||
                               namesSoftwareRasteriser(qgetenv("GALLIUM_DRIVER"));

    const QDir drm(QStringLiteral("/sys/class/drm"));
    for (const QString &node : drm.entryList({QStringLiteral("renderD*")}, QDir::Dirs | QDir::System)) {
        // device/driver links to the driver's directory, and the last path component is its name,
        // so .../drivers/amdgpu gives amdgpu; a node whose link cannot be read adds nothing.
        const QString driver = QFileInfo(drm.filePath(node + QStringLiteral("/device/driver"))).symLinkTarget();
        if (!driver.isEmpty())
            facts.renderDrivers << QFileInfo(driver).fileName();
    }
    facts.nvidiaDriver = QFileInfo::exists(QStringLiteral("/proc/driver/nvidia/version"));

    // A null name means DISPLAY is used; xcb_connect returns a connection object even on failure,
    // so it is disconnected in both cases.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        facts.display = true;
        facts.localDisplay = isLocalSocket(xcb_get_file_descriptor(connection));
        facts.dri3 = hasExtension(connection, "DRI3");
        facts.glx = hasExtension(connection, "GLX");
    }
    xcb_disconnect(connection);
    return facts;
}

Renderer rendererFor(const GraphicsFacts &facts)
{
    if (facts.mesaSoftwareForced || !facts.display || !facts.localDisplay)
        return Renderer::Software;
    bool card = false;
    // Any render device other than vgem or vkms counts as a card; for example, drivers {vgem,
    // i915} give true.
    for (const QString &driver : facts.renderDrivers)
        card = card || !rendersNothing(driver);
    if (facts.dri3 && card)
        return Renderer::OpenGL;
    // This pair stands in for the missing DRI3 when NVIDIA's own driver is loaded.
    if (facts.glx && facts.nvidiaDriver)
        return Renderer::OpenGL;
    return Renderer::Software;
}

std::optional<Renderer> rendererNamed(const QString &name)
{
    const QString simplified = name.trimmed().toLower();
    if (simplified == QLatin1String("software"))
        return Renderer::Software;
    if (simplified == QLatin1String("opengl"))
        return Renderer::OpenGL;
    return std::nullopt;
}

QString rendererName(Renderer renderer)
{
    return renderer == Renderer::Software ? QStringLiteral("software") : QStringLiteral("opengl");
}

} // namespace platform
