#pragma once

#include "core/Settings/KeychainHelper.h"

#include <QObject>
#include <QTest>

#include <optional>

// The AI key as the keyring holds it, read and written the way the program does, each waiting
// for the keyring's answer.

// What the keyring holds now; "<absent>" when it holds nothing, "<no answer>" when it never
// answered.
inline QString storedKey()
{
    std::optional<QString> key;
    bool answered = false;
    QObject context;
    KeychainHelper::get(KeychainHelper::kApiKeyAccount, &context, [&](std::optional<QString> value) {
        key = std::move(value);
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, kQuellboxTryTimeoutMs))
        return QStringLiteral("<no answer>");
    return key.value_or(QStringLiteral("<absent>"));
}

inline void storeKey(const QString &key)
{
    bool done = false;
    QObject context;
    KeychainHelper::set(key, KeychainHelper::kApiKeyAccount, &context, [&](bool) { done = true; });
    QVERIFY(QTest::qWaitFor([&] { return done; }, kQuellboxTryTimeoutMs));
}

inline void removeKey()
{
    bool done = false;
    QObject context;
    KeychainHelper::remove(KeychainHelper::kApiKeyAccount, &context, [&](bool) { done = true; });
    QVERIFY(QTest::qWaitFor([&] { return done; }, kQuellboxTryTimeoutMs));
}
