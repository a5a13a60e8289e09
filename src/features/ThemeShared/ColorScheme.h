#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QPalette;
class QQmlEngine;

// Whether the views draw in the dark scheme: the settings' `theme` "dark" or "light" forces
// it; any other value follows the desktop, which counts as dark when its window colour is
// darker than its text colour. Views read `effectiveDark` wherever they pick a scheme.
class ColorScheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool effectiveDark READ effectiveDark NOTIFY effectiveDarkChanged)

public:
    static ColorScheme *instance();
    static ColorScheme *create(QQmlEngine *, QJSEngine *);

    // The rule itself, for a settings value and a desktop palette. Exact, case-sensitive.
    static bool effectiveDark(const QString &themeSetting, const QPalette &palette);

    bool effectiveDark() const;

signals:
    void effectiveDarkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ColorScheme();
    void reevaluate();

    bool m_effectiveDark = false;
};
