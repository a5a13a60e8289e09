/*
 * Blends values and colours for QML looks: number is plain linear interpolation, color mixes each
 * RGBA channel with a clamped amount, and withAlpha replaces alpha. look ties these together: it
 * finds one named property on the idle, hover and selected look objects, checks that all three
 * hold it as colours or all as numbers, then mixes idle towards hover and the result towards
 * selected. Errors are thrown into the JS engine given to create.
 */
#include "features/LookKit/ThemeMix.h"

#include <QJSEngine>
#include <QMetaProperty>

#include <algorithm>
#include <optional>

namespace {

// The property of one state's look, or nothing where the look is not an object or lacks it.
std::optional<QMetaProperty> lookProperty(const QJSValue &look, const QString &name)
{
    // Plain JS objects, numbers, null and undefined give no QObject here, so only QObject-backed
    // looks pass.
    const QObject *object = look.toQObject();
    if (!object)
        return std::nullopt;
    const int index = object->metaObject()->indexOfProperty(name.toUtf8().constData());
    // An unknown name gives an index of -1.
    if (index < 0)
        return std::nullopt;
    return object->metaObject()->property(index);
}

} // namespace

// The engine is kept only so look can throw script errors.
ThemeMix::ThemeMix(QJSEngine *engine) : m_engine(engine) {}

ThemeMix *ThemeMix::create(QQmlEngine *, QJSEngine *engine)
{
    return new ThemeMix(engine);
}

qreal ThemeMix::number(qreal from, qreal to, qreal amount)
{
    // Not clamped: number(10, 20, 1.2) gives 22.
    return from + (to - from) * amount;
}

QColor ThemeMix::color(const QColor &from, const QColor &to, qreal amount)
{
    // An amount of 1.3 becomes 1, giving `to` exactly.
    const qreal t = std::clamp(amount, 0.0, 1.0);
    // Converted so colours given as HSV, HSL or CMYK are mixed channel by channel in RGB, not
    // through their hue.
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    // Channels mix unpremultiplied: opaque red (1, 0, 0, 1) to transparent black (0, 0, 0, 0) at
    // 0.5 gives (0.5, 0, 0, 0.5).
    return QColor::fromRgbF(float(number(a.redF(), b.redF(), t)), float(number(a.greenF(), b.greenF(), t)),
                            float(number(a.blueF(), b.blueF(), t)), float(number(a.alphaF(), b.alphaF(), t)));
}

QColor ThemeMix::withAlpha(const QColor &color, qreal alpha)
{
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF(), float(std::clamp(alpha, 0.0, 1.0)));
}

QVariant ThemeMix::look(const QJSValue &idle, const QJSValue &hover, const QJSValue &selected, qreal hoverAmount,
                        qreal selectionAmount, const QString &name) const
{
    // A null or undefined hover makes idle stand in for it, and hoverAmount is then ignored.
    const bool hasHover = !hover.isNull() && !hover.isUndefined();
    const std::optional<QMetaProperty> idleProperty = lookProperty(idle, name);
    const std::optional<QMetaProperty> hoverProperty = hasHover ? lookProperty(hover, name) : idleProperty;
    const std::optional<QMetaProperty> selectedProperty = lookProperty(selected, name);
    // Throws a TypeError into the engine and gives an empty QVariant, which look returns at once.
    const auto fail = [&](const QString &why) {
        m_engine->throwError(QJSValue::TypeError, QStringLiteral("ThemeMix.look(\"%1\"): %2").arg(name, why));
        return QVariant();
    };
    // Checked in the order idle, hover, selected, so the message names the first look lacking the
    // property.
    if (!idleProperty)
        return fail(QStringLiteral("the idle look has no such property"));
    if (!hoverProperty)
        return fail(QStringLiteral("the hover look has no such property"));
    if (!selectedProperty)
        return fail(QStringLiteral("the selected look has no such property"));

    // Read through the engine, not the meta-object, so a binding that asks for a look follows
    // its values as they change (a scheme turning dark, a palette colour arriving).
    const QJSValue idleValue = idle.property(name);
    const QJSValue hoverValue = hasHover ? hover.property(name) : idleValue;
    const QJSValue selectedValue = selected.property(name);

    const auto isColor = [](const QMetaProperty &property) {
        return property.metaType() == QMetaType::fromType<QColor>();
    };
    // All three must be typed QColor; a colour in one look and a number in another fails both this
    // and the number check.
    if (isColor(*idleProperty) && isColor(*hoverProperty) && isColor(*selectedProperty)) {
        const auto colorOf = [](const QJSValue &value) { return value.toVariant().value<QColor>(); };
        const QColor unselected =
            hasHover ? color(colorOf(idleValue), colorOf(hoverValue), hoverAmount) : colorOf(idleValue);
        // With selectionAmount 1 the result is the selected colour, whatever hoverAmount is:
        // selected wins.
        return color(unselected, colorOf(selectedValue), selectionAmount);
    }
    const auto isNumber = [](const QMetaProperty &property) {
        const QMetaType type = property.metaType();
        // int counts as a number, so an int property can mix to a fractional result.
        return type == QMetaType::fromType<double>() || type == QMetaType::fromType<float>() ||
               type == QMetaType::fromType<int>();
    };
    if (isNumber(*idleProperty) && isNumber(*hoverProperty) && isNumber(*selectedProperty)) {
        const qreal unselected =
            hasHover ? number(idleValue.toNumber(), hoverValue.toNumber(), hoverAmount) : idleValue.toNumber();
        return number(unselected, selectedValue.toNumber(), selectionAmount);
    }
    // A string or other type held alike in all three looks also ends here.
    return fail(QStringLiteral("the looks hold it as neither numbers nor colours alike"));
}
