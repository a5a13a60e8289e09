/*
 * Keeps the one in-memory AppSettings value and mirrors it into the settings file. The file is
 * read once at construction, and the newest whole value is written on each change. setSettings and
 * update write at once on the calling thread. updateWhileTyping hands the value to a one-thread
 * pool that waits out the save interval since the last write, so a burst of changes becomes one
 * write. The m_queue mutex guards the waiting value, pending counts and timing. The m_writing
 * mutex keeps the two kinds of write from overlapping. Outcomes are handled on the object's own
 * thread, which drives the retry timer, the failure notices and their signals.
 */
#include "core/Settings/SettingsManager.h"

#include "core/Theme/ThemeFamilies.h"
#include "platform/AppPaths.h"
#include "platform/DesktopNotifications.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcSettings, "me.kelmor.quellbox.Settings", QtInfoMsg)

SettingsManager &SettingsManager::shared()
{
    // Lives until the process ends; never destroyed, so no exit-order questions arise.
    static SettingsManager *const instance = [] {
        // Built through the path function, so the program folder is looked up on each access and
        // not fixed at first use.
        auto *manager = new SettingsManager(&SettingsManager::defaultFilePath, nullptr);
        if (QCoreApplication *application = QCoreApplication::instance()) {
            // Its timer, queued follow-ups and signals then belong to the application thread,
            // whichever thread first asked for the instance.
            manager->moveToThread(application->thread());
            // What was typed last is not lost when the program quits before its turn came.
            QObject::connect(application, &QCoreApplication::aboutToQuit, manager, &SettingsManager::flush);
        }
        return manager;
    }();
    return *instance;
}

SettingsManager::SettingsManager(const QString &filePath, QObject *parent)
    : SettingsManager([filePath] { return filePath; }, parent)
{
}

SettingsManager::SettingsManager(std::function<QString()> filePath, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath))
{
    // A single worker thread means at most one writeQueued loop runs at a time.
    m_writer.setParent(this);
    m_writer.setMaxThreadCount(1);
    // Single-shot: followWrite starts it again after each failed write, so retries stop once a
    // write succeeds.
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryInterval);
    // The newest value: every write is of the whole value, so it holds every change that waits.
    connect(m_retry, &QTimer::timeout, this, [this] { queueWrite(m_settings); });
    // Runs last, because load() may already call save(), which needs the timer and pool set up
    // above.
    load();
}

