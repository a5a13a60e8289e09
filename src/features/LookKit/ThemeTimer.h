#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

// A timer for the views, kept on the event loop and not on the animation clock. Qt Quick's Timer
// is a pause in the animation clock; one started in the turn in which the last animation ends
// finds that clock's queued stop still to come, which then stops the clock twice (Qt warns
// "driver is not running") and takes away the wake-up the pause relied on.
class ThemeTimer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool repeat READ repeat WRITE setRepeat NOTIFY repeatChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit ThemeTimer(QObject *parent = nullptr);

    int interval() const;
    void setInterval(int interval);
    bool repeat() const;
    void setRepeat(bool repeat);
    bool running() const;
    void setRunning(bool running);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void restart();

    void classBegin() override;
    void componentComplete() override;

signals:
    void intervalChanged();
    void repeatChanged();
    void runningChanged();
    void triggered();

private:
    void fire();
    void applyRunning();

    QTimer m_timer;
    bool m_running = false;
    bool m_complete = true;
};
