#include "features/ClipHistory/AIResultSheetActions.h"

#include "app/AppStateForeign.h"
#include "platform/Pasteboard.h"

#include <QJSEngine>

AIResultSheetActions *AIResultSheetActions::instance()
{
    static auto *actions = new AIResultSheetActions;
    return actions;
}

AIResultSheetActions *AIResultSheetActions::create(QQmlEngine *, QJSEngine *)
{
    AIResultSheetActions *actions = instance();
    QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
    return actions;
}

void AIResultSheetActions::copy(const QString &content)
{
    // Not through the paste service: this copy is meant to be captured as a clip.
    platform::Pasteboard::general().writeText(content);
    if (AppState *appState = AppStateForeign::instance())
        appState->setAiResult(std::nullopt);
}
