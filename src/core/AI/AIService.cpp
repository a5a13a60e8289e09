#include "core/AI/AIService.h"

#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/ClipStore.h"
#include "core/GraphemeText.h"
#include "core/Settings/KeychainHelper.h"
#include "core/Settings/SettingsManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

Q_LOGGING_CATEGORY(lcAIService, "me.kelmor.quellbox.AIService", QtInfoMsg)

namespace {

// Lives on the main thread for as long as the application object: runs the requests on its
// own threads (so a slow service never holds up the shared pool), receives their results, and
// cuts running requests short when the program quits, so quitting never waits for a reply.
class RequestHub : public QObject {
    Q_OBJECT
public:
    // Made on first use, on the main thread; a child of the application object.
    static RequestHub *instance()
    {
        QCoreApplication *app = QCoreApplication::instance();
        Q_ASSERT(app && QThread::currentThread() == app->thread());
        if (!s_hub)
            s_hub = new RequestHub(app);
        return s_hub.data();
    }

    void start(std::function<void()> task) { m_pool.start(std::move(task)); }
    bool isQuitting() const { return m_quitting.load(); }

    ~RequestHub() override { stop(); }

signals:
    void abortRequests();

private:
    explicit RequestHub(QObject *parent) : QObject(parent)
    {
        // Concurrent actions run independently; a handful of threads is plenty for a user.
        m_pool.setMaxThreadCount(8);
        m_pool.setExpiryTimeout(30 * 1000);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RequestHub::abortAll);
        // A worker's event loop stops delivering anything once the application object has
        // begun to go away, so running requests must end before that: post routines run first
        // in its destructor.
        qAddPostRoutine(&RequestHub::stopInstance);
    }

    static void stopInstance()
    {
        if (s_hub)
            s_hub->stop();
    }

    void abortAll()
    {
        m_quitting.store(true);
        emit abortRequests();
    }

    // Aborts what runs and waits for it: an aborted request ends at once.
    void stop()
    {
        abortAll();
        m_pool.waitForDone();
    }

    static inline QPointer<RequestHub> s_hub;
    QThreadPool m_pool;
    std::atomic<bool> m_quitting = false;
};

// As many as common HTTP clients follow before giving up.
constexpr int kMaximumRedirects = 16;

AIError serviceError(int code, const QString &description)
{
    return AIError{AIService::kErrorDomain, code, description};
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Qt's own buffer for one reply: reading stops at this much until the bytes are taken, so a
// flood of data never piles up in memory.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// What waiting for one reply gave: the body as far as it was taken, and why it stopped early.
struct ReplyOutcome {
    QByteArray body;
    bool abortedOnQuit = false;
    bool timedOut = false;
    bool tooLarge = false;
};

// Runs the event loop of this (worker) thread until `reply` finishes, taking its body as it
// arrives. The reply is cut short when the program quits, when `deadline` passes, or when the
// body (announced or received) grows past AIService::kMaxReplyBytes.
ReplyOutcome awaitReply(RequestHub *hub, QNetworkReply *reply, const QDeadlineTimer &deadline)
{
    ReplyOutcome outcome;
    reply->setReadBufferSize(kReadBufferBytes);
    QEventLoop loop;
    const auto stop = [reply](bool &reason) {
        if (reply->isFinished())
            return;
        reason = true;
        reply->abort();
    };
    const auto take = [reply, &outcome, &stop] {
        if (outcome.tooLarge)
            return;
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > AIService::kMaxReplyBytes) {
            stop(outcome.tooLarge);
            return;
        }
        while (reply->bytesAvailable() > 0) {
            if (outcome.body.size() + reply->bytesAvailable() > AIService::kMaxReplyBytes) {
                stop(outcome.tooLarge);
                return;
            }
            outcome.body += reply->read(reply->bytesAvailable());
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, take);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(hub, &RequestHub::abortRequests, &loop, [&] { stop(outcome.abortedOnQuit); });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { stop(outcome.timedOut); });

    if (hub->isQuitting())
        stop(outcome.abortedOnQuit);
    else if (deadline.hasExpired())
        stop(outcome.timedOut);
    if (!reply->isFinished()) {
        timer.start(std::chrono::milliseconds(deadline.remainingTime()));
        loop.exec();
    }
    take();
    return outcome;
}

