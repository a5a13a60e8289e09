/*
 * Forwards usage events to one process-wide AnalyticsClient held in g_client. Until initialize()
 * runs, track() and flush() do nothing and client() returns null.
 */
#include "core/Analytics.h"

#include "core/AnalyticsClient.h"

namespace {

AnalyticsClient *g_client = nullptr;

} // namespace

namespace Analytics {

Event Event::appStarted()
{
    return Event{QStringLiteral("app_started"), {}};
}

void initialize()
{
    initialize(QStringLiteral(QUELLBOX_ANALYTICS_KEY), QUrl(QStringLiteral(QUELLBOX_ANALYTICS_URL)));
}

void initialize(const QString &appKey, const QUrl &endpoint)
{
    // Deleting the earlier client first means events still queued in it are discarded, not sent,
    // and only one client exists at a time.
    delete g_client;
    g_client = new AnalyticsClient(appKey, endpoint);
}

void track(const Event &event)
{
    if (g_client)
        g_client->track(event.name, event.properties);
}

void track(const QString &name, const QVariantMap &properties)
{
    track(Event{name, properties});
}

void flush(std::chrono::milliseconds timeout)
{
    if (g_client)
        g_client->flushAndWait(timeout);
}

AnalyticsClient *client()
{
    return g_client;
}

} // namespace Analytics
