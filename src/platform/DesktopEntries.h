#pragma once

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace platform {

// The installed .desktop entries of applications as read at one moment, looked up by a
// window's WM_CLASS: the entry whose StartupWMClass names the class (or instance), else the one
// whose desktop-file id does; and listed, for a user choosing among the installed applications.
class DesktopEntries {
public:
    struct Entry {
        QString id; // desktop-file id, "org.example.App" for ".../applications/org.example.App.desktop"
        QString name;
        QMap<QString, QString> localizedNames; // "de", "pt_BR", "sr@latin", …
        QString startupWMClass;
        QString icon;
        bool isNoDisplay = false; // kept out of menus (helpers, handlers of URL schemes)

        // Name[lang_COUNTRY@MODIFIER], Name[lang_COUNTRY], Name[lang@MODIFIER], Name[lang], Name.
        QString localizedName(const QString &locale) const;
    };

    // The applications folders of $XDG_DATA_HOME and $XDG_DATA_DIRS, first one winning.
    static QStringList standardDirectories();

    // Reads every entry in `directories` (and their subfolders) at once: call it off the main
    // thread, since a folder can hold thousands of them. An entry that is not a regular file
    // or is larger than kMaxEntryBytes is left out, with one debug line per file.
    // `stop`, when given and set meanwhile, ends the reading early (the program is quitting).
    explicit DesktopEntries(const QStringList &directories, const std::atomic<bool> *stop = nullptr);

    static constexpr qint64 kMaxEntryBytes = 64 * 1024;

    std::optional<Entry> find(const QString &instance, const QString &windowClass) const;
    // Every application entry a menu shows (NoDisplay ones left out), in search order: the
    // first file of a desktop-file id wins.
    QList<Entry> applications() const;
    // The folders that were read (those of `directories` that exist, and their subfolders).
    QStringList folders() const { return m_folders; }
    // How many entries were read (NoDisplay ones included).
    qsizetype entryCount() const { return m_entries.size(); }

    // The [Desktop Entry] group of one file; nothing unless it is a visible Application entry.
    static std::optional<Entry> parse(const QByteArray &text, const QString &id);

private:
    QStringList m_folders;
    QList<Entry> m_entries;
    QHash<QString, int> m_byWMClass;
    QHash<QString, int> m_byLowerId;
};

// The installed applications as the running program knows them: the entries of the standard
// folders, read on a thread of their own at start and again whenever a folder changes (the
// file system reports it), so looking an application up never reads a file. Lives on the
// main thread; find() and applications() may be called from any thread.
class DesktopEntryIndex : public QObject {
    Q_OBJECT
public:
    using Entry = DesktopEntries::Entry;

    static DesktopEntryIndex &shared();

    // Starts reading `directories` at once and watches them.
    explicit DesktopEntryIndex(const QStringList &directories, QObject *parent = nullptr);
    ~DesktopEntryIndex() override;

    // From the latest reading; nothing before the first one is done.
    std::optional<Entry> find(const QString &instance, const QString &windowClass) const;
    QList<Entry> applications() const;
    bool isReady() const;

signals:
    // A reading is done: what find() and applications() give may have changed.
    void updated();

private:
    void startReading();
    void readingDone(const std::shared_ptr<const DesktopEntries> &entries);
    // Watches `folders` (and the parents of missing ones) only; true when a folder was added.
    bool watch(const QStringList &folders);

    QStringList m_directories;
    mutable QMutex m_mutex;
    std::shared_ptr<const DesktopEntries> m_entries; // under m_mutex
    QFileSystemWatcher *m_watcher = nullptr;
    // Lets a burst of changes (an installer writing many files) settle into one reading.
    QTimer *m_settle = nullptr;
    bool m_reading = false;
    bool m_readAgain = false;
    std::shared_ptr<std::atomic<bool>> m_stop;
};

} // namespace platform
