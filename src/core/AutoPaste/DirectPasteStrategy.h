#pragma once

#include "core/AutoPaste/PasteStrategy.h"
#include "platform/KeyEventPoster.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// Pastes by typing Ctrl+V itself: remembers the last other application that was active, brings
// it back when this program (or nothing nameable) is in front, and posts the keystroke through
// the key poster. It watches whether key events can be posted at all with a 5-second poll.
// Main thread only.
class DirectPasteStrategy final : public QObject, public PasteStrategy {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kAccessibilityPollInterval{5000};
    static constexpr std::chrono::milliseconds kActivationDelay{60};

    // Starts tracking the active application and polling the trust at once.
    explicit DirectPasteStrategy(platform::Workspace &workspace = platform::Workspace::shared(),
                                 platform::KeyEventPoster &poster = platform::KeyEventPoster::shared(),
                                 std::chrono::milliseconds accessibilityPollInterval = kAccessibilityPollInterval,
                                 QObject *parent = nullptr);

    void triggerPaste() override;

    // The keys that paste into `application`'s window: the common terminals, known by their
    // window class, take Shift+Insert (xterm, rxvt) or Ctrl+Shift+V; everything else Ctrl+V.
    static platform::KeyEventPoster::PasteKeys
    pasteKeysFor(const std::optional<platform::RunningApplication> &application);

    // Makes the clipboard's content the primary selection too, which Shift+Insert pastes in
    // the terminals that take it; false when it could not. The pasteboard's by default.
    void setCopyToPrimary(std::function<bool()> copyToPrimary) { m_copyToPrimary = std::move(copyToPrimary); }

    // The application a paste goes back to, with the window it was last seen active through.
    const std::optional<platform::RunningApplication> &lastExternalApp() const { return m_lastExternalApp; }

private:
    void startTrackingActiveApplication();
    void startAccessibilityPolling();
    void checkAccessibility();
    void focusPasteTargetIfNeeded(const std::function<void()> &completion);
    void postCommandV(const std::optional<platform::RunningApplication> &target);
    void remember(const platform::RunningApplication &application);
    // Another application, one that names itself (it has a WM_CLASS instance name).
    static bool isExternal(const platform::RunningApplication &application);

    platform::Workspace &m_workspace;
    platform::KeyEventPoster &m_poster;
    std::optional<platform::RunningApplication> m_lastExternalApp;
    std::function<bool()> m_copyToPrimary;
    QTimer m_accessibilityTimer;
    bool m_lastAccessibilityState = false;
};
