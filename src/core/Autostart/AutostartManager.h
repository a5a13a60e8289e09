#pragma once

#include <QString>

#include <optional>

// Launch at login: an XDG autostart entry for the program,
// $XDG_CONFIG_HOME/autostart/me.kelmor.quellbox.desktop, naming the program that wrote it. The
// entry counts as registered when the file exists and does not say Hidden=true. The program
// never re-applies the setting at start-up (the General settings tab calls enable() and
// disable()); it only keeps a registered entry pointing at itself (followProgramPath()).
class AutostartManager {
public:
    static AutostartManager &shared();
    // The entry at entryPath starting programPath (defaults: the user's autostart folder and
    // this executable).
    explicit AutostartManager(QString entryPath = defaultEntryPath(), QString programPath = {});

    // Writes the entry unless it is registered already. Throws QuellboxError when it cannot.
    void enable();
    // Removes the entry only when it is registered. Throws QuellboxError when it cannot.
    void disable();
    bool isEnabled() const;
    // A registered entry that starts another program path (the program was installed, or its
    // folder moved) is written again for this one; returns whether it was. An unregistered
    // entry is left alone. Throws QuellboxError when the entry cannot be written.
    bool followProgramPath();

    static QString defaultEntryPath();
    // The Exec value that starts one program path with no arguments, quoted and escaped for a
    // desktop entry.
    static QString execValue(const QString &programPath);

private:
    struct Entry {
        bool isHidden = false;
        QString exec;
    };
    // The main group's Hidden and Exec; nothing when there is no readable entry file.
    std::optional<Entry> readEntry() const;
    QString programPath() const;
    void writeEntry(const QString &program);

    QString m_entryPath;
    QString m_programPath;
};
