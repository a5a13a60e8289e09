/*
 * Picks the Qt Quick graphics API in order of precedence: a recognised QUELLBOX_RENDERER value,
 * then Qt's own backend variables, then a probe of the display's graphics. choose() only decides
 * and gives the reason for the log. apply() installs the choice and, for software, also turns off
 * the xcb OpenGL integration.
 */
#include "windows/QuickRenderer.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

Q_LOGGING_CATEGORY(lcQuickRenderer, "me.kelmor.quellbox.Renderer", QtInfoMsg)

namespace QuickRenderer {

Choice choose()
{
    const QString asked = qEnvironmentVariable("QUELLBOX_RENDERER");
    // A blank or whitespace-only value counts as unset; an unrecognised name is logged and falls
    // through to the later steps.
    if (!asked.trimmed().isEmpty()) {
        if (const std::optional<platform::Renderer> named = platform::rendererNamed(asked))
            return {named, QStringLiteral("QUELLBOX_RENDERER asks for it")};
        qCWarning(lcQuickRenderer).noquote()
            << QStringLiteral("QUELLBOX_RENDERER=%1 names no renderer (software or opengl): choosing as if unset")
                   .arg(asked);
    }
    // Either variable being set leaves the renderer empty, so apply() only logs.
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return {std::nullopt, QStringLiteral("Qt's own backend setting stands")};
    const platform::GraphicsFacts facts = platform::probeGraphics();
    const platform::Renderer renderer = platform::rendererFor(facts);
    return {renderer, renderer == platform::Renderer::OpenGL
                          ? QStringLiteral("a graphics card draws OpenGL here")
                          : QStringLiteral("OpenGL here would be drawn in software")};
}

void apply(const Choice &choice)
{
    // Nothing is set here; Qt picks its own API.
    if (!choice.renderer) {
        qCInfo(lcQuickRenderer).noquote() << QStringLiteral("Drawing as Qt chooses: %1").arg(choice.reason);
        return;
    }
    if (*choice.renderer == platform::Renderer::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // No window draws with OpenGL, so the display's OpenGL set-up (which loads the driver)
        // is not made; a value the user set wins.
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    } else {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
    qCInfo(lcQuickRenderer).noquote()
        << QStringLiteral("Drawing with %1: %2").arg(platform::rendererName(*choice.renderer), choice.reason);
}

} // namespace QuickRenderer
