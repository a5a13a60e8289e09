#include "core/AppNotifications.h"

#include <QCoreApplication>
#include <QThread>

AppNotifications &AppNotifications::shared()
{
    static AppNotifications *instance = [] {
        auto *notifications = new AppNotifications;
        // Queued emissions run on the thread the object lives on: make that the main thread,
        // whoever touched it first.
        if (QCoreApplication *application = QCoreApplication::instance())
            notifications->moveToThread(application->thread());
        return notifications;
    }();
    return *instance;
}

void AppNotifications::postClipboardDidChange(StoreChange change)
{
    QMetaObject::invokeMethod(
        this, [this, change] { emit clipboardDidChange(change); }, Qt::QueuedConnection);
}

void AppNotifications::postHistoryUpdateEnded()
{
    QMetaObject::invokeMethod(this, &AppNotifications::historyUpdateEnded, Qt::QueuedConnection);
}
