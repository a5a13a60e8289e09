#pragma once

#include "core/Settings/AppSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// Holds the program's one current AppSettings value, read once from "settings.json" in the
// program folder and written back whole, atomically, on every save. A value that would make
// the file larger than the program reads back is not written. Read and changed on the main
// thread only; text typed key by key is written on a thread of its own, so a large file never
// holds up the window. A write that fails (a full disk, a file that cannot be replaced) is told
// once, by a log line and a desktop notification, and the value stays in use and waits: it is
// written with the next change, tried again every retry interval, and once more at quit.
class SettingsManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kFileName = "settings.json";
    static constexpr const char *kBackupSuffix = ".bak";
    // Larger files are not read; they count as undecodable, so none is written either.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    // Text typed key by key is written at most once in this time.
    static constexpr std::chrono::milliseconds kTypingSaveInterval{250};
    // A value that could not be written is tried again after this time.
    static constexpr std::chrono::milliseconds kRetryInterval{3000};

    // The single instance, made on first access: defaults, then the file is loaded and repaired.
    static SettingsManager &shared();

    // An instance over the file at `filePath` (empty: no file can be used), loaded at once.
    explicit SettingsManager(const QString &filePath, QObject *parent = nullptr);

    const AppSettings &settings() const { return m_settings; }

    // Replaces the whole value and saves it; emits settingsChanged() when the value differs.
    void setSettings(const AppSettings &settings);
    // Changes a copy of the value through `change`, then as setSettings().
    void update(const std::function<void(AppSettings &)> &change);
    // Makes `identifier` the theme in use: stores and saves it as update() does, even when it is
    // the stored one, then announces the choice (uiThemeChosen).
    void chooseUiTheme(const QString &identifier);
    // As update(), for text typed key by key: the value changes at once (settingsChanged()) and
    // the call returns without waiting for the file, which is written off the main thread: at
    // once for the first change, then at most once per save interval, with the latest value.
    // Nothing happens when the value stays the same.
    void updateWhileTyping(const std::function<void(AppSettings &)> &change);
    // Writes at once a value that still waits for its turn or whose write failed, and waits for a
    // write under way, so the file holds the current value when it returns (unless writing still
    // fails). The program does so when it quits.
    void flush();
    // Whether a value waits to be written or a write is under way; callable from any thread.
    bool hasPendingSave() const { return m_savePending.load(); }
    // The save interval of updateWhileTyping(); tests take another.
    void setSaveInterval(std::chrono::milliseconds interval);
    // The retry interval after a failed write; tests take another.
    void setRetryInterval(std::chrono::milliseconds interval);
    // Runs on the writing thread before each write made off the main thread; tests hold a
    // write there to see what the main thread does meanwhile.
    void setBeforeBackgroundWrite(std::function<void()> hook);

    // Writes the whole current value to the file, atomically. Failures are silent (false).
    // The first save after an undecodable file was found first keeps that file beside it as
    // "settings.json.bak", so it is never lost without a trace; without that copy nothing is
    // overwritten. A value larger than kMaxFileSize once written is not written (false): the
    // file keeps the last value the program can read back, and isTooLargeToSave() says so
    // until a save succeeds again.
    bool save();
    bool isTooLargeToSave() const { return m_isTooLargeToSave; }
    // Whether the latest write failed, so the value in use is not the one in the file; and why,
    // in the system's words. Main thread.
    bool isSaveFailing() const { return m_isSaveFailing; }
    QString saveFailure() const { return m_saveFailure; }

    // Where the file is (or would be); empty when the program folder is unavailable.
    QString filePath() const;
    // The program folder + "settings.json"; empty when the folder cannot be found or created.
    static QString defaultFilePath();

    // How many times this instance wrote the file.
    int writeCount() const { return m_writeCount.load(); }

    ~SettingsManager() override;

signals:
    // The value changed; always emitted on the main thread.
    void settingsChanged();
    // A theme was chosen (chooseUiTheme), also the one already in use; after settingsChanged
    // when the value changed.
    void uiThemeChosen();
    void isTooLargeToSaveChanged();
    // isSaveFailing() or saveFailure() changed.
    void saveFailingChanged();

private:
    using Clock = std::chrono::steady_clock;

    // How a write ended: written, or not, with why when that is worth telling (a value too large
    // is told on its own, a missing file location is no fault of the moment).
    struct WriteOutcome {
        quint64 number = 0;
        bool written = false;
        QString failure;
    };

    SettingsManager(std::function<QString()> filePath, QObject *parent);
    void load();
    void notifyChanged();
    // Writes `value` to the file at `path`; the caller holds m_writing.
    WriteOutcome write(const AppSettings &value, const QString &path);
    void followTooLargeToSave();
    // Tells of a failed write once, until a write holds again; main thread.
    void followWrite(const WriteOutcome &outcome);
    // Hands the value to the writing thread, which takes the latest value when its turn comes.
    void queueWrite(const AppSettings &value);
    void writeQueued();
    // Called with m_queue held.
    void updatePending();

    std::function<QString()> m_filePath;
    AppSettings m_settings;
    bool m_isTooLargeToSave = false;

    // One write at a time, so an older value never lands after a newer one. Taken before
    // m_queue when both are held.
    std::mutex m_writing;
    // Guarded by m_writing.
    bool m_backupPending = false;
    std::atomic<bool> m_lastValueTooLarge = false;
    std::atomic<int> m_writeCount = 0;
    quint64 m_writeNumber = 0;

    // Main thread.
    bool m_isSaveFailing = false;
    QString m_saveFailure;
    quint64 m_followedWrite = 0;
    QTimer *m_retry = nullptr;

    std::mutex m_queue;
    std::condition_variable m_queueChanged;
    // Guarded by m_queue.
    std::optional<AppSettings> m_queued;
    QString m_queuedPath;
    bool m_writerRunning = false;
    bool m_stopping = false;
    int m_writesUnderWay = 0;
    Clock::time_point m_lastWrite;
    std::chrono::milliseconds m_saveInterval = kTypingSaveInterval;
    std::function<void()> m_beforeBackgroundWrite;

    std::atomic<bool> m_savePending = false;
    QThreadPool m_writer;
};
