#include "core/Settings/AppSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace {

// Fails the whole decoding; caught once in decode().
struct WrongType {};

class StrictReader {
public:
    explicit StrictReader(const QJsonObject &object) : m_object(object) {}

    // Missing and null keys leave `target` as it is.
    void read(const char *key, int &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isDouble())
            throw WrongType{};
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::floor(number) != number || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            throw WrongType{};
        target = static_cast<int>(number);
    }

    void read(const char *key, bool &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isBool())
            throw WrongType{};
        target = value.toBool();
    }

    void read(const char *key, QString &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isString())
            throw WrongType{};
        target = value.toString();
    }

    void read(const char *key, QStringList &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isArray())
            throw WrongType{};
        QStringList list;
        for (const QJsonValue &item : value.toArray()) {
            if (!item.isString())
                throw WrongType{};
            list.append(item.toString());
        }
        target = list;
    }

    void read(const char *key, QList<AIActionConfig> &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isArray())
            throw WrongType{};
        QList<AIActionConfig> list;
        for (const QJsonValue &item : value.toArray()) {
            const std::optional<AIActionConfig> action = AIActionConfig::fromJson(item);
            if (!action)
                throw WrongType{};
            list.append(*action);
        }
        target = list;
    }

private:
    static bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

    QJsonObject m_object;
};

// Title and prompt keys of files written before actions were configurable, by default action.
constexpr const char *kLegacyTitleKeys[] = {"aiTitleSummarize", "aiTitleTranslate", "aiTitleExplainCode",
                                            "aiTitleFixGrammar"};
constexpr const char *kLegacyPromptKeys[] = {"aiPromptSummarize", "aiPromptTranslate", "aiPromptExplainCode",
                                             "aiPromptFixGrammar"};

QList<AIActionConfig> actionsFromLegacyKeys(const StrictReader &reader)
{
    QStringList titles;
    QStringList prompts;
    bool anyText = false;
    for (int i = 0; i < 4; ++i) {
        QString title;
        QString prompt;
        reader.read(kLegacyTitleKeys[i], title);
        reader.read(kLegacyPromptKeys[i], prompt);
        anyText = anyText || !title.isEmpty() || !prompt.isEmpty();
        titles.append(title);
        prompts.append(prompt);
    }
    const QList<AIActionConfig> &defaults = AIActionConfig::defaults();
    if (!anyText)
        return defaults;
    QList<AIActionConfig> actions;
    for (int i = 0; i < 4; ++i) {
        AIActionConfig action;
        action.id = AIActionConfig::newId();
        action.title = titles.at(i).isEmpty() ? defaults.at(i).title : titles.at(i);
        action.prompt = prompts.at(i).isEmpty() ? defaults.at(i).prompt : prompts.at(i);
        action.icon = defaults.at(i).icon;
        action.isEnabled = true;
        action.replaceContent = false;
        actions.append(action);
    }
    return actions;
}

// Builds JSON objects whose keys keep the order they were added in (QJsonObject sorts them).
class OrderedObject {
public:
    OrderedObject &add(const char *key, const QJsonValue &value)
    {
        append(key, valueText(value));
        return *this;
    }
    OrderedObject &addRaw(const char *key, const QByteArray &json)
    {
        append(key, json);
        return *this;
    }
    QByteArray text() const { return m_text + '}'; }

    static QByteArray valueText(const QJsonValue &value)
    {
        // A lone value is not a document: wrap it in an array and strip the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }

private:
    void append(const char *key, const QByteArray &json)
    {
        m_text += m_text.isEmpty() ? "{" : ",";
        m_text += valueText(QString::fromLatin1(key));
        m_text += ':';
        m_text += json;
    }

    QByteArray m_text;
};

QByteArray actionText(const AIActionConfig &action)
{
    return OrderedObject()
        .add("id", action.id)
        .add("title", action.title)
        .add("prompt", action.prompt)
        .add("icon", action.icon)
        .add("isEnabled", action.isEnabled)
        .add("replaceContent", action.replaceContent)
        .text();
}

} // namespace

std::optional<AppSettings> AppSettings::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const StrictReader reader(document.object());
    AppSettings settings;
    try {
        reader.read("maxItems", settings.maxItems);
        reader.read("autoDeleteDays", settings.autoDeleteDays);
        reader.read("startupAtLogin", settings.startupAtLogin);
        reader.read("showDebugOutlines", settings.showDebugOutlines);
        reader.read("alignWithScreenBottom", settings.alignWithScreenBottom);
        reader.read("uiTheme", settings.uiTheme);
        reader.read("theme", settings.theme);
        reader.read("language", settings.language);
        reader.read("autoPaste", settings.autoPaste);
        reader.read("ignoreGhostClips", settings.ignoreGhostClips);
        reader.read("ignoredApps", settings.ignoredApps);
        reader.read("aiProvider", settings.aiProvider);
        reader.read("aiModel", settings.aiModel);
        reader.read("aiBaseUrl", settings.aiBaseUrl);
        QList<AIActionConfig> actions;
        reader.read("aiActions", actions);
        reader.read("demoMode", settings.demoMode);

        if (settings.aiProvider == QLatin1String("openai")) {
            settings.aiProvider = QStringLiteral("deepseek");
            settings.aiModel = QStringLiteral("deepseek-chat");
        }
        settings.aiActions = actions.isEmpty() ? actionsFromLegacyKeys(reader) : actions;
    } catch (const WrongType &) {
        return std::nullopt;
    }
    return settings;
}

QByteArray AppSettings::encode() const
{
    QByteArray actions = "[";
    for (qsizetype i = 0; i < aiActions.size(); ++i) {
        if (i > 0)
            actions += ',';
        actions += actionText(aiActions.at(i));
    }
    actions += ']';

    QByteArray text = OrderedObject()
                          .add("maxItems", maxItems)
                          .add("autoDeleteDays", autoDeleteDays)
                          .add("startupAtLogin", startupAtLogin)
                          .add("showDebugOutlines", showDebugOutlines)
                          .add("alignWithScreenBottom", alignWithScreenBottom)
                          .add("uiTheme", uiTheme)
                          .add("theme", theme)
                          .add("language", language)
                          .add("autoPaste", autoPaste)
                          .add("ignoreGhostClips", ignoreGhostClips)
                          .add("ignoredApps", QJsonArray::fromStringList(ignoredApps))
                          .add("aiProvider", aiProvider)
                          .add("aiModel", aiModel)
                          .add("aiBaseUrl", aiBaseUrl)
                          .addRaw("aiActions", actions)
                          .add("demoMode", demoMode)
                          .text();
    // A '/' can only stand inside a JSON string, where "\/" means the same.
    text.replace('/', "\\/");
    return text;
}
