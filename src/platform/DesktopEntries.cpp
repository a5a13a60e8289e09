/*
 * Finds installed applications by reading the .desktop files under the application folders. It
 * indexes them by StartupWMClass and by lower-cased desktop id, so a window's instance and class
 * can be matched to an entry. DesktopEntries does one synchronous scan that an atomic flag can
 * stop. DesktopEntryIndex runs that scan on Qt's global pool, publishes each finished snapshot
 * under a mutex, and watches the scanned folders. A change, after a short settle time, starts
 * another scan. Only one scan runs at a time; requests made during it collapse into one more scan
 * afterwards.
 */
#include "platform/DesktopEntries.h"

#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

// Only info and above are logged by default, so the debug messages here need the category enabled.
Q_LOGGING_CATEGORY(lcDesktopEntries, "me.kelmor.quellbox.DesktopEntries", QtInfoMsg)

namespace platform {

namespace {

// A watch costs the system a little; no menu tree is deeper than this many folders.
constexpr qsizetype kMaxWatchedFolders = 256;
// Changes closer together than this keep restarting the single-shot timer, so a burst of writes by
// an installer leads to one rescan.
constexpr std::chrono::milliseconds kSettleTime{300};

// Undoes the value escapes \s, \n, \t and \r; any other escaped character stands for itself, so
// a\;b becomes a;b.
QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash as the last character has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // The pre-increment consumes the escaped character, so the loop's increment then moves
        // past both.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            out += next;
            break;
        }
    }
    return out;
}

} // namespace

QString DesktopEntries::Entry::localizedName(const QString &locale) const
{
    // "de_DE.UTF-8@euro" -> lang "de", country "DE", modifier "euro"
    QString rest = locale;
    QString modifier;
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        rest.truncate(dot);
    const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
    const QString lang = underscore >= 0 ? rest.left(underscore) : rest;
    const QString country = underscore >= 0 ? rest.mid(underscore + 1) : QString();

    // Candidates go from most to least specific: for de_DE.UTF-8@euro they are de_DE@euro, de_DE,
    // de@euro, de. The encoding part is never matched.
    QStringList candidates;
    if (!country.isEmpty() && !modifier.isEmpty())
        candidates << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        candidates << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        candidates << lang + QLatin1Char('@') + modifier;
    candidates << lang;
    for (const QString &candidate : candidates) {
        // An empty localized value counts as missing, so the search moves on to a broader
        // candidate and finally to the plain Name.
        const QString value = localizedNames.value(candidate);
        if (!value.isEmpty())
            return value;
    }
    return name;
}

QStringList DesktopEntries::standardDirectories()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

