#pragma once

#include <QString>

namespace platform::SessionBus {

// Sends the signal `member` of `interface` from the object `path` on the desktop session's
// D-Bus, without arguments, and waits for nobody: listening is up to other processes. False
// when there is no session bus to send it on.
bool sendSignal(const QString &path, const QString &interface, const QString &member);

} // namespace platform::SessionBus
