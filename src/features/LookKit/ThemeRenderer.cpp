#include "features/LookKit/ThemeRenderer.h"

#include "platform/GraphicsProbe.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

ThemeRenderer::ThemeRenderer(QObject *parent) : QObject(parent) {}

bool ThemeRenderer::software() const
{
    return drawsInSoftware();
}

void ThemeRenderer::redrawLayers()
{
    if (!software())
        return;
    ++m_layerGeneration;
    emit layerGenerationChanged();
}

bool ThemeRenderer::openGLInSoftware()
{
    // The same facts that choose the software renderer where the program decides itself.
    static const bool inSoftware =
        !drawsInSoftware() && platform::rendererFor(platform::probeGraphics()) == platform::Renderer::Software;
    return inSoftware;
}

bool ThemeRenderer::drawsFrames(const QQuickItem *item)
{
    const QQuickWindow *window = windowOf(item);
    return window && window->isVisible() && item->isVisible();
}

QQuickWindow *ThemeRenderer::windowOf(const QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    // A window handed to QML from a method would otherwise become the script engine's to
    // collect: the panel has no parent object.
    if (window)
        QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

namespace {
int heldLayerCount = 0;
} // namespace

void ThemeRenderer::countHeldLayer(bool held)
{
    heldLayerCount = qMax(0, heldLayerCount + (held ? 1 : -1));
}

int ThemeRenderer::heldLayers()
{
    return heldLayerCount;
}

bool ThemeRenderer::drawsInSoftware()
{
    // The backend the program chose, else the one named to Qt in the environment (Qt's own
    // graphicsApi() reports OpenGL either way before a window exists).
    const QString chosen = QQuickWindow::sceneGraphBackend();
    return (chosen.isEmpty() ? qEnvironmentVariable("QT_QUICK_BACKEND") : chosen) == QLatin1String("software");
}
