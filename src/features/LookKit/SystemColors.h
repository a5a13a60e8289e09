#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// The desktop's named colours, one fixed value per colour scheme, since a Qt style cannot be
// forced light or dark. Follows ColorScheme.effectiveDark; views take every named system
// colour (labels, window background, orange, accent, …) from here, never from the palette.
//
// A field or card whose ground keeps one colour in both schemes takes the named colours of the
// scheme that ground belongs to, whatever the scheme in force, from `inScheme(dark)`:
//
//     color: SystemColors.inScheme(false).placeholder   // a prompt on an always-cream field
//     labelColor: SystemColors.inScheme(true).label     // file names on an always-dark card
//
// A ground that follows the scheme takes the colours of the scheme in force (`SystemColors.x`).
class SystemColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool effectiveDark READ effectiveDark NOTIFY colorsChanged)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor label READ label NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryLabel READ tertiaryLabel NOTIFY colorsChanged)
    Q_PROPERTY(QColor quaternaryLabel READ quaternaryLabel NOTIFY colorsChanged)
    Q_PROPERTY(QColor gray READ gray NOTIFY colorsChanged)
    Q_PROPERTY(QColor green READ green NOTIFY colorsChanged)
    Q_PROPERTY(QColor orange READ orange NOTIFY colorsChanged)
    Q_PROPERTY(QColor red READ red NOTIFY colorsChanged)
    Q_PROPERTY(QColor blue READ blue NOTIFY colorsChanged)
    Q_PROPERTY(QColor purple READ purple NOTIFY colorsChanged)
    Q_PROPERTY(QColor pink READ pink NOTIFY colorsChanged)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY colorsChanged)
    Q_PROPERTY(QColor indigo READ indigo NOTIFY colorsChanged)
    Q_PROPERTY(QColor separator READ separator NOTIFY colorsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY colorsChanged)
    Q_PROPERTY(QColor controlBackground READ controlBackground NOTIFY colorsChanged)
    // Prompts drawn behind an empty field where the look names no colour of its own.
    Q_PROPERTY(QColor placeholder READ placeholder NOTIFY colorsChanged)
    // The translucent fills that stand for the thin and ultra-thin materials.
    Q_PROPERTY(QColor thinMaterial READ thinMaterial NOTIFY colorsChanged)
    Q_PROPERTY(QColor ultraThinMaterial READ ultraThinMaterial NOTIFY colorsChanged)
    Q_PROPERTY(QColor groupedBackground READ groupedBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor control READ control NOTIFY colorsChanged)
    Q_PROPERTY(QColor destructiveText READ destructiveText NOTIFY colorsChanged)

public:
    enum class Name {
        WindowBackground,
        Label,
        SecondaryLabel,
        TertiaryLabel,
        QuaternaryLabel,
        Gray,
        Green,
        Orange,
        Red,
        Blue,
        Purple,
        Pink,
        Yellow,
        Indigo,
        Separator,
        Accent,
        ControlBackground,
        Placeholder,
        ThinMaterial,
        UltraThinMaterial,
        // The boxes of a grouped settings form, over the window background.
        GroupedBackground,
        // The face of push buttons, pop-up buttons and the shortcut recorder.
        Control,
        // The title of a destructive button, on the control background: the red darkened (light)
        // or lightened (dark) until it reads at 4.5:1 or better, which the plain red does not.
        DestructiveText,
    };

    // The table itself.
    static QColor color(Name name, bool dark);

    static SystemColors *instance();
    // Every named colour of the dark (true) or light scheme, whatever the scheme in force.
    Q_INVOKABLE SystemColors *inScheme(bool dark) const;
    static SystemColors *create(QQmlEngine *, QJSEngine *);

    bool effectiveDark() const;
    QColor windowBackground() const { return color(Name::WindowBackground); }
    QColor label() const { return color(Name::Label); }
    QColor secondaryLabel() const { return color(Name::SecondaryLabel); }
    QColor tertiaryLabel() const { return color(Name::TertiaryLabel); }
    QColor quaternaryLabel() const { return color(Name::QuaternaryLabel); }
    QColor gray() const { return color(Name::Gray); }
    QColor green() const { return color(Name::Green); }
    QColor orange() const { return color(Name::Orange); }
    QColor red() const { return color(Name::Red); }
    QColor blue() const { return color(Name::Blue); }
    QColor purple() const { return color(Name::Purple); }
    QColor pink() const { return color(Name::Pink); }
    QColor yellow() const { return color(Name::Yellow); }
    QColor indigo() const { return color(Name::Indigo); }
    QColor separator() const { return color(Name::Separator); }
    QColor accent() const { return color(Name::Accent); }
    QColor controlBackground() const { return color(Name::ControlBackground); }
    QColor placeholder() const { return color(Name::Placeholder); }
    QColor thinMaterial() const { return color(Name::ThinMaterial); }
    QColor ultraThinMaterial() const { return color(Name::UltraThinMaterial); }
    QColor groupedBackground() const { return color(Name::GroupedBackground); }
    QColor control() const { return color(Name::Control); }
    QColor destructiveText() const { return color(Name::DestructiveText); }

signals:
    void colorsChanged();

private:
    SystemColors();
    explicit SystemColors(bool fixedDark);
    QColor color(Name name) const { return color(name, effectiveDark()); }

    // Set for the colours of one scheme; unset for those of the scheme in force.
    std::optional<bool> m_fixedDark;
};
