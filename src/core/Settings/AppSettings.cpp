/*
 * Turns the settings file's JSON into AppSettings and back. decode() reads each known key through
 * StrictReader, so a missing, null or wrongly typed key keeps the struct's default, and a wrongly
 * typed one is reported in wrongKeys. It then migrates the old provider and action keys and keeps
 * unknown keys in otherKeys. encode() writes the known keys in a fixed order through OrderedObject
 * and then appends otherKeys, so a file from another version loses none of its keys on a round
 * trip.
 */
#include "core/Settings/AppSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace {

// Ends the reading of one key; caught in StrictReader::read().
struct WrongType {};

// Reads one key at a time: a missing or null key leaves its target as it is, and so does a
// value of the wrong type, whose key is then named in `wrongKeys`.
class StrictReader {
public:
    StrictReader(const QJsonObject &object, QStringList *wrongKeys) : m_object(object), m_wrongKeys(wrongKeys) {}

    // Reads into a copy and assigns only on success, so a list with one bad item leaves the whole
    // target unchanged.
    template <typename T> void read(const char *key, T &target) const
    {
        T value = target;
        try {
            readStrictly(key, value);
        } catch (const WrongType &) {
            if (m_wrongKeys)
                m_wrongKeys->append(QString::fromLatin1(key));
            return;
        }
        target = std::move(value);
    }

private:
    // Missing and null keys leave `target` as it is; a wrong type throws WrongType.
    void readStrictly(const char *key, int &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isDouble())
            throw WrongType{};
        const double number = value.toDouble();
        // Whole numbers within int range only: 2.5, 1e10 and a non-finite value each throw, so
        // "maxItems": 2.5 keeps the default and names maxItems in wrongKeys.
        if (!std::isfinite(number) || std::floor(number) != number || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            throw WrongType{};
        target = static_cast<int>(number);
    }

    void readStrictly(const char *key, bool &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isBool())
            throw WrongType{};
        target = value.toBool();
    }

    void readStrictly(const char *key, QString &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isString())
            throw WrongType{};
        target = value.toString();
    }

    void readStrictly(const char *key, QStringList &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isArray())
            throw WrongType{};
        QStringList list;
        // A single item that is not a string rejects the whole array rather than dropping that
        // item.
        for (const QJsonValue &item : value.toArray()) {
            if (!item.isString())
                throw WrongType{};
            list.append(item.toString());
        }
        target = list;
    }

    void readStrictly(const char *key, QList<AIActionConfig> &target) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (isAbsent(value))
            return;
        if (!value.isArray())
            throw WrongType{};
        QList<AIActionConfig> list;
        for (const QJsonValue &item : value.toArray()) {
            // An action that AIActionConfig::fromJson refuses rejects the whole list in the same
            // way.
            const std::optional<AIActionConfig> action = AIActionConfig::fromJson(item);
            if (!action)
                throw WrongType{};
            list.append(*action);
        }
        target = list;
    }

    // Null counts as absent, so a null written into the file leaves that key's default in place
    // instead of being reported.
    static bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

    QJsonObject m_object;
    QStringList *m_wrongKeys;
};

// Title and prompt keys of files written before actions were configurable, by default action.
constexpr const char *kLegacyTitleKeys[] = {"aiTitleSummarize", "aiTitleTranslate", "aiTitleExplainCode",
                                            "aiTitleFixGrammar"};
constexpr const char *kLegacyPromptKeys[] = {"aiPromptSummarize", "aiPromptTranslate", "aiPromptExplainCode",
                                             "aiPromptFixGrammar"};

// The sixteen keys and the legacy ones: everything else in a file belongs to another version.
bool isKnownKey(const QString &key)
{
    // Built once on first use; legacy keys count as known, so they are neither kept in otherKeys
    // nor written back by encode().
    static const QStringList known = [] {
        QStringList keys{
            "maxItems", "autoDeleteDays", "startupAtLogin", "showDebugOutlines", "alignWithScreenBottom", "uiTheme",
            "theme",    "language",       "autoPaste",      "ignoreGhostClips",  "ignoredApps",           "aiProvider",
            "aiModel",  "aiBaseUrl",      "aiActions",      "demoMode"};
        for (const char *legacy : kLegacyTitleKeys)
            keys.append(QString::fromLatin1(legacy));
        for (const char *legacy : kLegacyPromptKeys)
            keys.append(QString::fromLatin1(legacy));
        return keys;
    }();
    return known.contains(key);
}

