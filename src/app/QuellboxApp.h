#pragma once

#include <QObject>

#include <chrono>
#include <memory>

class AppDelegate;

namespace platform {
class SingleInstance;
}

// The application object: makes sure only one copy runs, installs the paste strategy, hands
// the launch to AppDelegate and runs the event loop until the user quits. Started with
// `--quit`, it asks the copy that runs to quit instead, and ends when that copy has.
class QuellboxApp : public QObject {
    Q_OBJECT
public:
    // The exit status when no clip store can be used (after a window said why).
    static constexpr int kStoreUnusableStatus = 1;
    // The argument that asks the running copy to quit, and the exit status when it did not.
    static constexpr const char *kQuitArgument = "--quit";
    static constexpr int kQuitUnansweredStatus = 1;
    // How long a quit may take at most, from the termination (or the end of the event loop) to
    // the end of the process, whatever is under way: copies still being saved, changes to the
    // store, reading work. A session ending the program gets its end within two seconds, on a
    // machine loaded many times over too.
    static constexpr std::chrono::milliseconds kQuitBound{1500};
    // How long a termination may wait for the event loop to take it up before the program
    // ends without it, when nothing of its own is under way (see endIfHeldUp).
    static constexpr std::chrono::milliseconds kHeldUpGrace{500};
    // How long the analytics' last batch may take to go out at quit.
    static constexpr std::chrono::milliseconds kAnalyticsFlushOnQuit{1000};

    // Prepares the process before the QApplication exists (platform plug-in, window class).
    static void prepareProcess();

    QuellboxApp();
    ~QuellboxApp() override;

    // The program's exit status: 0 at once when another copy already runs (it was asked to
    // show its panel), kStoreUnusableStatus when no clip store can be used; with `--quit`, 0
    // once the running copy has ended or when none runs, kQuitUnansweredStatus otherwise.
    int run();

private:
    void installPasteStrategy();
    // `--quit`: 0 once the running copy has ended, or when none runs.
    static int quitRunningCopy();
    // Waits for the work under way for what is left of kQuitBound, else ends the process with
    // `status` at once.
    static void endWork(int status);

    std::unique_ptr<platform::SingleInstance> m_singleInstance;
    std::unique_ptr<AppDelegate> m_delegate;
};
