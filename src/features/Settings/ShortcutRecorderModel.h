#pragma once

#include "platform/GlobalHotkey.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GlobalHotkeyManager;

// The hot-key recorder of the General settings tab, over one named global shortcut: shows it
// as the desktop writes shortcuts ("Ctrl+Shift+V"); once started, takes the next key the key
// table knows that is pressed with Ctrl, Alt or Super, stores it and grabs it at once. While
// it records, the shortcut's own grab is let go, so its keys reach the recorder instead of
// toggling the panel; cancelling takes the grab back. A combination another program holds is
// not kept: the old shortcut is stored and grabbed again and `errorText` says why. A key the
// table lacks (Print, media keys, dead keys, letters of other scripts) is refused with a word
// in `errorText`, and the recorder waits for another.
class ShortcutRecorderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY shortcutTextChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    // Over GlobalHotkeyManager::shared() and its "toggleQuellbox".
    explicit ShortcutRecorderModel(QObject *parent = nullptr);
    ShortcutRecorderModel(GlobalHotkeyManager &manager, const QString &name, QObject *parent = nullptr);
    ~ShortcutRecorderModel() override;

    QString shortcutText() const;
    bool isRecording() const { return m_isRecording; }
    QString errorText() const { return m_errorText; }

    Q_INVOKABLE void startRecording();
    // Ends a recording without a new shortcut (Escape, focus leaving the recorder).
    Q_INVOKABLE void cancelRecording();
    // A key press that reached the recorder; true when it was used, which while recording is
    // every press. `nativeScanCode` is the X key code (QKeyEvent::nativeScanCode()).
    Q_INVOKABLE bool handleKeyPress(int key, int modifiers, quint32 nativeScanCode);

    // A press as a shortcut: nothing for a key outside the table or without Ctrl, Alt or
    // Super. The key is read from the unshifted level of the keyboard map when the X key code
    // names one, so Ctrl+Shift+1 is the key 1, not "!".
    static std::optional<platform::HotkeyCombination> combinationForKeyPress(int key, Qt::KeyboardModifiers modifiers,
                                                                             quint32 nativeScanCode);
    // Whether a press is of a key no shortcut can use: neither a modifier on its own nor a key
    // of the table.
    static bool isRefusedKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
    // "Ctrl+Shift+V", as the desktop writes shortcuts.
    static QString nativeText(const platform::HotkeyCombination &combination);

signals:
    void shortcutTextChanged();
    void isRecordingChanged();
    void errorTextChanged();

private:
    // The key's place in the table; -1 when it has none.
    static int keyCodeForKeyPress(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
    void record(const platform::HotkeyCombination &combination);
    void setRecording(bool recording);
    void setErrorText(const QString &text);

    GlobalHotkeyManager &m_manager;
    QString m_name;
    bool m_isRecording = false;
    QString m_errorText;
};
