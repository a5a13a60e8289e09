#pragma once

#include <QString>

// Sizes of files as the desktop shows them: decimal units (1 KB = 1000 bytes), "Zero KB",
// "1 byte", "N bytes" below 1000, whole kilobytes, megabytes with one decimal, gigabytes and
// above with two, trailing zeros dropped ("1.5 MB", "2 GB", "1.23 TB").
namespace ByteCountFormatter {

QString fileString(qint64 byteCount);

// Whole kilobytes of a byte count by the same rule (1000 bytes each, rounded half up), for
// labels that give a size in KB alone; 0 for counts below 500 and for negative ones.
qint64 kilobytes(qint64 byteCount);

} // namespace ByteCountFormatter
