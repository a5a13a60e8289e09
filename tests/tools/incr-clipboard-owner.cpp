// Owns the desktop clipboard on an X connection of its own and offers one text (UTF8_STRING,
// or the type --target names), always sent incrementally (INCR) and announced as whatever size
// it is told, true or not, the way an owner the reader must not trust behaves.
//
//   incr-clipboard-owner --announce BYTES --send BYTES [--chunk BYTES] [--target TYPE]
//                        [--drip-types MS] [--timeout S] [--payload-file F] [--reply-type TYPE]
//                        [--whole] [--rush]
//
// --payload-file sends that file's bytes in place of the made-up text (--send is then its
// size); --reply-type names the type the answer carries (the asked one by default), so a text
// can be answered with a picture; --whole answers in one piece instead of incrementally;
// --rush writes every piece at once, without waiting for the reader to take each one.
//
// With --drip-types the list of types itself is sent incrementally, one atom every MS
// milliseconds and never to its end (each piece printed as "piece N"): an owner that holds a
// reader for as long as it likes without ever missing a time-out, and goes on after another
// client took the clipboard.
// Prints "ready" once the clipboard is its own. For each transfer it then prints "done N" when
// the reader took all N bytes, or "abandoned N" when the reader's window went away after N
// bytes had been sent. Exits when another client takes the clipboard or the time-out passes
// (default 60 s).
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <vector>

namespace {

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

long long option(int argc, char **argv, const char *name, long long fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoll(argv[i + 1]);
    }
    return fallback;
}

void answer(xcb_connection_t *connection, const xcb_selection_request_event_t *request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(connection, false, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
}

bool hasFlag(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

const char *stringOption(int argc, char **argv, const char *name, const char *fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return fallback;
}

struct Transfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    long long sent = 0;
    bool lastPieceSent = false;
    // A dripped list of types: the next piece is due then.
    bool dripping = false;
    std::chrono::steady_clock::time_point nextPieceAt;
    bool pieceWanted = false;
};

} // namespace

int main(int argc, char **argv)
{
    const long long announced = option(argc, argv, "--announce", -1);
    const long long total = option(argc, argv, "--send", -1);
    const long long chunk = option(argc, argv, "--chunk", 64 * 1024);
    const long long timeoutSeconds = option(argc, argv, "--timeout", 60);
    const long long dripMs = option(argc, argv, "--drip-types", -1);
    const char *targetName = stringOption(argc, argv, "--target", "UTF8_STRING");
    const char *payloadFile = stringOption(argc, argv, "--payload-file", nullptr);
    const char *replyTypeName = stringOption(argc, argv, "--reply-type", targetName);
    const bool whole = hasFlag(argc, argv, "--whole");
    const bool rush = hasFlag(argc, argv, "--rush");
    std::string payload;
    if (payloadFile) {
        std::FILE *file = std::fopen(payloadFile, "rb");
        if (!file) {
            std::fprintf(stderr, "incr-clipboard-owner: cannot read %s\n", payloadFile);
            return 2;
        }
        char buffer[65536];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            payload.append(buffer, got);
        std::fclose(file);
    }
    if (announced < 0 || (total < 0 && !payloadFile) || chunk <= 0) {
        std::fprintf(stderr, "incr-clipboard-owner: --announce and --send are needed\n");
        return 2;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "incr-clipboard-owner: no X display\n");
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t clipboard = intern(connection, "CLIPBOARD");
    const xcb_atom_t targets = intern(connection, "TARGETS");
    const xcb_atom_t utf8 = intern(connection, targetName);
    const xcb_atom_t incr = intern(connection, "INCR");
    const xcb_atom_t replyType = intern(connection, replyTypeName);

    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool owned = owner && owner->owner == window;
    std::free(owner);
    if (!owned) {
        std::fprintf(stderr, "incr-clipboard-owner: could not take the clipboard\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // The text: one line over and over, made a piece at a time, so that an owner of a huge
    // text costs no memory of its own. A line is also a file URL, for a file list.
    const std::string line = "file:///tmp/quellbox-incremental-piece/0123456789abcdefghijklmn\n";
    std::string piece;
    const long long size = payloadFile ? static_cast<long long>(payload.size()) : total;
    const auto makePiece = [&](long long from, long long length) {
        piece.resize(size_t(length));
        for (long long i = 0; i < length; ++i)
            piece[size_t(i)] = payloadFile ? payload[size_t(from + i)]
                                           : line[size_t((from + i) % static_cast<long long>(line.size()))];
    };

    Transfer transfer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    long long pieces = 0;
    for (;;) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection) || std::chrono::steady_clock::now() > deadline)
                return 0;
            if (transfer.dripping && transfer.pieceWanted && std::chrono::steady_clock::now() >= transfer.nextPieceAt) {
                // One more atom of the list, never the empty piece that would end it.
                transfer.pieceWanted = false;
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                    XCB_ATOM_ATOM, 32, 1, &targets);
                xcb_flush(connection);
                std::printf("piece %lld\n", ++pieces);
                std::fflush(stdout);
            }
            ::poll(&descriptor, 1, transfer.dripping ? 20 : 200);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        // A dripping owner goes on sending what it started, as a hostile one would.
        if (type == XCB_SELECTION_CLEAR && dripMs < 0) {
            std::free(event);
            return 0;
        }
        if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
            if (request->target == targets && dripMs >= 0 && transfer.requestor == XCB_NONE) {
                transfer = Transfer{request->requestor, request->property, 0, false, true, {}, false};
                const uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
                xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, mask);
                const uint32_t size = 1024;
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incr, 32,
                                    1, &size);
                answer(connection, request, request->property);
            } else if (request->target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
                answer(connection, request, request->property);
            } else if (request->target == utf8 && whole) {
                makePiece(0, size);
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, replyType,
                                    8, uint32_t(size), piece.data());
                answer(connection, request, request->property);
                std::printf("done %lld\n", size);
                std::fflush(stdout);
            } else if (request->target == utf8 && transfer.requestor == XCB_NONE) {
                transfer = Transfer{request->requestor, request->property, 0, false, false, {}, false};
                const uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
                xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, mask);
                const auto size = uint32_t(announced);
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incr, 32,
                                    1, &size);
                answer(connection, request, request->property);
            } else {
                answer(connection, request, XCB_NONE);
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (notify->window == transfer.requestor && notify->atom == transfer.property &&
                notify->state == XCB_PROPERTY_DELETE) {
                if (transfer.dripping) {
                    transfer.pieceWanted = true;
                    transfer.nextPieceAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(dripMs);
                } else if (transfer.lastPieceSent) {
                    std::printf("done %lld\n", transfer.sent);
                    std::fflush(stdout);
                    const uint32_t none[] = {0};
                    xcb_change_window_attributes(connection, transfer.requestor, XCB_CW_EVENT_MASK, none);
                    transfer = Transfer();
                } else {
                    // Rushing, every piece goes now, each overwriting the one before unread.
                    do {
                        const long long length = std::min(chunk, size - transfer.sent);
                        makePiece(transfer.sent, length);
                        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                            replyType, 8, uint32_t(length), piece.data());
                        transfer.sent += length;
                        transfer.lastPieceSent = length == 0;
                    } while (rush && !transfer.lastPieceSent);
                }
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
            if (destroyed->window == transfer.requestor) {
                std::printf("abandoned %lld\n", transfer.sent);
                std::fflush(stdout);
                transfer = Transfer();
            }
        }
        // Errors (a requestor gone before its answer) end nothing.
        std::free(event);
        xcb_flush(connection);
    }
}
