#include "app/QuellboxApp.h"

#include "app/AppDelegate.h"
#include "app/StartupMessage.h"
#include "core/Analytics.h"
#include "core/AppState.h"
#include "core/AutoPaste/DirectPasteStrategy.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Database/AppDatabase.h"
#include "platform/ProcessMemory.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "windows/WindowManager.h"

#include <QApplication>

void QuellboxApp::prepareProcess()
{
    platform::ProcessMemory::returnLargeBlocksToTheSystem();
    // The X11 services (front-most application, hot key, synthetic paste) need xcb.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Our windows carry this WM_CLASS instance name, which tells them apart from others'.
    qputenv("RESOURCE_NAME", "me.kelmor.quellbox");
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
    if (store.kind == AppDatabase::StartOutcome::Kind::Unusable) {
        StartupMessage::fatal(store.message());
        QApplication::exec();
        return kStoreUnusableStatus;
    }

    m_delegate = std::make_unique<AppDelegate>();
    connect(m_singleInstance.get(), &platform::SingleInstance::showRequested, this,
            [] { WindowManager::shared().show(); });
    m_delegate->applicationDidFinishLaunching();
    if (store.kind == AppDatabase::StartOutcome::Kind::SetAside) {
        qCWarning(lcApp).noquote() << store.message();
        StartupMessage::notice(store.message());
    }

    const int status = QApplication::exec();
    // A copy made just before quitting is still saved.
    ClipboardMonitor::shared().waitForCaptures(kCaptureWaitOnQuit);
    Analytics::flush();
    return status;
}

void QuellboxApp::installPasteStrategy()
{
    // Installed before anything can paste; it lives as long as the process. A second copy
    // that only hands over never gets here, so it starts no tracking of its own.
    PasteStrategyProvider::setCurrent(std::make_shared<DirectPasteStrategy>());
    ClipPasteboardService::setHidePanel([] { WindowManager::shared().hide(); });
}
