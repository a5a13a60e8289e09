#include "windows/UiEngine.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// The "Quellbox" QML module is a static plug-in; this makes the linker keep it.
Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

QQmlEngine *UiEngine::shared()
{
    static QQmlEngine *engine = [] {
        auto *created = new QQmlEngine(QCoreApplication::instance());
        created->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return created;
    }();
    return engine;
}
