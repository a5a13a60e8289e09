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

    // Posts Ctrl+V as Control down, V down, V up, Control up, each `gap` after the one
    // before; modifiers still held are released first so they do not combine with it. The
    // delays are left to the display server: this returns at once. False when nothing
    // could be posted.
    virtual bool postPasteShortcut(std::chrono::milliseconds gap = kKeyGap) = 0;

private:
    bool m_refusalLogged = false;
};

} // namespace platform
