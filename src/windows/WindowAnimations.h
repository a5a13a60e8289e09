#pragma once

#include <QEasingCurve>

// The timing curves of the windows' fades and moves, as cubic Bézier curves.
class WindowAnimations {
public:
    static QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2);
    static QEasingCurve easeIn() { return cubic(0.42, 0, 1, 1); }
    static QEasingCurve easeOut() { return cubic(0, 0, 0.58, 1); }
    static QEasingCurve easeInOut() { return cubic(0.42, 0, 0.58, 1); }
};
