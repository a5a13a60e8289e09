#pragma once
// TEMPORARY stand-in until the settings branch lands its SourceAppTracker; replaced at merge.
#include <QObject>
#include <QString>
#include <optional>

class SourceAppTracker : public QObject {
public:
    static SourceAppTracker &shared() { static SourceAppTracker instance; return instance; }
    void start() {}
    std::optional<QString> lastAppName() const { return std::nullopt; }
    std::optional<QString> lastAppIconBase64() const { return std::nullopt; }
};
