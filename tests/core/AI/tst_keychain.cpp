/*
 * Tests the Secret Service key store helper against a live Secret Service. Small wrappers turn
 * each asynchronous KeychainHelper call into a blocking answer through awaitResult, and the test
 * slots chain these calls to check round trips, empty values, write order, the thread an answer
 * arrives on, and dropped contexts. storedItemCount counts the stored items with dbus-send,
 * independently of the helper. init clears the key before every test, so each one starts with no
 * key. runKeychainProbe prints the two words that absentWithoutSecretService expects from its
 * child process.
 */
#include "TestSupport.h"

#include "common/PrivateSessionBus.h"

#include "core/Settings/KeychainHelper.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

using KeychainHelper::kApiKeyAccount;

namespace {

std::optional<QString> readKey()
{
    auto result =
        awaitResult<std::optional<QString>>([](QObject *context, std::function<void(std::optional<QString>)> done) {
            KeychainHelper::get(kApiKeyAccount, context, std::move(done));
        });
    // The result nests two optionals. The outer one is empty only when no answer came, and the
    // inner nullopt means the key is absent. A missing answer therefore stops the whole run
    // instead of passing as an absent key.
    if (!result)
        qFatal("the Secret Service read did not finish");
    return *result;
}

bool keyExists()
{
    auto result = awaitResult<bool>([](QObject *context, std::function<void(bool)> done) {
        KeychainHelper::exists(kApiKeyAccount, context, std::move(done));
    });
    // No answer is taken as false, the same as a failed call; storeKey and removeKey below follow
    // the same rule.
    return result.value_or(false);
}

bool storeKey(const QString &value)
{
    auto result = awaitResult<bool>([&](QObject *context, std::function<void(bool)> done) {
        KeychainHelper::set(value, kApiKeyAccount, context, std::move(done));
    });
    return result.value_or(false);
}

bool removeKey()
{
    auto result = awaitResult<bool>([](QObject *context, std::function<void(bool)> done) {
        KeychainHelper::remove(kApiKeyAccount, context, std::move(done));
    });
    return result.value_or(false);
}

// The items of the Secret Service that belong to our service and account, asked of the
// Secret Service itself (over the session bus, by dbus-send) rather than through the code
// under test. -1 when the search fails.
int storedItemCount()
{
    QProcess search;
    search.start(
        QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.secrets"),
         QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service.SearchItems"),
         QStringLiteral("dict:string:string:server,%1,user,%2").arg(KeychainHelper::kService, kApiKeyAccount)});
    // The search waits at most 10 s. A timeout, a crash or a non-zero exit gives -1, which matches
    // neither of the counts 0 or 1 that the tests expect.
    if (!search.waitForFinished(10000) || search.exitStatus() != QProcess::NormalExit || search.exitCode() != 0)
        return -1;
    // The reply holds two arrays of object paths: the unlocked items and the locked ones.
    const QByteArray reply = search.readAllStandardOutput();
    // The reply must hold exactly the two arrays. Counting object paths then adds unlocked and
    // locked items together; for example, one unlocked and no locked item gives 1.
    if (!reply.startsWith("method return") || reply.count("array [") != 2)
        return -1;
    return int(reply.count("object path \""));
}

} // namespace

int runKeychainProbe(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool stored = storeKey(QStringLiteral("sk-probe-secret"));
    const std::optional<QString> key = readKey();
    // The exit code is 0 whatever happened, so the parent judges only from the two printed words.
    std::printf("%s\n%s\n", stored ? "stored" : "not-stored", key ? "present" : "absent");
    return 0;
}

class KeychainTest : public QObject {
    Q_OBJECT

private slots:
    // QVERIFY makes a failed removal fail the test before its body runs. cleanupTestCase removes
    // without checking.
    void init() { QVERIFY(removeKey()); }
    void cleanupTestCase() { removeKey(); }

    void roundTripsThroughTheSecretService()
    {
        // Comparing with nullopt tells an absent key apart from a stored empty string.
        QCOMPARE(readKey(), std::nullopt);
        QVERIFY(!keyExists());

        QVERIFY(storeKey(QStringLiteral("sk-first")));
        QCOMPARE(readKey(), QStringLiteral("sk-first"));
        QVERIFY(keyExists());

        // Changed in place: still one item, holding the second key, characters outside ASCII
        // unchanged.
        const QString second = QStringLiteral("sk-zwei-\u00fc\u00df-\u043a\u043b\u044e\u0447-\U0001F511");
        QVERIFY(storeKey(second));
        QCOMPARE(readKey(), second);
        // A count of 1 shows that the second store replaced the item instead of adding another.
        QCOMPARE(storedItemCount(), 1);

        QVERIFY(removeKey());
        QCOMPARE(readKey(), std::nullopt);
        QVERIFY(!keyExists());
        QCOMPARE(storedItemCount(), 0);
        // Removing what is not there is no failure.
        QVERIFY(removeKey());
    }

