#pragma once

#include <QObject>
#include <QString>

// Whether copies are being kept: follows the outcome of every save of a captured clip and
// tells the user, by a desktop notification, once when saves start failing (with the reason)
// and once when a save works again. Lives on the main thread; its two reports may come from
// any thread.
class SaveHealth : public QObject {
    Q_OBJECT
public:
    static SaveHealth &shared();

    // A save failed for `reason` (words for the user, such as "the disk is full").
    void saveFailed(const QString &reason);
    // A save worked.
    void saveSucceeded();

    // The notifications' texts.
    static QString failingSummary();
    static QString failingBody(const QString &reason);
    static QString recoveredSummary();
    static QString recoveredBody();

private:
    SaveHealth() = default;
    void apply(bool failed, const QString &reason);

    bool m_failing = false;
};
