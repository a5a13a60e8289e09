/*
 * Batches usage events into JSON arrays and POSTs them to one endpoint. track() stamps each event
 * and appends it to m_queue; a full batch is flushed at once, otherwise the single-shot timer
 * flushes after flushDelay. flush() splits the queue into batches, sendBatch() posts each one and
 * counts it in m_inFlight, and onReplyFinished() puts retryable failures back at the front and
 * re-arms the timer. flushAndWait() watches batchFinished and m_inFlight to learn when every
 * request has ended.
 */
#include "core/AnalyticsClient.h"

#include "BuildInfo.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

AnalyticsClient::AnalyticsClient(const QString &appKey, const QUrl &endpoint, QObject *parent)
    : AnalyticsClient(appKey, endpoint, Options{}, parent)
{
}

AnalyticsClient::AnalyticsClient(const QString &appKey, const QUrl &endpoint, const Options &options, QObject *parent)
    : QObject(parent), m_appKey(appKey), m_endpoint(endpoint), m_options(options)
{
    const QString scheme = endpoint.scheme();
    // Enabled only with a non-empty key and a valid http or https URL that names a host. A
    // disabled client never creates its network manager, so the public methods check m_enabled
    // first.
    m_enabled = !appKey.isEmpty() && endpoint.isValid() && !endpoint.host().isEmpty() &&
                (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
    if (!m_enabled)
        return;
    m_sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_network = new QNetworkAccessManager(this);
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &AnalyticsClient::flush);
}

AnalyticsClient::~AnalyticsClient() = default;

void AnalyticsClient::track(const QString &name, const QVariantMap &properties)
{
    if (!m_enabled || name.isEmpty())
        return;
    // Calls from another thread are re-posted to this object's thread, so the queue and the timer
    // are only ever touched there.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, name, properties] { track(name, properties); }, Qt::QueuedConnection);
        return;
    }
    QJsonObject event;
    event.insert(QStringLiteral("timestamp"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    event.insert(QStringLiteral("sessionId"), m_sessionId);
    event.insert(QStringLiteral("eventName"), name);
    event.insert(QStringLiteral("systemProps"), systemProperties());
    event.insert(QStringLiteral("props"), QJsonObject::fromVariantMap(properties));
    enqueue(event, false);
    if (m_queue.size() >= m_options.batchSize)
        flush();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start(m_options.flushDelay);
}

void AnalyticsClient::enqueue(const QJsonObject &event, bool atFront)
{
    if (atFront)
        m_queue.prepend(event);
    else
        m_queue.append(event);
    // Trims from the front when over maxQueued, so events just put back with atFront are the first
    // dropped; with maxQueued 1000 and 1001 queued, exactly one goes.
    while (m_queue.size() > m_options.maxQueued)
        m_queue.removeFirst();
}

void AnalyticsClient::flush()
{
    if (!m_enabled)
        return;
    m_flushTimer.stop();
    while (!m_queue.isEmpty()) {
        // std::max keeps a batch size of zero or less from taking nothing and looping forever; 60
        // queued with batchSize 25 goes out as 25, 25, then 10.
        const qsizetype count = std::min<qsizetype>(m_queue.size(), std::max(1, m_options.batchSize));
        const QList<QJsonObject> batch = m_queue.mid(0, count);
        m_queue.remove(0, count);
        sendBatch(batch);
    }
}

void AnalyticsClient::flushAndWait(std::chrono::milliseconds timeout)
{
    if (!m_enabled)
        return;
    flush();
    // Returns at once when no request is pending, without running an event loop.
    if (m_inFlight == 0)
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Quits only when the last pending request ends; the deadline timer bounds the wait even if
    // replies never arrive.
    const auto connection = connect(this, &AnalyticsClient::batchFinished, &loop, [this, &loop] {
        if (m_inFlight == 0)
            loop.quit();
    });
    deadline.start(timeout);
    loop.exec();
    disconnect(connection);
}

void AnalyticsClient::sendBatch(const QList<QJsonObject> &events)
{
    QJsonArray body;
    for (const QJsonObject &event : events)
        body.append(event);
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("App-Key", m_appKey.toUtf8());
    request.setTransferTimeout(int(m_options.transferTimeout.count()));
    // The key goes to the configured endpoint only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    ++m_inFlight;
    connect(reply, &QNetworkReply::finished, this, [this, reply, events] { onReplyFinished(reply, events); });
}

void AnalyticsClient::onReplyFinished(QNetworkReply *reply, const QList<QJsonObject> &events)
{
    reply->deleteLater();
    --m_inFlight;
    // The status is 0 when no HTTP reply arrived, so a pure network failure counts as retryable.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool delivered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    // A server that refuses the batch (4xx) would refuse it again; anything else may pass later.
    const bool retry = !delivered && !(status >= 400 && status < 500);
    if (retry) {
        // Re-queued from the last event backwards, so the batch keeps its original order at the
        // front of the queue.
        for (auto it = events.crbegin(); it != events.crend(); ++it)
            enqueue(*it, true);
        if (!m_flushTimer.isActive())
            m_flushTimer.start(m_options.flushDelay);
    }
    emit batchFinished(delivered);
}

QJsonObject AnalyticsClient::systemProperties() const
{
#ifdef NDEBUG
    const bool isDebug = false;
#else
    const bool isDebug = true;
#endif
    return QJsonObject{
        {QStringLiteral("isDebug"), isDebug},
        {QStringLiteral("osName"), QSysInfo::productType()},
        {QStringLiteral("osVersion"), QSysInfo::productVersion()},
        {QStringLiteral("locale"), QLocale::system().name()},
        {QStringLiteral("appVersion"), QString::fromLatin1(platform::buildinfo::kVersion)},
        {QStringLiteral("appBuildNumber"), QString::fromLatin1(platform::buildinfo::kBuild)},
    };
}
