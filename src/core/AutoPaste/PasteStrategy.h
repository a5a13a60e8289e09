#pragma once

#include <memory>

// Makes the application the user works in paste what was just put on the clipboard.
class PasteStrategy {
public:
    virtual ~PasteStrategy() = default;
    // Called on the main thread once a clip is on the clipboard. Reports no failure.
    virtual void triggerPaste() = 0;
};

// Holds the paste strategy in use: a NotificationPasteStrategy until the application installs
// its direct one at start-up. Main thread only.
class PasteStrategyProvider {
public:
    static std::shared_ptr<PasteStrategy> current();
    static void setCurrent(std::shared_ptr<PasteStrategy> strategy);

private:
    static std::shared_ptr<PasteStrategy> &slot();
};

// Leaves the keystroke to a separate process: announces the paste as the session D-Bus signal
// "paste" of interface "me.kelmor.quellbox" at "/me/kelmor/quellbox", without arguments.
class NotificationPasteStrategy final : public PasteStrategy {
public:
    static constexpr const char *kPath = "/me/kelmor/quellbox";
    static constexpr const char *kInterface = "me.kelmor.quellbox";
    static constexpr const char *kMember = "paste";

    void triggerPaste() override;
};
