#pragma once

#include "core/Database/StoreUpkeep.h"
#include "features/Settings/AccessibilityMonitor.h"
#include "features/Settings/InstalledApplicationListModel.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AutostartManager;

// What the General settings tab decides: the choices of its pickers and toggles, each change
// written at once to its own field of the shared settings (never a copy of the whole value,
// which would undo what other tabs changed meanwhile); launch at login, set back to the real
// state when the system refuses it; the live clip count; the two maintenance commands on the
// clip store; and the ignore list with the installed applications to add to it. Main thread.
class GeneralSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList alignmentChoices READ alignmentChoices CONSTANT)
    // The limit pickers' rows: their table's choices, and first the stored value itself when it
    // is none of them ("50", the default), so the limit in force always shows.
    Q_PROPERTY(QStringList maxItemsChoices READ maxItemsChoices NOTIFY settingsChanged)
    Q_PROPERTY(QStringList autoDeleteChoices READ autoDeleteChoices NOTIFY settingsChanged)
    // The picker rows of the stored values.
    Q_PROPERTY(int alignmentIndex READ alignmentIndex NOTIFY settingsChanged)
    Q_PROPERTY(int maxItemsIndex READ maxItemsIndex NOTIFY settingsChanged)
    Q_PROPERTY(int autoDeleteIndex READ autoDeleteIndex NOTIFY settingsChanged)
    Q_PROPERTY(bool startupAtLogin READ startupAtLogin NOTIFY settingsChanged)
    Q_PROPERTY(bool ignoreGhostClips READ ignoreGhostClips NOTIFY settingsChanged)
    // One {name, icon} per ignored application, in list order; `icon` is the Icon= of the
    // installed application of that name (ignoring case), empty when there is none.
    Q_PROPERTY(QVariantList ignoredAppRows READ ignoredAppRows NOTIFY ignoredAppRowsChanged)
    Q_PROPERTY(qint64 historySize READ historySize NOTIFY historySizeChanged)
    Q_PROPERTY(QString historySizeText READ historySizeText NOTIFY historySizeChanged)
    // A clean-up of the store is running; neither command starts another meanwhile.
    Q_PROPERTY(bool isCleaningUp READ isCleaningUp NOTIFY isCleaningUpChanged)
    Q_PROPERTY(AccessibilityMonitor *accessibilityMonitor READ accessibilityMonitor CONSTANT)
    Q_PROPERTY(InstalledApplicationListModel *installedApplications READ installedApplications CONSTANT)

public:
    struct Choice {
        int value;
        const char *label;
    };
    static const QList<Choice> &maxItemsTable();
    static const QList<Choice> &autoDeleteTable();

    // Over the shared settings, clip store and login item.
    explicit GeneralSettingsModel(QObject *parent = nullptr);

    QStringList alignmentChoices() const;
    QStringList maxItemsChoices() const;
    QStringList autoDeleteChoices() const;
    int alignmentIndex() const;
    int maxItemsIndex() const;
    int autoDeleteIndex() const;
    bool startupAtLogin() const;
    bool ignoreGhostClips() const;
    QStringList ignoredApps() const;
    QVariantList ignoredAppRows() const { return m_ignoredAppRows; }
    qint64 historySize() const { return m_historySize; }
    bool isCleaningUp() const { return m_isCleaningUp; }
    QString historySizeText() const;
    AccessibilityMonitor *accessibilityMonitor() { return &m_accessibilityMonitor; }
    InstalledApplicationListModel *installedApplications() { return &m_installedApplications; }

    // The tab came on screen: count the clips, read the trust at once and poll it, and read
    // the installed applications for the ignore list's icons (when it has entries).
    Q_INVOKABLE void appeared();
    // The tab left the screen: the poll stops.
    Q_INVOKABLE void disappeared();

    // Each verb stores only when the value really changes; choosing the current choice again
    // writes nothing.
    Q_INVOKABLE void chooseAlignment(int index);
    Q_INVOKABLE void setStartupAtLogin(bool enabled);
    Q_INVOKABLE void setIgnoreGhostClips(bool ignore);
    Q_INVOKABLE void chooseMaxItems(int index);
    Q_INVOKABLE void chooseAutoDelete(int index);

    // Appends a name unless the list holds exactly that name already; false then.
    Q_INVOKABLE bool addIgnoredApp(const QString &name);
    // Removes every entry that is exactly `name`.
    Q_INVOKABLE void removeIgnoredApp(const QString &name);
    // Lists the installed applications as the desktop-entry index holds them (read off the
    // main thread, kept current as entries come and go); the list follows the index from then on.
    Q_INVOKABLE void reloadInstalledApplications();

    // Reads the live clip count off the main thread; a failed read keeps the old count.
    Q_INVOKABLE void loadHistorySize();
    // The two clean-ups run off the main thread, so the panel and its hot key keep answering;
    // once done, open views reload (when rows went) and the count is read again. Either does
    // nothing while a clean-up runs.
    // Keeps one row per content hash (the newest live one, else the newest) and deletes the
    // others with their image files.
    Q_INVOKABLE void removeDuplicates();
    // Deletes every clip and image row with their image files; folders stay.
    Q_INVOKABLE void clearHistory();

signals:
    void settingsChanged();
    void ignoredAppRowsChanged();
    void historySizeChanged();
    void isCleaningUpChanged();
    // A clean-up ended, its changes (if it made any) committed and announced
    // (clipboardDidChange has reached its listeners).
    void cleanUpFinished(bool succeeded);

private:
    void applyStartupAtLogin(bool enabled, bool correctWhenRefused);
    void updateIgnoredAppRows();
    void setHistorySize(qint64 size);
    using CleanUp = void (StoreUpkeep::*)(QObject *, StoreUpkeep::RemovalDone);
    void cleanUp(CleanUp command, const char *name);

    AutostartManager &m_autostart;
    AccessibilityMonitor m_accessibilityMonitor;
    InstalledApplicationListModel m_installedApplications;
    QVariantList m_ignoredAppRows;
    qint64 m_historySize = 0;
    bool m_followsInstalledApplications = false;
    bool m_isCleaningUp = false;
};
