#pragma once

#include "features/Settings/AIActionListModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the AI settings tab decides: the provider, the model name and the base URL, each edit
// written at once to its own field of the shared settings (so what other tabs changed
// meanwhile stays); the API key in the system keyring, hidden, revealed or edited; and the
// action list. The key lives in memory only while it is revealed and never reaches a log or a
// file. Main thread.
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
    // A key was typed but the keyring holds none afterwards (no Secret Service, refused,
    // locked); cleared by a later store that holds, or an appearance that finds a key.
    Q_PROPERTY(bool keyStoreFailed READ keyStoreFailed NOTIFY keyChanged)

    // The hint under the action list, styled text with its one link.
    Q_PROPERTY(QString iconNamesHint READ iconNamesHint CONSTANT)
    Q_PROPERTY(AIActionListModel *actions READ actions CONSTANT)

public:
    static const QString kDeepSeek; // "deepseek"
    static const QString kCustom;   // "custom"
    // The freedesktop list of icon names the action symbols may name.
    static const QString kIconNamesUrl;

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
    // Whether a reveal waits for the keyring's answer.
    bool isRevealPending() const { return m_pendingReveal != 0; }

    QString iconNamesHint() const;
    AIActionListModel *actions() { return &m_actions; }

    // The tab came on screen: asks the keyring whether a key is stored, which may change the
    // hidden row. A revealed key stays revealed.
    Q_INVOKABLE void appeared();

    // Stores the provider of a picker row; the model name and the base URL stay as they are.
    // The provider already stored writes nothing.
    Q_INVOKABLE void chooseProvider(int index);
    // Stored exactly as typed.
    Q_INVOKABLE void setModelName(const QString &name);
    Q_INVOKABLE void setBaseUrl(const QString &url);

    // Hides a revealed key (forgetting its text), or reads the stored key and reveals it
    // (empty when there is none). A second click while the keyring is still reading cancels
    // the reveal.
    Q_INVOKABLE void toggleKeyReveal();
    // An edit of the revealed key: stored as typed with each change, the empty text removes
    // the stored key; then the keyring is asked what it holds.
    Q_INVOKABLE void setApiKey(const QString &key);

signals:
    void settingsChanged();
    void keyChanged();

private:
    void askWhetherKeyIsStored(bool afterStore);
    void setKeyState(const QString &key, bool revealed, bool stored, bool storeFailed);

    AIActionListModel m_actions;
    QString m_apiKey;
    bool m_isKeyRevealed = false;
    bool m_hasStoredKey = false;
    bool m_keyStoreFailed = false;
    // The number of the reveal waiting for its read; 0 when none waits.
    quint64 m_pendingReveal = 0;
    quint64 m_revealCount = 0;
};
