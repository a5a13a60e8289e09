#include "windows/UiEngine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

// The "Quellbox" QML module is a static plug-in; this makes the linker keep it.
Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

namespace {

QPointer<QQmlEngine> &engineHolder()
{
    static QPointer<QQmlEngine> engine;
    return engine;
}

// The engine goes while the application object is still whole: deleted any later (with the
// application's children) it waits forever for its image-loading thread, which by then no
// longer gets the event that ends it, and the process never exits.
void destroyEngine()
{
    delete engineHolder().data();
}

// Qt Quick's software renderer frees a picture's texture only in a scene sync after Qt's
// picture cache has let the picture go, and that cache keeps pictures no window shows until
// the process ends, after the renderer is gone: every picture the program showed would stay
// allocated at exit. This lets them go while the renderer still runs, once the windows are gone.
void releasePicturesWhileTheRendererRuns()
{
    // Views hand the items they made back for deletion later; those still hold their pictures.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QQuickWindow lastScene;
    lastScene.resize(1, 1);
    lastScene.releaseResources(); // empties Qt's cache of pictures no window shows
    (void)lastScene.grabWindow(); // the sync in which their textures are freed
}

// Qt ends its renderer in a routine of its own, set when the first window is made; routines
// run in the reverse order of their setting, so one set after that window runs before the
// renderer ends, and after the routines that destroy windows, which are all set later.
void releasePicturesAtExitOnSoftwareRenderer()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return; // no windows without a display
    const QQuickWindow firstScene;
    if (firstScene.rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        qAddPostRoutine(releasePicturesWhileTheRendererRuns);
}

} // namespace

QUrl UiEngine::moduleUrl(const QString &pathInModule)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quellbox/") + pathInModule);
}

QQmlEngine *UiEngine::shared()
{
    QPointer<QQmlEngine> &engine = engineHolder();
    static const bool created = [&engine] {
        // Text in every window is antialiased in grays. On desktop OpenGL Qt Quick draws it with
        // coloured sub-pixel fringes, which show round black and white type and are wrong on a
        // window composited over any background. The scene graph reads this once, when the
        // first window is made, and every window is made with this engine; a value the user
        // set wins.
        if (qEnvironmentVariableIsEmpty("QSG_DISTANCEFIELD_ANTIALIASING"))
            qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
        engine = new QQmlEngine(QCoreApplication::instance());
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qAddPostRoutine(destroyEngine);
        releasePicturesAtExitOnSoftwareRenderer();
        return true;
    }();
    Q_UNUSED(created);
    return engine;
}
