#pragma once

#include "core/Settings/AppSettings.h"
#include "platform/ClipboardOffer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {
class Pasteboard;
}

// Watches the clipboard and turns every change made by another application into one saved
// clip. The main thread only notes each change as the X server reports it (the source
// application, the settings and the ignore-hash of that moment); the clipboard's data is
// taken off on the reader's thread, and decoding, PNG encoding, hashing and saving run on a
// capture thread of their own, one change after another, so the clips are saved in the order
// the changes happened. Files win over an image, an image over text; what the ignore rules
// exclude is dropped. It also holds the two guards that keep the program's own writes from
// being captured.
class ClipboardMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kIgnoreHashLifetime{1000};
    // How long a save waits for a store another writer holds before it counts as failed.
    static constexpr std::chrono::milliseconds kBusyRetryLimit{30000};

    // A copied file list: URLs and their paths in clipboard order, the compact JSON array
    // of the paths, and the order-independent content hash.
    struct FileResult {
        QList<QUrl> urls;
        QStringList paths;
        QByteArray content;
        QString hash;
    };
    // A copied image re-encoded as PNG, the hash of those bytes and the size in pixels.
    struct ImageResult {
        QByteArray pngData;
        QString hash;
        int width = 0;
        int height = 0;
    };
    // A copied plain text, its UTF-8 bytes and their hash.
    struct TextResult {
        QString text;
        QByteArray content;
        QString hash;
    };

    // The one monitor of the program, over the desktop clipboard. Main thread only.
    static ClipboardMonitor &shared();

    // A monitor over `pasteboard`; the one in use is shared(). `ignoreHashLifetime` is how
    // long setIgnoreHash() keeps its hash.
    explicit ClipboardMonitor(platform::Pasteboard &pasteboard,
                              std::chrono::milliseconds ignoreHashLifetime = kIgnoreHashLifetime,
                              QObject *parent = nullptr);
    // Waits for the captures under way, so none writes after the monitor is gone.
    ~ClipboardMonitor() override;

    // Takes the current change count (what the clipboard holds now is never captured) and
    // starts watching.
    void start();
    // Drops any captured payload with this hash until `ignoreHashLifetime` after the latest call.
    void setIgnoreHash(const QString &hash);
    // Marks the clipboard's current state as seen, so the poll skips the program's own write.
    void syncChangeCount();

    std::optional<QString> ignoreHash() const { return m_ignoreHash; }
    qint64 lastChangeCount() const { return m_lastChangeCount; }

    // Changes noted whose data is still being taken off the clipboard.
    int readsUnderWay() const;
    // Changes noted that are not yet saved or dropped.
    int capturesUnderWay() const;
    // Blocks until every change noted so far is saved or dropped; false when `timeout` passed
    // first. Nothing it waits for needs the main thread.
    bool waitForCaptures(std::chrono::milliseconds timeout) const;

    // What one change noted gives: the payload its offer holds, decoded and hashed, once the
    // rules (concealed offers, the size bound, ghost texts, the ignore-hash of that moment)
    // let it through; a payload over the bound is logged by kind and size. Runs on the capture
    // thread; exposed for tests.
    struct Capture {
        AppSettings settings;
        std::optional<QString> sourceApp;
        std::optional<QString> sourceIcon;
        std::optional<QString> ignoreHash;
        std::chrono::milliseconds busyRetryLimit = kBusyRetryLimit;
    };
    static void capture(const Capture &capture, const platform::ClipboardOffer &offer);

    // How long a save waits for a busy store (kBusyRetryLimit unless set).
    void setBusyRetryLimit(std::chrono::milliseconds limit) { m_busyRetryLimit = limit; }

    // Posts clipboardDidChange on the main thread. Safe from any thread.
    static void notifyChange();

    // Why a save did not keep its clip.
    struct SaveFailure {
        int code = 0; // the store's result code; 0 when the failure did not come from the store
        QString description;
        // The reason in words for the user ("the disk is full").
        QString reason() const;
    };

    // The savers: each writes one payload in one write transaction of the store (moving a
    // live clip with the same hash to the top, or inserting a new one, then trimming), removes
    // the image files of the rows the trim took once that has committed, and notifies. A store
    // busy with another writer is tried again until `busyRetryLimit` has passed, the payload
    // kept meanwhile. A failure is logged with the clip's kind and its reason and reported to
    // SaveHealth, and so is a success. They run on a background thread.
    static std::optional<SaveFailure> saveText(const TextResult &text, const std::optional<QString> &sourceApp,
                                               const std::optional<QString> &sourceIcon, const AppSettings &settings,
                                               std::chrono::milliseconds busyRetryLimit = kBusyRetryLimit);
    static std::optional<SaveFailure> saveImage(const ImageResult &image, const std::optional<QString> &sourceApp,
                                                const std::optional<QString> &sourceIcon, const AppSettings &settings,
                                                std::chrono::milliseconds busyRetryLimit = kBusyRetryLimit);
    static std::optional<SaveFailure> saveFiles(const FileResult &files, const std::optional<QString> &sourceApp,
                                                const std::optional<QString> &sourceIcon, const AppSettings &settings,
                                                std::chrono::milliseconds busyRetryLimit = kBusyRetryLimit);

    // Case-insensitive exact match of `appName` against the entries; no trimming, no partial match.
    static bool isIgnored(const QString &appName, const QStringList &ignoredApps);
    // True for a text that is empty once white space and line breaks (Unicode category Z,
    // U+0009 to U+000D, U+0085) are trimmed from both ends.
    static bool isGhostText(const QString &text);

    // The payloads of an offer; nothing when it holds none of its kind.
    static std::optional<FileResult> readFileURLs(const platform::ClipboardOffer &offer);
    static std::optional<ImageResult> readImage(const platform::ClipboardOffer &offer);
    static std::optional<TextResult> readText(const platform::ClipboardOffer &offer);

private:
    struct CaptureQueue;

    void checkForChanges();

    platform::Pasteboard &m_pasteboard;
    std::chrono::milliseconds m_ignoreHashLifetime;
    std::optional<QString> m_ignoreHash;
    QTimer m_ignoreHashClearWork;
    qint64 m_lastChangeCount = 0;
    std::chrono::milliseconds m_busyRetryLimit = kBusyRetryLimit;
    bool m_started = false;
    std::shared_ptr<CaptureQueue> m_queue;
};
