#include "app/QuellboxApp.h"

#include "core/Analytics.h"
#include "core/AppState.h"
#include "core/AutoPaste/DirectPasteStrategy.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Clipboard/SourceAppTracker.h"
#include "core/Database/AppDatabase.h"
#include "features/ThemeShared/AppStateForeign.h"
#include "platform/TerminationSignals.h"
#include "windows/WindowManager.h"

#include <QApplication>

void QuellboxApp::prepareProcess()
{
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
    // Installed before anything can paste; it lives as long as the process.
    PasteStrategyProvider::setCurrent(std::make_shared<DirectPasteStrategy>());
    ClipPasteboardService::setHidePanel([] { WindowManager::shared().hide(); });
}

int QuellboxApp::run()
{
    platform::TerminationSignals::quitApplicationOnTermination();
    AppDatabase::shared();
    Analytics::initialize();
    SourceAppTracker::shared().start();
    ClipboardMonitor::shared().start();
    // The one AppState of the process, shared by every view.
    auto *appState = new AppState(this);
    AppStateForeign::setInstance(appState);
    WindowManager::shared().setUp(
        QUrl(QStringLiteral("qrc:/qt/qml/Quellbox/features/ThemeShared/PlainClipHistoryView.qml")));
    // Until the hot key and the status item can open it, the panel shows once at start.
    WindowManager::shared().show();
    const int status = QApplication::exec();
    Analytics::flush();
    return status;
}
