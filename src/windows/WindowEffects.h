#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;

// What the desktop can draw for our windows, for C++ and QML: `compositing` is true while a
// compositing manager runs, so translucent backgrounds, rounded window corners and opacity
// fades show; without one, windows draw an opaque, square-cornered fallback.
class WindowEffects : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool compositing READ isCompositing NOTIFY compositingChanged)
public:
    static WindowEffects &shared();
    static WindowEffects *create(QQmlEngine *, QJSEngine *);

    bool isCompositing() const;

    // Prepares a window that is not created yet: an alpha channel and a clear background when
    // a compositor runs, else the opaque fallback colour. Call before the first show().
    static void prepareWindow(QQuickWindow *window);

signals:
    void compositingChanged();

private:
    WindowEffects();
};
