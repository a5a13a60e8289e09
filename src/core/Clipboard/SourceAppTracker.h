#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

// Remembers the application other than Quellbox that the user worked in last, with its name
// and a 64 × 64 PNG icon, so a captured clip can say where it came from and the ignore list
// can be applied. Main thread only.
class SourceAppTracker : public QObject {
    Q_OBJECT
public:
    static constexpr int kIconSize = 64;

    // The single instance, over the desktop's workspace.
    static SourceAppTracker &shared();

    explicit SourceAppTracker(platform::Workspace &workspace, QObject *parent = nullptr);

    // Takes the front-most application (unless it is Quellbox) and follows every activation
    // from then on. Called once at launch, before the clipboard monitor starts.
    void start();

    std::optional<QString> lastAppName() const { return m_lastAppName; }
    // The last application's WM_CLASS instance name.
    std::optional<QString> lastAppBundleIdentifier() const { return m_lastAppBundleIdentifier; }
    // Standard base64 (no line breaks) of the last application's icon as a 64 × 64 PNG.
    std::optional<QString> lastAppIconBase64() const { return m_lastAppIconBase64; }

    // `icon` drawn stretched into 64 × 64, as base64 PNG; nothing for a null icon or a failed
    // conversion.
    static std::optional<QString> iconBase64(const QImage &icon);

private:
    void appDidActivate(const platform::RunningApplication &application);
    void cacheApp(const platform::RunningApplication &application);

    platform::Workspace &m_workspace;
    bool m_started = false;
    std::optional<QString> m_lastAppName;
    std::optional<QString> m_lastAppBundleIdentifier;
    std::optional<QString> m_lastAppIconBase64;
    QHash<QString, std::optional<QString>> m_iconCache;
};
