/*
 * Remembers the last activated application other than this program: its name, its identifier and
 * its icon as a base64 PNG of kIconSize square. start() takes the application in front at that
 * moment and then subscribes to the workspace's activation signal. Each accepted application goes
 * through cacheApp(), which reuses a converted icon from a cache keyed by the application's
 * identity key, so the icon is converted once per application.
 */
#include "core/Clipboard/SourceAppTracker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QPainter>

namespace {

// Bound of the icon cache. When the bound is reached, the whole cache is emptied before the next
// insert, rather than one entry being evicted.
constexpr qsizetype kMaxCachedIcons = 128;

// Empty texts become nothing, so a clip carries no name rather than an empty one.
std::optional<QString> textOrNothing(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

SourceAppTracker &SourceAppTracker::shared()
{
    static SourceAppTracker *const instance = [] {
        auto *tracker = new SourceAppTracker(platform::Workspace::shared(), nullptr);
        if (QCoreApplication *application = QCoreApplication::instance())
            tracker->moveToThread(application->thread());
        return tracker;
    }();
    return *instance;
}

SourceAppTracker::SourceAppTracker(platform::Workspace &workspace, QObject *parent)
    : QObject(parent), m_workspace(workspace)
{
}

void SourceAppTracker::start()
{
    // A second call returns here, so the activation signal is connected once and each activation
    // is handled once.
    if (m_started)
        return;
    m_started = true;
    const std::optional<platform::RunningApplication> frontmost = m_workspace.frontmostApplication();
    if (frontmost && !frontmost->isThisProgram())
        cacheApp(*frontmost);
    connect(&m_workspace, &platform::Workspace::applicationActivated, this, &SourceAppTracker::appDidActivate);
}

void SourceAppTracker::appDidActivate(const platform::RunningApplication &application)
{
    // While our own panel or windows are in front, the application before them stays remembered.
    if (application.isThisProgram())
        return;
    cacheApp(application);
}

void SourceAppTracker::cacheApp(const platform::RunningApplication &application)
{
    m_lastAppName = textOrNothing(application.localizedName);
    m_lastAppBundleIdentifier = textOrNothing(application.bundleIdentifier);
    // A null icon clears the remembered icon, so a clip never carries the previous application's
    // icon beside the new name set just above.
    if (application.icon.isNull()) {
        m_lastAppIconBase64.reset();
        return;
    }
    const QString key = application.identityKey();
    auto cached = m_iconCache.constFind(key);
    if (cached == m_iconCache.constEnd()) {
        // With 128 entries cached and a new key, all entries are dropped and the cache starts
        // again with one.
        if (m_iconCache.size() >= kMaxCachedIcons)
            m_iconCache.clear();
        // A failed conversion is cached as nothing too, so that icon is not converted again on the
        // next activation.
        cached = m_iconCache.insert(key, iconBase64(application.icon));
    }
    m_lastAppIconBase64 = *cached;
}

std::optional<QString> SourceAppTracker::iconBase64(const QImage &icon)
{
    if (icon.isNull())
        return std::nullopt;
    QImage canvas(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // With the canvas cleared to transparent, Source mode copies the icon's pixels, alpha
        // included, instead of blending them. The icon is stretched to the square whatever its
        // aspect ratio.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(1.0);
        painter.drawImage(QRectF(0, 0, kIconSize, kIconSize), icon, QRectF(icon.rect()));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(canvas) || png.isEmpty())
        return std::nullopt;
    // Base64 output is ASCII only, so decoding it as Latin-1 gives the same characters.
    return QString::fromLatin1(png.toBase64());
}
