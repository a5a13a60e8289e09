#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace platform {

// The program's small key-value store for things that are not settings proper (the first-launch
// flag, the stored hot key): QSettings in INI format at
// $XDG_CONFIG_HOME/me.kelmor.quellbox/defaults.conf.
class UserDefaults {
public:
    static QString filePath();
    // A QSettings on filePath(), its folder created when missing. Write through it and call
    // sync(); check status() where a failed write matters.
    static std::unique_ptr<QSettings> open();
};

} // namespace platform
