#pragma once

#include "core/AI/AIActionConfig.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The program's persisted configuration: the sixteen keys of "settings.json", each member
// named as its JSON key, initialised to the value an absent file or key gives.
struct AppSettings {
    int maxItems = 50;
    int autoDeleteDays = 30;
    bool startupAtLogin = false;
    bool showDebugOutlines = false;
    bool alignWithScreenBottom = false;
    QString uiTheme = QStringLiteral("default");
    QString theme = QStringLiteral("system");
    QString language = QStringLiteral("en");
    bool autoPaste = false;
    bool ignoreGhostClips = true;
    QStringList ignoredApps;
    QString aiProvider = QStringLiteral("deepseek");
    QString aiModel = QStringLiteral("deepseek-chat");
    QString aiBaseUrl;
    QList<AIActionConfig> aiActions = AIActionConfig::defaults();
    bool demoMode = false;

    bool operator==(const AppSettings &) const = default;

    // Strict decoding of a settings file: a missing or null key takes its default; one value
    // of the wrong type (or a malformed AI action) gives nothing. Applies the "openai" provider
    // repair and rebuilds empty `aiActions` from the legacy per-action keys.
    static std::optional<AppSettings> decode(const QByteArray &json);
    // One line of compact JSON with all sixteen keys in member order; forward slashes escaped.
    QByteArray encode() const;
};

Q_DECLARE_METATYPE(AppSettings)
