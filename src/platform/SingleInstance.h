#pragma once

#include <QLoggingCategory>
#include <QObject>

Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance)

namespace platform {

// Keeps one running copy of the program per desktop session. The first copy owns the
// session-bus name "me.kelmor.quellbox" and answers "Show" calls on the object
// /me/kelmor/quellbox/Application; a later start finds the name taken, asks the owner to show
// its panel, and is told to exit.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "me.kelmor.quellbox.Application")
public:
    static constexpr const char *kServiceName = "me.kelmor.quellbox";
    static constexpr const char *kObjectPath = "/me/kelmor/quellbox/Application";
    static constexpr const char *kInterface = "me.kelmor.quellbox.Application";
    static constexpr int kHandOverTimeoutMs = 3000;

    enum class Claim {
        Primary,    // this copy owns the name (or there is no session bus to ask: it runs alone)
        HandedOver, // another copy runs and was asked to show its panel: exit now
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Claims the name, or hands over to the copy that has it.
    Claim claim();

public slots:
    // Called over D-Bus by a later start.
    Q_SCRIPTABLE void Show();

signals:
    // A later start asked this copy to show its panel.
    void showRequested();

private:
    bool m_registered = false;
};

} // namespace platform
