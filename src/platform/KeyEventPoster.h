#pragma once

#include <QLoggingCategory>

#include <chrono>

// "me.kelmor.quellbox.DirectPaste": the paste into the application in front.
Q_DECLARE_LOGGING_CATEGORY(lcDirectPaste)

namespace platform {

// Posts synthetic key presses to whatever window holds the keyboard, the way the user's own
// typing would arrive. Main thread only.
class KeyEventPoster {
public:
    static constexpr std::chrono::milliseconds kKeyGap{8};

    virtual ~KeyEventPoster() = default;

    // The poster of the program's display (XTest).
    static KeyEventPoster &shared();

    // Whether key events can be posted at all: the display offers the XTest extension.
    virtual bool isTrusted() = 0;
    // isTrusted(), for a caller about to post: there is no permission to ask for, so the
    // first refusal is logged as a warning instead.
    bool isTrustedWithPrompt();

    // The keys a window pastes with: Ctrl+V in most applications, and what terminals take
    // instead (their Ctrl+V types a control character).
    enum class PasteKeys { ControlV, ShiftInsert, ControlShiftV };

    // Posts the paste keys: the modifiers down, the key down and up, the modifiers up in
    // reverse order, each `gap` after the one before; modifiers still held are released first
    // so they do not combine with it. The delays are left to the display server: this returns
    // at once. False when nothing could be posted.
    virtual bool postPasteShortcut(PasteKeys keys = PasteKeys::ControlV, std::chrono::milliseconds gap = kKeyGap) = 0;

private:
    bool m_refusalLogged = false;
};

} // namespace platform
