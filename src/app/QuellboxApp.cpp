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
#include "platform/PrivateFiles.h"
#include "platform/ProcessMemory.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "windows/QuickRenderer.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <climits>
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
    if (QCoreApplication::arguments().contains(QLatin1String(kQuitArgument)))
        return quitRunningCopy();
    m_singleInstance = std::make_unique<platform::SingleInstance>();
    if (m_singleInstance->claim() == platform::SingleInstance::Claim::HandedOver)
        return 0;

    platform::TerminationSignals::quitApplicationOnTermination();
    // The history is private text: what an earlier version left open to others is closed first.
    platform::PrivateFiles::narrowProgramFiles();
    installPasteStrategy();
    // An update of the store that went on beside the start and then failed is told as a start
    // that failed so would tell it.
    AppDatabase::setLateOutcomeHandler([](const AppDatabase::StartOutcome &late) {
        if (late.kind == AppDatabase::StartOutcome::Kind::SetAside) {
            qCWarning(lcApp).noquote() << late.message();
            StartupMessage::notice(late.message());
        } else if (late.kind == AppDatabase::StartOutcome::Kind::Unusable) {
            StartupMessage::fatal(late.message());
        }
    });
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
    // is made, on this thread; before that it holds no copy. Whatever is under way, the quit
    // takes kQuitBound at most.
    static std::atomic<const ClipboardMonitor *> monitor = nullptr;
    const SettingsManager *settings = &SettingsManager::shared();
    platform::TerminationSignals::endIfHeldUp(kHeldUpGrace, kQuitBound, [settings] {
        const ClipboardMonitor *made = monitor.load();
        return (!made || made->capturesUnderWay() == 0) && platform::BackgroundTasks::isIdle() &&
               !settings->hasPendingSave();
    });

    m_delegate = std::make_unique<AppDelegate>();
    connect(m_singleInstance.get(), &platform::SingleInstance::showRequested, this,
            [] { WindowManager::shared().show(); });
    connect(m_singleInstance.get(), &platform::SingleInstance::quitRequested, m_delegate.get(), &AppDelegate::menuQuit);
    m_delegate->applicationDidFinishLaunching();
    monitor = &ClipboardMonitor::shared();
    if (store.kind == AppDatabase::StartOutcome::Kind::SetAside) {
        qCWarning(lcApp).noquote() << store.message();
        StartupMessage::notice(store.message());
    }

    const int status = QApplication::exec();
    platform::TerminationSignals::endingInOrder(status);
    // A copy already taken off the clipboard is still saved; one whose owner is still sending
    // it is not waited for, so no owner can keep the program from ending.
    platform::Pasteboard::general().stopReading();
    ClipboardMonitor::shared().waitForCaptures(platform::TerminationSignals::timeLeft());
    Analytics::flush(std::min(platform::TerminationSignals::timeLeft(), kAnalyticsFlushOnQuit));
    endWork(status);
    return status;
}

void QuellboxApp::endWork(int status)
{
    // Changes to the store still under way, then reading work (card pictures, desktop entries),
    // get what is left of the quit's time. Work that does not end then (a machine loaded many
    // times over, a file on a mount that stopped answering) is not waited for: the process ends
    // without it, so a logout never hangs. A store write cut short is rolled back whole, a file
    // is replaced whole or not at all.
    const auto msecsLeft = [] {
        return int(std::min<qint64>(platform::TerminationSignals::timeLeft().count(), INT_MAX));
    };
    if (platform::BackgroundTasks::waitForDone(msecsLeft()) && QThreadPool::globalInstance()->waitForDone(msecsLeft()))
        return;
    qCWarning(lcApp) << "Work still under way at quit is not waited for";
    std::fflush(nullptr);
    std::_Exit(status);
}

int QuellboxApp::quitRunningCopy()
{
    switch (platform::SingleInstance::askToQuit()) {
    case platform::SingleInstance::QuitAnswer::Ended:
        qCInfo(lcApp) << "Quellbox has quit";
        return 0;
    case platform::SingleInstance::QuitAnswer::NotRunning:
        qCInfo(lcApp) << "Quellbox is not running";
        return 0;
    case platform::SingleInstance::QuitAnswer::NoAnswer:
        break;
    }
    return kQuitUnansweredStatus;
}

void QuellboxApp::installPasteStrategy()
{
    // Installed before anything can paste; it lives as long as the process. A second copy
    // that only hands over never gets here, so it starts no tracking of its own.
    PasteStrategyProvider::setCurrent(std::make_shared<DirectPasteStrategy>());
    ClipPasteboardService::setHidePanel([] { WindowManager::shared().hide(); });
}
