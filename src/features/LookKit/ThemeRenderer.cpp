#include "features/LookKit/ThemeRenderer.h"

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

bool ThemeRenderer::drawsInSoftware()
{
    // The backend the program chose, else the one named to Qt in the environment (Qt's own
    // graphicsApi() reports OpenGL either way before a window exists).
    const QString chosen = QQuickWindow::sceneGraphBackend();
    return (chosen.isEmpty() ? qEnvironmentVariable("QT_QUICK_BACKEND") : chosen) == QLatin1String("software");
}
