#pragma once

#include <QLoggingCategory>

// The program's log channels ("me.kelmor.quellbox.<Category>"). Info and above are on by
// default; debug lines are enabled through QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcAppDatabase)
Q_DECLARE_LOGGING_CATEGORY(lcImageLoad)
Q_DECLARE_LOGGING_CATEGORY(lcDirectPaste)
Q_DECLARE_LOGGING_CATEGORY(lcTiming)
