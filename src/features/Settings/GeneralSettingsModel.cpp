/*
 * Backs the General settings tab: its properties read the shared settings afresh on each call, and
 * its verbs write one field through SettingsManager::update, only when the value differs. The
 * limit pickers rebuild their rows from a static table on every read. Their labels, their selected
 * row and the index a verb receives therefore all come from the same pass over the current
 * settings. A settings change re-emits one settingsChanged for every setting property and rebuilds
 * the ignored-app rows, whose icons come from the installed-applications list loaded on demand.
 * The clip count and the two clean-ups go through the database pool asynchronously.
 */
#include "features/Settings/GeneralSettingsModel.h"

#include "core/AppNotifications.h"
#include "core/Autostart/AutostartManager.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "platform/DesktopEntries.h"
#include "windows/WindowManager.h"

#include <QCoreApplication>
#include <QLocale>

#include <functional>
#include <optional>

namespace {

SettingsManager &settingsManager()
{
    return SettingsManager::shared();
}

const AppSettings &settings()
{
    return settingsManager().settings();
}

// What a picker offers for a stored value: the table's rows, and before them the stored value
// itself when it is none of them (the default of 50 items, a hand-edited file), so the value
// in force is always shown. A value of 0 or less means the same as the table's 0 row.
struct PickerRows {
    QList<int> values;
    QStringList labels;
    int selected = -1;
};

// Example with the item table and a stored 50: no row matches, so the values become [50, 100, 500,
// 1000, 0], the labels start with "50", and row 0 is selected. With a stored -1, the 0 row
// ("Unlimited") matches at index 3 and nothing is prepended.
PickerRows pickerRows(const QList<GeneralSettingsModel::Choice> &table, int stored,
                      const std::function<QString(int)> &labelOfValue)
{
    PickerRows rows;
    for (const GeneralSettingsModel::Choice &choice : table) {
        if (choice.value == stored || (choice.value == 0 && stored < 0))
            rows.selected = int(rows.values.size());
        rows.values.append(choice.value);
        // Labels are translated when read, in the same context the tables mark with
        // QT_TRANSLATE_NOOP, so they follow the translator in force at that moment.
        rows.labels.append(QCoreApplication::translate("GeneralSettingsModel", choice.label));
    }
    if (rows.selected < 0) {
        rows.values.prepend(stored);
        rows.labels.prepend(labelOfValue(stored));
        rows.selected = 0;
    }
    return rows;
}

PickerRows maxItemsRows()
{
    return pickerRows(GeneralSettingsModel::maxItemsTable(), settings().maxItems,
                      [](int value) { return QString::number(value); });
}

PickerRows autoDeleteRows()
{
    return pickerRows(GeneralSettingsModel::autoDeleteTable(), settings().autoDeleteDays, [](int value) {
        // Only a stored 1 takes the singular label; any other off-table value, such as 14, reads
        // "14 days".
        return value == 1 ? QCoreApplication::translate("GeneralSettingsModel", "1 day")
                          : QCoreApplication::translate("GeneralSettingsModel", "%1 days").arg(value);
    });
}

// The value of row `index` of `rows` when choosing it changes the stored value.
std::optional<int> changedChoice(const PickerRows &rows, int index)
{
    // The index counts the prepended row too, so it must come from the list the same settings
    // produced. Choosing the selected row, including a prepended off-table value, writes nothing.
    if (index < 0 || index >= rows.values.size() || index == rows.selected)
        return std::nullopt;
    return rows.values.at(index);
}

} // namespace

const QList<GeneralSettingsModel::Choice> &GeneralSettingsModel::maxItemsTable()
{
    // Built once, on first call, and returned by reference for the life of the program.
    static const QList<Choice> table = {
        {100, QT_TRANSLATE_NOOP("GeneralSettingsModel", "100")},
        {500, QT_TRANSLATE_NOOP("GeneralSettingsModel", "500")},
        {1000, QT_TRANSLATE_NOOP("GeneralSettingsModel", "1000")},
        {0, QT_TRANSLATE_NOOP("GeneralSettingsModel", "Unlimited")},
    };
    return table;
}

const QList<GeneralSettingsModel::Choice> &GeneralSettingsModel::autoDeleteTable()
{
    static const QList<Choice> table = {
        {7, QT_TRANSLATE_NOOP("GeneralSettingsModel", "7 days")},
        {30, QT_TRANSLATE_NOOP("GeneralSettingsModel", "30 days")},
        {90, QT_TRANSLATE_NOOP("GeneralSettingsModel", "90 days")},
        {0, QT_TRANSLATE_NOOP("GeneralSettingsModel", "Never")},
    };
    return table;
}

