#include "core/AutoPaste/DirectPasteStrategy.h"

using platform::RunningApplication;

DirectPasteStrategy::DirectPasteStrategy(platform::Workspace &workspace, platform::KeyEventPoster &poster,
                                         std::chrono::milliseconds accessibilityPollInterval, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_poster(poster)
{
    m_accessibilityTimer.setInterval(accessibilityPollInterval);
    startTrackingActiveApplication();
    startAccessibilityPolling();
}

bool DirectPasteStrategy::isExternal(const RunningApplication &application)
{
    return !application.bundleIdentifier.isEmpty() && !application.isThisProgram();
}

void DirectPasteStrategy::remember(const RunningApplication &application)
{
    if (isExternal(application))
        m_lastExternalApp = application;
}

void DirectPasteStrategy::startTrackingActiveApplication()
{
    if (const std::optional<RunningApplication> frontmost = m_workspace.frontmostApplication())
        remember(*frontmost);
    // Every window, not only every application: a paste goes back to the window the user
    // left, also when it is the second window of the application that was already active.
    connect(&m_workspace, &platform::Workspace::windowActivated, this, &DirectPasteStrategy::remember);
}

void DirectPasteStrategy::startAccessibilityPolling()
{
    m_lastAccessibilityState = m_poster.isTrusted();
    connect(&m_accessibilityTimer, &QTimer::timeout, this, &DirectPasteStrategy::checkAccessibility);
    m_accessibilityTimer.start();
}

void DirectPasteStrategy::checkAccessibility()
{
    const bool trusted = m_poster.isTrusted();
    if (trusted == m_lastAccessibilityState)
        return;
    m_lastAccessibilityState = trusted;
    if (trusted)
        qCInfo(lcDirectPaste) << "Accessibility permission granted.";
    else
        qCCritical(lcDirectPaste) << "Accessibility permission revoked. Auto-paste will not work until re-enabled.";
}

void DirectPasteStrategy::triggerPaste()
{
    if (!m_poster.isTrustedWithPrompt()) {
        qCCritical(lcDirectPaste).noquote() << QStringLiteral(
            "Accessibility permission missing. Enable it in System Settings → Privacy & Security → Accessibility.");
        return;
    }
    focusPasteTargetIfNeeded([this] { postCommandV(); });
}

void DirectPasteStrategy::focusPasteTargetIfNeeded(const std::function<void()> &completion)
{
    const std::optional<RunningApplication> frontmost = m_workspace.frontmostApplication();
    if (frontmost && isExternal(*frontmost)) {
        completion();
        return;
    }
    // The application may have closed the window it was seen through, or all of them.
    const std::optional<quint32> window =
        m_lastExternalApp ? m_workspace.windowToActivate(*m_lastExternalApp) : std::nullopt;
    if (!window) {
        qCInfo(lcDirectPaste) << "No tracked external app; posting Cmd+V to current frontmost.";
        completion();
        return;
    }
    const QString identifier =
        m_lastExternalApp->bundleIdentifier.isEmpty() ? QStringLiteral("unknown") : m_lastExternalApp->bundleIdentifier;
    qCInfo(lcDirectPaste).noquote() << QStringLiteral("Re-activating target app: %1").arg(identifier);
    m_workspace.activateWindow(*window);
    QTimer::singleShot(kActivationDelay, this, completion);
}

void DirectPasteStrategy::postCommandV()
{
    // A poster that cannot post says nothing, as the paste reports no failure either.
    m_poster.postPasteShortcut(platform::KeyEventPoster::kKeyGap);
}
