#pragma once

#include "core/AI/AIActionConfig.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The AI actions of the shared settings as the AI settings tab edits them: one row per action
// in stored order, kept in step with the settings (rows are inserted, removed and changed by
// key, so an open editor keeps its place; a change of order or of many rows at once starts the
// list afresh), plus which cards are expanded. Every verb writes only the settings'
// `aiActions`; an edit changes only its own action and reports only its own row, so its cost
// does not grow with the list (the settings file is still written whole). A list change is
// saved at once, typed text a few times a second at most. A prompt is kept to
// AIActionConfig::kMaxPromptLength. Main thread.
//
// Rows are addressed by key: the action's id, or for a later action carrying an id already
// used above it (a hand-edited file), the id followed by "#" and its ordinal, so every card
// edits its own action. A key no longer in the list is ignored by every verb.
class AIActionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The AI settings tab owns the list.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // The caption shown when an edit of a prompt went past its bound.
    Q_PROPERTY(QString promptLimitText READ promptLimitText CONSTANT)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        IdRole,
        TitleRole,
        PromptRole,
        IconRole,
        IsEnabledRole,
        ReplaceContentRole,
        IsExpandedRole,
    };

    explicit AIActionListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AIActionConfig> &actions() const { return m_actions; }
    const QStringList &keys() const { return m_keys; }
    // The row keys of a list of actions.
    static QStringList keysOf(const QList<AIActionConfig> &actions);

    // More rows than this inserted and removed at once start the list afresh: one reset is
    // cheaper for a view than thousands of single changes.
    static constexpr qsizetype kLargestStepwiseChange = 64;

    // Runs of more characters than this without a space or line break make the prompt
    // editor wrap anywhere: wrapping at word boundaries over such a run takes time that grows
    // with its square, seconds per key press for a pasted blob.
    static constexpr qsizetype kLongestWordWrappedRun = 1000;

    QString promptLimitText() const;

    Q_INVOKABLE void setTitle(const QString &key, const QString &title);
    Q_INVOKABLE void setIcon(const QString &key, const QString &icon);
    // Keeps the prompt up to AIActionConfig::kMaxPromptLength; returns how many characters of
    // `prompt` were kept.
    Q_INVOKABLE int setPrompt(const QString &key, const QString &prompt);
    // The clipboard's text as a paste into a prompt of `length` characters with `selected`
    // of them replaced may take it, as {text, wasCut}: cut so the prompt stays within its
    // bound.
    Q_INVOKABLE QVariantMap promptPaste(int length, int selected) const;
    // Whether the editor should wrap this prompt anywhere (see kLongestWordWrappedRun).
    Q_INVOKABLE static bool wrapsAnywhere(const QString &prompt);
    Q_INVOKABLE void setEnabled(const QString &key, bool enabled);
    Q_INVOKABLE void setReplaceContent(const QString &key, bool replace);

    // Appends "New Action" (a fresh id, enabled, not replacing), collapsed.
    Q_INVOKABLE void addAction();
    // Replaces the whole list with the four built-in actions, without asking. Their ids are
    // the same all run long, so a card expanded under one of them is expanded again.
    Q_INVOKABLE void restoreDefaults();
    // Removes the action at once, without asking; expanded cards stay as they are.
    Q_INVOKABLE void deleteAction(const QString &key);

    // Expands or collapses every card of the action's id. Not saved.
    Q_INVOKABLE void toggleExpanded(const QString &key);
    bool isExpanded(const QString &id) const { return m_expandedIds.contains(id); }

signals:
    void countChanged();

private:
    // Follows the settings' list: rows gone are removed, new ones inserted, changed ones
    // reported; only a change of order, or of many rows, rebuilds the whole list.
    void sync();
    void resetTo(const QList<AIActionConfig> &actions, const QStringList &keys);
    void indexKeys();
    // The row of `key` in the shared settings' list; -1 when it is not there.
    qsizetype storedRowOf(const QString &key) const;
    // Changes the action `key` names in the shared settings, which saves; nothing for an
    // unknown key.
    enum class Save { Now, WhileTyping };
    void editAction(const QString &key, const std::function<void(AIActionConfig &)> &change, Save save = Save::Now);
    void writeActions(const QList<AIActionConfig> &actions, Save save = Save::Now);

    QList<AIActionConfig> m_actions;
    QStringList m_keys;
    QHash<QString, qsizetype> m_rowOfKey;
    QSet<QString> m_expandedIds;
};
