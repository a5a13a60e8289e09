/*
 * Keeps a copy of the shared settings' AI actions as list rows, each with a key from keysOf() and
 * a key-to-row index that indexKeys() rebuilds after every change to the keys. The constructor
 * copies the list and connects sync() to settings changes. Every verb writes the settings through
 * writeActions() or editAction() and never touches the rows itself, so rows change only when
 * sync() turns the reported change into removals, insertions, dataChanged or a reset. Expansion is
 * kept by id in a set of its own and is never written to the settings.
 */
#include "features/Settings/AIActionListModel.h"

#include "core/Settings/SettingsManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace {

SettingsManager &settingsManager()
{
    return SettingsManager::shared();
}

} // namespace

AIActionListModel::AIActionListModel(QObject *parent) : QAbstractListModel(parent)
{
    m_actions = settingsManager().settings().aiActions;
    m_keys = keysOf(m_actions);
    indexKeys();
    connect(&settingsManager(), &SettingsManager::settingsChanged, this, &AIActionListModel::sync);
}

int AIActionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_actions.size());
}

QVariant AIActionListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows out of range and indexes that have a parent, so the at() calls below stay in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AIActionConfig &action = m_actions.at(index.row());
    switch (role) {
    case KeyRole:
        return m_keys.at(index.row());
    case IdRole:
        return action.id;
    case Qt::DisplayRole:
    case TitleRole:
        return action.title;
    case PromptRole:
        return action.prompt;
    case IconRole:
        return action.icon;
    case IsEnabledRole:
        return action.isEnabled;
    case ReplaceContentRole:
        return action.replaceContent;
    case IsExpandedRole:
        // Expansion is looked up by id, so rows that share an id also share their expanded state.
        return m_expandedIds.contains(action.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> AIActionListModel::roleNames() const
{
    return {
        {KeyRole, "actionKey"},
        {IdRole, "actionId"},
        {TitleRole, "title"},
        {PromptRole, "prompt"},
        {IconRole, "icon"},
        {IsEnabledRole, "isEnabled"},
        {ReplaceContentRole, "replaceContent"},
        {IsExpandedRole, "isExpanded"},
    };
}

QStringList AIActionListModel::keysOf(const QList<AIActionConfig> &actions)
{
    // Each id's count of occurrences so far picks its key: ids a, b, a, a give "a", "b", "a#2",
    // "a#3".
    QStringList keys;
    QHash<QString, int> seen;
    for (const AIActionConfig &action : actions) {
        const int ordinal = ++seen[action.id];
        keys.append(ordinal == 1 ? action.id : action.id + QLatin1Char('#') + QString::number(ordinal));
    }
    return keys;
}

void AIActionListModel::indexKeys()
{
    // Must follow every change to m_keys; storedRowOf() and toggleExpanded() find rows through
    // this index.
    m_rowOfKey.clear();
    m_rowOfKey.reserve(m_keys.size());
    for (qsizetype row = 0; row < m_keys.size(); ++row)
        m_rowOfKey.insert(m_keys.at(row), row);
}

void AIActionListModel::resetTo(const QList<AIActionConfig> &actions, const QStringList &keys)
{
    beginResetModel();
    m_actions = actions;
    m_keys = keys;
    indexKeys();
    endResetModel();
}

void AIActionListModel::sync()
{
    const QList<AIActionConfig> &next = settingsManager().settings().aiActions;
    // Most settings changes are not to the actions; the list then is the very one held here.
    if (next.isSharedWith(m_actions))
        return;
    const qsizetype countBefore = m_actions.size();
    // The guard runs on every return below, after the rows have been changed, so countChanged
    // comes once and only when the size differs.
    const auto reportCount = qScopeGuard([&] {
        if (m_actions.size() != countBefore)
            emit countChanged();
    });

    // The same actions in the same places (an edit): only the rows that differ are reported.
    const bool sameIds = next.size() == m_actions.size() &&
                         std::equal(next.cbegin(), next.cend(), m_actions.cbegin(),
                                    [](const AIActionConfig &a, const AIActionConfig &b) { return a.id == b.id; });
    if (sameIds) {
        // The new list is installed before any signal, so views read new data; the old one is kept
        // only to find which rows differ.
        const QList<AIActionConfig> before = std::exchange(m_actions, next);
        for (qsizetype row = 0; row < next.size(); ++row) {
            if (before.at(row) == next.at(row))
                continue;
            const QModelIndex changed = index(int(row));
            emit dataChanged(changed, changed);
        }
        return;
    }

    const QStringList nextKeys = keysOf(next);
    QHash<QString, qsizetype> nextRowOfKey;
    nextRowOfKey.reserve(nextKeys.size());
    for (qsizetype row = 0; row < nextKeys.size(); ++row)
        nextRowOfKey.insert(nextKeys.at(row), row);

    // The rows that stay must keep their order, and few rows may come and go; else afresh.
    qsizetype kept = 0;
    qsizetype lastPlace = -1;
    bool inOrder = true;
    // kept counts old keys still present; inOrder needs their new rows to rise strictly. Old a, b,
    // c to new b, a gives rows 1 then 0, so the list is reset.
    for (const QString &key : std::as_const(m_keys)) {
        const qsizetype place = nextRowOfKey.value(key, -1);
        if (place < 0)
            continue;
        inOrder = inOrder && place > lastPlace;
        lastPlace = place;
        ++kept;
    }
    // Removals plus insertions: old a, b, c to new a, c, d keeps 2, giving (3-2)+(3-2) = 2
    // stepwise changes.
    const qsizetype changes = (m_keys.size() - kept) + (nextKeys.size() - kept);
    if (!inOrder || changes > kLargestStepwiseChange) {
        resetTo(next, nextKeys);
        return;
    }

    // Removing from the end keeps the indexes of rows not yet visited valid.
    for (qsizetype row = m_keys.size() - 1; row >= 0; --row) {
        if (nextRowOfKey.contains(m_keys.at(row)))
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_keys.removeAt(row);
        m_actions.removeAt(row);
        endRemoveRows();
    }
    // What is left is in the new order: every place where the lists differ is a new row.
    for (qsizetype row = 0; row < nextKeys.size(); ++row) {
        if (row < m_keys.size() && m_keys.at(row) == nextKeys.at(row))
            continue;
        beginInsertRows({}, int(row), int(row));
        m_keys.insert(row, nextKeys.at(row));
        // Inserted rows already hold the new action, so the comparison below reports only
        // surviving rows whose content changed.
        m_actions.insert(row, next.at(row));
        endInsertRows();
    }
    // m_keys now equals nextKeys, so the index is rebuilt before any later lookup.
    indexKeys();
    const QList<AIActionConfig> before = std::exchange(m_actions, next);
    for (qsizetype row = 0; row < next.size(); ++row) {
        if (before.at(row) == next.at(row))
            continue;
        const QModelIndex changed = index(int(row));
        emit dataChanged(changed, changed);
    }
}

qsizetype AIActionListModel::storedRowOf(const QString &key) const
{
    const QList<AIActionConfig> &stored = settingsManager().settings().aiActions;
    // This list follows the settings at every change, so a key's row here is its row there.
    const qsizetype row = m_rowOfKey.value(key, -1);
    // The fast path is taken only when sizes match and the id at that row agrees; otherwise the
    // key is found in keys computed afresh from the stored list.
    if (row >= 0 && row < stored.size() && stored.size() == m_actions.size() &&
        stored.at(row).id == m_actions.at(row).id)
        return row;
    return keysOf(stored).indexOf(key);
}

void AIActionListModel::writeActions(const QList<AIActionConfig> &actions, Save save)
{
    // WhileTyping goes through updateWhileTyping(), used for typed text; Now goes through
    // update().
    const auto change = [&](AppSettings &settings) { settings.aiActions = actions; };
    if (save == Save::WhileTyping)
        settingsManager().updateWhileTyping(change);
    else
        settingsManager().update(change);
}

void AIActionListModel::editAction(const QString &key, const std::function<void(AIActionConfig &)> &change, Save save)
{
    // The row is found in the stored list, so the edit starts from the action as the settings hold
    // it now.
    const qsizetype row = storedRowOf(key);
    if (row < 0)
        return;
    AIActionConfig edited = settingsManager().settings().aiActions.at(row);
    change(edited);
    // An edit that changes nothing writes nothing and sends no settings change.
    if (edited == settingsManager().settings().aiActions.at(row))
        return;
    // Only this action changes; the settings report it, and sync() reports its row alone.
    const auto changeOne = [&](AppSettings &settings) { settings.aiActions[row] = edited; };
    if (save == Save::WhileTyping)
        settingsManager().updateWhileTyping(changeOne);
    else
        settingsManager().update(changeOne);
}

QString AIActionListModel::promptLimitText() const
{
    return tr("Prompts are limited to %L1 characters.").arg(AIActionConfig::kMaxPromptLength);
}

void AIActionListModel::setTitle(const QString &key, const QString &title)
{
    editAction(
        key, [&](AIActionConfig &action) { action.title = title; }, Save::WhileTyping);
}

void AIActionListModel::setIcon(const QString &key, const QString &icon)
{
    editAction(
        key, [&](AIActionConfig &action) { action.icon = icon; }, Save::WhileTyping);
}

int AIActionListModel::setPrompt(const QString &key, const QString &prompt)
{
    // Trimmed before storing, so the count returned is what the settings hold; the caller compares
    // it with its own length to show promptLimitText.
    const QString kept = AIActionConfig::boundedText(prompt, AIActionConfig::kMaxPromptLength);
    editAction(
        key, [&](AIActionConfig &action) { action.prompt = kept; }, Save::WhileTyping);
    return int(kept.size());
}

QVariantMap AIActionListModel::promptPaste(int length, int selected) const
{
    // Room is the bound minus the characters left after the selection is replaced; with length 10
    // and 4 selected it is kMaxPromptLength - 6. Negative inputs count as 0, and a selection
    // longer than the text leaves the whole bound.
    const qsizetype room = AIActionConfig::kMaxPromptLength - std::max(0, length - std::max(0, selected));
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard the text is empty, so nothing is cut and wasCut is false.
    const QString whole = clipboard ? clipboard->text() : QString();
    const QString kept = AIActionConfig::boundedText(whole, room);
    return {{QStringLiteral("text"), kept}, {QStringLiteral("wasCut"), kept.size() < whole.size()}};
}

bool AIActionListModel::wrapsAnywhere(const QString &prompt)
{
    qsizetype run = 0;
    for (const QChar c : prompt) {
        // Any whitespace, line breaks included, ends a run; 1001 non-space characters in a row
        // return true at the first one past the limit.
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWordWrappedRun)
            return true;
    }
    return false;
}

void AIActionListModel::setEnabled(const QString &key, bool enabled)
{
    editAction(key, [&](AIActionConfig &action) { action.isEnabled = enabled; });
}

void AIActionListModel::setReplaceContent(const QString &key, bool replace)
{
    editAction(key, [&](AIActionConfig &action) { action.replaceContent = replace; });
}

void AIActionListModel::addAction()
{
    // The action is appended to the stored list, not to the rows; its row appears when sync()
    // follows the write.
    AIActionConfig action;
    action.id = AIActionConfig::newId();
    action.title = QStringLiteral("New Action");
    action.prompt = QStringLiteral("Enter your prompt here:");
    action.icon = QStringLiteral("sparkles");
    action.isEnabled = true;
    action.replaceContent = false;
    QList<AIActionConfig> actions = settingsManager().settings().aiActions;
    actions.append(action);
    writeActions(actions);
}

void AIActionListModel::restoreDefaults()
{
    writeActions(AIActionConfig::defaults());
}

void AIActionListModel::deleteAction(const QString &key)
{
    const qsizetype row = storedRowOf(key);
    if (row < 0)
        return;
    // Copies the stored list so only the action the key resolves to is dropped; m_expandedIds is
    // left as it is.
    QList<AIActionConfig> actions = settingsManager().settings().aiActions;
    actions.removeAt(row);
    writeActions(actions);
}

void AIActionListModel::toggleExpanded(const QString &key)
{
    // Uses this model's rows, not the stored list, since the state is local and nothing is
    // written.
    const qsizetype row = m_rowOfKey.value(key, -1);
    if (row < 0)
        return;
    const QString id = m_actions.at(row).id;
    // remove() returns true when the id was there, so one call either collapses or expands.
    if (!m_expandedIds.remove(id))
        m_expandedIds.insert(id);
    // Each row with this id gets a dataChanged limited to IsExpandedRole, so views refresh only
    // that role.
    for (qsizetype other = 0; other < m_actions.size(); ++other) {
        if (m_actions.at(other).id != id)
            continue;
        const QModelIndex changed = index(int(other));
        emit dataChanged(changed, changed, {IsExpandedRole});
    }
}
