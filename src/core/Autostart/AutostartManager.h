#pragma once

#include <QString>

// Launch at login: an XDG autostart entry for the program,
// $XDG_CONFIG_HOME/autostart/me.kelmor.quellbox.desktop. The entry counts as registered when
// the file exists and does not say Hidden=true. The program never re-applies the setting at
// start-up; the General settings tab calls enable() and disable().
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

    static QString defaultEntryPath();
    // The Exec value that starts one program path with no arguments, quoted and escaped for a
    // desktop entry.
    static QString execValue(const QString &programPath);

private:
    QString m_entryPath;
    QString m_programPath;
};
