#include "features/ThemeShared/QmlAppState.h"

#include "core/AppState.h"

#include <QQmlEngine>

AppState *QmlAppState::of(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    // Looked up each time: the module registers its types only once an engine first imports it.
    const int typeId = qmlTypeId("Quellbox", 1, 0, "AppState");
    return typeId < 0 ? nullptr : engine->singletonInstance<AppState *>(typeId);
}

AppState *QmlAppState::of(const QObject *object)
{
    return of(qmlEngine(object));
}