GeneralSettingsModel::GeneralSettingsModel(QObject *parent) : QObject(parent), m_autostart(AutostartManager::shared())
{
    // As members these are destroyed before the QObject base, and their destructors unparent them
    // first, so the parent never deletes them a second time.
    m_accessibilityMonitor.setParent(this);
    m_installedApplications.setParent(this);
    // One notify signal serves every setting property; the ignored rows are rebuilt too, because
    // the list may be what changed.
    connect(&settingsManager(), &SettingsManager::settingsChanged, this, [this] {
        emit settingsChanged();
        updateIgnoredAppRows();
    });
    connect(&AppNotifications::shared(), &AppNotifications::clipboardDidChange, this,
            &GeneralSettingsModel::loadHistorySize);
    // At this point the installed list is still empty, so every row's icon is empty until
    // reloadInstalledApplications runs.
    updateIgnoredAppRows();
}

QStringList GeneralSettingsModel::alignmentChoices() const
{
    return {tr("Above the Taskbar"), tr("Bottom of Screen")};
}

QStringList GeneralSettingsModel::maxItemsChoices() const
{
    return maxItemsRows().labels;
}

QStringList GeneralSettingsModel::autoDeleteChoices() const
{
    return autoDeleteRows().labels;
}

int GeneralSettingsModel::alignmentIndex() const
{
    // Row 0 is "Above the Taskbar" and row 1 is "Bottom of Screen", in alignmentChoices order.
    return settings().alignWithScreenBottom ? 1 : 0;
}

int GeneralSettingsModel::maxItemsIndex() const
{
    return maxItemsRows().selected;
}

int GeneralSettingsModel::autoDeleteIndex() const
{
    return autoDeleteRows().selected;
}

bool GeneralSettingsModel::startupAtLogin() const
{
    return settings().startupAtLogin;
}

bool GeneralSettingsModel::ignoreGhostClips() const
{
    return settings().ignoreGhostClips;
}

QStringList GeneralSettingsModel::ignoredApps() const
{
    return settings().ignoredApps;
}

QString GeneralSettingsModel::historySizeText() const
{
    // A plain decimal number, no digit grouping.
    return QString::number(m_historySize);
}

void GeneralSettingsModel::appeared()
{
    loadHistorySize();
    m_accessibilityMonitor.startPolling();
    // The listing only serves the ignore list's icons here; the add dialog reads it afresh.
    if (!settings().ignoredApps.isEmpty())
        reloadInstalledApplications();
}

void GeneralSettingsModel::disappeared()
{
    m_accessibilityMonitor.stopPolling();
}

void GeneralSettingsModel::chooseAlignment(int index)
{
    // Only the two rows are accepted; the current row writes nothing.
    if (index < 0 || index > 1 || index == alignmentIndex())
        return;
    const bool bottom = index == 1;
    settingsManager().update([bottom](AppSettings &s) { s.alignWithScreenBottom = bottom; });
    // A hidden panel is left alone: its next showing places it by the new setting.
    WindowManager::shared().repositionIfVisible();
}

void GeneralSettingsModel::setStartupAtLogin(bool enabled)
{
    applyStartupAtLogin(enabled, true);
}

// The setting is written before the system call, so the switch moves at once. When the call
// throws, the retry uses the login item's real state. If that state equals what was just written,
// the early return ends it; otherwise the value is written back. With correctWhenRefused false, a
// second refusal stops the recursion after one level.
void GeneralSettingsModel::applyStartupAtLogin(bool enabled, bool correctWhenRefused)
{
    if (enabled == settings().startupAtLogin)
        return;
    settingsManager().update([enabled](AppSettings &s) { s.startupAtLogin = enabled; });
    try {
        if (enabled)
            m_autostart.enable();
        else
            m_autostart.disable();
    } catch (const std::exception &) {
        // Refused: the switch and the file follow the login item's real state. The operation
        // that goes with the corrected value then has nothing left to do.
        if (correctWhenRefused)
            applyStartupAtLogin(m_autostart.isEnabled(), false);
    }
}

void GeneralSettingsModel::setIgnoreGhostClips(bool ignore)
{
    if (ignore == settings().ignoreGhostClips)
        return;
    settingsManager().update([ignore](AppSettings &s) { s.ignoreGhostClips = ignore; });
}

void GeneralSettingsModel::chooseMaxItems(int index)
{
    // The rows are rebuilt from the current settings here, so the index is read against what the
    // picker shows now.
    if (const std::optional<int> value = changedChoice(maxItemsRows(), index))
        settingsManager().update([value](AppSettings &s) { s.maxItems = *value; });
}