QString maskKey(QString text, const QString &apiKey)
{
    text.replace(apiKey, AIService::kMaskedKey);
    // JSON writers that escape "/" echo a key holding one in that form.
    if (apiKey.contains(QLatin1Char('/'))) {
        QString escaped = apiKey;
        escaped.replace(QLatin1Char('/'), QStringLiteral("\\/"));
        text.replace(escaped, AIService::kMaskedKey);
    }
    return text;
}

// Sends the request on the calling (worker) thread and waits for the reply there. Redirects
// are followed here rather than by Qt, which loses redirected uploads on kept-alive
// connections now and then; only redirects within the origin are followed, so the key never
// goes anywhere else. `timeoutMs` bounds the whole exchange, redirects included.
AIResult exchange(RequestHub *hub, const QUrl &url, const QString &apiKey, const QByteArray &body, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    QNetworkAccessManager network;
    QUrl target = url;
    bool isPost = true;
    std::unique_ptr<QNetworkReply> reply;
    ReplyOutcome outcome;
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest request(target);
        request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
        request.setRawHeader("Content-Type", "application/json");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        reply.reset(isPost ? network.post(request, body) : network.get(request));
        outcome = awaitReply(hub, reply.get(), deadline);

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply->rawHeader("Location");
        if (reply->error() != QNetworkReply::NoError || !isRedirect(status) || location.isEmpty())
            break;
        const QUrl next = target.resolved(QUrl::fromEncoded(location));
        if (!next.isValid() || !isSameOrigin(target, next))
            return AIResult{
                std::nullopt,
                AIError{AIService::kNetworkErrorDomain, QNetworkReply::InsecureRedirectError,
                        QCoreApplication::translate("AIService", "The service redirected the request to another "
                                                                 "address (%1); it was not followed, so the API key "
                                                                 "stays with the configured service.")
                            .arg(next.host().isEmpty() ? QString::fromUtf8(location) : next.host())}};
        if (redirects == kMaximumRedirects)
            return AIResult{std::nullopt,
                            AIError{AIService::kNetworkErrorDomain, QNetworkReply::TooManyRedirectsError,
                                    QCoreApplication::translate("AIService", "The service redirected the request "
                                                                             "too many times.")}};
        // As browsers and HTTP clients do: 303 always, and 301 or 302 after a POST, go on as GET.
        if (status == 303 || status == 301 || status == 302)
            isPost = false;
        target = next;
    }

    AIResult result;
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (outcome.tooLarge) {
        result.error = serviceError(AIService::ReplyTooLarge,
                                    QCoreApplication::translate("AIService", "The reply was too large."));
    } else if (outcome.timedOut) {
        result.error = {AIService::kNetworkErrorDomain, QNetworkReply::TimeoutError,
                        QCoreApplication::translate("AIService", "The request timed out.")};
    } else if (error != QNetworkReply::NoError && (error < QNetworkReply::ContentAccessDenied || !status.isValid())) {
        // Errors from 200 up are Qt's readings of an HTTP status; the status itself is what
        // counts then. Lower ones are failures of the transfer (connection, cancellation).
        result.error = {AIService::kNetworkErrorDomain, int(error), reply->errorString()};
    } else if (!status.isValid()) {
        result.error = {AIService::kNetworkErrorDomain, QNetworkReply::ProtocolFailure,
                        QCoreApplication::translate("AIService", "The server did not send an HTTP response.")};
    } else if (status.toInt() != 200) {
        result.error = AIService::statusError(status.toInt(), outcome.body, apiKey);
    } else {
        auto parsed = AIService::parseReply(outcome.body);
        if (auto *answer = std::get_if<QString>(&parsed))
            result.answer = std::move(*answer);
        else
            result.error = std::get<AIError>(parsed);
    }
    return result;
}

