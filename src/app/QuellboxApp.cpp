#include "app/QuellboxApp.h"

#include "app/AppDelegate.h"
#include "app/StartupMessage.h"
#include "core/Analytics.h"
#include "core/AppState.h"
#include "core/AutoPaste/DirectPasteStrategy.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "core/Settings/SettingsManager.h"
#include "platform/BackgroundTasks.h"
#include "platform/Pasteboard.h"
#include "platform/ProcessMemory.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "windows/QuickRenderer.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>

void QuellboxApp::prepareProcess()
{
    platform::ProcessMemory::returnLargeBlocksToTheSystem();
    // The X11 services (front-most application, hot key, synthetic paste) need xcb.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Our windows carry this WM_CLASS instance name, which tells them apart from others'.
    qputenv("RESOURCE_NAME", "me.kelmor.quellbox");
    // Before the application object: the choice decides how Qt sets up the display.
    QuickRenderer::apply(QuickRenderer::choose());
    QCoreApplication::setOrganizationDomain(QStringLiteral("kelmor.me"));
    QCoreApplication::setApplicationName(QStringLiteral("Quellbox"));
}

QuellboxApp::QuellboxApp()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

QuellboxApp::~QuellboxApp() = default;

int QuellboxApp::run()
{
    m_singleInstance = std::make_unique<platform::SingleInstance>();
    if (m_singleInstance->claim() == platform::SingleInstance::Claim::HandedOver)
        return 0;

    platform::TerminationSignals::quitApplicationOnTermination();
    installPasteStrategy();
    // Whatever is wrong with the store, the user hears of it, and no history is thrown away.
    const AppDatabase::StartOutcome store = AppDatabase::openShared();
    if (platform::TerminationSignals::wasRequested())
        return 0;
    if (store.kind == AppDatabase::StartOutcome::Kind::Unusable) {
        StartupMessage::fatal(store.message());
        QApplication::exec();
        return kStoreUnusableStatus;
    }

    // Setting up the panel at start takes seconds on a loaded machine, and its first frame,
    // whose shaders compile on a software renderer, holds the event loop until it is drawn: a
    // session ending then would wait for both. With no copy, store change or settings file
    // write of ours under way, there is nothing to wait for. The monitor is asked only once it
    // is made, on this thread; before that it holds no copy.
    static std::atomic<const ClipboardMonitor *> monitor = nullptr;
    const SettingsManager *settings = &SettingsManager::shared();
    platform::TerminationSignals::endIfHeldUp(kHeldUpGrace, [settings] {
        const ClipboardMonitor *made = monitor.load();
        return (!made || made->capturesUnderWay() == 0) && platform::BackgroundTasks::isIdle() &&
               !settings->hasPendingSave();
    });

    m_delegate = std::make_unique<AppDelegate>();
    connect(m_singleInstance.get(), &platform::SingleInstance::showRequested, this,
            [] { WindowManager::shared().show(); });
    m_delegate->applicationDidFinishLaunching();
    monitor = &ClipboardMonitor::shared();
    if (store.kind == AppDatabase::StartOutcome::Kind::SetAside) {
        qCWarning(lcApp).noquote() << store.message();
        StartupMessage::notice(store.message());
    }

    const int status = QApplication::exec();
    platform::TerminationSignals::endingInOrder();
    // A copy already taken off the clipboard is still saved; one whose owner is still sending
    // it is not waited for, so no owner can keep the program from ending.
    platform::Pasteboard::general().stopReading();
    ClipboardMonitor::shared().waitForCaptures(kCaptureWaitOnQuit);
    Analytics::flush();
    endWork(status);
    return status;
}

void QuellboxApp::endWork(int status)
{
    // Changes to the store still under way are the user's and get as long as a copy being
    // saved; reading work (card pictures, desktop entries) gets a moment. Work that does not end
    // then (a file on a mount that stopped answering) cannot be stopped: the process ends
    // without waiting for it, so a logout never hangs. A write cut short is rolled back whole.
    const bool written = platform::BackgroundTasks::waitForDone(
        int(std::chrono::duration_cast<std::chrono::milliseconds>(kCaptureWaitOnQuit).count()));
    if (written && QThreadPool::globalInstance()->waitForDone(int(kWorkWaitOnQuit.count())))
        return;
    qCWarning(lcApp) << "Work still under way at quit is not waited for";
    std::fflush(nullptr);
    std::_Exit(status);
}

void QuellboxApp::installPasteStrategy()
{
    // Installed before anything can paste; it lives as long as the process. A second copy
    // that only hands over never gets here, so it starts no tracking of its own.
    PasteStrategyProvider::setCurrent(std::make_shared<DirectPasteStrategy>());
    ClipPasteboardService::setHidePanel([] { WindowManager::shared().hide(); });
}
