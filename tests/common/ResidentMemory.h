#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whether a bound on resident memory speaks of the program's own allocations. Under
// AddressSanitizer (scripts/test --asan) every freed block waits in its quarantine (256 MiB by
// default) before it is used again, and every block carries guard zones, so there such a bound
// measures the sanitizer, not the program.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentBoundsHold = false;
#else
inline constexpr bool kResidentBoundsHold = true;
#endif

// The resident memory (VmRSS) of a process, this one when `pid` is 0; 0 when it cannot be read.
inline qint64 residentBytes(qint64 pid = 0)
{
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}
