#pragma once

#include "core/AppState.h"

#include <QtQml/qqml.h>

#include <QPointer>

class QJSEngine;
class QQmlEngine;

// Lifts the program's one AppState into QML as the singleton `AppState`. The application
// registers the instance it owns before any QML loads; QML never owns or deletes it.
struct AppStateForeign {
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON

public:
    static void setInstance(AppState *state);
    static AppState *instance();
    static AppState *create(QQmlEngine *, QJSEngine *);

private:
    static inline QPointer<AppState> s_instance;
};

// Makes AppState.aiResult readable in QML (`action`, `text`, `didReplace`).
struct AIResultStateForeign {
    Q_GADGET
    QML_FOREIGN(AIResultState)
    QML_VALUE_TYPE(aiResultState)
};