SettingsManager::~SettingsManager()
{
    // The current value is written first. Then m_stopping makes a writer that waits out the save
    // interval write at once, and waitForDone waits until the pool is idle.
    flush();
    {
        const std::lock_guard lock(m_queue);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_writer.waitForDone();
}

QString SettingsManager::defaultFilePath()
{
    const QString folder = platform::AppPaths::programFolder();
    // An empty path turns load into a no-op and makes every write silently do nothing (no failure
    // text, so no retry).
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

QString SettingsManager::filePath() const
{
    return m_filePath();
}

void SettingsManager::load()
{
    const QString path = filePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString name = QString::fromLatin1(kFileName);
    QString failure;
    std::optional<AppSettings> decoded;
    QStringList wrongKeys;
    // Another program may have put a pipe or a device there: it is refused, never waited for.
    platform::SafeFile::Failure problem;
    // Reading is capped at kMaxFileSize, the same cap that write() refuses to exceed, so anything
    // saved can be read back.
    const std::optional<QByteArray> bytes = platform::SafeFile::read(path, kMaxFileSize, &problem);
    if (!bytes && problem.kind == platform::SafeFile::Failure::Kind::NotRegular)
        failure = QStringLiteral("it is not a file");
    else if (!bytes && problem.kind == platform::SafeFile::Failure::Kind::TooLarge)
        failure = QStringLiteral("it is larger than %1 MB").arg(kMaxFileSize / (1024 * 1024));
    else if (!bytes)
        failure = problem.reason;
    else if (bytes->isEmpty())
        failure = QStringLiteral("it is empty");
    else
        decoded = AppSettings::decode(*bytes, &wrongKeys, &failure);
    if (!decoded) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("%1 cannot be read (%2): every setting takes its default, and the file is kept as "
                              "%1%3 when the settings are next saved")
                   .arg(name, failure, QLatin1String(kBackupSuffix));
        // A folder in its place is left alone: there is nothing to keep and nothing to write.
        m_backupPending = QFileInfo(path).isFile();
        return;
    }
    for (const QString &key : std::as_const(wrongKeys))
        qCWarning(lcSettings).noquote()
            << QStringLiteral("%1: \"%2\" holds a value of the wrong type; it takes its default").arg(name, key);
    // The values that were set aside survive in the copy the first save keeps.
    if (!wrongKeys.isEmpty())
        m_backupPending = true;
    m_settings = *decoded;

    // Each repair below saves at once, so a file needing all three is written three times. The
    // first of these writes makes any pending backup.
    if (!ThemeFamilies::identifiers().contains(m_settings.uiTheme)) {
        m_settings.uiTheme = QStringLiteral("default");
        save();
    }
    // demoMode and showDebugOutlines never survive a restart: a stored true is cleared and written
    // back.
    if (m_settings.demoMode) {
        m_settings.demoMode = false;
        save();
    }
    if (m_settings.showDebugOutlines) {
        m_settings.showDebugOutlines = false;
        save();
    }
}

bool SettingsManager::save()
{
    // The current value is the newest: whatever waited is part of this write.
    {
        const std::lock_guard lock(m_queue);
        // Dropping the waiting value is correct because m_settings already holds every change made
        // after it. The notify then wakes a writer that is waiting out the interval, so it finds
        // nothing left and stops.
        m_queued.reset();
        ++m_writesUnderWay;
        updatePending();
    }
    m_queueChanged.notify_all();
    WriteOutcome outcome;
    {
        const std::lock_guard writing(m_writing);
        // Holding m_writing waits for any background write under way. This write therefore lands
        // last, and its number is higher.
        outcome = write(m_settings, filePath());
    }
    {
        const std::lock_guard lock(m_queue);
        --m_writesUnderWay;
        m_lastWrite = Clock::now();
        updatePending();
    }
    followTooLargeToSave();
    followWrite(outcome);
    return outcome.written;
}

SettingsManager::WriteOutcome SettingsManager::write(const AppSettings &value, const QString &path)
{
    WriteOutcome outcome;
    // Always under m_writing in both callers, so numbers follow the order in which writes actually
    // reach the file.
    outcome.number = ++m_writeNumber;
    if (path.isEmpty())
        return outcome;
    const QByteArray bytes = value.encode();
    if (bytes.size() > kMaxFileSize) {
        // The warning is logged once per run of oversized values. A later successful write clears
        // the flag, so the next oversize warns again.
        if (!m_lastValueTooLarge.exchange(true))
            qCWarning(lcSettings).noquote()
                << QStringLiteral("The settings take %1 MB, more than the %2 MB that are read back; %3 keeps its "
                                  "last value")
                       .arg(double(bytes.size()) / (1024 * 1024), 0, 'f', 1)
                       .arg(kMaxFileSize / (1024 * 1024))
                       .arg(QString::fromLatin1(kFileName));
        // No failure text is given here, so followWrite neither reports a failure nor schedules a
        // retry for an oversized value.
        return outcome;
    }
    if (m_backupPending) {
        if (QFileInfo(path).isFile()) {
            const QString backup = path + QLatin1String(kBackupSuffix);
            // If the old backup cannot be replaced or the copy fails, the write is abandoned. The
            // unreadable file is then not overwritten, and the flag stays set for the next
            // attempt.
            if ((QFileInfo::exists(backup) && !QFile::remove(backup)) || !platform::PrivateFiles::copy(path, backup)) {
                outcome.failure = QStringLiteral("the unreadable %1 cannot be kept as %2")
                                      .arg(QString::fromLatin1(kFileName), QFileInfo(backup).fileName());
                return outcome;
            }
        }
        // Cleared even when no regular file is there (missing, or a folder), since there is
        // nothing to keep.
        m_backupPending = false;
    }
    if (!platform::PrivateFiles::write(path, bytes, &outcome.failure))
        return outcome;
    ++m_writeCount;
    m_lastValueTooLarge = false;
    outcome.written = true;
    return outcome;
}

void SettingsManager::followWrite(const WriteOutcome &outcome)
{
    // A write's outcome may come after that of a later one, which says more.
    if (outcome.number < m_followedWrite)
        return;
    m_followedWrite = outcome.number;
    if (outcome.written) {
        if (!m_isSaveFailing)
            return;
        m_isSaveFailing = false;
        m_saveFailure.clear();
        m_retry->stop();
        qCInfo(lcSettings).noquote() << QStringLiteral("%1 is written again").arg(QString::fromLatin1(kFileName));
        platform::DesktopNotifications::show(tr("Settings are saved again"),
                                             tr("Quellbox could save its settings again."));
        emit saveFailingChanged();
        return;
    }
    // Empty failure means an empty path or an oversized value, neither of which a retry can fix.
    if (outcome.failure.isEmpty())
        return;
    m_retry->start();
    if (m_isSaveFailing) {
        // While already failing, only a new reason is published, so a retry that fails the same
        // way stays quiet.
        if (outcome.failure != m_saveFailure) {
            m_saveFailure = outcome.failure;
            emit saveFailingChanged();
        }
        return;
    }
    m_isSaveFailing = true;
    m_saveFailure = outcome.failure;
    qCWarning(lcSettings).noquote()
        << QStringLiteral("%1 cannot be written (%2): the settings stay in use and are written with the next "
                          "change, every %3 s meanwhile and at quit")
               .arg(QString::fromLatin1(kFileName), outcome.failure)
               .arg(double(m_retry->interval()) / 1000.0);
    platform::DesktopNotifications::show(
        tr("Settings are not being saved"),
        tr("Quellbox cannot save its settings: %1. Your changes stay in use and are saved as soon as that works "
           "again.")
            .arg(outcome.failure));
    emit saveFailingChanged();
}

void SettingsManager::followTooLargeToSave()
{
    // Mirrors the atomic flag, which background writes change, into a member used only on this
    // thread. The signal fires only on a real change.
    const bool tooLarge = m_lastValueTooLarge.load();
    if (tooLarge == m_isTooLargeToSave)
        return;
    m_isTooLargeToSave = tooLarge;
    emit isTooLargeToSaveChanged();
}

void SettingsManager::flush()
{
    // A failing save also counts as waiting: the last value may never have reached the file even
    // though nothing is queued.
    bool waiting = m_isSaveFailing;
    {
        const std::lock_guard lock(m_queue);
        waiting = waiting || m_queued.has_value();
    }
    if (waiting) {
        save();
        return;
    }
    // A write under way on the writing thread ends before the program does.
    const std::lock_guard writing(m_writing);
}

void SettingsManager::setSaveInterval(std::chrono::milliseconds interval)
{
    {
        const std::lock_guard lock(m_queue);
        m_saveInterval = interval;
    }
    m_queueChanged.notify_all();
}

void SettingsManager::setRetryInterval(std::chrono::milliseconds interval)
{
    m_retry->setInterval(int(interval.count()));
}

void SettingsManager::setBeforeBackgroundWrite(std::function<void()> hook)
{
    const std::lock_guard lock(m_queue);
    m_beforeBackgroundWrite = std::move(hook);
}

void SettingsManager::updateWhileTyping(const std::function<void(AppSettings &)> &change)
{
    // Changes are made on a copy so that an edit leaving everything equal neither queues a write
    // nor emits.
    AppSettings copy = m_settings;
    change(copy);
    if (copy == m_settings)
        return;
    m_settings = std::move(copy);
    queueWrite(m_settings);
    notifyChanged();
}

void SettingsManager::queueWrite(const AppSettings &value)
{
    // The path is found here: finding it may check the program folder, which warns and tells
    // the user on the main thread.
    const QString path = filePath();
    bool start = false;
    {
        const std::lock_guard lock(m_queue);
        // Replaces any value still waiting, since each write carries the whole settings.
        m_queued = value;
        m_queuedPath = path;
        updatePending();
        // Only the first caller starts the worker; later ones just replace the queued value while
        // it runs.
        start = !std::exchange(m_writerRunning, true);
    }
    m_queueChanged.notify_all();
    if (start)
        m_writer.start([this] { writeQueued(); });
}

void SettingsManager::writeQueued()
{
    for (;;) {
        {
            // Keys typed in a burst wait for the interval since the last write and go down as one.
            std::unique_lock lock(m_queue);
            // No wait before the very first write (a default time point means nothing was written
            // yet), when stopping, or when nothing is queued. For example, with a 500 ms interval
            // and a last write at t=0, a change at t=100 is written at t=500.
            while (m_queued && !m_stopping && m_lastWrite != Clock::time_point()) {
                const Clock::time_point due = m_lastWrite + m_saveInterval;
                if (Clock::now() >= due)
                    break;
                m_queueChanged.wait_until(lock, due);
            }
            // Checked and cleared under the same lock that queueWrite uses, so a value queued now
            // either is seen here or starts a new worker.
            if (!m_queued) {
                m_writerRunning = false;
                return;
            }
        }
        const std::lock_guard writing(m_writing);
        std::optional<AppSettings> value;
        QString path;
        std::function<void()> beforeWrite;
        {
            // A save on the main thread may have taken the value meanwhile.
            const std::lock_guard lock(m_queue);
            value = std::exchange(m_queued, std::nullopt);
            path = m_queuedPath;
            if (!value)
                continue;
            ++m_writesUnderWay;
            // The hook is copied under the lock and called outside it, so it may take as long as
            // it likes without blocking queueWrite.
            beforeWrite = m_beforeBackgroundWrite;
        }
        if (beforeWrite)
            beforeWrite();
        const WriteOutcome outcome = write(*value, path);
        {
            const std::lock_guard lock(m_queue);
            --m_writesUnderWay;
            m_lastWrite = Clock::now();
            updatePending();
        }
        // Outcome handling touches the timer and emits signals, so it is posted to the object's
        // thread rather than run on the worker.
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                followTooLargeToSave();
                followWrite(outcome);
            },
            Qt::QueuedConnection);
    }
}

void SettingsManager::updatePending()
{
    // Called only with m_queue held. It is true while a value waits or any write, foreground or
    // background, is in progress.
    m_savePending = m_queued.has_value() || m_writesUnderWay > 0;
}

void SettingsManager::setSettings(const AppSettings &settings)
{
    const bool changed = !(settings == m_settings);
    m_settings = settings;
    // Saves even when nothing changed, but only a real change emits settingsChanged.
    save();
    if (changed)
        notifyChanged();
}

void SettingsManager::update(const std::function<void(AppSettings &)> &change)
{
    AppSettings copy = m_settings;
    change(copy);
    setSettings(copy);
}

void SettingsManager::chooseUiTheme(const QString &identifier)
{
    update([&identifier](AppSettings &settings) { settings.uiTheme = identifier; });
    // Emitted after the save and after settingsChanged, and also when the same theme is chosen
    // again.
    emit uiThemeChosen();
}

void SettingsManager::notifyChanged()
{
    if (QThread::currentThread() == thread())
        emit settingsChanged();
    else
        QMetaObject::invokeMethod(this, &SettingsManager::settingsChanged, Qt::QueuedConnection);
}
