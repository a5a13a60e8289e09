#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>

class AnalyticsClient;

// The program's usage events, handed to the analytics client. Off unless the build gave both
// an app key and an endpoint. Events carry names and small properties, never clip content.
namespace Analytics {

struct Event {
    QString name;
    QVariantMap properties;

    // "app_started", without properties.
    static Event appStarted();
};

// Makes the client from the build options (QUELLBOX_ANALYTICS_KEY, QUELLBOX_ANALYTICS_URL),
// once, on the main thread at launch.
void initialize();
// Makes the client for `appKey` and `endpoint` (replacing an earlier one).
void initialize(const QString &appKey, const QUrl &endpoint);

// Queues one event; never reports a failure. Does nothing before initialize() or when off.
void track(const Event &event);
void track(const QString &name, const QVariantMap &properties = {});

// Sends what is queued and waits for it at most `timeout`; called once at quit.
void flush(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

// The current client, or nothing before initialize().
AnalyticsClient *client();

} // namespace Analytics
