#pragma once

#include "core/Theme/BaseTheme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The catalogue of the eighteen visual themes, in one table: each theme's identifier, the name
// the Themes tab shows, its metrics and the family of views that draws it. Which family draws
// the panel for an identifier: the theme's own, found by exact, case-sensitive equality, and
// the default family for every other value ("", a different letter case). A family's views
// are named by its prefix: <prefix>ThemeContainer, <prefix>ControlBarView and
// <prefix>ClipHistoryView, composed by <prefix>ThemeView, which lives in the UI module's folder
// features/<prefix>Theme. A family is built when the UI layer registered it at start (its view
// is in the module): until then its identifiers are drawn by the default family.
class ThemeFamilies {
public:
    // One theme of the catalogue.
    struct Theme {
        QString identifier;  // as the settings' `uiTheme` stores it
        QString displayName; // as the Themes tab shows it
        QString prefix;      // the family that draws it, in features/<prefix>Theme
        std::unique_ptr<BaseTheme> (*makeMetrics)();
    };

    // A theme's identifier with the family that draws it.
    struct Family {
        QString identifier;
        QString prefix;
        bool operator==(const Family &) const = default;
    };

    static constexpr const char *kDefaultIdentifier = "default";
    static constexpr const char *kDefaultPrefix = "DefaultSystem";

    // The eighteen themes in the order the Themes tab lists them, "default" first.
    static const QList<Theme> &themes();
    // The eighteen identifiers, in the same order: the values a stored `uiTheme` may hold.
    static const QStringList &identifiers();
    // The theme with exactly this identifier; nullptr for any other value.
    static const Theme *find(const QString &identifier);

    // The seventeen styled themes (every one but "default") with their families, in catalogue
    // order.
    static const QList<Family> &styled();
    // The prefix of the family `identifier` belongs to.
    static QString prefixFor(const QString &identifier);
    // The prefix of the family that draws `identifier` now: its own when built, else the default.
    static QString drawingPrefixFor(const QString &identifier);

    // Whether the UI layer registered the family as built (the default family always is).
    static bool isBuilt(const QString &prefix);
    // The UI layer's word that the family's view is in its module. Harmless to repeat.
    static void registerBuilt(const QString &prefix);
    // The default family, then every built styled family in catalogue order.
    static QList<Family> built();

    static QString containerName(const QString &prefix) { return prefix + QStringLiteral("ThemeContainer"); }
    static QString controlBarName(const QString &prefix) { return prefix + QStringLiteral("ControlBarView"); }
    static QString historyViewName(const QString &prefix) { return prefix + QStringLiteral("ClipHistoryView"); }
    static QString viewName(const QString &prefix) { return prefix + QStringLiteral("ThemeView"); }
};
