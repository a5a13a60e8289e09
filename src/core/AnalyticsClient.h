#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// A small batching client for usage events: events wait in memory and go out as one JSON
// array per POST to the endpoint, with the app key in the "App-Key" header. Without a key or
// a usable http(s) endpoint it is off and track() does nothing. Lives on the thread that made
// it; track() from other threads is forwarded there.
class AnalyticsClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        int batchSize = 25;                          // a full batch is sent at once
        std::chrono::milliseconds flushDelay{10000}; // otherwise this long after the first event
        int maxQueued = 1000;                        // beyond this the oldest events are dropped
        std::chrono::milliseconds transferTimeout{15000};
    };

    AnalyticsClient(const QString &appKey, const QUrl &endpoint, QObject *parent = nullptr);
    AnalyticsClient(const QString &appKey, const QUrl &endpoint, const Options &options, QObject *parent = nullptr);
    ~AnalyticsClient() override;

    bool isEnabled() const { return m_enabled; }

    void track(const QString &name, const QVariantMap &properties);
    // Sends everything queued now, in batches.
    void flush();
    // flush(), then waits (running a local event loop) until every request has finished or
    // `timeout` has passed. For the end of the process.
    void flushAndWait(std::chrono::milliseconds timeout);

    int queuedCount() const { return int(m_queue.size()); }
    int requestsInFlight() const { return m_inFlight; }

signals:
    // One batch request ended; `delivered` false when it failed.
    void batchFinished(bool delivered);

private:
    void sendBatch(const QList<QJsonObject> &events);
    void onReplyFinished(QNetworkReply *reply, const QList<QJsonObject> &events);
    void enqueue(const QJsonObject &event, bool atFront);
    QJsonObject systemProperties() const;

    QString m_appKey;
    QUrl m_endpoint;
    Options m_options;
    bool m_enabled = false;
    QString m_sessionId;
    QList<QJsonObject> m_queue;
    QTimer m_flushTimer;
    QNetworkAccessManager *m_network = nullptr;
    int m_inFlight = 0;
};
