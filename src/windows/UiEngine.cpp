#include "windows/UiEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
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
        return true;
    }();
    Q_UNUSED(created);
    return engine;
}
