// Termination signals on a process of its own (this test started again as a child): a SIGTERM
// ends the event loop as a quit does; one the event loop cannot take up, its thread held up
// (as by a first frame whose shaders compile), ends the process all the same, at once when
// nothing is under way, and once the background work under way is done otherwise. Work that
// does not end is waited for no longer than the quit's bound, however the quit came.
#include "platform/BackgroundTasks.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <csignal>

using platform::BackgroundTasks;
using platform::TerminationSignals;

namespace {

const char *const kChildRole = "QUELLBOX_TEST_TERMINATION_ROLE";
// The quit's bound in the child, in milliseconds; ten minutes when not given, which no case
// that ends by itself comes near.
const char *const kChildBound = "QUELLBOX_TEST_TERMINATION_BOUND_MS";

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The child: "free" keeps its event loop free; "held" holds it up for a minute; "held-with-work"
// also runs background work that ends when a line comes on its standard input; "held-after-read"
// lets the loop read the request, then holds it up before the loop has ended (as a window's
// first frame drawn in the same pass would); "free-with-work" keeps the loop free and runs that
// work, waiting for it after the loop has ended; "quits-with-work" does so too, and quits by
// itself (as the status menu's Quit does) once ready.
int runChild(const QString &role)
{
    TerminationSignals::quitApplicationOnTermination();
    const int bound = qEnvironmentVariableIntValue(kChildBound);
    TerminationSignals::endIfHeldUp(std::chrono::milliseconds(100),
                                    std::chrono::milliseconds(bound > 0 ? bound : 600000),
                                    [] { return BackgroundTasks::isIdle(); });
    if (role.endsWith(QLatin1String("-with-work"))) {
        BackgroundTasks::start([] {
            std::string line;
            std::getline(std::cin, line);
            say("work done");
        });
    }
    if (role == QLatin1String("held-after-read")) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            say("held");
            std::this_thread::sleep_for(std::chrono::seconds(60));
            say("resumed");
        });
    }
    QTimer::singleShot(0, [role] {
        if (role == QLatin1String("quits-with-work"))
            QCoreApplication::quit();
        if (!role.startsWith(QLatin1String("held")) || role == QLatin1String("held-after-read")) {
            say("ready");
            return;
        }
        say("held");
        std::this_thread::sleep_for(std::chrono::seconds(60));
        say("resumed");
    });
    const int status = QCoreApplication::exec();
    TerminationSignals::endingInOrder();
    say("quit");
    BackgroundTasks::waitForDone();
    return status;
}

class Child {
public:
    explicit Child(const QString &role, int boundMs = 0)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildRole), role);
        if (boundMs > 0)
            environment.insert(QString::fromLatin1(kChildBound), QString::number(boundMs));
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("noSuchTest")});
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool says(const char *line)
    {
        return QTest::qWaitFor(
            [&] {
                m_out += m_process.readAllStandardOutput();
                m_errors += m_process.readAllStandardError();
                return m_out.contains(line) || m_errors.contains(line);
            },
            120000);
    }
    void terminate() { ::kill(pid_t(m_process.processId()), SIGTERM); }
    void write(const QByteArray &bytes) { m_process.write(bytes); }
    bool ended()
    {
        const bool done = m_process.waitForFinished(120000);
        m_out += m_process.readAllStandardOutput();
        m_errors += m_process.readAllStandardError();
        return done && m_process.exitStatus() == QProcess::NormalExit;
    }
    int exitCode() const { return m_process.exitCode(); }
    QByteArray out() const { return m_out; }
    QByteArray errors() const { return m_errors; }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_errors;
};

} // namespace

class TerminationTest : public QObject {
    Q_OBJECT

private slots:
    void aFreeEventLoopQuitsInOrder()
    {
        Child child(QStringLiteral("free"));
        QVERIFY(child.says("ready"));
        child.terminate();
        QVERIFY(child.ended());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(child.out().contains("quit"));
    }

    // The event loop held up: the process ends while it still is, its quit never run.
    void aHeldUpEventLoopDoesNotHoldUpTheEnd()
    {
        Child child(QStringLiteral("held"));
        QVERIFY(child.says("held"));
        child.terminate();
        QVERIFY(child.ended());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!child.out().contains("resumed"), child.out().constData());
        QVERIFY(!child.out().contains("quit"));
    }

    // The loop read the request but is held up before it could end: the end still comes.
    void aQuitReadButHeldUpDoesNotHoldUpTheEnd()
    {
        Child child(QStringLiteral("held-after-read"));
        QVERIFY(child.says("ready"));
        child.terminate();
        QVERIFY(child.says("held"));
        QVERIFY(child.ended());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!child.out().contains("resumed"), child.out().constData());
        QVERIFY(!child.out().contains("quit"));
    }

    // Background work under way (a copy being saved, say) is waited for; then the end comes,
    // the event loop still held up.
    void workUnderWayIsWaitedFor()
    {
        Child child(QStringLiteral("held-with-work"));
        QVERIFY(child.says("held"));
        child.terminate();
        QVERIFY(child.says("ending once the work under way is done"));
        QVERIFY(!child.out().contains("work done"));
        child.write("finish\n");
        QVERIFY(child.ended());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(child.out().contains("work done"));
        QVERIFY2(!child.out().contains("resumed"), child.out().constData());
    }

    // Work that never ends (its line never comes) keeps no quit beyond its bound: the event loop
    // held up, the loop free and the work waited for after it, and a quit from inside alike.
    void workThatDoesNotEndIsCutShortAtTheBound_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("terminated");
        QTest::newRow("terminated, loop held up") << QStringLiteral("held-with-work") << true;
        QTest::newRow("terminated, loop free") << QStringLiteral("free-with-work") << true;
        QTest::newRow("quit from inside") << QStringLiteral("quits-with-work") << false;
    }

    void workThatDoesNotEndIsCutShortAtTheBound()
    {
        QFETCH(QString, role);
        QFETCH(bool, terminated);
        Child child(role, 300);
        if (terminated) {
            QVERIFY(child.says(role.startsWith(QLatin1String("held")) ? "held" : "ready"));
            child.terminate();
        }
        QVERIFY(child.ended());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!child.out().contains("work done"), child.out().constData());
        QVERIFY2(child.errors().contains("not waited for"), child.errors().constData());
        QVERIFY2(!child.out().contains("resumed"), child.out().constData());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString role = qEnvironmentVariable(kChildRole);
    if (!role.isEmpty())
        return runChild(role);
    TerminationTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_termination.moc"
