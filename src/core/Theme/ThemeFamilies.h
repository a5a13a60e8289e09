#pragma once

#include <QList>
#include <QString>

// Which family of views draws the panel for a theme identifier: the seventeen styled
// families, tested in a fixed order by exact, case-sensitive equality, and the default
// family for every other value ("default", "", a different letter case). A family's views
// are named by its prefix: <prefix>ThemeContainer, <prefix>ControlBarView and
// <prefix>ClipHistoryView, composed by <prefix>ThemeView, which lives in the UI module's folder
// features/<prefix>Theme. A family is built when the UI layer registered it at start (its view
// is in the module): until then its identifiers are drawn by the default family.
class ThemeFamilies {
public:
    struct Family {
        QString identifier;
        QString prefix;
        bool operator==(const Family &) const = default;
    };

    static constexpr const char *kDefaultPrefix = "DefaultSystem";

    // The styled families in the order they are tested.
    static const QList<Family> &styled();
    // The prefix of the family `identifier` belongs to.
    static QString prefixFor(const QString &identifier);
    // The prefix of the family that draws `identifier` now: its own when built, else the default.
    static QString drawingPrefixFor(const QString &identifier);

    // Whether the UI layer registered the family as built (the default family always is).
    static bool isBuilt(const QString &prefix);
    // The UI layer's word that the family's view is in its module. Harmless to repeat.
    static void registerBuilt(const QString &prefix);
    // The default family, then every built styled family in test order.
    static QList<Family> built();

    static QString containerName(const QString &prefix) { return prefix + QStringLiteral("ThemeContainer"); }
    static QString controlBarName(const QString &prefix) { return prefix + QStringLiteral("ControlBarView"); }
    static QString historyViewName(const QString &prefix) { return prefix + QStringLiteral("ClipHistoryView"); }
    static QString viewName(const QString &prefix) { return prefix + QStringLiteral("ThemeView"); }
};
