/*
 * Builds each view url from the family prefix, and registers a styled family only when the
 * resource named by ':' plus that url's path exists.
 */
#include "features/ThemeShared/ThemeFamilyViews.h"

#include "core/Theme/ThemeFamilies.h"
#include "windows/UiEngine.h"

#include <QFile>

QUrl ThemeFamilyViews::viewUrl(const QString &prefix)
{
    return UiEngine::moduleUrl(QStringLiteral("features/%1Theme/%2.qml").arg(prefix, ThemeFamilies::viewName(prefix)));
}

void ThemeFamilyViews::registerBuiltFamilies()
{
    for (const ThemeFamilies::Family &family : ThemeFamilies::styled()) {
        if (QFile::exists(QLatin1Char(':') + viewUrl(family.prefix).path()))
            ThemeFamilies::registerBuilt(family.prefix);
    }
}
