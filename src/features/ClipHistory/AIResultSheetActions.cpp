#include "features/ClipHistory/AIResultSheetActions.h"

#include "core/AppState.h"
#include "features/ThemeShared/QmlAppState.h"
#include "platform/Pasteboard.h"

#include <QJSEngine>

AIResultSheetActions *AIResultSheetActions::instance()
{
    static auto *actions = new AIResultSheetActions;
    return actions;
}

AIResultSheetActions *AIResultSheetActions::create(QQmlEngine *engine, QJSEngine *)
{
    AIResultSheetActions *actions = instance();
    QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
    actions->m_state = QmlAppState::of(engine);
    return actions;
}

void AIResultSheetActions::copy(const QString &content)
{
    // Not through the paste service: this copy is meant to be captured as a clip.
    platform::Pasteboard::general().writeText(content);
    if (m_state)
        m_state->setAiResult(std::nullopt);
}
