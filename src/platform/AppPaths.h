#pragma once

#include <QString>

namespace platform {

// Where the program keeps its files: $XDG_DATA_HOME (default ~/.local/share) plus
// "me.kelmor.quellbox". It holds "settings.json", "quellbox.db" and "images/". Folders made here
// are the user's alone (PrivateFiles).
class AppPaths {
public:
    static constexpr const char *kFolderName = "me.kelmor.quellbox";

    // The user's data directory ($XDG_DATA_HOME), created when missing.
    // Returns an empty string when it cannot be found or created.
    static QString userDataDirectory();

    // The program folder inside userDataDirectory(), created with its parents when missing.
    // Returns an empty string when it cannot be created (a file standing in its place, say).
    static QString programFolder();
};

} // namespace platform