void GeneralSettingsModel::chooseAutoDelete(int index)
{
    if (const std::optional<int> value = changedChoice(autoDeleteRows(), index))
        settingsManager().update([value](AppSettings &s) { s.autoDeleteDays = *value; });
}

bool GeneralSettingsModel::addIgnoredApp(const QString &name)
{
    // The match is exact and case-sensitive: "Foo" can be added beside "foo". An empty name is
    // refused.
    if (name.isEmpty() || settings().ignoredApps.contains(name))
        return false;
    settingsManager().update([&name](AppSettings &s) { s.ignoredApps.append(name); });
    return true;
}

void GeneralSettingsModel::removeIgnoredApp(const QString &name)
{
    if (!settings().ignoredApps.contains(name))
        return;
    // removeAll also drops repeated entries, such as those a hand-edited file may hold. The
    // contains check spares a write when the name is absent.
    settingsManager().update([&name](AppSettings &s) { s.ignoredApps.removeAll(name); });
}

void GeneralSettingsModel::reloadInstalledApplications()
{
    platform::DesktopEntryIndex &index = platform::DesktopEntryIndex::shared();
    // The connection is made only once; a second one would reload twice on every index update.
    if (!m_followsInstalledApplications) {
        m_followsInstalledApplications = true;
        connect(&index, &platform::DesktopEntryIndex::updated, this,
                &GeneralSettingsModel::reloadInstalledApplications);
    }
    // The default locale's name, such as "de_DE", picks both the localized names and the sort
    // order.
    m_installedApplications.setApplications(
        InstalledApplicationListModel::fromEntries(index.applications(), QLocale().name()));
    updateIgnoredAppRows();
}

void GeneralSettingsModel::updateIgnoredAppRows()
{
    QVariantList rows;
    // For each ignored name, the first installed application whose name matches ignoring case
    // gives the icon, so the cost is names times applications.
    for (const QString &name : settings().ignoredApps) {
        QString icon;
        for (const InstalledApplicationListModel::Application &application : m_installedApplications.applications()) {
            if (application.name.compare(name, Qt::CaseInsensitive) == 0) {
                icon = application.icon;
                break;
            }
        }
        rows.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("icon"), icon}});
    }
    // Unrelated settings changes, such as alignment, rebuild identical rows; comparing them keeps
    // ignoredAppRowsChanged from firing for nothing.
    if (rows == m_ignoredAppRows)
        return;
    m_ignoredAppRows = rows;
    emit ignoredAppRowsChanged();
}

void GeneralSettingsModel::loadHistorySize()
{
    // The first lambda runs on a pool connection; the second is delivered with this model as its
    // context.
    AppDatabase::shared().pool().asyncRead(
        this, [](db::Connection &connection) { return ClipRecord::getHistorySize(connection); },
        [this](db::ReadResult<qint64> result) {
            if (result.ok())
                setHistorySize(*result.value);
        });
}

void GeneralSettingsModel::setHistorySize(qint64 size)
{
    if (size == m_historySize)
        return;
    m_historySize = size;
    emit historySizeChanged();
}

void GeneralSettingsModel::removeDuplicates()
{
    // The name only labels the warning logged on failure.
    cleanUp(&StoreUpkeep::removeDuplicateClips, "Remove Duplicates");
}

void GeneralSettingsModel::clearHistory()
{
    cleanUp(&StoreUpkeep::removeAllClips, "Clear History");
}

void GeneralSettingsModel::cleanUp(CleanUp command, const char *name)
{
    // The flag is raised before the command starts and cleared only in the queued finish, so
    // either command called in between returns here.
    if (m_isCleaningUp)
        return;
    m_isCleaningUp = true;
    emit isCleaningUpChanged();
    (AppDatabase::shared().upkeep().*command)(this, [this, name](db::AsyncResult<ClipRecord::RemovedRows> result) {
        if (!result.ok())
            qCWarning(lcAppDatabase).noquote() << QLatin1String(name) << "failed:" << result.error;
        else if (result.value->clips > 0)
            AppNotifications::shared().postClipboardDidChange();
        // The end follows the announcement, which reaches its listeners on the next turn.
        QMetaObject::invokeMethod(
            this,
            [this, succeeded = result.ok()] {
                // The count is read again whether or not the clean-up succeeded.
                loadHistorySize();
                // The flag is cleared before cleanUpFinished, so a handler of that signal may
                // start another clean-up.
                m_isCleaningUp = false;
                emit isCleaningUpChanged();
                emit cleanUpFinished(succeeded);
            },
            Qt::QueuedConnection);
    });
}
