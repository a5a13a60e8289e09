/*
 * Tests the AI request service against a loopback HTTP server in the same process. Each test sets
 * how the server answers, sends a chat request through the service, and then checks three things:
 * the request the server recorded, the result handed back, and what landed in the clip's metadata
 * in the shared app database. The `send` helper routes every call through the service's worker and
 * waits on the main thread for exactly one result. It aborts the run if the result arrives on
 * another thread or never arrives. Clip helpers insert and read rows with plain SQL, so stored
 * answers and untouched columns can be checked directly. The quitting test relaunches this same
 * program with `--quit-probe`, which `runQuitProbe` serves.
 */
#include "TestSupport.h"
#include "common/EventLoopWaits.h"
#include "common/LoopbackHttpServer.h"

#include "core/AI/AIService.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/KeychainHelper.h"
#include "core/Settings/SettingsManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>

#include <cstdio>

using Response = LoopbackHttpServer::Response;

// Declaring these types lets them be QtTest data columns read with QFETCH. AIError is also
// registered at run time in initTestCase.
Q_DECLARE_METATYPE(AIError)
Q_DECLARE_METATYPE(LoopbackHttpServer::Response)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Most requests carry this key. Tests check that it arrives as the bearer token and that it never
// shows up in an error description.
const QString kKey = QStringLiteral("sk-test-0123456789");

// Each call gets a fresh id from newId, so two calls give two different metadata keys. With
// replaceContent false the answer is kept in the clip's metadata; with true it is not stored
// (keptAnswersAndTheClipStore checks both).
AIActionConfig action(bool replaceContent = false)
{
    AIActionConfig config;
    config.id = AIActionConfig::newId();
    config.title = QStringLiteral("Summarize");
    config.prompt = QStringLiteral("Summarize the following text briefly:");
    config.icon = QStringLiteral("text.quote");
    config.replaceContent = replaceContent;
    return config;
}

// Provider "custom" makes the service use baseUrl rather than a built-in endpoint (see
// endpointChoice), which is how requests reach the loopback server.
AIRequestSettings settingsFor(const QString &baseUrl, const QString &key = kKey)
{
    return AIRequestSettings{QStringLiteral("custom"), QStringLiteral("deepseek-chat"), baseUrl, key};
}

// Sends through the real worker and waits for the one result on the main thread.
AIResult send(const AIRequestSettings &settings, const AIActionConfig &config, const QString &text,
              const QString &clipUuid = QStringLiteral("NO-SUCH-CLIP"), int timeoutMs = AIService::kDefaultTimeoutMs)
{
    // Captured before the call so the callback can compare the thread it runs on with the one that
    // is waiting.
    QThread *mainThread = QThread::currentThread();
    // The context object lives only while awaitResult waits, and the callback is tied to it. The
    // service's own timeoutMs is separate from how long awaitResult keeps waiting.
    auto result = awaitResult<AIResult>([&](QObject *context, std::function<void(AIResult)> done) {
        AIService::send(
            settings, config, text, clipUuid, context,
            [done, mainThread](const AIResult &result) {
                // qFatal stops the whole run here. A QVERIFY inside this void lambda would only
                // return from the lambda and report nothing.
                if (QThread::currentThread() != mainThread)
                    qFatal("an AI result arrived off the main thread");
                done(result);
            },
            timeoutMs);
    });
    // An empty optional means nothing came back within awaitResult's wait. There is no AIResult to
    // return, so the run is stopped instead.
    if (!result)
        qFatal("the AI request did not finish");
    return *result;
}

// Hashing the content together with the fresh uuid gives every inserted row a different
// contentHash, even though the text is always the same. A nullopt metadata leaves the column NULL.
// isDeleted set to 1 gives a soft-deleted clip.
QString insertTextClip(const std::optional<QString> &metadata, int isDeleted = 0)
{
    ClipRecord clip;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = ClipRecord::kTypeText;
    clip.content = "the clip's text";
    clip.textPreview = QStringLiteral("the clip's text");
    clip.contentHash = ClipRecord::sha256(clip.content + clip.uuid.toUtf8());
    clip.isDeleted = isDeleted;
    clip.metadata = metadata;
    clip.createdAt = QDateTime::currentDateTimeUtc();
    AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
    return clip.uuid;
}

// Reads the row straight from the clips table. It returns nullopt when no row has that uuid, which
// is how a hard-deleted clip is shown to stay gone.
std::optional<ClipRecord> loadClip(const QString &uuid)
{
    return AppDatabase::shared().pool().read([&](db::Connection &db) -> std::optional<ClipRecord> {
        const auto row = db.fetchOne(QStringLiteral("SELECT * FROM clips WHERE uuid = ?"), {uuid});
        return row ? std::optional(ClipRecord::fromRow(*row)) : std::nullopt;
    });
}

// Yields an empty object in three cases: the clip is missing, its metadata is NULL, or the stored
// text is not a JSON object. QJsonDocument::object() is empty for anything that is not an object.
QJsonObject metadataObject(const QString &uuid)
{
    const auto clip = loadClip(uuid);
    if (!clip || !clip->metadata)
        return {};
    return QJsonDocument::fromJson(clip->metadata->toUtf8()).object();
}

} // namespace

// main only comes here when argc > 2, so argv[2] is the base URL. The printed word is the only way
// the parent learns whether the callback ran before the process quit.
int runQuitProbe(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool answered = false;
    // A replacing action with an empty clip uuid, so the service has nothing to write to the
    // database. The application object is the context, so the callback is bound to its lifetime.
    AIService::send(settingsFor(QString::fromLocal8Bit(argv[2])), action(true), QStringLiteral("x"), QString(), &app,
                    [&answered](const AIResult &) { answered = true; });
    // Watches descriptor 0. Any line written by the parent, or end of input, activates the
    // notifier and quits the event loop while the request is still waiting for its reply.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    const int status = app.exec();
    // Printed after exec returns. "answered" would mean the callback ran before the loop ended.
    std::printf("%s\n", answered ? "answered" : "unanswered");
    return status;
}

