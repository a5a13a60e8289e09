#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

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
    static AIResultSheetActions *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void copy(const QString &content);

private:
    AIResultSheetActions() = default;
};