std::optional<DesktopEntries::Entry> DesktopEntries::parse(const QByteArray &text, const QString &id)
{
    Entry entry;
    entry.id = id;
    bool inMainGroup = false;
    QString type;
    bool hidden = false;
    // Only keys inside [Desktop Entry] count. Any other group header switches reading off until
    // that group is named again.
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without '=' or with nothing before it is skipped.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // A key given twice keeps its last value. A key Name[de_DE] is stored under de_DE, with
        // the five characters before it and the closing bracket stripped.
        const QString value = unescape(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']')))
            entry.localizedNames.insert(key.mid(5, key.size() - 6), value);
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWMClass = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
        else if (key == QLatin1String("NoDisplay"))
            entry.isNoDisplay = value == QLatin1String("true");
    }
    // Hidden=true drops the entry, while NoDisplay keeps it for window matching and only hides it
    // from applications().
    if (type != QLatin1String("Application") || hidden || entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

DesktopEntries::DesktopEntries(const QStringList &directories, const std::atomic<bool> *stop)
{
    // An id already seen is not even read, so for one id the file in the earlier directory of
    // `directories` wins.
    QSet<QString> seenIds;
    for (const QString &directory : directories) {
        // A missing directory is neither scanned nor recorded; watch() covers it through its
        // parent.
        if (!QFileInfo(directory).isDir())
            continue;
        m_folders.append(directory);
        QDirIterator it(directory, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Checked before each item, so a stop leaves a partial result, which startReading
            // discards.
            if (stop && stop->load())
                return;
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            // Symlinked folders are not recorded, and the iterator does not descend into them
            // either.
            if (info.isDir() && !info.isSymLink()) {
                m_folders.append(path);
                continue;
            }
            if (!path.endsWith(QLatin1String(".desktop")))
                continue;
            // The id is the path relative to the scanned directory with '/' turned into '-':
            // kde/foo.desktop under it gives kde-foo.
            QString id = path.mid(directory.size());
            while (id.startsWith(QLatin1Char('/')))
                id.remove(0, 1);
            id.chop(8); // ".desktop"
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seenIds.contains(id))
                continue;
            seenIds.insert(id);
            SafeFile::Failure failure;
            const std::optional<QByteArray> text = SafeFile::read(path, kMaxEntryBytes, &failure);
            if (!text) {
                // The refusal is logged only when SafeFile::isFirstRefusal allows it, so repeated
                // scans do not keep repeating it.
                if (SafeFile::isFirstRefusal(path, failure.reason))
                    qCDebug(lcDesktopEntries).noquote()
                        << QStringLiteral("The desktop entry %1 is left out: %2").arg(path, failure.reason);
                continue;
            }
            const std::optional<Entry> entry = parse(*text, id);
            if (!entry)
                continue;
            // Taken before the append, so it is the new entry's position in m_entries.
            const int index = int(m_entries.size());
            m_entries.append(*entry);
            // The first entry naming a StartupWMClass keeps it; ids are keyed lower-case for a
            // case-insensitive lookup.
            if (!entry->startupWMClass.isEmpty() && !m_byWMClass.contains(entry->startupWMClass))
                m_byWMClass.insert(entry->startupWMClass, index);
            m_byLowerId.insert(id.toLower(), index);
        }
    }
}

std::optional<DesktopEntries::Entry> DesktopEntries::find(const QString &instance, const QString &windowClass) const
{
    // Exact StartupWMClass matches come first, class before instance. Only then are desktop ids
    // compared case-insensitively, so class Foo finds foo.desktop when no entry names Foo as its
    // class.
    for (const QString &name : {windowClass, instance}) {
        if (!name.isEmpty() && m_byWMClass.contains(name))
            return m_entries.at(m_byWMClass.value(name));
    }
    for (const QString &name : {windowClass, instance}) {
        if (!name.isEmpty() && m_byLowerId.contains(name.toLower()))
            return m_entries.at(m_byLowerId.value(name.toLower()));
    }
    return std::nullopt;
}

// NoDisplay entries are left out here but find() still returns them.
QList<DesktopEntries::Entry> DesktopEntries::applications() const
{
    QList<Entry> shown;
    for (const Entry &entry : m_entries) {
        if (!entry.isNoDisplay)
            shown.append(entry);
    }
    return shown;
}

DesktopEntryIndex &DesktopEntryIndex::shared()
{
    // Made on whichever thread first asks, then moved with its timer and watcher to the
    // application's thread, whose event loop drives them. The quit handler holds its own share of
    // the stop flag.
    static DesktopEntryIndex *const instance = [] {
        auto *index = new DesktopEntryIndex(DesktopEntries::standardDirectories());
        if (QCoreApplication *application = QCoreApplication::instance()) {
            index->moveToThread(application->thread());
            // A reading under way at quit ends early, so quitting never waits for it.
            QObject::connect(application, &QCoreApplication::aboutToQuit, index,
                             [stop = index->m_stop] { stop->store(true); });
        }
        return index;
    }();
    return *instance;
}

DesktopEntryIndex::DesktopEntryIndex(const QStringList &directories, QObject *parent)
    : QObject(parent), m_directories(directories), m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this)),
      m_stop(std::make_shared<std::atomic<bool>>(false))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleTime);
    connect(m_settle, &QTimer::timeout, this, &DesktopEntryIndex::startReading);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    // The first scan starts at once; until it is done isReady() is false and lookups find nothing.
    startReading();
}

