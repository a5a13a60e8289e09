#pragma once

#include "core/AI/AIActionConfig.h"

#include <QByteArray>
#include <QJsonObject>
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
    // Keys the file held that this version does not know (a newer one wrote them): written
    // back unchanged after the sixteen.
    QJsonObject otherKeys;

    bool operator==(const AppSettings &) const = default;

    // Decodes a settings file key by key: a missing or null key takes its default, and so does
    // a value of the wrong type (or a malformed AI action list), whose key is then named in
    // `wrongKeys`; every other key keeps its value. Nothing when the text is no JSON object
    // (`failure` says why). Applies the "openai" provider repair and rebuilds empty
    // `aiActions` from the legacy per-action keys.
    static std::optional<AppSettings> decode(const QByteArray &json, QStringList *wrongKeys = nullptr,
                                             QString *failure = nullptr);
    // One line of compact JSON with all sixteen keys in member order, then `otherKeys`; forward
    // slashes escaped.
    QByteArray encode() const;
};

Q_DECLARE_METATYPE(AppSettings)