AIResult run(RequestHub *hub, const AIRequestSettings &settings, const AIActionConfig &action, const QString &text,
             const QString &clipUuid, int timeoutMs)
{
    if (auto keyError = AIService::checkKey(settings.apiKey))
        return AIResult{std::nullopt, *keyError};
    auto endpoint = AIService::endpoint(settings.provider, settings.baseUrl);
    if (auto *refused = std::get_if<AIError>(&endpoint))
        return AIResult{std::nullopt, *refused};
    const QUrl url = std::get<QUrl>(endpoint);

    qCDebug(lcAIService).noquote()
        << QStringLiteral("Sending an AI request to %1 (text of %2 characters)").arg(url.host()).arg(text.size());
    AIResult result =
        exchange(hub, url, settings.apiKey, AIService::requestBody(settings.model, action.prompt, text), timeoutMs);
    if (result.ok() && !action.replaceContent) {
        try {
            AIService::saveMetadata(clipUuid, AIService::metadataKey(action), *result.answer);
        } catch (const db::DatabaseError &error) {
            return AIResult{std::nullopt, AIError{AIService::kDatabaseErrorDomain, error.code(), error.description()}};
        } catch (const std::exception &error) {
            return AIResult{std::nullopt, AIError{AIService::kDatabaseErrorDomain, 0, describeError(error)}};
        }
    }
    return result;
}

