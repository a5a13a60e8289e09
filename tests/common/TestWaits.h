#pragma once

// Included before each test's own code. QtTest's QTRY_ checks give up after 5 s, which a
// machine loaded many times over can take for one window to be drawn or one answer from another
// process. Each check still ends as soon as its condition holds; only the point at which a test
// gives up moves, so a busy machine does not fail a sound test.
#include <QtTest/qtestcase.h>

inline constexpr int kQuellboxTryTimeoutMs = 30000;

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kQuellboxTryTimeoutMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, kQuellboxTryTimeoutMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kQuellboxTryTimeoutMs)
