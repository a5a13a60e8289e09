#pragma once

#include <QLoggingCategory>
#include <QObject>

Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance)

namespace platform {

// Keeps one running copy of the program per desktop session. The first copy owns the
// session-bus name "me.kelmor.quellbox" and answers "Show" and "Quit" calls on the object
// /me/kelmor/quellbox/Application; a later start finds the name taken, asks the owner to show
// its panel, and is told to exit. `quellbox --quit` asks the owner to quit instead.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "me.kelmor.quellbox.Application")
public:
    static constexpr const char *kServiceName = "me.kelmor.quellbox";
    static constexpr const char *kObjectPath = "/me/kelmor/quellbox/Application";
    static constexpr const char *kInterface = "me.kelmor.quellbox.Application";
    static constexpr int kHandOverTimeoutMs = 3000;
    // How long askToQuit() waits for the running copy to end once it has agreed to.
    static constexpr int kQuitWaitMs = 10000;

    enum class Claim {
        Primary,    // this copy owns the name (or there is no session bus to ask: it runs alone)
        HandedOver, // another copy runs and was asked to show its panel: exit now
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Claims the name, or hands over to the copy that has it.
    Claim claim();

    // How askToQuit() went.
    enum class QuitAnswer {
        Ended,      // the running copy quit
        NotRunning, // no copy runs (or there is no session bus to ask)
        NoAnswer,   // a copy holds the name but did not answer, or did not end in time
    };
    // Asks the copy that runs to quit, as its status menu's Quit does, and waits for it to end
    // (at most kHandOverTimeoutMs for its answer and kQuitWaitMs for its end). Never claims the
    // name itself.
    static QuitAnswer askToQuit();

public slots:
    // Called over D-Bus by a later start.
    Q_SCRIPTABLE void Show();
    // Called over D-Bus by `quellbox --quit`.
    Q_SCRIPTABLE void Quit();

signals:
    // A later start asked this copy to show its panel.
    void showRequested();
    // `quellbox --quit` asked this copy to quit.
    void quitRequested();

private:
    bool m_registered = false;
};

} // namespace platform
