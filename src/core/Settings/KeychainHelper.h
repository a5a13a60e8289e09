#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The AI service's API key in the user's Secret Service: one item of the service
// "Quellbox AI API Key" under an account name (always "ai-api-key"). There is no plain-text
// fallback: without a Secret Service the key cannot be stored and reads as absent.
//
// Every operation is asynchronous. The keychain job always starts on the main thread (its
// D-Bus replies arrive through that thread's event loop), whichever thread calls; `done`
// then runs on the thread of `context`, and not at all when `context` is gone by then (a
// context on another thread than the main one must stay alive until `done` has run).
// Jobs run one after another in the order they were asked for, so the last write wins.
// Failures are logged (never with the key) and reported as an absent key or as `false`.
namespace KeychainHelper {

inline const QString kService = QStringLiteral("Quellbox AI API Key");
inline const QString kApiKeyAccount = QStringLiteral("ai-api-key");

// The stored text; nothing when no item exists, the Secret Service fails or refuses, or the
// stored bytes are not UTF-8.
void get(const QString &account, QObject *context, std::function<void(std::optional<QString>)> done);

// Whether an item exists (an item holding the empty text counts).
void exists(const QString &account, QObject *context, std::function<void(bool)> done);

// Changes the item in place, or adds it when there is none; never makes a second item. The
// empty text is stored as an item with empty data. `done` gets whether the value was stored.
void set(const QString &value, const QString &account, QObject *context = nullptr, std::function<void(bool)> done = {});

// Removes the item. `done` gets true when no item is left (also when there was none).
void remove(const QString &account, QObject *context = nullptr, std::function<void(bool)> done = {});

} // namespace KeychainHelper
