/*
 * Parses, builds and normalises AIActionConfig values. fromJson checks every required key's JSON
 * type and the id's UUID form before filling a value. defaults builds the built-in list once.
 * newId and normalizedId keep ids in one upper-case form, so an id read from JSON and a freshly
 * made one compare alike. boundedText cuts text without splitting a surrogate pair.
 */
#include "core/AI/AIActionConfig.h"

#include <QJsonObject>
#include <QUuid>

#include <algorithm>

std::optional<AIActionConfig> AIActionConfig::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue prompt = object.value(QStringLiteral("prompt"));
    const QJsonValue icon = object.value(QStringLiteral("icon"));
    const QJsonValue isEnabled = object.value(QStringLiteral("isEnabled"));
    const QJsonValue replaceContent = object.value(QStringLiteral("replaceContent"));
    if (!id.isString() || !title.isString() || !prompt.isString() || !icon.isString() || !isEnabled.isBool() ||
        !replaceContent.isBool())
        return std::nullopt;
    // A lower-case id from JSON is stored in its upper-case form, matching what newId produces.
    const std::optional<QString> normalized = normalizedId(id.toString());
    if (!normalized)
        return std::nullopt;
    AIActionConfig action;
    action.id = *normalized;
    action.title = title.toString();
    action.prompt = prompt.toString();
    action.icon = icon.toString();
    action.isEnabled = isEnabled.toBool();
    action.replaceContent = replaceContent.toBool();
    return action;
}

const QList<AIActionConfig> &AIActionConfig::defaults()
{
    // C++ initialises this static local once, even under concurrent calls, so the random ids stay
    // fixed for the rest of the process.
    static const QList<AIActionConfig> actions = [] {
        const auto make = [](const char *title, const char *prompt, const char *icon) {
            AIActionConfig action;
            action.id = newId();
            action.title = QString::fromUtf8(title);
            action.prompt = QString::fromUtf8(prompt);
            action.icon = QString::fromUtf8(icon);
            action.isEnabled = true;
            action.replaceContent = false;
            return action;
        };
        return QList<AIActionConfig>{
            make("Summarize", "Summarize the following text briefly:", "text.quote"),
            make("Translate", "Translate the following text to English:", "globe"),
            make("Explain Code", "Explain the following code snippet:", "chevron.left.forwardslash.chevron.right"),
            make("Fix Grammar", "Fix the grammar of the following text:", "pencil.line"),
        };
    }();
    return actions;
}

QString AIActionConfig::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> AIActionConfig::normalizedId(const QString &text)
{
    // 36 is 32 hexadecimal digits plus four hyphens.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // These are the hyphen positions of the 8-4-4-4-12 layout.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-'))
                return std::nullopt;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                     (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                     (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return std::nullopt;
        }
    }
    return text.toUpper();
}

QString AIActionConfig::boundedText(const QString &text, qsizetype maximum)
{
    if (text.size() <= maximum)
        return text;
    // A negative maximum clamps to zero, so the result is empty.
    qsizetype end = std::max<qsizetype>(maximum, 0);
    // Example: with maximum 5 and a surrogate pair at indices 4 and 5, index 4 is a high
    // surrogate, so end drops to 4 and four code units are kept.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}
