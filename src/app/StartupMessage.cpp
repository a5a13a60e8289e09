/*
 * Builds each startup message box on the heap with no parent, shows it without blocking, and lets
 * it delete itself once closed; the fatal variant also ends the event loop when dismissed.
 */
#include "app/StartupMessage.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace StartupMessage {

void notice(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quellbox"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("startupNotice"));
    box->show();
}

void fatal(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Quellbox"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("startupError"));
    // Queued, so quit reaches the application from the event loop after the box's finished signal
    // has returned.
    QObject::connect(box, &QMessageBox::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    box->show();
}

} // namespace StartupMessage
