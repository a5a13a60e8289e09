#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

// Whether synthetic key events (the paste) can be posted, polled every two seconds while the
// General settings tab is on screen and idle otherwise. The trust comes from the display's
// key poster unless a test gives a source of its own. Main thread only.
class AccessibilityMonitor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The General settings tab owns its monitor.")
    Q_PROPERTY(bool isGranted READ isGranted NOTIFY isGrantedChanged)

public:
    using TrustSource = std::function<bool()>;
    static constexpr std::chrono::milliseconds kPollInterval{2000};

    explicit AccessibilityMonitor(QObject *parent = nullptr);

    bool isGranted() const { return m_isGranted; }
    bool isPolling() const { return m_timer.isActive(); }

    // Reads the trust at once, then every poll interval until stopPolling().
    void startPolling();
    // Stops the poll; isGranted keeps its last value.
    void stopPolling();

    void setTrustSource(TrustSource source);
    void setPollInterval(std::chrono::milliseconds interval);

signals:
    void isGrantedChanged();

private:
    void poll();

    TrustSource m_trustSource;
    QTimer m_timer;
    bool m_isGranted = false;
};