void startRequest(const AIRequestSettings &settings, const AIActionConfig &action, const QString &text,
                  const QString &clipUuid, const QPointer<QObject> &guard, AIService::Done done, int timeoutMs)
{
    RequestHub *hub = RequestHub::instance();
    hub->start([hub, settings, action, text, clipUuid, guard, done = std::move(done), timeoutMs] {
        AIResult result = run(hub, settings, action, text, clipUuid, timeoutMs);
        if (!result.ok())
            qCWarning(lcAIService).noquote()
                << QStringLiteral("AI request failed (%1 %2)").arg(result.error.domain).arg(result.error.code);
        // The hub outlives every task (its destructor waits for them), so posting to it is
        // safe; the context is only looked at on the main thread.
        QMetaObject::invokeMethod(
            hub,
            [guard, done, result = std::move(result)] {
                if (guard && done)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

void AIService::performAction(const AIActionConfig &action, const QString &text, const QString &clipUuid,
                              QObject *context, Done done, int timeoutMs)
{
    const AppSettings &current = SettingsManager::shared().settings();
    AIRequestSettings settings{current.aiProvider, current.aiModel, current.aiBaseUrl, {}};
    QPointer<QObject> guard(context);
    // A context that is gone by the time the key arrives only drops the callback: the request
    // still runs, so a kept answer is still stored.
    KeychainHelper::get(KeychainHelper::kApiKeyAccount, RequestHub::instance(),
                        [settings, action, text, clipUuid, guard, done = std::move(done),
                         timeoutMs](std::optional<QString> key) mutable {
                            settings.apiKey = key.value_or(QString());
                            startRequest(settings, action, text, clipUuid, guard, std::move(done), timeoutMs);
                        });
}

void AIService::send(const AIRequestSettings &settings, const AIActionConfig &action, const QString &text,
                     const QString &clipUuid, QObject *context, Done done, int timeoutMs)
{
    startRequest(settings, action, text, clipUuid, QPointer<QObject>(context), std::move(done), timeoutMs);
}

std::variant<QUrl, AIError> AIService::endpoint(const QString &provider, const QString &baseUrl)
{
    const QString base = provider == QLatin1String(kCustomProvider) ? baseUrl : QString::fromLatin1(kBuiltInBaseUrl);
    const QString text = base + QStringLiteral("/chat/completions");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return AIError{kUrlErrorDomain, 0,
                       QCoreApplication::translate("AIService", "The URL \"%1\" is not valid.").arg(text)};

    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return url;
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return url;
        return serviceError(RefusedUrl, QCoreApplication::translate(
                                            "AIService", "Refusing to send the API key over plain http:// to \"%1\": "
                                                         "use an https:// base URL (plain http:// is only allowed "
                                                         "for a server on this computer).")
                                            .arg(url.host()));
    }
    if (scheme.isEmpty())
        return serviceError(RefusedUrl,
                            QCoreApplication::translate("AIService", "The base URL \"%1\" has no scheme: it must "
                                                                     "start with https://.")
                                .arg(base));
    return serviceError(RefusedUrl, QCoreApplication::translate(
                                        "AIService", "Unsupported URL scheme \"%1\": the base URL must start with "
                                                     "https://.")
                                        .arg(scheme));
}

std::optional<AIError> AIService::checkKey(const QString &key)
{
    if (key.isEmpty())
        return serviceError(MissingKey, QStringLiteral("API Key is missing."));
    for (const QChar c : key) {
        if (c.category() == QChar::Other_Control)
            return serviceError(InvalidKey, QCoreApplication::translate(
                                                "AIService", "The API key contains a control character (such as a "
                                                             "line break). Enter the key again without it."));
    }
    return std::nullopt;
}

QByteArray AIService::requestBody(const QString &model, const QString &prompt, const QString &text)
{
    const QJsonArray messages{
        QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), prompt}},
        QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), text}},
    };
    const QJsonObject body{{QStringLiteral("model"), model}, {QStringLiteral("messages"), messages}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::variant<QString, AIError> AIService::parseReply(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return AIError{kJsonErrorDomain, int(parseError.error),
                       QCoreApplication::translate("AIService", "The reply is not valid JSON: %1 (at offset %2).")
                           .arg(parseError.errorString())
                           .arg(parseError.offset)};

    const AIError invalid = serviceError(InvalidResponse, QStringLiteral("Invalid JSON response"));
    if (!document.isObject())
        return invalid;
    const QJsonValue choices = document.object().value(QStringLiteral("choices"));
    if (!choices.isArray() || choices.toArray().isEmpty())
        return invalid;
    const QJsonArray list = choices.toArray();
    for (const QJsonValue &choice : list) {
        if (!choice.isObject())
            return invalid;
    }
    const QJsonValue message = list.first().toObject().value(QStringLiteral("message"));
    if (!message.isObject())
        return invalid;
    const QJsonValue content = message.toObject().value(QStringLiteral("content"));
    if (!content.isString())
        return invalid;
    return content.toString();
}

AIError AIService::statusError(int status, const QByteArray &body, const QString &apiKey)
{
    QString text = strictUtf8(body).value_or(QStringLiteral("Unknown error"));
    if (!apiKey.isEmpty())
        text = maskKey(std::move(text), apiKey);
    // Masked before the cut, so no part of the key survives at the edge.
    const QString quoted = GraphemeText::prefix(text, kMaxQuotedBodyCharacters);
    if (quoted.size() < text.size())
        text = quoted + QChar(0x2026);
    return serviceError(status, QStringLiteral("Server returned %1: %2").arg(status).arg(text));
}

QString AIService::metadataKey(const AIActionConfig &action)
{
    return QLatin1String(kMetadataKeyPrefix) + action.id.toUpper();
}

void AIService::saveMetadata(const QString &clipUuid, const QString &key, const QString &value)
{
    AppDatabase::shared().pool().write([&](db::Connection &db) {
        const std::optional<ClipStore::StoredMetadata> row = ClipStore::storedMetadata(db, clipUuid);
        if (!row)
            return;
        QJsonObject metadata;
        const QVariant &stored = row->metadata;
        if (stored.isValid()) {
            const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
            if (document.isObject())
                metadata = document.object();
        }
        metadata.insert(key, value);
        const auto text = strictUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact));
        if (!text)
            return;
        // Only the metadata changes: the other columns stay exactly as stored, whatever form
        // an older program wrote them in.
        ClipStore::setMetadata(db, row->id, *text);
    });
}

#include "AIService.moc"
