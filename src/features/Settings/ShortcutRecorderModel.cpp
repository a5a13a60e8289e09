/*
 * Records one named global shortcut through a GlobalHotkeyManager. startRecording suspends the
 * shortcut's grab. Each key press while recording is turned into a combination using the platform
 * key tables. record stores that combination, or puts the previous one back when storing fails.
 * Recording state and error text are mirrored into properties whose signals fire only on real
 * changes. Every way out of recording calls either resume or setShortcut on the manager: cancel, a
 * kept or refused combination, and destruction.
 */
#include "features/Settings/ShortcutRecorderModel.h"

#include "core/Hotkey/GlobalHotkeyManager.h"

#include <QKeySequence>

using platform::GlobalHotkey;
using platform::HotkeyCombination;

ShortcutRecorderModel::ShortcutRecorderModel(QObject *parent)
    : ShortcutRecorderModel(GlobalHotkeyManager::shared(), QString::fromLatin1(GlobalHotkeyManager::kToggleQuellbox),
                            parent)
{
}

ShortcutRecorderModel::ShortcutRecorderModel(GlobalHotkeyManager &manager, const QString &name, QObject *parent)
    : QObject(parent), m_manager(manager), m_name(name)
{
    // Only changes to this recorder's own name refresh its text.
    connect(&m_manager, &GlobalHotkeyManager::shortcutChanged, this, [this](const QString &changed) {
        if (changed == m_name)
            emit shortcutTextChanged();
    });
}

ShortcutRecorderModel::~ShortcutRecorderModel()
{
    // A recorder that goes while recording must not leave the program without its hot key.
    if (m_isRecording)
        m_manager.resume(m_name);
}

QString ShortcutRecorderModel::shortcutText() const
{
    const std::optional<HotkeyCombination> stored = m_manager.shortcut(m_name);
    return stored ? nativeText(*stored) : tr("Record Shortcut");
}

void ShortcutRecorderModel::startRecording()
{
    // The error is cleared even when already recording, so a repeated start still removes a stale
    // message.
    setErrorText({});
    if (m_isRecording)
        return;
    m_manager.suspend(m_name);
    setRecording(true);
}

void ShortcutRecorderModel::cancelRecording()
{
    if (!m_isRecording)
        return;
    setRecording(false);
    m_manager.resume(m_name);
}

bool ShortcutRecorderModel::handleKeyPress(int key, int modifiers, quint32 nativeScanCode)
{
    if (!m_isRecording)
        return false;
    const auto held = Qt::KeyboardModifiers::fromInt(modifiers);
    // Shift alone does not count here. Shift+Escape still cancels, while Ctrl+Escape goes on to be
    // tried as a shortcut.
    const bool hasCommandKey = held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Escape && !hasCommandKey) {
        cancelRecording();
        return true;
    }
    if (const std::optional<HotkeyCombination> combination = combinationForKeyPress(key, held, nativeScanCode))
        record(*combination);
    else if (isRefusedKey(key, held, nativeScanCode))
        setErrorText(tr("This key cannot be used as a shortcut."));
    // Anything else (a modifier on its own, a key without Ctrl, Alt or Super) is swallowed
    // and the recorder keeps waiting.
    return true;
}

void ShortcutRecorderModel::record(const HotkeyCombination &combination)
{
    // Read before the new combination is set, so a failed set can put it back. When there was
    // none, the empty optional is passed back as it is.
    const std::optional<HotkeyCombination> previous = m_manager.shortcut(m_name);
    setRecording(false);
    if (m_manager.setShortcut(m_name, combination)) {
        setErrorText({});
        return;
    }
    // Not kept: the previous shortcut goes back in the store and on the server.
    m_manager.setShortcut(m_name, previous);
    setErrorText(tr("This shortcut is used by another program."));
}

int ShortcutRecorderModel::keyCodeForKeyPress(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    int keyCode = -1;
    // A nonzero X key code known to the table wins. A zero scan code, or one the table lacks,
    // falls back to the Qt key and modifiers.
    if (nativeScanCode != 0)
        keyCode = GlobalHotkey::carbonKeyCodeForX11Keycode(nativeScanCode);
    if (keyCode < 0)
        keyCode = GlobalHotkey::carbonKeyCodeForQtKey(key, modifiers);
    return keyCode;
}

bool ShortcutRecorderModel::isRefusedKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode)
{
    // Lone modifiers and lock keys are never refused, since a chord is being built with them;
    // handleKeyPress just keeps waiting.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
        return false;
    default:
        return keyCodeForKeyPress(key, modifiers, nativeScanCode) < 0;
    }
}

std::optional<HotkeyCombination> ShortcutRecorderModel::combinationForKeyPress(int key, Qt::KeyboardModifiers modifiers,
                                                                               quint32 nativeScanCode)
{
    const int keyCode = keyCodeForKeyPress(key, modifiers, nativeScanCode);
    if (keyCode < 0)
        return std::nullopt;
    // Only Ctrl, Shift, Alt and Meta are carried over; Keypad and other flags are dropped.
    const int carbonModifiers = GlobalHotkey::carbonModifiersForQt(
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier));
    const HotkeyCombination combination{keyCode, carbonModifiers};
    // A combination isUsable rejects yields nothing, as an unknown key does. handleKeyPress then
    // shows an error only when isRefusedKey says the key itself is outside the table.
    if (!GlobalHotkeyManager::isUsable(combination))
        return std::nullopt;
    return combination;
}

QString ShortcutRecorderModel::nativeText(const HotkeyCombination &combination)
{
    bool isKeypad = false;
    const int key = GlobalHotkey::qtKeyForCarbonKeyCode(combination.carbonKeyCode, &isKeypad);
    // No Qt key for the stored code gives empty text.
    if (key == 0)
        return {};
    Qt::KeyboardModifiers modifiers = GlobalHotkey::qtModifiersForCarbon(combination.carbonModifiers);
    if (isKeypad)
        modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(QKeySequence::NativeText);
}

void ShortcutRecorderModel::setRecording(bool recording)
{
    if (recording == m_isRecording)
        return;
    m_isRecording = recording;
    emit isRecordingChanged();
}

void ShortcutRecorderModel::setErrorText(const QString &text)
{
    // Setting the same text again emits nothing, so repeated errors or clears cause no binding
    // updates.
    if (text == m_errorText)
        return;
    m_errorText = text;
    emit errorTextChanged();
}
