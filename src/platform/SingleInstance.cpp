/*
 * Decides on the desktop session bus whether this process is the program's first running copy, and
 * lets later starts reach that copy. claim() exports this object first and then tries to own the
 * well-known name without queueing. If the name is taken, it withdraws the object and makes a
 * blocking Show call to the owner. The destructor releases the name and object only when claim()
 * won them. The static askToQuit() resolves the name to its owner's unique name, calls Quit there,
 * and then polls until that unique name leaves the bus.
 */
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

Q_LOGGING_CATEGORY(lcSingleInstance, "me.kelmor.quellbox.SingleInstance", QtInfoMsg)

namespace platform {

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    // m_registered is set only where claim() took the name, so a copy that ran without a bus or
    // lost the name leaves the bus as it found it.
    if (m_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QLatin1String(kServiceName));
        bus.unregisterObject(QLatin1String(kObjectPath));
    }
}

SingleInstance::Claim SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no bus there is nothing to compare against, so this copy runs as Primary; two starts
    // without a bus would both run.
    if (!bus.isConnected()) {
        qCWarning(lcSingleInstance) << "No D-Bus session bus: cannot tell whether Quellbox already runs";
        return Claim::Primary;
    }
    // The object is in place before the name is taken, so a start that finds the name can
    // always reach it.
    if (!bus.registerObject(QLatin1String(kObjectPath), this, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcSingleInstance) << "Cannot register the D-Bus object" << kObjectPath;
        // Primary here also leaves m_registered false, so the destructor unregisters nothing.
        return Claim::Primary;
    }
    // DontQueueService makes the request fail at once instead of waiting in line for the name, and
    // DontAllowReplacement keeps a later start from taking it over. Any answer other than
    // ServiceRegistered leads to the hand-over below.
    if (bus.interface()
            ->registerService(QLatin1String(kServiceName), QDBusConnectionInterface::DontQueueService,
                              QDBusConnectionInterface::DontAllowReplacement)
            .value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = true;
        return Claim::Primary;
    }
    // This copy will serve no calls, so its object is withdrawn; the Show call goes to the
    // well-known name and reaches whoever owns it.
    bus.unregisterObject(QLatin1String(kObjectPath));

    QDBusMessage request = QDBusMessage::createMethodCall(QLatin1String(kServiceName), QLatin1String(kObjectPath),
                                                          QLatin1String(kInterface), QStringLiteral("Show"));
    const QDBusMessage reply = bus.call(request, QDBus::Block, kHandOverTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCWarning(lcSingleInstance).noquote() << "Quellbox already runs but did not answer:" << reply.errorMessage();
    else
        qCInfo(lcSingleInstance) << "Quellbox already runs; asked it to show its panel";
    // HandedOver is returned even when the Show call failed, so the caller exits either way.
    return Claim::HandedOver;
}

void SingleInstance::Show()
{
    // Nothing is shown here; what appears depends on what is connected to showRequested.
    emit showRequested();
}

void SingleInstance::Quit()
{
    qCInfo(lcSingleInstance) << "Asked to quit by quellbox --quit";
    emit quitRequested();
}

SingleInstance::QuitAnswer SingleInstance::askToQuit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // No bus and no owner are both reported as NotRunning.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QLatin1String(kServiceName)).value())
        return QuitAnswer::NotRunning;
    // The owner's unique name: the running copy, not a later one that takes the name over.
    const QString owner = bus.interface()->serviceOwner(QLatin1String(kServiceName)).value();
    if (owner.isEmpty())
        return QuitAnswer::NotRunning;
    QDBusMessage request = QDBusMessage::createMethodCall(owner, QLatin1String(kObjectPath), QLatin1String(kInterface),
                                                          QStringLiteral("Quit"));
    const QDBusMessage reply = bus.call(request, QDBus::Block, kHandOverTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcSingleInstance).noquote() << "Quellbox runs but did not answer:" << reply.errorMessage();
        return QuitAnswer::NoAnswer;
    }
    // A process's unique name goes with its connection, when it has ended.
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms, so with kQuitWaitMs at 10000 about 500 checks pass before NoAnswer.
    while (bus.interface()->isServiceRegistered(owner).value()) {
        if (waited.elapsed() > kQuitWaitMs) {
            qCWarning(lcSingleInstance) << "Quellbox was asked to quit but still runs";
            return QuitAnswer::NoAnswer;
        }
        QThread::msleep(20);
    }
    return QuitAnswer::Ended;
}

} // namespace platform
