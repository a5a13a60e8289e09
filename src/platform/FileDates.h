#pragma once

#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace platform {

// File dates as the program needs them.
class FileDates {
public:
    // The file's birth time, else its last modification (file systems without birth times);
    // nothing when neither can be read.
    static std::optional<QDateTime> creationDate(const QFileInfo &file);
};

} // namespace platform