QList<AIActionConfig> actionsFromLegacyKeys(const StrictReader &reader)
{
    QStringList titles;
    QStringList prompts;
    bool anyText = false;
    // Four pairs, one per default action in order; a legacy key of the wrong type is named in
    // wrongKeys like any other key.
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
    // When every legacy title and prompt is empty or absent, the stock actions are returned
    // unchanged, ids included.
    if (!anyText)
        return defaults;
    QList<AIActionConfig> actions;
    // Otherwise each of the four actions gets a fresh id, the stored title and prompt where given
    // and the default's where blank, and the default icon; defaults() must hold at least four
    // entries.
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
        // Values are serialized one at a time and concatenated, since a QJsonObject would reorder
        // the keys alphabetically.
        append(QString::fromLatin1(key), valueText(value));
        return *this;
    }
    OrderedObject &addRaw(const char *key, const QByteArray &json)
    {
        append(QString::fromLatin1(key), json);
        return *this;
    }
    OrderedObject &addAll(const QJsonObject &object)
    {
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            append(it.key(), valueText(it.value()));
        return *this;
    }
    // The opening brace comes from the first append(), so text() only closes the object.
    QByteArray text() const { return m_text + '}'; }

    static QByteArray valueText(const QJsonValue &value)
    {
        // A lone value is not a document: wrap it in an array and strip the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // For example, the string a becomes ["a"] and then "a", escaped as JSON requires; the same
        // turns a key into a quoted JSON string.
        return wrapped.mid(1, wrapped.size() - 2);
    }

private:
    // Keys go through valueText() as well, so a quote or backslash in a key taken from otherKeys
    // is escaped.
    void append(const QString &key, const QByteArray &json)
    {
        m_text += m_text.isEmpty() ? "{" : ",";
        m_text += valueText(key);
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

std::optional<AppSettings> AppSettings::decode(const QByteArray &json, QStringList *wrongKeys, QString *failure)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // For example, a truncated file reports the parser's message followed by "at byte" and its
        // offset, while valid JSON that is an array or a number gets the second text.
        if (failure)
            *failure = error.error != QJsonParseError::NoError
                           ? QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)
                           : QStringLiteral("it holds no JSON object");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const StrictReader reader(object, wrongKeys);
    AppSettings settings;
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
    // Read into a separate list so that an empty result, from an absent, invalid or explicitly
    // empty array, can fall back to the legacy keys below.
    QList<AIActionConfig> actions;
    reader.read("aiActions", actions);
    reader.read("demoMode", settings.demoMode);

    // A stored provider of openai is replaced by deepseek with its chat model, overwriting any
    // stored aiModel.
    if (settings.aiProvider == QLatin1String("openai")) {
        settings.aiProvider = QStringLiteral("deepseek");
        settings.aiModel = QStringLiteral("deepseek-chat");
    }
    settings.aiActions = actions.isEmpty() ? actionsFromLegacyKeys(reader) : actions;

    // Keys of a newer (or another) version are kept, to be written back as they came.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Only unknown keys are kept, so otherKeys never duplicates a key that encode() writes
        // itself.
        if (!isKnownKey(it.key()))
            settings.otherKeys.insert(it.key(), it.value());
    }
    return settings;
}

QByteArray AppSettings::encode() const
{
    // Actions are assembled by hand and embedded raw, so each action's keys keep their order as
    // well.
    QByteArray actions = "[";
    for (qsizetype i = 0; i < aiActions.size(); ++i) {
        if (i > 0)
            actions += ',';
        actions += actionText(aiActions.at(i));
    }
    actions += ']';

    // Known keys come first in a fixed order, then otherKeys in QJsonObject's alphabetical order.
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
                          .addAll(otherKeys)
                          .text();
    // A '/' can only stand inside a JSON string, where "\/" means the same.
    text.replace('/', "\\/");
    // The escaping also reaches the raw action text and otherKeys, so no unescaped '/' is left
    // anywhere in the returned bytes.
    return text;
}
