// Loaded into a Quellbox process (any build of it) through LD_PRELOAD by the shell benchmark,
// it writes to the file named by QUELLBOX_PROBE_OUT, one line per event with the steady clock's
// nanoseconds (the same clock in every process):
//   frame <ns> <window class>   a Qt Quick window presented a frame (from the render thread)
//   upload <ns> <w>x<h>         the scene graph handed a texture to the graphics layer (0x0
//                               when the upload is described in pieces, as glyph caches do)
//   gap <ns> <length ns>        the GUI thread ran none of its events for that long (written
//                               when it ends, for gaps of 3 ms and more)
//   graph <ns> up|down          a window's scene graph was made or torn down
// The texture hand-over is counted by standing in for the graphics layer's two upload entry
// points, which the scene graph calls across the library boundary.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <dlfcn.h>

namespace {

std::mutex g_outputLock;
std::FILE *g_output = nullptr;

qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void writeLine(const char *format, auto... values)
{
    const std::lock_guard lock(g_outputLock);
    if (!g_output)
        return;
    std::fprintf(g_output, format, values...);
    std::fflush(g_output);
}

constexpr const char *kGraphicsVersion = "Qt_6_PRIVATE_API";
constexpr qint64 kReportedGapNs = 3'000'000;

// Watches the GUI thread with a timer due every millisecond, and hooks every Qt Quick window.
class Probe : public QObject {
public:
    Probe()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            const qint64 at = now();
            if (m_lastTick && at - m_lastTick >= kReportedGapNs)
                writeLine("gap %lld %lld\n", static_cast<long long>(at), static_cast<long long>(at - m_lastTick));
            m_lastTick = at;
        });
        m_tick.start();
        m_windowScan.setInterval(50);
        connect(&m_windowScan, &QTimer::timeout, this, &Probe::hookNewWindows);
        m_windowScan.start();
    }

private:
    void hookNewWindows()
    {
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow *window : windows) {
            auto *quick = qobject_cast<QQuickWindow *>(window);
            if (!quick || m_hooked.contains(quick))
                continue;
            m_hooked.insert(quick);
            const QByteArray name = quick->metaObject()->className();
            connect(
                quick, &QQuickWindow::frameSwapped, this,
                [name] { writeLine("frame %lld %s\n", static_cast<long long>(now()), name.constData()); },
                Qt::DirectConnection);
            connect(
                quick, &QQuickWindow::sceneGraphInitialized, this,
                [] { writeLine("graph %lld up\n", static_cast<long long>(now())); }, Qt::DirectConnection);
            connect(
                quick, &QQuickWindow::sceneGraphInvalidated, this,
                [] { writeLine("graph %lld down\n", static_cast<long long>(now())); }, Qt::DirectConnection);
            connect(quick, &QObject::destroyed, this, [this, quick] { m_hooked.remove(quick); });
        }
    }

    QTimer m_tick;
    QTimer m_windowScan;
    qint64 m_lastTick = 0;
    QSet<QQuickWindow *> m_hooked;
};

void startProbe()
{
    const QByteArray path = qgetenv("QUELLBOX_PROBE_OUT");
    if (path.isEmpty())
        return;
    {
        const std::lock_guard lock(g_outputLock);
        g_output = std::fopen(path.constData(), "w");
    }
    if (g_output && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        new Probe;
}
Q_COREAPP_STARTUP_FUNCTION(startProbe)

template <typename Function> Function graphicsEntry(const char *name)
{
    return reinterpret_cast<Function>(dlvsym(RTLD_NEXT, name, kGraphicsVersion));
}

} // namespace

// The graphics layer's entry points, called as members (the batch first); forwarded unchanged.
extern "C" {
__attribute__((visibility("default"))) void
_ZN23QRhiResourceUpdateBatch13uploadTextureEP11QRhiTextureRK28QRhiTextureUploadDescription(void *batch, void *texture,
                                                                                           const void *description)
{
    using Upload = void (*)(void *, void *, const void *);
    static const auto next = graphicsEntry<Upload>(
        "_ZN23QRhiResourceUpdateBatch13uploadTextureEP11QRhiTextureRK28QRhiTextureUploadDescription");
    writeLine("upload %lld 0x0\n", static_cast<long long>(now()));
    next(batch, texture, description);
}

__attribute__((visibility("default"))) void
_ZN23QRhiResourceUpdateBatch13uploadTextureEP11QRhiTextureRK6QImage(void *batch, void *texture, const QImage &image)
{
    using Upload = void (*)(void *, void *, const QImage &);
    static const auto next =
        graphicsEntry<Upload>("_ZN23QRhiResourceUpdateBatch13uploadTextureEP11QRhiTextureRK6QImage");
    writeLine("upload %lld %dx%d\n", static_cast<long long>(now()), image.width(), image.height());
    next(batch, texture, image);
}
}
