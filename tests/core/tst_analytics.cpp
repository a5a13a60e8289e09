/*
 * Tests the analytics client against a local HTTP endpoint that records every request. The tests
 * cover batching, resending after a server error, dropping a refused batch, the queue bound, and
 * the global Analytics front end, which stays off without a key or endpoint. Client instances get
 * small batch sizes and flush delays so that the size and timer triggers fire quickly, and
 * QTRY_COMPARE spins the event loop until the asynchronous requests arrive. Because the Analytics
 * functions share one global client, the test that expects no client must run before any test that
 * initialises it.
 */
#include "common/EventLoopWaits.h"
#include "common/EventsEndpoint.h"
#include "core/Analytics.h"
#include "core/AnalyticsClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace analytics_test;

class AnalyticsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt runs slots in declaration order, so this test must stay first, before
    // initialisedAnalyticsFlushesAtQuit creates the global client. Tracking and flushing with no
    // client must simply return.
    void trackBeforeInitialiseDoesNothing()
    {
        QCOMPARE(Analytics::client(), nullptr);
        Analytics::track(Analytics::Event::appStarted());
        Analytics::flush();
    }

    void eventsGoOutInBatches()
    {
        EventsEndpoint server;
        AnalyticsClient::Options options;
        options.batchSize = 3;
        options.flushDelay = std::chrono::milliseconds(100);
        // The key given here must arrive unchanged in the app-key header checked below.
        AnalyticsClient client(QStringLiteral("A-SH-1234"), server.url(), options);
        QVERIFY(client.isEnabled());

        client.track(QStringLiteral("app_started"), {});
        client.track(QStringLiteral("settings_opened"), {{"source", "toolbar"}});
        // Two events are below the batch size of 3, so both stay queued.
        QCOMPARE(client.queuedCount(), 2);
        client.track(QStringLiteral("clip_pasted"), {{"type", "text"}}); // a full batch goes at once
        QCOMPARE(client.queuedCount(), 0);
        // These two never fill a batch, so only the 100 ms flush timer sends them, as the second
        // request.
        client.track(QStringLiteral("clip_copied"), {{"type", "image"}});
        client.track(QStringLiteral("settings_opened"), {{"source", "menu"}});

        QTRY_COMPARE(server.requests().size(), 2);
        QCOMPARE(namesOf(server.requests()),
                 (QStringList{"app_started", "settings_opened", "clip_pasted", "clip_copied", "settings_opened"}));
        QCOMPARE(bodyOf(server.requests()[0]).size(), 3);
        QCOMPARE(bodyOf(server.requests()[1]).size(), 2);

        const LoopbackHttpServer::Request &request = server.requests()[0];
        QCOMPARE(request.method(), QByteArray("POST"));
        QCOMPARE(request.target(), QByteArray("/api/v0/events"));
        QCOMPARE(request.header("app-key"), QByteArray("A-SH-1234"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));

        // The order within a batch follows the track calls: app_started, then settings_opened,
        // then clip_pasted.
        const QJsonArray first = bodyOf(server.requests()[0]);
        // An event without properties carries an empty map, never null.
        QCOMPARE(first[0].toObject().value("props"), QJsonValue(QJsonObject()));
        QCOMPARE(first[1].toObject().value("props").toObject(), (QJsonObject{{"source", "toolbar"}}));
        QCOMPARE(first[2].toObject().value("props").toObject(), (QJsonObject{{"type", "text"}}));
        const QJsonObject event = first[0].toObject();
        QVERIFY(QDateTime::fromString(event.value("timestamp").toString(), Qt::ISODateWithMs).isValid());
        QVERIFY(!event.value("sessionId").toString().isEmpty());
        // All events from one client share a session id.
        QCOMPARE(event.value("sessionId"), first[2].toObject().value("sessionId"));
        QVERIFY(event.value("systemProps").toObject().contains("appVersion"));
    }

    void failedBatchIsSentAgain()
    {
        EventsEndpoint server;
        // Only the first reply is 503. The event is expected again in the second request, so a 5xx
        // status sends the batch once more.
        server.statuses = {503};
        AnalyticsClient::Options options;
        options.flushDelay = std::chrono::milliseconds(50);
        AnalyticsClient client(QStringLiteral("key"), server.url(), options);
        client.track(QStringLiteral("clip_copied"), {{"type", "file"}});
        QTRY_COMPARE(server.requests().size(), 2);
        QCOMPARE(namesOf({server.requests()[1]}), QStringList{"clip_copied"});
        // The queue is checked only after in-flight requests reach zero, since the resend is still
        // outstanding before then.
        QTRY_COMPARE(client.requestsInFlight(), 0);
        QCOMPARE(client.queuedCount(), 0);
    }

    void refusedBatchIsDropped()
    {
        EventsEndpoint server;
        // A 400 status counts as a refusal: batchFinished reports false, and nothing is sent again
        // within 100 ms.
        server.statuses = {400};
        AnalyticsClient::Options options;
        options.flushDelay = std::chrono::milliseconds(20);
        AnalyticsClient client(QStringLiteral("key"), server.url(), options);
        QSignalSpy finished(&client, &AnalyticsClient::batchFinished);
        client.track(QStringLiteral("clip_copied"), {{"type", "file"}});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), false);
        QCOMPARE(client.queuedCount(), 0);
        QVERIFY(noSignalWithin(&server, &LoopbackHttpServer::requestReceived, 100));
        QCOMPARE(server.requests().size(), 1);
    }

    void queueIsBounded()
    {
        EventsEndpoint server;
        AnalyticsClient::Options options;
        options.batchSize = 1000;
        // A batch size of 1000 keeps all eight events from sending on size alone. A bound of 5
        // drops the oldest three, so e3 to e7 remain.
        options.maxQueued = 5;
        AnalyticsClient client(QStringLiteral("key"), server.url(), options);
        for (int i = 0; i < 8; ++i)
            client.track(QStringLiteral("e%1").arg(i), {});
        QCOMPARE(client.queuedCount(), 5);
        // Waits up to five seconds for the queued events to be delivered.
        client.flushAndWait(std::chrono::seconds(5));
        QCOMPARE(namesOf(server.requests()), (QStringList{"e3", "e4", "e5", "e6", "e7"}));
    }

    void initialisedAnalyticsFlushesAtQuit()
    {
        EventsEndpoint server;
        Analytics::initialize(QStringLiteral("key"), server.url());
        QVERIFY(Analytics::client()->isEnabled());
        Analytics::track(Analytics::Event::appStarted());
        Analytics::track(QStringLiteral("clip_pasted"), {{"type", "image"}});
        // Nothing goes out on track alone; the events wait for a flush.
        QCOMPARE(server.requests().size(), 0);
        // The quit flush waits for the delivery itself.
        Analytics::flush();
        // No QTRY is needed here, since flush returns only after the request has arrived.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(namesOf(server.requests()), (QStringList{"app_started", "clip_pasted"}));
    }

    void nothingIsSentWithoutKeyOrEndpoint_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("withUrl");
        QTest::newRow("no key") << QString() << true;
        QTest::newRow("no endpoint") << QStringLiteral("key") << false;
        QTest::newRow("neither") << QString() << false;
    }

    void nothingIsSentWithoutKeyOrEndpoint()
    {
        QFETCH(QString, key);
        QFETCH(bool, withUrl);
        EventsEndpoint server;
        // An empty QUrl stands for no endpoint; the server still runs so that any stray connection
        // can be counted.
        Analytics::initialize(key, withUrl ? server.url() : QUrl());
        QVERIFY(!Analytics::client()->isEnabled());
        Analytics::track(Analytics::Event::appStarted());
        Analytics::track(QStringLiteral("clip_copied"), {{"type", "text"}});
        Analytics::flush();
        QCOMPARE(Analytics::client()->queuedCount(), 0);
        // Waits 100 ms and requires that no connection was accepted, which proves the disabled
        // client never opened a socket.
        QVERIFY(noSignalWithin(&server, &LoopbackHttpServer::connectionAccepted, 100));
        QCOMPARE(server.connectionCount(), 0);
    }

    void buildWithoutOptionsIsOff()
    {
        // This build passes no analytics options.
        Analytics::initialize();
        QVERIFY(!Analytics::client()->isEnabled());
    }
};

QTEST_GUILESS_MAIN(AnalyticsTest)
#include "tst_analytics.moc"