    void emptyTextIsStoredAsAnEmptyItem()
    {
        QVERIFY(storeKey(QStringLiteral("sk-before")));
        QVERIFY(storeKey(QString()));
        QCOMPARE(readKey(), QString());
        QVERIFY(readKey().has_value());
        QVERIFY(keyExists());
        QCOMPARE(storedItemCount(), 1);
    }

    void writesLandInTheOrderAsked()
    {
        // The settings tab writes on every keystroke without waiting: the last one must win.
        for (const QString &partial :
             {QStringLiteral("s"), QStringLiteral("sk"), QStringLiteral("sk-"), QStringLiteral("sk-1")})
            KeychainHelper::set(partial, kApiKeyAccount);
        // None of the four set calls waits for an answer. readKey is asked only after all four,
        // and it must see the last value.
        QCOMPARE(readKey(), QStringLiteral("sk-1"));
        QCOMPARE(storedItemCount(), 1);
    }

    void callsFromAWorkerThreadAnswerOnTheContextThread()
    {
        QVERIFY(storeKey(QStringLiteral("sk-thread")));
        QObject context;
        std::optional<QString> key;
        QThread *answeredOn = nullptr;
        // The helper is called on the worker thread. The callback writes the captured locals,
        // which QTRY_VERIFY polls while it runs the main thread's event loop.
        QThread *worker = QThread::create([&context, &key, &answeredOn] {
            KeychainHelper::get(kApiKeyAccount, &context, [&key, &answeredOn](std::optional<QString> value) {
                key = value;
                answeredOn = QThread::currentThread();
            });
        });
        worker->start();
        QTRY_VERIFY(key.has_value());
        QCOMPARE(*key, QStringLiteral("sk-thread"));
        // The answer must arrive on the thread of context, which is the main thread, not on the
        // worker.
        QCOMPARE(answeredOn, QThread::currentThread());
        // The worker is joined and deleted only after the answer, because its lambda captures
        // locals by reference.
        worker->wait();
        delete worker;
    }

    void noAnswerOnceTheContextIsGone()
    {
        QVERIFY(storeKey(QStringLiteral("sk-gone")));
        bool called = false;
        auto *context = new QObject;
        KeychainHelper::get(kApiKeyAccount, context, [&called](std::optional<QString>) { called = true; });
        // The context is deleted right after the call, before any answer can be processed.
        // readKey's later job then serves as the point by which that answer would have come.
        delete context;
        // A later job finishes after the first one: by then the first answer would have come.
        QCOMPARE(readKey(), QStringLiteral("sk-gone"));
        QVERIFY(!called);
    }

    void absentWithoutSecretService()
    {
        // The key store is asked from a child process on a bus with no Secret Service.
        PrivateSessionBus bus;
        QVERIFY2(bus.start(), qPrintable(bus.failure()));
        QProcessEnvironment environment = bus.childEnvironment();
        // With the inherited logging rules removed, the child's warnings reach stderr for the log
        // checks below.
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--keychain-probe")});
        const bool finished = probe.waitForFinished(10000);
        // A hung child is killed before the bus stops, and QVERIFY2 then reports the hang.
        if (!finished)
            probe.kill();
        bus.stop();
        QVERIFY2(finished, "the key store hung without a Secret Service");
        qInfo("no Secret Service: answered after %lld ms", clock.elapsed());

        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), QStringLiteral("not-stored\nabsent\n"));
        const QString log = QString::fromUtf8(probe.readAllStandardError());
        QVERIFY2(log.contains(QLatin1String("Secret Service read of \"ai-api-key\" failed")) &&
                     log.contains(QLatin1String("the API key reads as absent")),
                 qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("Secret Service write of \"ai-api-key\" failed")), qPrintable(log));
        // The secret must appear in no line of the child's log.
        QVERIFY2(!log.contains(QLatin1String("sk-probe-secret")), "the key was logged");

        // No plain-text fallback: nothing the child could write holds the key.
        QDirIterator files(bus.folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // Every file under the bus folder is read, including hidden files and files in subfolders.
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("sk-probe-secret"), qPrintable(file.fileName()));
        }
    }
};

int runKeychainTests(int argc, char **argv)
{
    KeychainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain.moc"
