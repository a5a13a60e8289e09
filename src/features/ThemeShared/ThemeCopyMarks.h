#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>

// The copy buttons' "copied" marks, held per clip uuid rather than per card, so a card the
// strip reuses for another clip never shows the mark of the clip it showed before. Every
// press marks the clip and schedules its own unmarking one duration later; the reset of an
// earlier press is not cancelled by a later one. Main thread only.
class ThemeCopyMarks : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultDuration{1500};

    static ThemeCopyMarks &shared();

    bool isMarked(const QString &uuid) const { return m_marked.contains(uuid); }
    void mark(const QString &uuid);

    std::chrono::milliseconds duration() const { return m_duration; }
    void setDuration(std::chrono::milliseconds duration) { m_duration = duration; }

signals:
    void markChanged(const QString &uuid);

private:
    ThemeCopyMarks() = default;

    QSet<QString> m_marked;
    std::chrono::milliseconds m_duration = kDefaultDuration;
};
