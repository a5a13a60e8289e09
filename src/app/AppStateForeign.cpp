/*
 * Keeps the registered AppState in a QPointer and gives it to QML as the singleton. It is marked
 * as C++-owned, so the engine never deletes it.
 */
#include "app/AppStateForeign.h"

#include <QJSEngine>

void AppStateForeign::setInstance(AppState *state)
{
    s_instance = state;
}

AppState *AppStateForeign::instance()
{
    // Once the AppState is destroyed, the QPointer reads as null.
    return s_instance.data();
}

AppState *AppStateForeign::create(QQmlEngine *, QJSEngine *)
{
    if (!s_instance) {
        qCritical("AppState is used from QML before the application registered its instance");
        return nullptr;
    }
    QJSEngine::setObjectOwnership(s_instance.data(), QJSEngine::CppOwnership);
    return s_instance.data();
}
