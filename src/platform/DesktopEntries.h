#pragma once

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The installed .desktop entries of applications, looked up by a window's WM_CLASS: the entry
// whose StartupWMClass names the class (or instance), else the one whose desktop-file id does;
// and listed, for a user choosing among the installed applications.
class DesktopEntries {
public:
    struct Entry {
        QString id; // desktop-file id, "org.example.App" for ".../applications/org.example.App.desktop"
        QString name;
        QMap<QString, QString> localizedNames; // "de", "pt_BR", "sr@latin", …
        QString startupWMClass;
        QString icon;
        bool isNoDisplay = false; // kept out of menus (helpers, handlers of URL schemes)

        // Name[lang_COUNTRY@MODIFIER], Name[lang_COUNTRY], Name[lang@MODIFIER], Name[lang], Name.
        QString localizedName(const QString &locale) const;
    };

    // Searches the applications folders of $XDG_DATA_HOME and $XDG_DATA_DIRS, first one winning.
    DesktopEntries();
    explicit DesktopEntries(const QStringList &directories);

    std::optional<Entry> find(const QString &instance, const QString &windowClass);
    // Every application entry a menu shows (NoDisplay ones left out), read afresh from disk, in
    // search order: the first file of a desktop-file id wins.
    QList<Entry> applications();

    // The [Desktop Entry] group of one file; nothing unless it is a visible Application entry.
    static std::optional<Entry> parse(const QByteArray &text, const QString &id);

private:
    void scan();
    std::optional<Entry> lookup(const QString &instance, const QString &windowClass) const;

    QStringList m_directories;
    bool m_scanned = false;
    QDateTime m_scannedAt;
    QList<Entry> m_entries;
    QHash<QString, int> m_byWMClass;
    QHash<QString, int> m_byLowerId;
};

} // namespace platform
