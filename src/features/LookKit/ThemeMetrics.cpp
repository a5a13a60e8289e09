/*
 * Serves the chosen theme's metrics to QML through one process-wide object, caching nothing: each
 * getter asks ThemeManager's current theme at the moment it is read. The constructor turns every
 * settings change into metricsChanged, so every bound property reads again. create hands QML the
 * same object instance() returns and keeps it in C++ ownership.
 */
#include "features/LookKit/ThemeMetrics.h"

#include "core/Settings/SettingsManager.h"
#include "core/ThemeManager.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace {

// Wraps each colour in a QVariant in the same order; an empty list gives an empty list.
QVariantList toVariantList(const QList<QColor> &colors)
{
    QVariantList list;
    for (const QColor &color : colors)
        list.append(color);
    return list;
}

} // namespace

ThemeMetrics::ThemeMetrics()
{
    // No check of which setting changed: any change, theme or not, makes every metric read again.
    connect(&SettingsManager::shared(), &SettingsManager::settingsChanged, this, &ThemeMetrics::metricsChanged);
}

ThemeMetrics *ThemeMetrics::instance()
{
    // Never destroyed, like the settings it reads, so no exit-order questions arise.
    static ThemeMetrics *const metrics = [] {
        auto *created = new ThemeMetrics;
        // Moved to the application's thread so its connections are served there even when it is
        // first asked for from another thread; before a QCoreApplication exists it stays where it
        // was made.
        if (QCoreApplication *application = QCoreApplication::instance())
            created->moveToThread(application->thread());
        return created;
    }();
    return metrics;
}

ThemeMetrics *ThemeMetrics::create(QQmlEngine *, QJSEngine *)
{
    ThemeMetrics *metrics = instance();
    // Without this the engine would own an object a singleton factory returns and could delete it,
    // leaving instance() pointing at freed memory.
    QJSEngine::setObjectOwnership(metrics, QJSEngine::CppOwnership);
    return metrics;
}

QVariantList ThemeMetrics::swatchColors() const
{
    return toVariantList(ThemeManager::currentTheme()->swatchColors());
}

qreal ThemeMetrics::windowTopPadding() const
{
    return ThemeManager::currentTheme()->windowTopPadding();
}

qreal ThemeMetrics::controlBarHeight() const
{
    return ThemeManager::currentTheme()->controlBarHeight();
}

qreal ThemeMetrics::controlBarPaddingLeft() const
{
    return ThemeManager::currentTheme()->controlBarPaddingLeft();
}

qreal ThemeMetrics::controlBarPaddingRight() const
{
    return ThemeManager::currentTheme()->controlBarPaddingRight();
}

qreal ThemeMetrics::collectionInsetTop() const
{
    return ThemeManager::currentTheme()->collectionInsetTop();
}

qreal ThemeMetrics::collectionInsetBottom() const
{
    return ThemeManager::currentTheme()->collectionInsetBottom();
}

qreal ThemeMetrics::collectionInsetLeft() const
{
    return ThemeManager::currentTheme()->collectionInsetLeft();
}

qreal ThemeMetrics::collectionInsetRight() const
{
    return ThemeManager::currentTheme()->collectionInsetRight();
}

qreal ThemeMetrics::minimumInteritemSpacing() const
{
    return ThemeManager::currentTheme()->minimumInteritemSpacing();
}

qreal ThemeMetrics::minimumLineSpacing() const
{
    return ThemeManager::currentTheme()->minimumLineSpacing();
}

QSizeF ThemeMetrics::cardSize() const
{
    return ThemeManager::currentTheme()->cardSize();
}

double ThemeMetrics::selectionAnimationDuration() const
{
    return ThemeManager::currentTheme()->selectionAnimationDuration();
}

qreal ThemeMetrics::contentHeight() const
{
    return ThemeManager::currentTheme()->contentHeight();
}

QVariantList ThemeMetrics::swatchColorsFor(const QString &identifier) const
{
    // Reads the named theme rather than the current one, so a picker can show themes not yet
    // chosen.
    return toVariantList(ThemeManager::theme(identifier)->swatchColors());
}
