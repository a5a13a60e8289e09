#pragma once

#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ThemeCopyMarks.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// How a card's copy mark is pressed and let go in a look test: the mark held while the test
// looks at it, then taken away by the kit's own timer, checked without a clock of the test's.
namespace theme {

// Presses `button` in `window` with the left button at its centre, as a user does.
inline void pressAtCentre(QQuickWindow *window, QQuickItem *button)
{
    QTest::mouseClick(window, Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
}

// Makes the copy marks of the presses that follow last an hour, so that a test looks at a
// marked card however long the machine takes to draw it. init() gives the kit's duration back.
inline void holdCopyMarks()
{
    ThemeCopyMarks::shared().setDuration(std::chrono::hours(1));
}

// Checks that the kit's own timer takes the copy mark of `card`'s clip away: `press` presses
// the card's copy button once more with the kit's duration, and the mark goes, not before that
// duration has passed (a timer never comes early; how late it comes is the machine's). With
// `pressAgain`, a second press follows at once: the mark still goes with the first press's
// reset, and the second's finds it gone and leaves it so. Timers of one length come in the
// order they were started whatever the load, which is what the second case waits on. `shows`,
// when given, tells whether the card shows the mark, and must right after each press.
inline void verifyKitTimerEndsCopyMark(QQuickItem *card, const std::function<void()> &press, bool pressAgain = false,
                                       const std::function<bool()> &shows = {})
{
    const std::chrono::milliseconds duration = ThemeCopyMarks::kDefaultDuration;
    ThemeCopyMarks &marks = ThemeCopyMarks::shared();
    marks.setDuration(duration);
    const QString uuid = card->property("clipRecord").value<ClipRecord>().uuid;
    QElapsedTimer sincePress;
    qint64 wentAt = -1;
    QObject watch;
    QObject::connect(&marks, &ThemeCopyMarks::markChanged, &watch, [&](const QString &changed) {
        if (changed == uuid && !marks.isMarked(uuid) && wentAt < 0)
            wentAt = sincePress.elapsed();
    });
    // Whether the mark still showed when each timer came, read as it comes.
    std::optional<bool> markedAfterFirstReset, markedAfterSecondReset;
    const auto timerOfTheMark = [&](QTimer &timer, std::optional<bool> &markedThen) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(duration);
        QObject::connect(&timer, &QTimer::timeout, &watch, [&] { markedThen = marks.isMarked(uuid); });
    };
    QTimer afterFirstReset, afterSecondReset;
    timerOfTheMark(afterFirstReset, markedAfterFirstReset);
    timerOfTheMark(afterSecondReset, markedAfterSecondReset);

    sincePress.start();
    press();
    afterFirstReset.start();
    QVERIFY(marks.isMarked(uuid));
    QVERIFY(!shows || shows());
    if (pressAgain) {
        press();
        afterSecondReset.start();
        QVERIFY(marks.isMarked(uuid));
        QVERIFY(!shows || shows());
    }
    QTRY_VERIFY(markedAfterFirstReset.has_value());
    QVERIFY2(!*markedAfterFirstReset, "the first press's reset takes the mark away");
    // A millisecond of rounding in the timer's start aside.
    QVERIFY2(wentAt >= duration.count() - 1, qPrintable(QStringLiteral("the mark went after %1 ms").arg(wentAt)));
    if (pressAgain) {
        QTRY_VERIFY(markedAfterSecondReset.has_value());
        QVERIFY(!*markedAfterSecondReset);
    }
    QVERIFY(!marks.isMarked(uuid));
}

} // namespace theme
