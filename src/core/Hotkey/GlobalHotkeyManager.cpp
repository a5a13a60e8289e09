/*
 * Stores named system-wide shortcuts in the user defaults as JSON text and keeps one
 * platform::GlobalHotkey per name in use. Reading goes through shortcut() and the strict decode();
 * writing goes through setShortcut(), which stores first and then grabs again. A name gets its
 * hotkey only from hotkeyFor(), and only names with a hotkey are grabbed, so setup() must register
 * the toggle name before setShortcut() or resume() can grab anything for it.
 */
#include "core/Hotkey/GlobalHotkeyManager.h"

#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

// Accepts only a JSON number that is whole and within 0 to INT_MAX: 9 gives 9, while 9.5, -1, a
// numeral written as a string, NaN and infinity all give nothing.
std::optional<int> integralField(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 0 || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

} // namespace

GlobalHotkeyManager::GlobalHotkeyManager(QObject *parent) : QObject(parent) {}

GlobalHotkeyManager &GlobalHotkeyManager::shared()
{
    // Lives until exit; the X server drops its grabs when the connection closes.
    static GlobalHotkeyManager *instance = new GlobalHotkeyManager;
    return *instance;
}

QString GlobalHotkeyManager::defaultsKey(const QString &name)
{
    return QLatin1String(kDefaultsKeyPrefix) + name;
}

QString GlobalHotkeyManager::encode(const platform::HotkeyCombination &shortcut)
{
    // QJsonObject orders keys by name, which gives {"carbonKeyCode":…,"carbonModifiers":…}.
    const QJsonObject object{{QStringLiteral("carbonKeyCode"), shortcut.carbonKeyCode},
                             {QStringLiteral("carbonModifiers"), shortcut.carbonModifiers}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<platform::HotkeyCombination> GlobalHotkeyManager::decode(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    if (text.size() > 1024)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const std::optional<int> keyCode = integralField(document.object(), "carbonKeyCode");
    const std::optional<int> modifiers = integralField(document.object(), "carbonModifiers");
    if (!keyCode || !modifiers)
        return std::nullopt;
    const platform::HotkeyCombination combination{*keyCode, *modifiers};
    // Decoding also requires isUsable(), so a hand-written value with an unknown key or without
    // Ctrl, Alt or Super reads as if nothing were stored.
    if (!isUsable(combination))
        return std::nullopt;
    return combination;
}

bool GlobalHotkeyManager::isUsable(const platform::HotkeyCombination &shortcut)
{
    using platform::GlobalHotkey;
    // Three checks: the key code maps to a keysym, no bit lies outside the known modifier mask,
    // and Command, Option or Control is set; the default Command plus Shift passes, Shift alone
    // fails.
    return GlobalHotkey::keysymForCarbonKeyCode(shortcut.carbonKeyCode) != 0 &&
           (shortcut.carbonModifiers & ~GlobalHotkey::kCarbonModifierMask) == 0 &&
           (shortcut.carbonModifiers &
            (GlobalHotkey::kCarbonCommand | GlobalHotkey::kCarbonOption | GlobalHotkey::kCarbonControl)) != 0;
}

std::optional<platform::HotkeyCombination> GlobalHotkeyManager::shortcut(const QString &name) const
{
    const auto defaults = platform::UserDefaults::open();
    return decode(defaults->value(defaultsKey(name)));
}

bool GlobalHotkeyManager::setShortcut(const QString &name, const std::optional<platform::HotkeyCombination> &shortcut)
{
    bool isStored = true;
    {
        const auto defaults = platform::UserDefaults::open();
        if (shortcut)
            defaults->setValue(defaultsKey(name), encode(*shortcut));
        else
            defaults->remove(defaultsKey(name));
        defaults->sync();
        // Status is read only after sync(), where a failure to write the file shows; the grab
        // below is still attempted when storing failed.
        if (defaults->status() != QSettings::NoError) {
            qCWarning(lcGlobalHotkey).noquote()
                << "Could not store the shortcut" << name << "in" << platform::UserDefaults::filePath();
            isStored = false;
        }
    }

    bool isGrabbed = true;
    // A name without a hotkey object is only stored, and isGrabbed stays true, so the result then
    // reflects storage alone.
    if (platform::GlobalHotkey *hotkey = m_hotkeys.value(name)) {
        if (shortcut)
            isGrabbed = hotkey->setCombination(*shortcut);
        else
            hotkey->clear();
    }
    // Emitted whether or not storing or grabbing succeeded.
    emit shortcutChanged(name);
    return isStored && isGrabbed;
}

void GlobalHotkeyManager::suspend(const QString &name)
{
    if (platform::GlobalHotkey *hotkey = m_hotkeys.value(name))
        hotkey->clear();
}

bool GlobalHotkeyManager::resume(const QString &name)
{
    platform::GlobalHotkey *hotkey = m_hotkeys.value(name);
    if (!hotkey)
        return false;
    const std::optional<platform::HotkeyCombination> stored = shortcut(name);
    // With nothing valid stored, the grab stays released and false is returned, as it is for a
    // name not in use.
    if (!stored) {
        hotkey->clear();
        return false;
    }
    return hotkey->setCombination(*stored);
}

platform::GlobalHotkey *GlobalHotkeyManager::hotkeyFor(const QString &name)
{
    if (platform::GlobalHotkey *existing = m_hotkeys.value(name))
        return existing;
    // Parented to the manager, so it lives as long as the manager; later calls return this same
    // object, so the release connection is made once per name.
    auto *hotkey = new platform::GlobalHotkey(this);
    connect(hotkey, &platform::GlobalHotkey::released, this, [this, name] { emit keyUp(name); });
    m_hotkeys.insert(name, hotkey);
    return hotkey;
}

void GlobalHotkeyManager::setup(std::function<void()> onKeyUp)
{
    const QString name = QLatin1String(kToggleQuellbox);
    // Measured before hotkeyFor() inserts the name; calling setup() again only swaps
    // m_onToggleKeyUp and adds no second keyUp connection.
    const bool isFirstSetup = !m_hotkeys.contains(name);
    m_onToggleKeyUp = std::move(onKeyUp);
    platform::GlobalHotkey *hotkey = hotkeyFor(name);
    if (isFirstSetup) {
        connect(this, &GlobalHotkeyManager::keyUp, this, [this](const QString &released) {
            if (released == QLatin1String(kToggleQuellbox) && m_onToggleKeyUp)
                m_onToggleKeyUp();
        });
    }

    std::optional<platform::HotkeyCombination> stored = shortcut(name);
    if (!stored) {
        // contains() tells a stored but undecodable value from no value at all; only the first
        // case is logged.
        if (platform::UserDefaults::open()->contains(defaultsKey(name))) {
            qCWarning(lcGlobalHotkey).noquote()
                << "The shortcut" << defaultsKey(name) << "in" << platform::UserDefaults::filePath()
                << "is not one the recorder takes (a key of its table with Ctrl, Alt or Super): it is "
                   "ignored, and Ctrl+Shift+V is used";
        }
        // Storing also grabs, since the name is in use now.
        setShortcut(name, kDefaultShortcut);
        return;
    }
    hotkey->setCombination(*stored);
}
