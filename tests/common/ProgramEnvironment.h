#pragma once

#include "SanitizerRenderer.h"

#include <QFileInfo>
#include <QProcessEnvironment>

// The environment a test starts the program with as a process of its own: its log on stderr,
// the time a clipboard owner may take over one answer lifted from the program's 5 s to the
// suite's bound (a loaded machine can keep an owner waiting longer) and, under the address
// sanitizer, the software renderer loaded ahead of it, so that the program's exit is not
// reported for the renderer's blocks (SanitizerRenderer.h).
inline QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QUELLBOX_TEST_READ_TIMEOUT_MS"), QString::number(kQuellboxTryTimeoutMs));
#if defined(__SANITIZE_ADDRESS__)
    const QString renderer = QString::fromLatin1(kSoftwareRendererPath);
    if (QFileInfo::exists(renderer)) {
        environment.insert(QStringLiteral("LD_PRELOAD"), renderer);
        // The sanitizer's runtime then no longer comes first, which is harmless here.
        QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        if (!options.isEmpty())
            options += QLatin1Char(':');
        environment.insert(QStringLiteral("ASAN_OPTIONS"), options + QStringLiteral("verify_asan_link_order=0"));
    }
#endif
    return environment;
}
