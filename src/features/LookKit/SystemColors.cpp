/*
 * Holds the named-colour table and serves it to QML through three objects. The singleton follows
 * ColorScheme and re-signals its changes as colorsChanged, while the two objects from inScheme are
 * pinned to light or dark and never signal. Every getter asks effectiveDark() and looks the name
 * up in color(name, dark).
 */
#include "features/LookKit/SystemColors.h"

#include "features/LookKit/ColorScheme.h"

#include <QJSEngine>

namespace {
QColor white(qreal alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(qreal alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}
} // namespace

// Blue and Accent share a case, so changing one changes both. Gray is the same in both schemes.
QColor SystemColors::color(Name name, bool dark)
{
    switch (name) {
    case Name::WindowBackground:
        return dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEC, 0xEC, 0xEC);
    case Name::Label:
        return dark ? white(0.85) : black(0.85);
    case Name::SecondaryLabel:
        // At 0.5 a light scheme's secondary text read at only 3.9:1 on cream and paper cards.
        return dark ? white(0.55) : black(0.6);
    case Name::TertiaryLabel:
        return dark ? white(0.25) : black(0.26);
    case Name::QuaternaryLabel:
        return dark ? white(0.1) : black(0.1);
    case Name::Gray:
        return QColor(0x8E, 0x8E, 0x93);
    case Name::Green:
        return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x34, 0xC7, 0x59);
    case Name::Orange:
        return dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
    case Name::Red:
        return dark ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
    case Name::Blue:
    case Name::Accent:
        return dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
    case Name::Purple:
        return dark ? QColor(0xBF, 0x5A, 0xF2) : QColor(0xAF, 0x52, 0xDE);
    case Name::Pink:
        return dark ? QColor(0xFF, 0x37, 0x5F) : QColor(0xFF, 0x2D, 0x55);
    case Name::Yellow:
        return dark ? QColor(0xFF, 0xD6, 0x0A) : QColor(0xFF, 0xCC, 0x00);
    case Name::Indigo:
        return dark ? QColor(0x5E, 0x5C, 0xE6) : QColor(0x58, 0x56, 0xD6);
    case Name::Separator:
        return dark ? white(0.1) : black(0.1);
    case Name::ControlBackground:
        return dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xFF, 0xFF, 0xFF);
    case Name::Placeholder:
        // A prompt is read before anything is typed: 4.5:1 on the fields' grounds, not 1.8:1.
        return dark ? white(0.55) : black(0.6);
    case Name::ThinMaterial:
        return dark ? QColor::fromRgbF(0.16f, 0.16f, 0.17f, 0.62f) : white(0.62);
    case Name::UltraThinMaterial:
        return dark ? QColor::fromRgbF(0.12f, 0.12f, 0.13f, 0.36f) : white(0.36);
    case Name::GroupedBackground:
        return dark ? white(0.05) : white(0.55);
    case Name::Control:
        return dark ? white(0.25) : QColor(0xFF, 0xFF, 0xFF);
    case Name::DestructiveText:
        return dark ? QColor(0xFF, 0x69, 0x61) : QColor(0xD7, 0x00, 0x15);
    }
    // This is reached only for a value outside the enumeration, such as one cast from an int, and
    // gives an invalid QColor.
    return {};
}

SystemColors *SystemColors::instance()
{
    // The object is built on the first call and never deleted, so every caller and every engine
    // gets the same one.
    static auto *colors = new SystemColors;
    return colors;
}

SystemColors *SystemColors::create(QQmlEngine *, QJSEngine *)
{
    SystemColors *colors = instance();
    // C++ ownership keeps a QML engine from deleting the shared object.
    QJSEngine::setObjectOwnership(colors, QJSEngine::CppOwnership);
    return colors;
}

SystemColors *SystemColors::inScheme(bool dark) const
{
    // These are built once and shared by every caller, whichever object the call is made on. The
    // fixed-scheme constructor makes no connection, so they never emit colorsChanged.
    static auto *light = new SystemColors(false);
    static auto *darkColors = new SystemColors(true);
    SystemColors *colors = dark ? darkColors : light;
    // An object returned from an invokable would otherwise fall to JavaScript ownership and could
    // be collected while other views still hold it.
    QJSEngine::setObjectOwnership(colors, QJSEngine::CppOwnership);
    return colors;
}

SystemColors::SystemColors()
{
    connect(ColorScheme::instance(), &ColorScheme::effectiveDarkChanged, this, &SystemColors::colorsChanged);
}

SystemColors::SystemColors(bool fixedDark) : m_fixedDark(fixedDark) {}

bool SystemColors::effectiveDark() const
{
    // A fixed scheme wins. Otherwise the scheme in force is read again on each call.
    return m_fixedDark.value_or(ColorScheme::instance()->effectiveDark());
}
