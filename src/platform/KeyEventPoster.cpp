/*
 * Supplies the single process-wide X11 poster behind the abstract interface, and logs the first
 * refusal to post.
 */
#include "platform/KeyEventPoster.h"

#include "platform/X11KeyEventPoster.h"

#include <QCoreApplication>

Q_LOGGING_CATEGORY(lcDirectPaste, "me.kelmor.quellbox.DirectPaste", QtInfoMsg)

namespace platform {

KeyEventPoster &KeyEventPoster::shared()
{
    static auto *const instance = new X11KeyEventPoster;
    return *instance;
}

bool KeyEventPoster::isTrustedWithPrompt()
{
    const bool trusted = isTrusted();
    // Only the first refusal on this poster warns; later calls return false without logging.
    if (!trusted && !m_refusalLogged) {
        m_refusalLogged = true;
        qCWarning(lcDirectPaste) << "The display offers no XTest extension, so key events cannot be posted;"
                                    " clips are still written to the clipboard.";
    }
    return trusted;
}

} // namespace platform
