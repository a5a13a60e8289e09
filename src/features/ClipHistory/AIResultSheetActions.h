#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;
class QJSEngine;
class QQmlEngine;

// What the AI result sheet does: "Copy" puts the shown text on the clipboard as an ordinary
// copy (the clip history takes it in like any other) and clears AppState.aiResult, which
// closes the result window.
class AIResultSheetActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static AIResultSheetActions *instance();
    // The one instance, acting from now on on the AppState of `engine`.
    static AIResultSheetActions *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE void copy(const QString &content);

private:
    AIResultSheetActions() = default;

    QPointer<AppState> m_state;
};
