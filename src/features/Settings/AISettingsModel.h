#pragma once

#include "features/Settings/AIActionListModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the AI settings tab decides: the provider, the model name and the base URL, each edit
// written to its own field of the shared settings (so what other tabs changed meanwhile
// stays; typed text reaches the file a few times a second at most); the API key in the system
// keyring, hidden, revealed or edited; and the action list. The key lives in memory only while
// it is revealed and never reaches a log or a file. Main thread.
class AISettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList providerChoices READ providerChoices CONSTANT)
    // The picker row of the stored provider; -1 for a value that is neither choice.
    Q_PROPERTY(int providerIndex READ providerIndex NOTIFY settingsChanged)
    // Only a provider of exactly "custom" uses (and shows) the base URL.
    Q_PROPERTY(bool showsBaseUrl READ showsBaseUrl NOTIFY settingsChanged)
    Q_PROPERTY(QString modelName READ modelName NOTIFY settingsChanged)
    Q_PROPERTY(QString baseUrl READ baseUrl NOTIFY settingsChanged)

    // The key row: the editable key while revealed, else sixteen bullets when a key is stored
    // or "Not configured".
    Q_PROPERTY(bool isKeyRevealed READ isKeyRevealed NOTIFY keyChanged)
    Q_PROPERTY(QString apiKey READ apiKey NOTIFY keyChanged)
    Q_PROPERTY(bool hasStoredKey READ hasStoredKey NOTIFY keyChanged)
    Q_PROPERTY(QString hiddenKeyText READ hiddenKeyText NOTIFY keyChanged)
    // The last key written did not reach the keyring (no Secret Service, refused, a prompt
    // cancelled); cleared by a later write that holds, or an appearance that finds a key.
    Q_PROPERTY(bool keyStoreFailed READ keyStoreFailed NOTIFY keyChanged)
    // Whether the revealed key was edited since it was last written.
    Q_PROPERTY(bool hasUnwrittenKey READ hasUnwrittenKey NOTIFY keyChanged)

    // The longest model name kept, and the caption shown when an edit went past it.
    Q_PROPERTY(int maxModelNameLength READ maxModelNameLength CONSTANT)
    Q_PROPERTY(QString modelNameLimitText READ modelNameLimitText CONSTANT)
    // The settings no longer fit in the file the program reads back, so they are not written.
    Q_PROPERTY(bool settingsTooLarge READ settingsTooLarge NOTIFY settingsTooLargeChanged)

    // The hint under the action list, styled text with its one link.
    Q_PROPERTY(QString iconNamesHint READ iconNamesHint CONSTANT)
    Q_PROPERTY(QString iconNamesUrl READ iconNamesUrl CONSTANT)
    Q_PROPERTY(AIActionListModel *actions READ actions CONSTANT)

public:
    static const QString kDeepSeek; // "deepseek"
    static const QString kCustom;   // "custom"
    // The freedesktop list of icon names the action symbols may name.
    static const QString kIconNamesUrl;
    static constexpr int kMaxModelNameLength = 256;

    explicit AISettingsModel(QObject *parent = nullptr);

    QStringList providerChoices() const;
    int providerIndex() const;
    bool showsBaseUrl() const;
    QString modelName() const;
    QString baseUrl() const;

    bool isKeyRevealed() const { return m_isKeyRevealed; }
    QString apiKey() const { return m_apiKey; }
    bool hasStoredKey() const { return m_hasStoredKey; }
    QString hiddenKeyText() const;
    bool keyStoreFailed() const { return m_keyStoreFailed; }
    bool hasUnwrittenKey() const { return m_hasUnwrittenKey; }
    int maxModelNameLength() const { return kMaxModelNameLength; }
    QString modelNameLimitText() const;
    bool settingsTooLarge() const;
    // Whether a reveal waits for the keyring's answer.
    bool isRevealPending() const { return m_pendingReveal != 0; }

    QString iconNamesHint() const;
    QString iconNamesUrl() const { return kIconNamesUrl; }
    AIActionListModel *actions() { return &m_actions; }

    // The tab came on screen: asks the keyring whether a key is stored, which may change the
    // hidden row. A revealed key stays revealed.
    Q_INVOKABLE void appeared();
    // The tab left the screen: an edited key is written.
    Q_INVOKABLE void disappeared();

    // Stores the provider of a picker row; the model name and the base URL stay as they are.
    // The provider already stored writes nothing.
    Q_INVOKABLE void chooseProvider(int index);
    // Stored exactly as typed, up to kMaxModelNameLength characters (a character pair is never
    // split); returns how many characters of `name` were kept.
    Q_INVOKABLE int setModelName(const QString &name);
    // Stored exactly as typed.
    Q_INVOKABLE void setBaseUrl(const QString &url);

    // Hides a revealed key (writing it first when it was edited, then forgetting its text),
    // or reads the stored key and reveals it (empty when there is none). A second click while
    // the keyring is still reading cancels the reveal.
    Q_INVOKABLE void toggleKeyReveal();
    // Reveals the key as toggleKeyReveal() does, unless it is revealed or being read already.
    Q_INVOKABLE void revealKey();
    // An edit of the revealed key; it is kept here until writeApiKey().
    Q_INVOKABLE void setApiKey(const QString &key);
    // The key field was left, or Return pressed in it: an edited key is written to the keyring
    // as typed (the empty text removes the stored key). A write that fails, or whose keyring
    // prompt the user cancels, is not tried again until the key is edited again; so the
    // keyring asks at most once per edit.
    Q_INVOKABLE void writeApiKey();

signals:
    void settingsChanged();
    void keyChanged();
    void settingsTooLargeChanged();
    // A key write ended; `stored` is whether the keyring took it.
    void keyWritten(bool stored);

private:
    void askWhetherKeyIsStored(bool foundKeyClearsFailure);
    void setKeyState(const QString &key, bool revealed, bool stored, bool storeFailed);
    void setHasUnwrittenKey(bool unwritten);

    AIActionListModel m_actions;
    QString m_apiKey;
    bool m_isKeyRevealed = false;
    bool m_hasStoredKey = false;
    bool m_keyStoreFailed = false;
    bool m_hasUnwrittenKey = false;
    // The number of the reveal waiting for its read; 0 when none waits.
    quint64 m_pendingReveal = 0;
    quint64 m_revealCount = 0;
};
