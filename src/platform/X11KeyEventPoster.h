#pragma once

#include "platform/GlobalHotkey.h"
#include "platform/KeyEventPoster.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

// The KeyEventPoster over XTest on a connection of its own to $DISPLAY, so the server-side
// delays between the events hold up none of Qt's own requests. The program's hot keys let
// their grabs go from before the first key of a post until the server has handled its last.
class X11KeyEventPoster : public KeyEventPoster {
public:
    // The evdev key codes plus 8, which X servers on Linux use when the map names no key.
    static constexpr std::uint8_t kEvdevKeyV = 55;
    static constexpr std::uint8_t kEvdevControlL = 37;
    static constexpr std::uint8_t kEvdevShiftL = 50;
    static constexpr std::uint8_t kEvdevInsert = 118;

    X11KeyEventPoster();
    ~X11KeyEventPoster() override;
    X11KeyEventPoster(const X11KeyEventPoster &) = delete;
    X11KeyEventPoster &operator=(const X11KeyEventPoster &) = delete;

    bool isTrusted() override;
    bool postPasteShortcut(PasteKeys keys = PasteKeys::ControlV, std::chrono::milliseconds gap = kKeyGap) override;

    // The key code that types `keysym` in a keyboard map laid out as the core protocol sends
    // it (`perKeycode` key symbols for each code from `firstKeycode` on): a code whose first
    // symbol it is, else a code that has it in any group or level; 0 when none has it.
    static std::uint8_t keycodeFor(std::uint32_t keysym, const QList<std::uint32_t> &keysyms, int perKeycode,
                                   std::uint8_t firstKeycode);

private:
    // A post whose keys the server may not all have handled yet: the reply to the request
    // sent after them comes once it has, delays included.
    struct Post {
        unsigned int sequence = 0;
        std::unique_ptr<GlobalHotkey::GrabPause> pause;
    };

    bool connect();
    void disconnect();
    QList<std::uint8_t> heldModifierKeys();
    void drainEvents();
    // Ends the grab pause of every post the server has answered, in order.
    void endHandledPosts();

    xcb_connection_t *m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Post> m_posts;
    std::uint32_t m_root = 0;
    bool m_hasXTest = false;
};

} // namespace platform