DesktopEntryIndex::~DesktopEntryIndex()
{
    // A scan still running holds its own share of the flag, so setting it here stays valid after
    // the index is gone.
    m_stop->store(true);
}

std::optional<DesktopEntries::Entry> DesktopEntryIndex::find(const QString &instance, const QString &windowClass) const
{
    // The mutex guards only the snapshot pointer. A snapshot is never changed once published, so a
    // lookup sees either the old one or the new one whole.
    QMutexLocker locker(&m_mutex);
    if (!m_entries)
        return std::nullopt;
    return m_entries->find(instance, windowClass);
}

QList<DesktopEntries::Entry> DesktopEntryIndex::applications() const
{
    QMutexLocker locker(&m_mutex);
    return m_entries ? m_entries->applications() : QList<Entry>();
}

bool DesktopEntryIndex::isReady() const
{
    QMutexLocker locker(&m_mutex);
    return m_entries != nullptr;
}

void DesktopEntryIndex::startReading()
{
    // Requests arriving during a scan, however many, become one more scan after it.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    m_readAgain = false;
    // The result goes through the application object: the index may be gone by then.
    QPointer<DesktopEntryIndex> self(this);
    // The task copies the directories and shares the stop flag instead of using `this`.
    QThreadPool::globalInstance()->start([self, directories = m_directories, stop = m_stop] {
        auto entries = std::make_shared<const DesktopEntries>(directories, stop.get());
        // A stopped scan publishes nothing and the previous snapshot stays.
        if (stop->load())
            return;
        // The call runs in the application thread's event loop, so readingDone, m_reading and the
        // watcher are only touched there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, entries] {
                if (self)
                    self->readingDone(entries);
            },
            Qt::QueuedConnection);
    });
}

void DesktopEntryIndex::readingDone(const std::shared_ptr<const DesktopEntries> &entries)
{
    {
        QMutexLocker locker(&m_mutex);
        // Only the swap is locked; the old snapshot is freed when its last holder lets it go.
        m_entries = entries;
    }
    m_reading = false;
    qCDebug(lcDesktopEntries).noquote() << QStringLiteral(
                                               "The installed applications were read: %1 entries in %2 folders")
                                               .arg(entries->entryCount())
                                               .arg(entries->folders().size());
    // An empty watch list marks the first finished scan, after which new watches need no rescan.
    const bool first = m_watcher->directories().isEmpty();
    // An entry written to a folder new to the watch before the watch began would be missed.
    if (watch(entries->folders()) && !first)
        m_readAgain = true;
    emit updated();
    // Runs the scan asked for during this one, or the one just asked for above.
    if (m_readAgain)
        startReading();
}

bool DesktopEntryIndex::watch(const QStringList &folders)
{
    // A folder that does not exist yet is watched through its parent, so the first entry an
    // installer writes there is seen.
    QStringList wanted = folders.mid(0, kMaxWatchedFolders);
    // Only the first kMaxWatchedFolders scanned folders are watched; parents of missing top
    // directories come on top of that limit.
    for (const QString &directory : std::as_const(m_directories)) {
        if (!folders.contains(directory)) {
            const QString parent = QFileInfo(directory).absolutePath();
            // A parent that is itself missing is not watched at all.
            if (QFileInfo(parent).isDir() && !wanted.contains(parent))
                wanted.append(parent);
        }
    }
    const QStringList watched = m_watcher->directories();
    for (const QString &folder : watched) {
        // Folders no longer wanted, such as removed subfolders, leave the watch.
        if (!wanted.contains(folder))
            m_watcher->removePath(folder);
    }
    bool added = false;
    for (const QString &folder : std::as_const(wanted)) {
        if (!watched.contains(folder))
            added = m_watcher->addPath(folder) || added;
    }
    // True when the watch grew, which tells readingDone a folder may have gained entries unseen by
    // this scan.
    return added;
}

} // namespace platform
