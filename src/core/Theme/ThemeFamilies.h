#pragma once

#include <QList>
#include <QString>

// Which family of views draws the panel for a theme identifier: the seventeen styled
// families, tested in a fixed order by exact, case-sensitive equality, and the default
// family for every other value ("default", "", a different letter case). A family's views
// are named by its prefix: <prefix>ThemeContainer, <prefix>ControlBarView and
// <prefix>ClipHistoryView. Says nothing about which families have been built.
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
    // The prefix of the family that draws `identifier`.
    static QString prefixFor(const QString &identifier);

    static QString containerName(const QString &prefix) { return prefix + QStringLiteral("ThemeContainer"); }
    static QString controlBarName(const QString &prefix) { return prefix + QStringLiteral("ControlBarView"); }
    static QString historyViewName(const QString &prefix) { return prefix + QStringLiteral("ClipHistoryView"); }
};
