#pragma once

#include "platform/GlobalHotkey.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The program's system-wide shortcut "toggleQuellbox". Shortcuts are kept in the user defaults
// under "GlobalHotkey_" + name as JSON text ({"carbonKeyCode":9,"carbonModifiers":768}), grabbed
// on the X server and reported when their keys are released; the settings' recorder changes
// them through setShortcut().
class GlobalHotkeyManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kToggleQuellbox = "toggleQuellbox";
    static constexpr const char *kDefaultsKeyPrefix = "GlobalHotkey_";
    // Ctrl+Shift+V: the V key (9) with Command and Shift.
    static constexpr platform::HotkeyCombination kDefaultShortcut{9, platform::GlobalHotkey::kCarbonCommand |
                                                                         platform::GlobalHotkey::kCarbonShift};

    explicit GlobalHotkeyManager(QObject *parent = nullptr);
    static GlobalHotkeyManager &shared();

    // Once at start-up, after the panel exists: stores Ctrl+Shift+V under "toggleQuellbox" unless
    // a valid shortcut is stored there (one stored but not valid, say written by hand into
    // defaults.conf, is logged and replaced), grabs the stored shortcut and calls onKeyUp on the
    // main thread each time its keys are released. The handler stays for the life of the process.
    void setup(std::function<void()> onKeyUp);

    // The shortcut stored under a name; nothing when none is stored or it cannot be decoded.
    std::optional<platform::HotkeyCombination> shortcut(const QString &name) const;
    // Stores the shortcut of a name (nothing removes it) and, when the name is in use, grabs it in
    // place of the old one. Returns false when it could not be stored or grabbed (both logged).
    bool setShortcut(const QString &name, const std::optional<platform::HotkeyCombination> &shortcut);
    // Lets the named shortcut's grab go for a while (the recorder needs its keys to reach the
    // settings window) and takes it again from what is stored. Nothing for a name not in use.
    void suspend(const QString &name);
    bool resume(const QString &name);

    static QString defaultsKey(const QString &name);
    static QString encode(const platform::HotkeyCombination &shortcut);
    // Strict: a JSON object whose two fields are integral numbers naming a key and modifiers
    // that the key table knows, of a combination that isUsable().
    static std::optional<platform::HotkeyCombination> decode(const QVariant &stored);
    // Whether a combination can be the program's shortcut, as the recorder takes one: a key of
    // the key table, with modifiers the table knows, at least one of them Ctrl, Alt or Super. Shift alone is not
    // enough: a grab of a key without them would take that key from every application the user types into.
    static bool isUsable(const platform::HotkeyCombination &shortcut);

signals:
    // The keys of the named shortcut were released.
    void keyUp(const QString &name);
    void shortcutChanged(const QString &name);

private:
    platform::GlobalHotkey *hotkeyFor(const QString &name);

    QHash<QString, platform::GlobalHotkey *> m_hotkeys;
    std::function<void()> m_onToggleKeyUp;
};
