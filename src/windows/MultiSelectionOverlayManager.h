#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QPropertyAnimation;
class QQuickView;
class WindowShowGate;

// The small dark capsule centred on the pop-up panel's top edge that tells how many clips are
// selected and that Enter pastes them. The strip reports every selection count; the window
// manager hides the capsule with the panel and brings it back when the panel shows again.
class MultiSelectionOverlayManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;
    static constexpr int kWidthWithoutContent = 208;
    static constexpr int kFadeInMs = 120;
    static constexpr int kFadeOutMs = 100;

    static MultiSelectionOverlayManager &shared();

    // The strip's report after a selection change: below 2 hides the capsule (keeping the
    // count), anything else shows it with that count.
    void update(int count);
    // Shows the capsule with the last reported count when that is above 1.
    void restoreIfNeeded();
    // Hides the capsule; `resetCount` also forgets the last reported count.
    void hide(bool resetCount);
    // Shows the capsule with `count`, or changes the count of a capsule already shown.
    void show(int count);

    int currentCount() const { return m_currentCount; }
    int lastKnownCount() const { return m_lastKnownCount; }
    // The capsule's window; nullptr until it is first shown.
    QQuickView *panel() const { return m_panel; }

    // The capsule's two texts.
    static QString countText(int count);
    static QString message();

private:
    MultiSelectionOverlayManager() = default;
    void ensurePanel();
    void positionAboveMainPanel();
    void fadeTo(qreal opacity, int durationMs);

    QPointer<QQuickView> m_panel;
    QPointer<WindowShowGate> m_showGate;
    QPropertyAnimation *m_fade = nullptr;
    int m_currentCount = 0;
    int m_lastKnownCount = 0;
};
