#include "windows/UiEngine.h"

#include "features/ThemeShared/ThemeImageProviders.h"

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
        ThemeImageProviders::install(created);
        return created;
    }();
    return engine;
}
