#pragma once

#include "core/Theme/BaseTheme.h"

#include <QString>

#include <memory>

// Turns a theme identifier into that theme's metrics. Keeps nothing: every call makes a new
// metrics object, so a change of the stored theme takes effect at the next read.
class ThemeManager {
public:
    // The metrics of the theme with exactly this identifier (case-sensitive); the default
    // theme's for "default" and for anything unknown.
    static std::unique_ptr<BaseTheme> theme(const QString &identifier);
    // The metrics of the theme named by the settings' `uiTheme`, read afresh on every call.
    static std::unique_ptr<BaseTheme> currentTheme();
};
