/*
 * Reads the provider, model name and base URL from the shared settings on every call and writes
 * each edit to its own field through update() or updateWhileTyping(); the settings' signals are
 * forwarded as this model's notifications. The key row's state (text, revealed, stored, failed,
 * unwritten) changes only through setKeyState() and setHasUnwrittenKey(), which emit keyChanged
 * only on a real change. Keyring calls answer later, with this model as context: each reveal
 * carries a counter so a stale answer is dropped, and every write ends by asking again whether a
 * key is stored.
 */
#include "features/Settings/AISettingsModel.h"

#include "core/Settings/KeychainHelper.h"
#include "core/Settings/SettingsManager.h"

const QString AISettingsModel::kDeepSeek = QStringLiteral("deepseek");
const QString AISettingsModel::kCustom = QStringLiteral("custom");
const QString AISettingsModel::kIconNamesUrl =
    QStringLiteral("https://specifications.freedesktop.org/icon-naming/latest/");

namespace {

SettingsManager &settingsManager()
{
    return SettingsManager::shared();
}

const AppSettings &settings()
{
    return settingsManager().settings();
}

const QString &account()
{
    return KeychainHelper::kApiKeyAccount;
}

} // namespace

AISettingsModel::AISettingsModel(QObject *parent) : QObject(parent)
{
    m_actions.setParent(this);
    // Forwarded as the NOTIFY of every settings-backed property, so QML rereads them on any
    // settings change.
    connect(&settingsManager(), &SettingsManager::settingsChanged, this, &AISettingsModel::settingsChanged);
    connect(&settingsManager(), &SettingsManager::isTooLargeToSaveChanged, this,
            &AISettingsModel::settingsTooLargeChanged);
}

QString AISettingsModel::modelNameLimitText() const
{
    return tr("Model names are limited to %L1 characters.").arg(kMaxModelNameLength);
}

bool AISettingsModel::settingsTooLarge() const
{
    return settingsManager().isTooLargeToSave();
}

QStringList AISettingsModel::providerChoices() const
{
    return {tr("DeepSeek"), tr("Custom")};
}

int AISettingsModel::providerIndex() const
{
    const QString &provider = settings().aiProvider;
    // Any value other than exactly these two gives -1, and the picker shows no row.
    if (provider == kDeepSeek)
        return 0;
    if (provider == kCustom)
        return 1;
    return -1;
}

bool AISettingsModel::showsBaseUrl() const
{
    return settings().aiProvider == kCustom;
}

QString AISettingsModel::modelName() const
{
    return settings().aiModel;
}

QString AISettingsModel::baseUrl() const
{
    return settings().aiBaseUrl;
}

QString AISettingsModel::hiddenKeyText() const
{
    // A fixed count of bullets shows nothing of the stored key's length.
    return m_hasStoredKey ? QString(16, QChar(0x2022)) : tr("Not configured");
}

QString AISettingsModel::iconNamesHint() const
{
    QString shown = kIconNamesUrl;
    shown.remove(QStringLiteral("https://"));
    // %1 is the address without its scheme, shown as text; %2 keeps the full address for the link.
    return tr("Browse available icon names at <a href=\"%2\">%1</a>").arg(shown, kIconNamesUrl);
}

void AISettingsModel::appeared()
{
    // The settings need no refresh: they are read where they are kept, so what other tabs
    // changed shows at once and is never written back over.
    askWhetherKeyIsStored(true);
}

void AISettingsModel::disappeared()
{
    writeApiKey();
}

void AISettingsModel::chooseProvider(int index)
{
    // An index outside the two rows, or the provider already stored, writes nothing.
    if (index < 0 || index > 1 || index == providerIndex())
        return;
    const QString provider = index == 0 ? kDeepSeek : kCustom;
    settingsManager().update([&](AppSettings &s) { s.aiProvider = provider; });
}

