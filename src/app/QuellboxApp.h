#pragma once

#include <QObject>

#include <chrono>
#include <memory>

class AppDelegate;

namespace platform {
class SingleInstance;
}

// The application object: makes sure only one copy runs, installs the paste strategy, hands
// the launch to AppDelegate and runs the event loop until the user quits.
class QuellboxApp : public QObject {
    Q_OBJECT
public:
    // The exit status when no clip store can be used (after a window said why).
    static constexpr int kStoreUnusableStatus = 1;
    // How long quitting waits for copies still being saved, and then for other changes to the
    // store under way (folder changes, deletions).
    static constexpr std::chrono::seconds kCaptureWaitOnQuit{10};
    // How long quitting waits for reading work under way (card pictures, desktop entries); the
    // program then ends without it.
    static constexpr std::chrono::milliseconds kWorkWaitOnQuit{1500};
    // How long a termination may wait for the event loop to take it up before the program
    // ends without it, when nothing of its own is under way (see endIfHeldUp).
    static constexpr std::chrono::milliseconds kHeldUpGrace{500};

    // Prepares the process before the QApplication exists (platform plug-in, window class).
    static void prepareProcess();

    QuellboxApp();
    ~QuellboxApp() override;

    // The program's exit status: 0 at once when another copy already runs (it was asked to
    // show its panel), kStoreUnusableStatus when no clip store can be used.
    int run();

private:
    void installPasteStrategy();
    // Waits a bounded time for the work under way (see kCaptureWaitOnQuit and kWorkWaitOnQuit),
    // else ends the process with `status` at once.
    static void endWork(int status);

    std::unique_ptr<platform::SingleInstance> m_singleInstance;
    std::unique_ptr<AppDelegate> m_delegate;
};
