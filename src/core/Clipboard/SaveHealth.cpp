/*
 * Follows whether saves of captured clips fail and shows a desktop notification only when that
 * state flips between failing and working. Both reports queue a call to apply() onto the object's
 * own thread, which shared() makes the application's thread, so m_failing is read and written
 * there alone.
 */
#include "core/Clipboard/SaveHealth.h"

#include "platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QThread>

// Made on the first call and never deleted; it is moved to the application's thread only when the
// application object already exists, so that queued reports run there.
SaveHealth &SaveHealth::shared()
{
    static SaveHealth *const instance = [] {
        auto *health = new SaveHealth;
        if (QCoreApplication *application = QCoreApplication::instance())
            health->moveToThread(application->thread());
        return health;
    }();
    return *instance;
}

void SaveHealth::saveFailed(const QString &reason)
{
    // The reason is captured by value so it outlives the caller. The queued call lets a background
    // saver report without touching m_failing from its own thread.
    QMetaObject::invokeMethod(
        this, [this, reason] { apply(true, reason); }, Qt::QueuedConnection);
}

void SaveHealth::saveSucceeded()
{
    QMetaObject::invokeMethod(
        this, [this] { apply(false, QString()); }, Qt::QueuedConnection);
}

void SaveHealth::apply(bool failed, const QString &reason)
{
    // Only a change of state notifies: three failures in a row give one failing notification, and
    // a success while not failing gives none. The flag starts false, so the first success of a run
    // shows nothing.
    if (failed == m_failing)
        return;
    m_failing = failed;
    if (failed)
        platform::DesktopNotifications::show(failingSummary(), failingBody(reason));
    else
        platform::DesktopNotifications::show(recoveredSummary(), recoveredBody());
}

QString SaveHealth::failingSummary()
{
    return tr("Copies are not being kept");
}

QString SaveHealth::failingBody(const QString &reason)
{
    return tr("Quellbox cannot save what you copy to its clip history: %1. It tries again with every copy.")
        .arg(reason);
}

QString SaveHealth::recoveredSummary()
{
    return tr("Copies are kept again");
}

QString SaveHealth::recoveredBody()
{
    return tr("Quellbox saves what you copy to its clip history again.");
}