int AISettingsModel::setModelName(const QString &name)
{
    const QString kept = AIActionConfig::boundedText(name, kMaxModelNameLength);
    settingsManager().updateWhileTyping([&](AppSettings &s) { s.aiModel = kept; });
    return int(kept.size());
}

void AISettingsModel::setBaseUrl(const QString &url)
{
    settingsManager().updateWhileTyping([&](AppSettings &s) { s.aiBaseUrl = url; });
}

void AISettingsModel::setKeyState(const QString &key, bool revealed, bool stored, bool storeFailed)
{
    if (key == m_apiKey && revealed == m_isKeyRevealed && stored == m_hasStoredKey && storeFailed == m_keyStoreFailed)
        return;
    m_apiKey = key;
    m_isKeyRevealed = revealed;
    m_hasStoredKey = stored;
    m_keyStoreFailed = storeFailed;
    emit keyChanged();
}

void AISettingsModel::setHasUnwrittenKey(bool unwritten)
{
    if (unwritten == m_hasUnwrittenKey)
        return;
    m_hasUnwrittenKey = unwritten;
    emit keyChanged();
}

void AISettingsModel::toggleKeyReveal()
{
    // Hiding writes an edited key first, then drops the text; the stored and failed flags stay as
    // they are.
    if (m_isKeyRevealed) {
        writeApiKey();
        setKeyState(QString(), false, m_hasStoredKey, m_keyStoreFailed);
        return;
    }
    if (m_pendingReveal != 0) {
        // Zeroing the pending number cancels the reveal: its answer will no longer match.
        m_pendingReveal = 0;
        return;
    }
    // Reveal 1 is cancelled, then a new click starts reveal 2; when the answer to 1 arrives it
    // finds 2 pending and is dropped.
    const quint64 reveal = ++m_revealCount;
    m_pendingReveal = reveal;
    // The answer comes only while this model lives (it is the context).
    KeychainHelper::get(account(), this, [this, reveal](std::optional<QString> key) {
        if (m_pendingReveal != reveal)
            return;
        m_pendingReveal = 0;
        const QString text = key.value_or(QString());
        // No key, or an empty one, reveals an empty field and marks no key as stored.
        setKeyState(text, true, !text.isEmpty(), m_keyStoreFailed);
    });
}

void AISettingsModel::revealKey()
{
    if (!m_isKeyRevealed && m_pendingReveal == 0)
        toggleKeyReveal();
}

void AISettingsModel::setApiKey(const QString &key)
{
    // Edits count only while the key is revealed and differ from the held text.
    if (!m_isKeyRevealed || key == m_apiKey)
        return;
    setKeyState(key, true, m_hasStoredKey, m_keyStoreFailed);
    setHasUnwrittenKey(true);
}

void AISettingsModel::writeApiKey()
{
    if (!m_isKeyRevealed || !m_hasUnwrittenKey)
        return;
    // From here on only a new edit writes again, whatever this write comes to.
    setHasUnwrittenKey(false);
    const auto written = [this](bool stored) {
        // A write the keyring refused sets the failure flag and one that held clears it; the check
        // after it passes false, so finding an older stored key does not clear a failure.
        setKeyState(m_apiKey, m_isKeyRevealed, m_hasStoredKey, !stored);
        askWhetherKeyIsStored(false);
        emit keyWritten(stored);
    };
    // The empty text removes the stored key instead of storing an empty one.
    if (m_apiKey.isEmpty())
        KeychainHelper::remove(account(), this, written);
    else
        KeychainHelper::set(m_apiKey, account(), this, written);
}

// The keyring answers in the order it was asked, so the last answer is about the last write.
void AISettingsModel::askWhetherKeyIsStored(bool foundKeyClearsFailure)
{
    KeychainHelper::exists(account(), this, [this, foundKeyClearsFailure](bool stored) {
        // Only appeared() passes true, letting a found key clear an earlier failure; after a write
        // the write's own result stands.
        setKeyState(m_apiKey, m_isKeyRevealed, stored, m_keyStoreFailed && !(stored && foundKeyClearsFailure));
    });
}
