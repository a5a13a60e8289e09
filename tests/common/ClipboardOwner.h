#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

// Starts tests/tools/clipboard-owner (or another owner tool), which takes the clipboard from
// a process of its own, and keeps track of the processes so a test can end them.
class ClipboardOwner {
public:
    // How long a wait on another process may last before the test gives up. Each wait ends as
    // soon as its event comes; the bound only has to hold on a machine loaded many times over
    // (a 100 MB text is made, offered and read across processes).
    static constexpr int kWaitLimitMs = 120000;

    ~ClipboardOwner() { stopAll(); }

    // Copies what `arguments` describe; false when the tool did not report "ready".
    bool copy(const QStringList &arguments, const QString &tool = QStringLiteral("clipboard-owner"))
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(QUELLBOX_TEST_TOOLS_DIR "/") + tool, arguments);
        if (!process->waitForStarted(kWaitLimitMs))
            return false;
        // Wait with the event loop running: our own clipboard must see the change. Making a
        // 100 MB text takes the tool several seconds on a busy machine.
        (void)QTest::qWaitFor([&] { return process->canReadLine() || process->state() == QProcess::NotRunning; },
                              kWaitLimitMs);
        const bool ready = process->canReadLine() && process->readLine().trimmed() == "ready";
        m_processes.push_back(std::move(process));
        return ready;
    }

    bool copyText(const QString &text) { return copy({QStringLiteral("--text"), text}); }

    // Waits for the next line the latest owner prints after "ready"; empty when none came.
    QString nextReport(int timeoutMs = kWaitLimitMs)
    {
        if (m_processes.empty())
            return {};
        QProcess &latest = *m_processes.back();
        (void)QTest::qWaitFor([&] { return latest.canReadLine() || latest.state() == QProcess::NotRunning; },
                              timeoutMs);
        return latest.canReadLine() ? QString::fromUtf8(latest.readLine()).trimmed() : QString();
    }

    // Tells the latest owner, held with --hold, to go on; false when it could not be told.
    bool letGo()
    {
        if (m_processes.empty())
            return false;
        QProcess &latest = *m_processes.back();
        return latest.write("go\n") == 3 && latest.waitForBytesWritten(kWaitLimitMs);
    }

    // Every line the latest owner prints from now until it ends.
    QStringList reportsUntilItEnds()
    {
        QStringList lines;
        for (QString line = nextReport(kWaitLimitMs); !line.isEmpty(); line = nextReport(kWaitLimitMs))
            lines.append(line);
        return lines;
    }

    void stopAll()
    {
        for (auto &process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(3000);
            }
        }
        m_processes.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
