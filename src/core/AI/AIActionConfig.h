#pragma once

#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One configurable AI action: a named prompt run on a text clip, whose answer either replaces
// the clip's text or is kept in the clip's metadata. A plain value; lists of actions are keyed
// by `id`.
struct AIActionConfig {
    // The longest prompt the settings keep, in UTF-16 code units; an edit beyond it is cut.
    static constexpr qsizetype kMaxPromptLength = 64 * 1024;

    // The action's identity as upper-case 36-character UUID text ("ai_action_" + id names the
    // metadata entry holding its kept answers).
    QString id;
    QString title;
    QString prompt;
    QString icon;
    bool isEnabled = true;
    bool replaceContent = false;

    bool operator==(const AIActionConfig &) const = default;

    // Strict: all six keys required with their JSON types (null fails) and "id" a valid UUID
    // text; other keys are ignored. The id is kept in its upper-case form.
    static std::optional<AIActionConfig> fromJson(const QJsonValue &value);

    // The four built-in actions, made once per process on first use with fresh random ids.
    static const QList<AIActionConfig> &defaults();

    // The first `maximum` UTF-16 code units of `text`, one fewer where the cut would split a
    // surrogate pair; `text` itself when it is no longer.
    static QString boundedText(const QString &text, qsizetype maximum);

    // A fresh random id in its upper-case 36-character form.
    static QString newId();
    // The 8-4-4-4-12 hexadecimal form (either letter case), normalised to upper case;
    // nothing when `text` is anything else.
    static std::optional<QString> normalizedId(const QString &text);
};

Q_DECLARE_METATYPE(AIActionConfig)
