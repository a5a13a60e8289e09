#include "core/AutoPaste/DirectPasteStrategy.h"

#include "platform/Pasteboard.h"

#include <QStringList>

using platform::RunningApplication;

DirectPasteStrategy::DirectPasteStrategy(platform::Workspace &workspace, platform::KeyEventPoster &poster,
                                         std::chrono::milliseconds accessibilityPollInterval, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_poster(poster),
      m_copyToPrimary([] { return platform::Pasteboard::general().copyToPrimary(); })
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
    focusPasteTargetIfNeeded([this] {
        // What is in front when the keys go out says which keys paste there; with nothing of
        // another application in front, the application the paste went back to.
        std::optional<RunningApplication> target = m_workspace.frontmostApplication();
        if (!target || !isExternal(*target))
            target = m_lastExternalApp;
        postCommandV(target);
    });
}

platform::KeyEventPoster::PasteKeys
DirectPasteStrategy::pasteKeysFor(const std::optional<platform::RunningApplication> &application)
{
    using Keys = platform::KeyEventPoster::PasteKeys;
    if (!application)
        return Keys::ControlV;
    // WM_CLASS class names (and instance names), compared without regard to case.
    static const QStringList shiftInsert = {QStringLiteral("xterm"), QStringLiteral("uxterm"), QStringLiteral("urxvt"),
                                            QStringLiteral("rxvt"), QStringLiteral("rxvt-unicode")};
    static const QStringList controlShiftV = {QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"),
                                              QStringLiteral("konsole"),        QStringLiteral("xfce4-terminal"),
                                              QStringLiteral("kitty"),          QStringLiteral("alacritty"),
                                              QStringLiteral("tilix"),          QStringLiteral("terminator"),
                                              QStringLiteral("mate-terminal"),  QStringLiteral("lxterminal"),
                                              QStringLiteral("qterminal"),      QStringLiteral("st-256color")};
    for (const QString &name : {application->windowClass, application->bundleIdentifier}) {
        const QString lower = name.toLower();
        if (shiftInsert.contains(lower))
            return Keys::ShiftInsert;
        if (controlShiftV.contains(lower))
            return Keys::ControlShiftV;
    }
    return Keys::ControlV;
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
        qCInfo(lcDirectPaste) << "No tracked external app; posting the paste keys to the window in front.";
        completion();
        return;
    }
    // The window may have taken another class since it was active: what it names now says
    // which keys paste there, also when the window manager is slow to bring it forward.
    if (const std::optional<RunningApplication> now = m_workspace.applicationOf(*window))
        remember(*now);
    const QString identifier =
        m_lastExternalApp->bundleIdentifier.isEmpty() ? QStringLiteral("unknown") : m_lastExternalApp->bundleIdentifier;
    qCInfo(lcDirectPaste).noquote() << QStringLiteral("Re-activating target app: %1").arg(identifier);
    m_workspace.activateWindow(*window);
    QTimer::singleShot(kActivationDelay, this, completion);
}

void DirectPasteStrategy::postCommandV(const std::optional<RunningApplication> &target)
{
    using Keys = platform::KeyEventPoster::PasteKeys;
    const Keys keys = pasteKeysFor(target);
    // Shift+Insert pastes the primary selection in those terminals.
    if (keys == Keys::ShiftInsert && m_copyToPrimary && !m_copyToPrimary())
        qCWarning(lcDirectPaste) << "The clip could not be made the primary selection, which this terminal pastes";
    // A poster that cannot post says nothing, as the paste reports no failure either.
    m_poster.postPasteShortcut(keys, platform::KeyEventPoster::kKeyGap);
}
