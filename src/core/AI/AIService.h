#pragma once

#include "core/AI/AIActionConfig.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

// Why an AI action failed. `description` is what the user is shown under the title "Error".
struct AIError {
    // "AIService" for the client's own checks; otherwise the layer whose error is passed on
    // (AIService::kNetworkErrorDomain, kUrlErrorDomain, kJsonErrorDomain, kDatabaseErrorDomain).
    QString domain;
    // For "AIService": an AIService::ErrorCode or the HTTP status; for QNetworkReply its
    // NetworkError (ProtocolFailure for a reply without an HTTP status); for JSON the
    // QJsonParseError::ParseError; for the database SQLite's code; 0 for a malformed URL.
    int code = 0;
    QString description;

    bool operator==(const AIError &) const = default;
};

// The outcome of one AI action: the service's answer exactly as sent, or the error.
struct AIResult {
    std::optional<QString> answer;
    AIError error;

    bool ok() const { return answer.has_value(); }
};

// What one request is sent with, taken on the main thread when the action starts.
struct AIRequestSettings {
    QString provider;
    QString model;
    QString baseUrl;
    QString apiKey;
};

// Runs one AI action on one text against an OpenAI-style chat-completions service (the
// built-in DeepSeek or a compatible endpoint from the settings) and, for an action that keeps
// the clip's text, stores the answer in the clip's metadata. Each call is one request, on a
// worker thread of its own; no state is kept between calls. The key is sent only over https
// (or plain http to this computer) and never follows a redirect to another origin; neither it
// nor the text is ever logged.
class AIService {
public:
    static inline const QString kErrorDomain = QStringLiteral("AIService");
    static inline const QString kNetworkErrorDomain = QStringLiteral("QNetworkReply");
    static inline const QString kUrlErrorDomain = QStringLiteral("QUrl");
    static inline const QString kJsonErrorDomain = QStringLiteral("QJsonParseError");
    static inline const QString kDatabaseErrorDomain = QStringLiteral("Database");

    // Codes of kErrorDomain besides the HTTP statuses (which are all 100 or more).
    enum ErrorCode {
        MissingKey = 1,      // "API Key is missing."
        InvalidResponse = 2, // "Invalid JSON response"
        RefusedUrl = 3,      // a scheme or host the key may not be sent to
        InvalidKey = 4,      // the key holds a control character
        ReplyTooLarge = 5,   // "The reply was too large."
    };

    static constexpr const char *kBuiltInBaseUrl = "https://api.deepseek.com/v1";
    static constexpr const char *kCustomProvider = "custom";
    static constexpr const char *kMetadataKeyPrefix = "ai_action_";
    static constexpr int kDefaultTimeoutMs = 60 * 1000;
    // More than any chat answer needs; a longer reply is refused rather than held in memory.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
    // How much of a server's error body the user is shown.
    static constexpr qsizetype kMaxQuotedBodyCharacters = 500;
    static inline const QString kMaskedKey = QStringLiteral("\u2022\u2022\u2022");

    using Done = std::function<void(const AIResult &)>;

    // Call on the main thread. Reads the provider, model and base URL from the shared settings
    // and the key from the Secret Service, then sends `text` with the action's prompt. `done`
    // runs once on the main thread with the answer or the error, unless `context` (an object
    // of the main thread) is gone by then; the request and the metadata write go on anyway.
    // `timeoutMs`: how long the whole request may take, redirects and reply included.
    static void performAction(const AIActionConfig &action, const QString &text, const QString &clipUuid,
                              QObject *context, Done done, int timeoutMs = kDefaultTimeoutMs);

    // The part of performAction after the settings and the key were read: the checks, the
    // request, the reply and the metadata write, all on a worker thread. Call on the main
    // thread; `done` runs as for performAction.
    static void send(const AIRequestSettings &settings, const AIActionConfig &action, const QString &text,
                     const QString &clipUuid, QObject *context, Done done, int timeoutMs = kDefaultTimeoutMs);

    // The endpoint for these settings ("custom": the base URL as stored, anything else the
    // built-in base; then "/chat/completions"), or why the key may not go there.
    static std::variant<QUrl, AIError> endpoint(const QString &provider, const QString &baseUrl);
    // Nothing when `key` may be sent; otherwise the error (missing, or a control character).
    static std::optional<AIError> checkKey(const QString &key);
    // The compact JSON request body: the model, the prompt as the system message, the text as
    // the user message.
    static QByteArray requestBody(const QString &model, const QString &prompt, const QString &text);
    // The answer in a 200 reply's body, or the error.
    static std::variant<QString, AIError> parseReply(const QByteArray &body);
    // The error for a reply whose status is not 200: "Server returned STATUS: " and the body as
    // text, with `apiKey` masked wherever the server echoed it and cut to
    // kMaxQuotedBodyCharacters ("…" marks the cut); "Unknown error" for a body that is not UTF-8.
    static AIError statusError(int status, const QByteArray &body, const QString &apiKey);

    // "ai_action_" + the action's id in upper case.
    static QString metadataKey(const AIActionConfig &action);
    // Sets `key` to `value` in the metadata object of the clip `clipUuid` (live or
    // soft-deleted), starting from an empty object when the stored metadata is absent or not a
    // JSON object, in one write of the clip store that changes no other column. A clip that is
    // gone is left alone. Blocks. Throws db::DatabaseError.
    static void saveMetadata(const QString &clipUuid, const QString &key, const QString &value);
};
