/*
 * Reports whether a compositor runs, through one process-wide instance that QML also receives as
 * its singleton, and prepares windows to match: an alpha-backed, transparent surface while
 * compositing, otherwise an opaque grey fill. The instance passes on the watcher's activity
 * changes as compositingChanged.
 */
#include "windows/WindowEffects.h"

#include "platform/CompositorWatcher.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace {
// What shows around rounded content where no compositor can make it transparent.
const QColor kOpaqueFallback(0xEC, 0xEC, 0xEC);
} // namespace

WindowEffects &WindowEffects::shared()
{
    static auto *instance = new WindowEffects;
    return *instance;
}

WindowEffects *WindowEffects::create(QQmlEngine *, QJSEngine *)
{
    WindowEffects *instance = &shared();
    // CppOwnership keeps the QML engine from deleting the instance that shared() goes on
    // returning.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

WindowEffects::WindowEffects()
{
    connect(&platform::CompositorWatcher::shared(), &platform::CompositorWatcher::activeChanged, this,
            &WindowEffects::compositingChanged);
}

bool WindowEffects::isCompositing() const
{
    return platform::CompositorWatcher::shared().isActive();
}

void WindowEffects::prepareWindow(QQuickWindow *window)
{
    if (shared().isCompositing()) {
        QSurfaceFormat format = window->format();
        format.setAlphaBufferSize(8);
        window->setFormat(format);
        window->setColor(Qt::transparent);
    } else {
        window->setColor(kOpaqueFallback);
    }
}
