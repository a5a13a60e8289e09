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
        engine = new QQmlEngine(QCoreApplication::instance());
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qAddPostRoutine(destroyEngine);
        return true;
    }();
    Q_UNUSED(created);
    return engine;
}
