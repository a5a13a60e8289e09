#pragma once

#include <QString>

// The plain message windows of the start, shown before any other window of the program (a
// store that was set aside, one that cannot be used).
namespace StartupMessage {

// A window with `text` that stays until the user closes it; the start goes on meanwhile.
void notice(const QString &text);
// A window with `text` that ends the event loop when the user closes it: show it, then run
// the loop (which a request to quit ends too).
void fatal(const QString &text);

} // namespace StartupMessage
