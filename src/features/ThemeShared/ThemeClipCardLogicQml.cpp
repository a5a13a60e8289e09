/*
 * Exposes ThemeClipCardLogic to QML as a singleton. Clips arrive as QVariants holding a
 * ClipRecord, JavaScript functions are wrapped as NumberFormatters, and file rows become maps
 * carrying an image URL from the file-icon provider. create() installs the theme image providers
 * on its engine before it hands out the instance.
 */
#include "features/ThemeShared/ThemeClipCardLogicQml.h"

#include "core/AppColorIndex.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeImageProviders.h"

#include <QQmlEngine>

namespace {

ThemeClipCardLogic::NumberFormatter jsFormatter(const QJSValue &function)
{
    // The JS value is captured by copy. A value that cannot be called, such as undefined, null or
    // a string, falls back to the plain number, so 42 gives "42"; the number is passed as a
    // double, as JavaScript numbers are.
    return [function](qint64 number) {
        if (!function.isCallable())
            return QString::number(number);
        return function.call({QJSValue(double(number))}).toString();
    };
}

} // namespace

ThemeClipCardLogicQml::ThemeClipCardLogicQml(QObject *parent) : QObject(parent) {}

ThemeClipCardLogicQml *ThemeClipCardLogicQml::create(QQmlEngine *engine, QJSEngine *)
{
    ThemeImageProviders::install(engine);
    return new ThemeClipCardLogicQml;
}

QString ThemeClipCardLogicQml::badgeText(const QVariant &clip, const QJSValue &imageFormatter,
                                         const QJSValue &textFormatter) const
{
    // A QVariant that holds no ClipRecord converts to a default-constructed record.
    return ThemeClipCardLogic::badgeText(clip.value<ClipRecord>(), jsFormatter(imageFormatter),
                                         jsFormatter(textFormatter));
}

QVariantMap ThemeClipCardLogicQml::fileView(const QVariant &clip) const
{
    const ThemeClipCardLogic::FileViewContent content = ThemeClipCardLogic::fileViewContent(clip.value<ClipRecord>());
    QVariantList rows;
    for (const ThemeClipCardLogic::FileViewRow &row : content.rows)
        rows.append(
            QVariantMap{{QStringLiteral("path"), row.path},
                        {QStringLiteral("name"), row.name},
                        {QStringLiteral("sizeText"), row.sizeText},
                        {QStringLiteral("iconName"), row.iconName},
                        {QStringLiteral("iconSource"),
                         QStringLiteral("image://%1/%2").arg(ThemeImageProviders::kFileIconProvider, row.iconName)}});
    return {{QStringLiteral("rows"), rows}, {QStringLiteral("moreText"), content.moreText}};
}

int ThemeClipCardLogicQml::appColorIndex(const QString &name) const
{
    return Color::appColorIndex(name);
}

QColor ThemeClipCardLogicQml::appColor(const QString &name) const
{
    // The colour goes through the same name-to-index lookup as appColorIndex, so the two always
    // agree.
    return Color::appColor(Color::appColorIndex(name));
}