// Each private slot is a QtTest test function, and each `_data` slot supplies the rows for the
// function of the same name.
class AIServiceTest : public QObject {
    Q_OBJECT

private slots:
    // Registers AIError at run time, and fails early if the shared server could not bind a port.
    // Every test depends on that port.
    void initTestCase()
    {
        qRegisterMetaType<AIError>();
        QVERIFY(m_server.isListening());
    }

    // Runs before every test function. Tests that never set their own handler get a plain "ok"
    // answer.
    void init()
    {
        m_server.setHandler([](const LoopbackHttpServer::Request &) { return LoopbackHttpServer::answer("ok"); });
    }

    // The target column shows that "/chat/completions" is appended to the base verbatim. For
    // example, "/v1/" becomes "/v1//chat/completions", with the doubled slash kept.
    void sendsTheRequestAsDescribed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("base ending in /v1") << QStringLiteral("/v1") << QByteArray("/v1/chat/completions");
        QTest::newRow("base ending in a slash") << QStringLiteral("/v1/") << QByteArray("/v1//chat/completions");
    }

    void sendsTheRequestAsDescribed()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        // The server's request log grows across all tests, so the new request is counted relative
        // to this value.
        const int before = int(m_server.requests().size());
        const QString prompt = QStringLiteral("Translate the following text to English:");
        // Non-ASCII letters, quotes, a newline, a tab and an emoji all have to survive JSON
        // escaping and come back equal.
        const QString text = QStringLiteral("Grüße, \"Welt\"\n\tzweite Zeile 🌍");
        AIActionConfig config = action(true);
        config.prompt = prompt;
        AIRequestSettings settings = settingsFor(m_server.origin() + path);
        settings.model = QStringLiteral("model-x");

        const AIResult result = send(settings, config, text);
        QVERIFY(result.ok());
        QCOMPARE(m_server.requests().size(), before + 1);
        const auto &request = m_server.requests().last();

        QCOMPARE(request.requestLine, "POST " + target + " HTTP/1.1");
        // Exactly one Authorization header and exactly one Content-Type header may be present,
        // each with the exact value.
        QCOMPARE(request.headerCount("Authorization"), 1);
        QCOMPARE(request.header("Authorization"), "Bearer " + kKey.toUtf8());
        QCOMPARE(request.headerCount("Content-Type"), 1);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Besides those two, only what the HTTP transport itself adds.
        const QSet<QByteArray> transport{
            "host",       "content-length", "connection",  "accept-encoding", "accept-language",
            "user-agent", "authorization",  "content-type"};
        // Header names are lowered before lookup because HTTP names are case-insensitive. Any
        // header outside the set fails with its name as the message.
        for (const auto &[name, value] : request.headers)
            QVERIFY2(transport.contains(name.toLower()), name.constData());

        const QJsonObject expected{
            {QStringLiteral("model"), QStringLiteral("model-x")},
            {QStringLiteral("messages"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), prompt}},
                 QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), text}}}}};
        // Comparing parsed objects checks content. The byte comparison below then also pins the
        // layout; because QJsonObject keeps its keys sorted, "messages" must come before "model"
        // in the sent body.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), expected);
        // Compact: no white space outside the strings, so the body is exactly the compact form.
        QCOMPARE(request.body, QJsonDocument(expected).toJson(QJsonDocument::Compact));
    }

    // The fourth Response field is true only where the server is to leave the request unanswered
    // (timesOut, the held request in the concurrent test). Every row here answers at once.
    void replyChecks_data()
    {
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");

        const QByteArray error401 =
            R"({"error":{"message":"Authentication Fails, Your api key is invalid","type":"authentication_error"}})";
        // The expected description is "Server returned " plus the status, ": ", and the body as
        // text.
        QTest::newRow("401 with a JSON body") << Response{401, error401, {}, false} << AIService::kErrorDomain << 401
                                              << QStringLiteral("Server returned 401: ") + QString::fromUtf8(error401);
        // The same result is expected whether or not the 401 carries a WWW-Authenticate challenge,
        // so the challenge does not change how the status is reported.
        QTest::newRow("401 asking for bearer authentication")
            << Response{401, error401, {{"WWW-Authenticate", "Bearer"}}, false} << AIService::kErrorDomain << 401
            << QStringLiteral("Server returned 401: ") + QString::fromUtf8(error401);
        // An empty body leaves nothing after the colon: "Server returned 500: ".
        QTest::newRow("500 with an empty body") << Response{500, {}, {}, false} << AIService::kErrorDomain << 500
                                                << QStringLiteral("Server returned 500: ");
        // A body that does not decode as UTF-8 is replaced by "Unknown error" rather than quoted.
        QTest::newRow("429 with a body that is not UTF-8")
            << Response{429, "\xff\xfe\xfd", {}, false} << AIService::kErrorDomain << 429
            << QStringLiteral("Server returned 429: Unknown error");
        QTest::newRow("404 with a text body")
            << Response{404, "no such model", {{"Content-Type", "text/plain"}}, false} << AIService::kErrorDomain << 404
            << QStringLiteral("Server returned 404: no such model");

        const QString invalid = QStringLiteral("Invalid JSON response");
        // Each malformed but successful body gives InvalidResponse with one fixed description. The
        // rows put a wrong type at each level of choices[0].message.content.
        const auto shape = [&](const char *name, const QByteArray &body) {
            QTest::newRow(name) << Response{200, body, {}, false} << AIService::kErrorDomain
                                << int(AIService::InvalidResponse) << invalid;
        };
        shape("empty choices", R"({"choices":[]})");
        shape("no choices", R"({"id":"x"})");
        shape("choices not an array", R"({"choices":{"message":{"content":"x"}}})");
        // The first choice is well formed, yet a later non-object element still makes the reply
        // invalid. The whole array is checked, not only the first entry.
        shape("a choice that is not an object", R"({"choices":[{"message":{"content":"x"}},5]})");
        shape("missing message", R"({"choices":[{"index":0,"finish_reason":"stop"}]})");
        shape("message not an object", R"({"choices":[{"message":"x"}]})");
        shape("numeric content", R"({"choices":[{"message":{"role":"assistant","content":42}}]})");
        shape("null content", R"({"choices":[{"message":{"role":"assistant","content":null}}]})");
        shape("top-level array", R"([{"choices":[{"message":{"content":"x"}}]}])");

        // A body that fails to parse is reported in the JSON error domain with the parser's own
        // code. The empty description tells replyChecks to check only the prefix.
        QTest::newRow("body that is not JSON")
            << Response{200, "<html>Bad gateway</html>", {}, false} << AIService::kJsonErrorDomain
            << int(QJsonParseError::IllegalValue) << QString();
        QTest::newRow("empty 200 body") << Response{200, {}, {}, false} << AIService::kJsonErrorDomain
                                        << int(QJsonParseError::IllegalValue) << QString();
    }

    void replyChecks()
    {
        QFETCH(Response, response);
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(QString, description);
        m_server.respondWith(response);

        const AIResult result =
            send(settingsFor(m_server.origin() + QStringLiteral("/v1")), action(), QStringLiteral("x"));
        QVERIFY(!result.ok());
        QCOMPARE(result.error.domain, domain);
        QCOMPARE(result.error.code, code);
        // Parser messages come from Qt, so rows without an exact description are checked only for
        // the service's fixed prefix.
        if (!description.isEmpty())
            QCOMPARE(result.error.description, description);
        else
            QVERIFY(result.error.description.startsWith(QLatin1String("The reply is not valid JSON: ")));
    }

    // Leading and trailing newlines, spaces and backticks are neither trimmed nor stripped, both
    // in the returned answer and in the stored copy.
    void answerComesBackUnchanged()
    {
        const QString answer = QStringLiteral("\n\n  Zusammenfassung: ```code```  \n\n");
        m_server.respondWith(LoopbackHttpServer::answer(answer));
        const QString uuid = insertTextClip(std::nullopt);
        const AIActionConfig config = action();
        const AIResult result =
            send(settingsFor(m_server.origin() + QStringLiteral("/v1")), config, QStringLiteral("text"), uuid);
        QVERIFY(result.ok());
        QCOMPARE(*result.answer, answer);
        // Stored with its newlines too.
        QCOMPARE(metadataObject(uuid).value(AIService::metadataKey(config)).toString(), answer);
    }

    // The reason column is a substring the description must contain. None of these rows may open a
    // connection to the server.
    void refusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");

        const QString origin = m_server.origin();
        const int refused = AIService::RefusedUrl;
        QTest::newRow("no key") << origin + QStringLiteral("/v1") << QString() << AIService::kErrorDomain
                                << int(AIService::MissingKey) << QStringLiteral("API Key is missing.");
        // The missing key is reported even with a URL that would otherwise be refused. The key
        // check comes first.
        QTest::newRow("no key beats a bad URL") << QStringLiteral("ftp://x y") << QString() << AIService::kErrorDomain
                                                << int(AIService::MissingKey) << QStringLiteral("API Key is missing.");
        // A control character anywhere in the key is refused with InvalidKey. The cases cover a
        // line feed, an embedded CR LF that would start another header line, a tab, NUL and DEL.
        for (const auto &[name, key] :
             {std::pair{"key with a line feed", QStringLiteral("sk-abc\n")},
              std::pair{"key with a carriage return inside", QStringLiteral("sk-a\r\nX-Injected: 1")},
              std::pair{"key with a tab", QStringLiteral("\tsk-abc")},
              std::pair{"key with a NUL", QStringLiteral("sk-a") + QChar(0) + QStringLiteral("b")},
              std::pair{"key with DEL", QStringLiteral("sk-a\x7f")}})
            QTest::newRow(name) << origin + QStringLiteral("/v1") << key << AIService::kErrorDomain
                                << int(AIService::InvalidKey) << QStringLiteral("control character");
        // Plain http is refused unless the host is a loopback name or address.
        // "localhost.localdomain" is refused even though it points at this server's port, and so
        // is a private LAN address.
        QTest::newRow("plain http to another host")
            << QStringLiteral("http://example.com/v1") << kKey << AIService::kErrorDomain << refused
            << QStringLiteral("plain http:// to \"example.com\"");
        QTest::newRow("plain http to a name that only looks local")
            << QStringLiteral("http://localhost.localdomain:%1/v1").arg(m_server.port()) << kKey
            << AIService::kErrorDomain << refused << QStringLiteral("plain http://");
        QTest::newRow("plain http to a private address")
            << QStringLiteral("http://192.168.1.10:8080/v1") << kKey << AIService::kErrorDomain << refused
            << QStringLiteral("plain http://");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/v1") << kKey << AIService::kErrorDomain << refused
                             << QStringLiteral("Unsupported URL scheme \"ftp\"");
        QTest::newRow("file") << QStringLiteral("file:///tmp") << kKey << AIService::kErrorDomain << refused
                              << QStringLiteral("Unsupported URL scheme \"file\"");
        // An empty custom base is refused as having no scheme; it does not fall back to a built-in
        // endpoint.
        QTest::newRow("empty custom base")
            << QString() << kKey << AIService::kErrorDomain << refused << QStringLiteral("has no scheme");
        QTest::newRow("host without scheme") << QStringLiteral("api.example.com/v1") << kKey << AIService::kErrorDomain
                                             << refused << QStringLiteral("has no scheme");
        // A space in the host makes URL parsing fail, so the error is in the URL domain with code
        // 0.
        QTest::newRow("space in the host") << QStringLiteral("https://api.exa mple.com/v1") << kKey
                                           << AIService::kUrlErrorDomain << 0 << QStringLiteral("is not valid");
    }

    void refusedBeforeAnythingIsSent()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, key);
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(QString, reason);
        // The connection count is taken before sending, so any connection made by a refused
        // request would show as a difference.
        const int connections = m_server.connectionCount();

        const AIResult result = send(settingsFor(baseUrl, key), action(), QStringLiteral("text"));
        QVERIFY(!result.ok());
        QCOMPARE(result.error.domain, domain);
        QCOMPARE(result.error.code, code);
        QVERIFY2(result.error.description.contains(reason), qPrintable(result.error.description));
        // Beyond the reason, the description must not echo the key, including keys that hold
        // control characters.
        QVERIFY2(key.isEmpty() || !result.error.description.contains(key), "the key is in the error");
        // Allows 50 ms for a stray connection to show up before the count is compared.
        QVERIFY(noSignalWithin(&m_server, &LoopbackHttpServer::connectionAccepted, 50));
        QCOMPARE(m_server.connectionCount(), connections);
    }

    void endpointChoice_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("url");

        const QString builtIn = QStringLiteral("https://api.deepseek.com/v1/chat/completions");
        QTest::newRow("deepseek") << QStringLiteral("deepseek") << QStringLiteral("http://ignored") << builtIn;
        QTest::newRow("unknown provider") << QStringLiteral("mistral") << QStringLiteral("http://ignored") << builtIn;
        QTest::newRow("Custom is not custom") << QStringLiteral("Custom") << QStringLiteral("http://x") << builtIn;
        QTest::newRow("custom https") << QStringLiteral("custom") << QStringLiteral("https://api.example.com/v1")
                                      << QStringLiteral("https://api.example.com/v1/chat/completions");
        QTest::newRow("custom trailing slash kept")
            << QStringLiteral("custom") << QStringLiteral("https://api.example.com/v1/")
            << QStringLiteral("https://api.example.com/v1//chat/completions");
        QTest::newRow("localhost") << QStringLiteral("custom") << QStringLiteral("http://localhost:11434/v1")
                                   << QStringLiteral("http://localhost:11434/v1/chat/completions");
        QTest::newRow("LOCALHOST") << QStringLiteral("custom") << QStringLiteral("http://LOCALHOST/v1")
                                   << QStringLiteral("http://localhost/v1/chat/completions");
        QTest::newRow("127.0.0.0/8") << QStringLiteral("custom") << QStringLiteral("http://127.8.9.10:8000")
                                     << QStringLiteral("http://127.8.9.10:8000/chat/completions");
        QTest::newRow("::1") << QStringLiteral("custom") << QStringLiteral("http://[::1]:8080/v1")
                             << QStringLiteral("http://[::1]:8080/v1/chat/completions");
        // The scheme is lowered in the result, as the host is in the LOCALHOST row.
        QTest::newRow("HTTPS scheme in capitals")
            << QStringLiteral("custom") << QStringLiteral("HTTPS://api.example.com")
            << QStringLiteral("https://api.example.com/chat/completions");
    }

    void endpointChoice()
    {
        QFETCH(QString, provider);
        QFETCH(QString, baseUrl);
        QFETCH(QString, url);
        // endpoint returns a variant that holds a QUrl when the base is accepted. Every row here
        // is accepted.
        const auto endpoint = AIService::endpoint(provider, baseUrl);
        QVERIFY(std::holds_alternative<QUrl>(endpoint));
        QCOMPARE(std::get<QUrl>(endpoint).toString(), url);
    }

    void worksOverIPv6Loopback()
    {
        // A separate server bound to the IPv6 loopback address. The test is skipped where ::1
        // cannot be bound.
        LoopbackHttpServer server(QHostAddress::LocalHostIPv6);
        if (!server.isListening())
            QSKIP("no IPv6 loopback here");
        server.respondWith(LoopbackHttpServer::answer(QStringLiteral("v6")));
        const AIResult result =
            send(settingsFor(server.origin() + QStringLiteral("/v1")), action(true), QStringLiteral("x"));
        QCOMPARE(result.answer, QStringLiteral("v6"));
    }

    void keyIsSentExactlyAsStored()
    {
        // None of these keys is empty, so none is refused as missing. The whitespace-only, padded
        // and non-ASCII keys must all be sent untrimmed as UTF-8 bytes.
        for (const QString &key : {QStringLiteral("   "), QStringLiteral(" sk-padded "), QStringLiteral("sk-\u00fc")}) {
            send(settingsFor(m_server.origin() + QStringLiteral("/v1"), key), action(true), QStringLiteral("x"));
            // Checked against the raw header lines, so surrounding spaces in the value are
            // compared byte for byte.
            QVERIFY(m_server.requests().last().headerLines.contains("Authorization: Bearer " + key.toUtf8()));
        }
    }

    void timesOut()
    {
        // The server holds the request and never answers, so only the 300 ms time-out can end it.
        m_server.respondWith(Response{200, {}, {}, true});
        QElapsedTimer clock;
        clock.start();
        const AIResult result = send(settingsFor(m_server.origin() + QStringLiteral("/v1")), action(),
                                     QStringLiteral("x"), QStringLiteral("NO-SUCH-CLIP"), 300);
        QVERIFY(!result.ok());
        QCOMPARE(result.error.domain, AIService::kNetworkErrorDomain);
        QCOMPARE(result.error.code, int(QNetworkReply::TimeoutError));
        QCOMPARE(result.error.description, QStringLiteral("The request timed out."));
        // Only a request that waited for the default minute takes this long; how soon the
        // time-out ends it is measured in bench/ai_reply_bench.
        QVERIFY2(clock.elapsed() < AIService::kDefaultTimeoutMs / 2, "the time-out parameter was not used");
    }

    void followsRedirectsOnlyWithinTheOrigin_data()
    {
        QTest::addColumn<int>("status");
        // Replaced by the real origin in followsRedirectsOnlyWithinTheOrigin before the handler is
        // set.
        QTest::addColumn<QByteArray>("location"); // "ORIGIN" stands for the server's origin
        QTest::addColumn<QByteArray>("method");   // of the redirected request
        // 307 and 308 repeat the POST with its body, while 302 and 303 go on as a GET. A relative
        // location resolves against the server's own origin.
        QTest::newRow("307 keeps the POST") << 307 << QByteArray("ORIGIN/v2/chat/completions") << QByteArray("POST");
        QTest::newRow("308 keeps the POST") << 308 << QByteArray("ORIGIN/v2/chat/completions") << QByteArray("POST");
        QTest::newRow("relative location") << 307 << QByteArray("/v2/chat/completions") << QByteArray("POST");
        QTest::newRow("303 goes on as GET") << 303 << QByteArray("ORIGIN/v2/chat/completions") << QByteArray("GET");
        QTest::newRow("302 goes on as GET") << 302 << QByteArray("/v2/chat/completions") << QByteArray("GET");
    }

    void followsRedirectsOnlyWithinTheOrigin()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, method);
        location.replace("ORIGIN", m_server.origin().toUtf8());
        // Only the first path gets the redirect. The redirected path is answered "moved", so a
        // second redirect cannot happen.
        m_server.setHandler([status, location](const LoopbackHttpServer::Request &request) {
            if (request.target() == "/v1/chat/completions")
                return Response{status, {}, {{"Location", location}}, false};
            return LoopbackHttpServer::answer(QStringLiteral("moved"));
        });
        const int before = int(m_server.requests().size());
        const AIResult result =
            send(settingsFor(m_server.origin() + QStringLiteral("/v1")), action(true), QStringLiteral("x"));
        QVERIFY2(result.ok(), qPrintable(result.error.description));
        QCOMPARE(*result.answer, QStringLiteral("moved"));
        // Exactly the original request plus one redirected request reached the server.
        QCOMPARE(m_server.requests().size(), before + 2);
        const auto &redirected = m_server.requests().last();
        QCOMPARE(redirected.requestLine, method + " /v2/chat/completions HTTP/1.1");
        // The key is still sent after a redirect that stays within the origin.
        QCOMPARE(redirected.header("Authorization"), "Bearer " + kKey.toUtf8());
        // `before` indexes the original request, so a repeated POST must carry the same body as
        // the original.
        if (method == "POST")
            QCOMPARE(redirected.body, m_server.requests().at(before).body);
    }

    void refusesRedirectsToAnotherOrigin()
    {
        // Another port, host name or scheme is another origin: not followed, nothing reaches it.
        LoopbackHttpServer elsewhere;
        QVERIFY(elsewhere.isListening());
        const QString port = QString::number(elsewhere.port());
        // In order: another port; the name "localhost" on that other port; a scheme-relative
        // location to that port; and https on this server's own port, where only the scheme
        // differs.
        for (const QString &location :
             {elsewhere.origin() + QStringLiteral("/v1/chat/completions"),
              QStringLiteral("http://localhost:%1/v1/chat/completions").arg(port),
              QStringLiteral("//127.0.0.1:%1/v1/chat/completions").arg(port),
              QStringLiteral("https://127.0.0.1:%1/v1/chat/completions").arg(m_server.port())}) {
            m_server.respondWith(Response{307, {}, {{"Location", location.toUtf8()}}, false});
            const AIResult result =
                send(settingsFor(m_server.origin() + QStringLiteral("/v1")), action(true), QStringLiteral("x"));
            QVERIFY(!result.ok());
            QCOMPARE(result.error.domain, AIService::kNetworkErrorDomain);
            QCOMPARE(result.error.code, int(QNetworkReply::InsecureRedirectError));
            QVERIFY2(result.error.description.contains(QLatin1String("not followed")),
                     qPrintable(result.error.description));
        }
        // None of these redirects may reach the other server, not even with a connection.
        QVERIFY(noSignalWithin(&elsewhere, &LoopbackHttpServer::connectionAccepted, 50));
        QCOMPARE(elsewhere.connectionCount(), 0);

        // A redirect loop ends.
        m_server.respondWith(Response{307, {}, {{"Location", "/v1/chat/completions"}}, false});
        const AIResult result =
            send(settingsFor(m_server.origin() + QStringLiteral("/v1")), action(true), QStringLiteral("x"));
        QCOMPARE(result.error.code, int(QNetworkReply::TooManyRedirectsError));
    }

    void connectionRefusedIsPassedOn()
    {
        quint16 closedPort = 0;
        {
            // The port comes from a server destroyed at the end of this block, so nothing listens
            // on it when the request is made.
            LoopbackHttpServer gone;
            closedPort = gone.port();
        }
        const AIResult result =
            send(settingsFor(QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort)), action(), QStringLiteral("x"));
        QCOMPARE(result.error.domain, AIService::kNetworkErrorDomain);
        QCOMPARE(result.error.code, int(QNetworkReply::ConnectionRefusedError));
        QVERIFY(!result.error.description.isEmpty());
    }

    void concurrentCallsFinishIndependently()
    {
        // The first request is held until the second one has been answered.
        LoopbackHttpServer server;
        // The handler keys off messages[1].content, the user text, and leaves the "slow" request
        // unanswered.
        server.setHandler([](const LoopbackHttpServer::Request &request) {
            const QString text = QJsonDocument::fromJson(request.body)["messages"][1]["content"].toString();
            if (text == QLatin1String("slow"))
                return Response{200, {}, {}, true};
            return LoopbackHttpServer::answer(QStringLiteral("answer to ") + text);
        });
        // Written by the callback through a reference. The context below outlives every wait in
        // this function, so the callback stays connected.
        std::optional<AIResult> slow;
        QObject context;
        AIService::send(settingsFor(server.origin() + QStringLiteral("/v1")), action(true), QStringLiteral("slow"),
                        QString(), &context, [&slow](const AIResult &result) { slow = result; });
        const AIResult fast =
            send(settingsFor(server.origin() + QStringLiteral("/v1")), action(true), QStringLiteral("fast"));
        QCOMPARE(fast.answer, QStringLiteral("answer to fast"));
        // The fast request finished on its own while the slow one was still pending.
        QVERIFY(!slow.has_value());
        // Then the first one is answered, and finishes with its own answer.
        QTRY_COMPARE(server.requests().size(), 2);
        server.answerSilentRequests(LoopbackHttpServer::answer(QStringLiteral("answer to slow")));
        QTRY_VERIFY(slow.has_value());
        QCOMPARE(slow->answer, QStringLiteral("answer to slow"));
    }

    void quittingDoesNotWaitForTheReply()
    {
        // The service never answers and the time-out is the full minute: quitting must cut the
        // request short, and the program must end cleanly.
        m_server.respondWith(Response{200, {}, {}, true});
        // The spy lets the test wait until the child's request is actually at the server, so
        // quitting happens with a request in flight.
        QSignalSpy received(&m_server, &LoopbackHttpServer::requestReceived);
        QProcess probe;
        probe.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--quit-probe"), m_server.origin() + QStringLiteral("/v1")});
        QVERIFY(probe.waitForStarted(5000));
        QTRY_COMPARE(received.size(), 1);
        QElapsedTimer clock;
        clock.start();
        // The line wakes the child's stdin notifier, which quits its event loop.
        probe.write("quit\n");
        const bool finished = probe.waitForFinished(kQuellboxTryTimeoutMs);
        // Killed so that a hung child does not outlive the test.
        if (!finished)
            probe.kill();
        QVERIFY2(finished, "quitting waited for the reply");
        // The reply never comes, and the request would wait for it the full minute.
        QVERIFY2(clock.elapsed() < AIService::kDefaultTimeoutMs / 2, "quitting waited for the reply");
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        // "unanswered" means the callback never ran before the child exited normally with status
        // 0.
        QCOMPARE(probe.readAllStandardOutput(), QByteArray("unanswered\n"));
    }

    void oversizedRepliesStopAtTheBound_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("announceLength");
        constexpr qint64 kGigabyte = 1024LL * 1024 * 1024;
        // Each 1 GiB body is sent both with and without a Content-Length, for a success status and
        // for an error status. The last row exceeds the bound by a single byte.
        QTest::newRow("1 GB answer with its length") << 200 << kGigabyte << true;
        QTest::newRow("1 GB answer without a length") << 200 << kGigabyte << false;
        QTest::newRow("1 GB error body with its length") << 500 << kGigabyte << true;
        QTest::newRow("1 GB error body without a length") << 500 << kGigabyte << false;
        QTest::newRow("one byte past the bound") << 200 << AIService::kMaxReplyBytes + 1 << false;
    }

    void oversizedRepliesStopAtTheBound()
    {
        QFETCH(int, status);
        QFETCH(qint64, bytes);
        QFETCH(bool, announceLength);
        // The body opens a JSON answer that never closes. streamedBytes sets how many body bytes
        // the server offers in total.
        Response response{status, "{\"choices\":[{\"message\":{\"content\":\"aaaaaaaa", {}, false};
        response.streamedBytes = bytes;
        response.announceLength = announceLength;
        m_server.respondWith(response);
        const qint64 sentBefore = m_server.bodyBytesSent();
        const QString uuid = insertTextClip(std::nullopt);

        const AIResult result =
            send(settingsFor(m_server.origin() + QStringLiteral("/v1")), action(), QStringLiteral("x"), uuid);
        // The same ReplyTooLarge error comes back for a 500 as for a 200, so error bodies are
        // bounded too.
        QCOMPARE(result.error, (AIError{AIService::kErrorDomain, AIService::ReplyTooLarge,
                                        QStringLiteral("The reply was too large.")}));
        // A reply refused for its size stores nothing, even though the action keeps answers.
        QCOMPARE(loadClip(uuid)->metadata, std::nullopt);
        // The client stopped reading: the server got rid of little more than the bound.
        QVERIFY(waitUntilIdle());
        const qint64 sent = m_server.bodyBytesSent() - sentBefore;
        QVERIFY2(sent < 4 * AIService::kMaxReplyBytes, qPrintable(QString::number(sent)));
    }

    void largeAnswerWithinTheBoundIsShownAndKept()
    {
        // 3 MiB of 'a' characters. The check below confirms that the whole JSON reply around it
        // still fits under kMaxReplyBytes.
        const QString answer(3 * 1024 * 1024, QLatin1Char('a'));
        Response response = LoopbackHttpServer::answer(answer);
        QVERIFY(response.body.size() < AIService::kMaxReplyBytes);
        m_server.respondWith(response);
        const QString uuid = insertTextClip(std::nullopt);
        const AIActionConfig keep = action();
        const AIResult result =
            send(settingsFor(m_server.origin() + QStringLiteral("/v1")), keep, QStringLiteral("x"), uuid);
        QVERIFY(result.ok());
        QCOMPARE(result.answer->size(), answer.size());
        QCOMPARE(metadataObject(uuid).value(AIService::metadataKey(keep)).toString(), answer);
    }

    void timeOutCoversTheWholeRequest()
    {
        // A byte now and then never lets the transfer stall, but the request still ends.
        Response response{200, "{\"choices\":[", {}, false};
        // 10000 bytes at one every 50 ms, against a 1000 ms time-out. The time-out counts from the
        // start of the request, not from the last byte received.
        response.streamedBytes = 10000;
        response.dripIntervalMs = 50;
        m_server.respondWith(response);
        QElapsedTimer clock;
        clock.start();
        const AIResult result = send(settingsFor(m_server.origin() + QStringLiteral("/v1")), action(),
                                     QStringLiteral("x"), QStringLiteral("NO-SUCH-CLIP"), 1000);
        QCOMPARE(result.error, (AIError{AIService::kNetworkErrorDomain, QNetworkReply::TimeoutError,
                                        QStringLiteral("The request timed out.")}));
        // The dripped body would take 500 s; the bound only tells that apart from the time-out.
        QVERIFY2(clock.elapsed() < kQuellboxTryTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    }

    void errorBodiesAreQuotedShortAndWithoutTheKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("quoted");

        // Every occurrence of the key in a quoted body becomes three bullet characters.
        const QString echo = QStringLiteral(R"({"error":"bad header: Authorization: Bearer %1"})");
        QTest::newRow("key echoed") << kKey << echo.arg(kKey) << echo.arg(QStringLiteral("\u2022\u2022\u2022"));
        const QString slashed = QStringLiteral("sk-ab/cd/ef");
        // The key is also found in its JSON-escaped form, where each "/" is written "\/", and both
        // forms are masked.
        QTest::newRow("key echoed with escaped slashes")
            << slashed << QStringLiteral(R"({"key":"sk-ab\/cd\/ef","again":"sk-ab/cd/ef"})")
            << QStringLiteral(R"({"key":"•••","again":"•••"})");
        const QString a500(500, QLatin1Char('a'));
        QTest::newRow("500 characters in full") << kKey << a500 << a500;
        // The quote keeps at most 500 characters and appends U+2026. Exactly 500 characters are
        // kept whole, with no ellipsis.
        QTest::newRow("longer body cut at 500") << kKey << a500 + QStringLiteral("tail") << a500 + QChar(0x2026);
        // The key straddles the cut: it is masked first, so none of it shows.
        QTest::newRow("key across the cut") << kKey << QString(495, QLatin1Char('a')) + kKey + QStringLiteral("zzz")
                                            << QString(495, QLatin1Char('a')) + QStringLiteral("•••zz") + QChar(0x2026);
        // Characters as the user sees them: a family emoji counts once.
        const QString family = QStringLiteral("👩‍👩‍👧");
        QString emoji;
        // 501 copies make the body one grapheme over the limit. The quote keeps 500 whole
        // clusters, which is 500 times family.size() UTF-16 units.
        for (int i = 0; i < 501; ++i)
            emoji += family;
        QTest::newRow("cut between emoji") << kKey << emoji << emoji.left(500 * family.size()) + QChar(0x2026);
    }

    void errorBodiesAreQuotedShortAndWithoutTheKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, body);
        QFETCH(QString, quoted);
        m_server.respondWith(Response{500, body.toUtf8(), {}, false});
        const AIResult result =
            send(settingsFor(m_server.origin() + QStringLiteral("/v1"), key), action(), QStringLiteral("x"));
        QCOMPARE(result.error.domain, AIService::kErrorDomain);
        QCOMPARE(result.error.code, 500);
        QCOMPARE(result.error.description, QStringLiteral("Server returned 500: ") + quoted);
        // A direct check that the key is absent, on top of comparing the exact description.
        QVERIFY(!result.error.description.contains(key));
    }

    void metadataEntries_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QJsonObject>("kept");

        // Existing metadata that is a JSON object keeps all its keys. Metadata that is NULL, empty
        // text, not JSON, or JSON of another kind leaves only the new entry.
        QTest::newRow("no metadata") << std::optional<QString>() << QJsonObject();
        QTest::newRow("empty object") << std::optional<QString>(QStringLiteral("{}")) << QJsonObject();
        QTest::newRow("other keys stay") << std::optional<QString>(QStringLiteral(
                                                R"({"width":10,"height":20,"format":"png","size_bytes":99})"))
                                         << QJsonObject{{QStringLiteral("width"), 10},
                                                        {QStringLiteral("height"), 20},
                                                        {QStringLiteral("format"), QStringLiteral("png")},
                                                        {QStringLiteral("size_bytes"), 99}};
        QTest::newRow("not JSON") << std::optional<QString>(QStringLiteral("not json")) << QJsonObject();
        QTest::newRow("an array") << std::optional<QString>(QStringLiteral("[1,2,3]")) << QJsonObject();
        QTest::newRow("a number") << std::optional<QString>(QStringLiteral("42")) << QJsonObject();
        QTest::newRow("empty text") << std::optional<QString>(QString()) << QJsonObject();
    }

    void metadataEntries()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QJsonObject, kept);
        const QString uuid = insertTextClip(stored);
        const AIActionConfig first = action();
        const AIActionConfig second = action();

        AIService::saveMetadata(uuid, AIService::metadataKey(first), QStringLiteral("one"));
        QJsonObject expected = kept;
        // The expected key is built from the plain id. It only equals metadataKey's upper-cased
        // form because ids from newId compare equal to their upper-case.
        expected.insert(QStringLiteral("ai_action_") + first.id, QStringLiteral("one"));
        QCOMPARE(metadataObject(uuid), expected);

        // A second action beside the first; the first again replaces only its own entry.
        AIService::saveMetadata(uuid, AIService::metadataKey(second), QStringLiteral("two"));
        // Saving under the first key again replaces its value in place; it does not add a second
        // entry.
        AIService::saveMetadata(uuid, AIService::metadataKey(first), QStringLiteral("one again"));
        expected.insert(QStringLiteral("ai_action_") + second.id, QStringLiteral("two"));
        expected.insert(QStringLiteral("ai_action_") + first.id, QStringLiteral("one again"));
        QCOMPARE(metadataObject(uuid), expected);
        // Written compactly.
        QCOMPARE(*loadClip(uuid)->metadata, QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
    }

    void metadataKeyIsUpperCase()
    {
        AIActionConfig config = action();
        config.id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        // Only the id part is upper-cased. The "ai_action_" prefix stays lower case.
        QCOMPARE(AIService::metadataKey(config), QStringLiteral("ai_action_0F8FAD5B-D9CB-469F-A165-70867728950E"));
    }

    void metadataWriteLeavesOtherColumns()
    {
        const QString uuid = insertTextClip(std::nullopt);
        const ClipRecord before = *loadClip(uuid);
        AIService::saveMetadata(uuid, QStringLiteral("ai_action_X"), QStringLiteral("v"));
        ClipRecord after = *loadClip(uuid);
        QVERIFY(after.metadata.has_value());
        // Metadata is the one column allowed to change, so the fields compared below must all
        // match their earlier values.
        after.metadata = before.metadata;
        QCOMPARE(after.content, before.content);
        QCOMPARE(after.textPreview, before.textPreview);
        QCOMPARE(after.contentHash, before.contentHash);
        QCOMPARE(after.createdAt, before.createdAt);
        QCOMPARE(after.isDeleted, before.isDeleted);
        QCOMPARE(after.folderId, before.folderId);

        // A date in another form SQLite reads stays exactly as stored, and the answer is kept.
        const auto createdAt = [&uuid](const QString *set) {
            return AppDatabase::shared().pool().write([&](db::Connection &db) {
                if (set)
                    db.execute(QStringLiteral("UPDATE clips SET created_at = ? WHERE uuid = ?"), {*set, uuid});
                return db.fetchValue(QStringLiteral("SELECT created_at FROM clips WHERE uuid = ?"), {uuid}).toString();
            });
        };
        // An ISO form with "T" and "Z". It must still read back exactly as written after
        // saveMetadata, so the metadata write leaves created_at as stored text.
        const QString isoDate = QStringLiteral("2024-03-05T14:07:09Z");
        QCOMPARE(createdAt(&isoDate), isoDate);
        AIService::saveMetadata(uuid, QStringLiteral("ai_action_Y"), QStringLiteral("w"));
        QCOMPARE(createdAt(nullptr), isoDate);
        QCOMPARE(metadataObject(uuid).value(QStringLiteral("ai_action_Y")).toString(), QStringLiteral("w"));
    }

    void keptAnswersAndTheClipStore()
    {
        m_server.respondWith(LoopbackHttpServer::answer(QStringLiteral("kept")));
        const QString base = m_server.origin() + QStringLiteral("/v1");
        const AIActionConfig keep = action(false);

        // Soft-deleted meanwhile: still written.
        const QString softDeleted = insertTextClip(std::nullopt, 1);
        // A soft-deleted clip still receives the kept answer.
        QCOMPARE(send(settingsFor(base), keep, QStringLiteral("x"), softDeleted).answer, QStringLiteral("kept"));
        QCOMPARE(metadataObject(softDeleted).value(AIService::metadataKey(keep)).toString(), QStringLiteral("kept"));

        // Removed meanwhile: the answer still comes back, nothing is written.
        const QString removed = insertTextClip(std::nullopt);
        // A hard delete removes the row before the request is sent.
        AppDatabase::shared().pool().write(
            [&](db::Connection &db) { db.execute(QStringLiteral("DELETE FROM clips WHERE uuid = ?"), {removed}); });
        const auto countClips = [] {
            return AppDatabase::shared().pool().read([](db::Connection &db) {
                return db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips")).toLongLong();
            });
        };
        const qint64 clipCount = countClips();
        QCOMPARE(send(settingsFor(base), keep, QStringLiteral("x"), removed).answer, QStringLiteral("kept"));
        // The answer is still returned, but saving it neither recreates the row nor adds any
        // other.
        QCOMPARE(countClips(), clipCount);
        QVERIFY(!loadClip(removed));

        // A replacing action never touches the metadata.
        const QString replaced = insertTextClip(QStringLiteral(R"({"mine":true})"));
        // With a replacing action, the existing metadata text stays exactly as inserted.
        QCOMPARE(send(settingsFor(base), action(true), QStringLiteral("x"), replaced).answer, QStringLiteral("kept"));
        QCOMPARE(*loadClip(replaced)->metadata, QStringLiteral(R"({"mine":true})"));

        // A failed request writes nothing either.
        m_server.respondWith(Response{503, "busy", {}, false});
        const QString failed = insertTextClip(std::nullopt);
        QCOMPARE(send(settingsFor(base), keep, QStringLiteral("x"), failed).error.code, 503);
        QCOMPARE(loadClip(failed)->metadata, std::nullopt);
    }

    void performActionReadsTheSettingsAndTheKeychain()
    {
        // performAction takes the provider, model and base URL from the shared settings rather
        // than from its arguments.
        SettingsManager::shared().update([this](AppSettings &settings) {
            settings.aiProvider = QStringLiteral("custom");
            settings.aiModel = QStringLiteral("local-model");
            settings.aiBaseUrl = m_server.origin() + QStringLiteral("/v1");
        });
        const QString storedKey = QStringLiteral("sk-from-the-keychain");
        // The key goes through the keychain's asynchronous API. Storing it must report true before
        // the request is made.
        auto stored = awaitResult<bool>([&](QObject *context, std::function<void(bool)> done) {
            KeychainHelper::set(storedKey, KeychainHelper::kApiKeyAccount, context, std::move(done));
        });
        QCOMPARE(stored, true);
        m_server.respondWith(LoopbackHttpServer::answer(QStringLiteral("from the service")));
        const QString uuid = insertTextClip(std::nullopt);
        const AIActionConfig keep = action(false);

        // One closure is reused for the request with a stored key and for the one without.
        const auto perform = [&](QObject *context, std::function<void(AIResult)> done) {
            AIService::performAction(keep, QStringLiteral("some text"), uuid, context, std::move(done));
        };
        const int before = int(m_server.requests().size());
        auto result = awaitResult<AIResult>(perform);
        QVERIFY(result.has_value());
        QCOMPARE(result->answer, QStringLiteral("from the service"));
        QCOMPARE(m_server.requests().size(), before + 1);
        QCOMPARE(m_server.requests().last().header("Authorization"), "Bearer " + storedKey.toUtf8());
        QCOMPARE(QJsonDocument::fromJson(m_server.requests().last().body)["model"].toString(),
                 QStringLiteral("local-model"));
        QCOMPARE(metadataObject(uuid).value(AIService::metadataKey(keep)).toString(),
                 QStringLiteral("from the service"));

        // The caller gone before the answer: no callback, but the kept answer is still stored.
        const QString second = insertTextClip(std::nullopt);
        bool called = false;
        // The context is deleted right after the call, before any answer can arrive. The callback
        // must be dropped, yet the kept answer is still saved.
        auto *context = new QObject;
        AIService::performAction(keep, QStringLiteral("x"), second, context,
                                 [&called](const AIResult &) { called = true; });
        delete context;
        // Waits for the metadata write. waitUntilIdle then lets any late callback run before
        // `called` is checked.
        QTRY_VERIFY(metadataObject(second).contains(AIService::metadataKey(keep)));
        QVERIFY(waitUntilIdle());
        QVERIFY(!called);

        // No key stored: code 1, and nothing is sent.
        auto removed = awaitResult<bool>([](QObject *context, std::function<void(bool)> done) {
            KeychainHelper::remove(KeychainHelper::kApiKeyAccount, context, std::move(done));
        });
        QCOMPARE(removed, true);
        const int connections = m_server.connectionCount();
        const int requests = int(m_server.requests().size());
        result = awaitResult<AIResult>(perform);
        QVERIFY(result.has_value());
        QCOMPARE(result->error, (AIError{AIService::kErrorDomain, 1, QStringLiteral("API Key is missing.")}));
        QVERIFY(noSignalWithin(&m_server, &LoopbackHttpServer::connectionAccepted, 50));
        QCOMPARE(m_server.connectionCount(), connections);
        QCOMPARE(m_server.requests().size(), requests);
    }

private:
    // One server serves every test function. Its request log and connection count keep growing
    // across tests, which is why tests compare against values taken beforehand.
    LoopbackHttpServer m_server;
};

// argv arrives here without the test class name, which main drops when one is given, so QtTest
// arguments such as function names apply to this class alone.
int runAIServiceTests(int argc, char **argv)
{
    AIServiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_aiservice.moc"
