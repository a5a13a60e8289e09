#include "windows/AIResultWindowManager.h"

#include "platform/WindowSystem.h"
#include "windows/PanelPlacement.h"
#include "windows/StandardWindow.h"
#include "windows/UiEngine.h"

#include <QCoreApplication>
#include <QScreen>

namespace {
const QUrl kSheet = UiEngine::moduleUrl(QStringLiteral("features/ClipHistory/AIResultSheet.qml"));

void destroyWindow()
{
    // Windows must go before the platform integration does.
    delete AIResultWindowManager::shared().window();
}
} // namespace

AIResultWindowManager &AIResultWindowManager::shared()
{
    static auto *instance = new AIResultWindowManager;
    return *instance;
}

void AIResultWindowManager::configure(AppState *appState)
{
    m_appState = appState;
}

void AIResultWindowManager::show(const AIResultState &result)
{
    StandardWindow *window = ensureWindow();
    window->setTitle(result.action());
    setSheet(result.text(), result.didReplace());
    window->showNormalIfHidden();
}

void AIResultWindowManager::hide()
{
    if (m_window)
        m_window->orderOut();
}

StandardWindow *AIResultWindowManager::ensureWindow()
{
    if (m_window)
        return m_window;
    auto *window =
        new StandardWindow(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    window->setObjectName(QStringLiteral("aiResultWindow"));
    // Floats above ordinary windows and never takes the keyboard when it appears.
    window->setFlag(Qt::WindowStaysOnTopHint);
    platform::WindowSystem::showWithoutActivating(window);
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->setTitle(tr("AI Result", "AI result window title"));
    window->setMinimumSize(QSize(kMinimumWidth, kMinimumHeight));
    const QSize size(kWidth, kHeight);
    if (QScreen *screen = PanelPlacement::screenForCursor())
        window->setGeometry(QRect(PanelPlacement::centredOrigin(screen->availableGeometry(), size), size));
    else
        window->resize(size);
    connect(window, &StandardWindow::windowWillClose, this, &AIResultWindowManager::windowWillClose);
    m_window = window;
    qAddPostRoutine(destroyWindow);
    setSheet(QString(), false);
    return window;
}

void AIResultWindowManager::setSheet(const QString &content, bool didReplace)
{
    // A new sheet for every result: nothing of the last one (scroll position, selection) stays.
    m_window->setInitialProperties({{QStringLiteral("content"), content}, {QStringLiteral("didReplace"), didReplace}});
    m_window->setSource(kSheet);
}

void AIResultWindowManager::windowWillClose()
{
    if (m_appState)
        m_appState->setAiResult(std::nullopt);
}
