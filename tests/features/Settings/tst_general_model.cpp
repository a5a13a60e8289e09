// The General settings tab's decisions on the real settings file, clip store, images folder,
// autostart folder and desktop entries of the test's private home, without its views.
#include "SettingsFixtures.h"
#include "common/EventLoopWaits.h"

#include "core/AppNotifications.h"
#include "core/Autostart/AutostartManager.h"
#include "core/Database/StoreUpkeep.h"
#include "features/Settings/AccessibilityMonitor.h"
#include "features/Settings/GeneralSettingsModel.h"
#include "features/Settings/InstalledApplicationListModel.h"
#include "features/Settings/ShortcutRecorderModel.h"
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

using namespace settings_fixtures;
using platform::HotkeyCombination;

namespace {

// Reads the settings file from disk, not the manager's copy in memory, so the checks see what was
// really written. A missing or unreadable file gives an empty object, so each key then falls back
// to the default passed to toBool or toInt.
QJsonObject settingsFile()
{
    QFile file(SettingsManager::shared().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The folder that holds the autostart entry, taken from the entry's own path, so init can clear it
// and a case can put a regular file where it should be.
QString autostartFolder()
{
    return QFileInfo(AutostartManager::defaultEntryPath()).absolutePath();
}

} // namespace

// Each case gets a GeneralSettingsModel built in init after the store, the settings, the autostart
// folder and the applications folder are emptied, and cleanup drops it, so no case sees what
// another left behind.
class GeneralModelTest : public QObject {
    Q_OBJECT

private:
    // Owned here: made last in init, so it starts on the freshly reset settings, and released in
    // cleanup before the next case resets them again.
    std::unique_ptr<GeneralSettingsModel> m_model;

    // The shared manager's write counter. Cases compare it before and after a call to prove that a
    // choice changing nothing writes nothing.
    int writes() const { return SettingsManager::shared().writeCount(); }

    // The model's count can lag the store, so the comparison is retried until it matches or QTRY's
    // timeout fails the case.
    void waitForHistorySize(qint64 expected) { QTRY_COMPARE(m_model->historySize(), expected); }

private slots:
    // Opens the shared database once for the whole run, with that category's info messages
    // filtered out.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
        AppDatabase::shared();
    }

    void init()
    {
        // Any warning at all now fails the case, so a case that expects one must declare it first
        // with QTest::ignoreMessage, as the clear and failed clean-up cases do.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        emptyStore();
        resetSettings();
        // QFile::remove clears a regular file left at the folder's path by the
        // refused-registration case. removeRecursively alone would not delete it, because QDir
        // treats a file path as a folder that does not exist.
        QFile::remove(autostartFolder());
        QDir(autostartFolder()).removeRecursively();
        QDir(applicationsFolder()).removeRecursively();
        m_model = std::make_unique<GeneralSettingsModel>();
    }

    void cleanup() { m_model.reset(); }

    // --- pickers and toggles ---

    void pickersShowTheStoredChoice_data()
    {
        QTest::addColumn<int>("maxItems");
        QTest::addColumn<int>("autoDeleteDays");
        QTest::addColumn<QStringList>("maxItemsChoices");
        QTest::addColumn<int>("maxItemsIndex");
        QTest::addColumn<QStringList>("autoDeleteChoices");
        QTest::addColumn<int>("autoDeleteIndex");
        // The fixed rows of each picker. Each expected list below is one of these, with the value
        // in force put first when it is none of them.
        const QStringList items = {"100", "500", "1000", "Unlimited"};
        const QStringList days = {"7 days", "30 days", "90 days", "Never"};
        // A value that is no choice shows first, so the limit in force is visible.
        QTest::newRow("defaults: 50 shows as itself") << 50 << 30 << QStringList{"50"} + items << 0 << days << 1;
        QTest::newRow("first choices") << 100 << 7 << items << 0 << days << 0;
        // 0 maps to the last fixed row, "Unlimited" or "Never", which is index 3.
        QTest::newRow("unlimited and never") << 0 << 0 << items << 3 << days << 3;
        // Hand-edited values are shown as their own first row, with "days" added for the
        // auto-delete picker, so the index is 0.
        QTest::newRow("hand-edited values")
            << 250 << 45 << QStringList{"250"} + items << 0 << QStringList{"45 days"} + days << 0;
        QTest::newRow("one day") << 100 << 1 << items << 0 << QStringList{"1 day"} + days << 0;
        // 0 or less switches a limit off, as the 0 choice does.
        QTest::newRow("negative is unlimited and never") << -1 << -5 << items << 3 << days << 3;
    }

    void pickersShowTheStoredChoice()
    {
        QFETCH(int, maxItems);
        QFETCH(int, autoDeleteDays);
        // The update comes after the model was built, yet the model's answers reflect it, so the
        // pickers follow the manager after construction.
        SettingsManager::shared().update([&](AppSettings &s) {
            s.maxItems = maxItems;
            s.autoDeleteDays = autoDeleteDays;
        });
        QTEST(m_model->maxItemsChoices(), "maxItemsChoices");
        QTEST(m_model->maxItemsIndex(), "maxItemsIndex");
        QTEST(m_model->autoDeleteChoices(), "autoDeleteChoices");
        QTEST(m_model->autoDeleteIndex(), "autoDeleteIndex");
        // The alignment rows never depend on the stored values.
        QCOMPARE(m_model->alignmentChoices(),
                 QStringList({QStringLiteral("Above the Taskbar"), QStringLiteral("Bottom of Screen")}));
    }

    void choosingAwayFromAValueThatIsNoChoice()
    {
        // The default 50: "500" is the third row, after "50" and "100".
        QCOMPARE(SettingsManager::shared().settings().maxItems, 50);
        QSignalSpy changed(m_model.get(), &GeneralSettingsModel::settingsChanged);
        const int before = writes();
        // Row 0 is the 50 already in force, so choosing it writes nothing.
        m_model->chooseMaxItems(0);
        QCOMPARE(writes(), before);
        // With rows "50", "100", "500" and so on, index 2 is "500". After the write, 500 is itself
        // a fixed choice, so the extra row goes and "500" moves to index 1.
        m_model->chooseMaxItems(2);
        QCOMPARE(SettingsManager::shared().settings().maxItems, 500);
        QCOMPARE(writes(), before + 1);
        QCOMPARE(changed.count(), 1);
        // 50 is gone from the rows once another choice holds.
        QCOMPARE(m_model->maxItemsChoices(), QStringList({"100", "500", "1000", "Unlimited"}));
        QCOMPARE(m_model->maxItemsIndex(), 1);
    }

    void eachChangeWritesOnlyItsOwnField()
    {
        // Another tab changed the theme after this tab was made.
        SettingsManager::shared().update([](AppSettings &s) { s.uiTheme = QStringLiteral("brutalism"); });
        QSignalSpy changed(m_model.get(), &GeneralSettingsModel::settingsChanged);
        const int before = writes();

        m_model->chooseMaxItems(2); // after "50", the value in force, and "100"
        QCOMPARE(SettingsManager::shared().settings().maxItems, 500);
        QCOMPARE(m_model->maxItemsIndex(), 1);
        // Row 3 of the days list is "Never", stored as 0. Row 1 of the alignment list is "Bottom
        // of Screen", stored as alignWithScreenBottom true.
        m_model->chooseAutoDelete(3);
        m_model->setIgnoreGhostClips(false);
        m_model->chooseAlignment(1);
        // Four changes give four writes and four settingsChanged signals: one each, with nothing
        // batched.
        QCOMPARE(writes(), before + 4);
        QCOMPARE(changed.count(), 4);

        // The theme written by the other update survives in the file. Each change merges its field
        // into the current settings instead of writing back a copy taken when the model was made.
        const QJsonObject file = settingsFile();
        QCOMPARE(file.value(QStringLiteral("uiTheme")).toString(), QStringLiteral("brutalism"));
        QCOMPARE(file.value(QStringLiteral("maxItems")).toInt(), 500);
        // The fallbacks differ from the expected values, so a missing key fails the check instead
        // of passing by default.
        QCOMPARE(file.value(QStringLiteral("autoDeleteDays")).toInt(-1), 0);
        QCOMPARE(file.value(QStringLiteral("ignoreGhostClips")).toBool(true), false);
        QCOMPARE(file.value(QStringLiteral("alignWithScreenBottom")).toBool(), true);

        // The current choice once more, or a row that is no choice, writes nothing.
        m_model->chooseMaxItems(1);
        m_model->chooseAutoDelete(3);
        m_model->setIgnoreGhostClips(false);
        m_model->chooseAlignment(1);
        // After 500 is chosen there are four rows, so -1 and 4 are out of range, as is alignment
        // row 2 of two. Like the repeated choices above, they write nothing.
        m_model->chooseMaxItems(-1);
        m_model->chooseMaxItems(4);
        m_model->chooseAlignment(2);
        QCOMPARE(writes(), before + 4);

        // "Unlimited" and "Never" both store 0.
        m_model->chooseMaxItems(3);
        // "Unlimited" stores 0 for maxItems. autoDeleteDays is already 0 from the "Never" chosen
        // earlier, and the theme from the other tab is still untouched.
        QCOMPARE(SettingsManager::shared().settings().maxItems, 0);
        QCOMPARE(SettingsManager::shared().settings().autoDeleteDays, 0);
        QCOMPARE(SettingsManager::shared().settings().uiTheme, QStringLiteral("brutalism"));
    }

    // --- launch at login ---

    void launchAtLoginRegistersAndUnregisters()
    {
        // Turning the switch on writes the autostart entry and stores the flag in the settings
        // file.
        m_model->setStartupAtLogin(true);
        QVERIFY(m_model->startupAtLogin());
        QVERIFY(AutostartManager::shared().isEnabled());
        QVERIFY(settingsFile().value(QStringLiteral("startupAtLogin")).toBool());

        // Turning it off deletes the entry file as well as clearing the flag.
        m_model->setStartupAtLogin(false);
        QVERIFY(!m_model->startupAtLogin());
        QVERIFY(!QFileInfo::exists(AutostartManager::defaultEntryPath()));
        QCOMPARE(settingsFile().value(QStringLiteral("startupAtLogin")).toBool(true), false);
    }

    void launchAtLoginLeavesAnExistingEntryAlone()
    {
        // An entry with its own Exec line, already in place before the switch is turned on.
        const QByteArray ownEntry = "[Desktop Entry]\nType=Application\nName=Quellbox\nExec=/opt/quellbox --mine\n";
        QVERIFY(writeFile(AutostartManager::defaultEntryPath(), ownEntry));
        // The flag is stored, but the entry's bytes are left exactly as they were.
        m_model->setStartupAtLogin(true);
        QVERIFY(settingsFile().value(QStringLiteral("startupAtLogin")).toBool());
        QFile entry(AutostartManager::defaultEntryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QCOMPARE(entry.readAll(), ownEntry);
    }

    void refusedRegistrationTurnsTheSwitchBackOff()
    {
        // A regular file where the autostart folder must be: the entry cannot be written.
        QVERIFY(writeFile(autostartFolder(), "not a folder"));
        QSignalSpy changed(m_model.get(), &GeneralSettingsModel::settingsChanged);
        // The write fails, so the model reports on and then off again (two signals). The file
        // keeps false, and the blocking file is left where it is.
        m_model->setStartupAtLogin(true);
        QVERIFY(!m_model->startupAtLogin());
        QCOMPARE(changed.count(), 2); // on, then back off
        QCOMPARE(settingsFile().value(QStringLiteral("startupAtLogin")).toBool(true), false);
        QVERIFY(!AutostartManager::shared().isEnabled());
        QVERIFY(QFileInfo(autostartFolder()).isFile());
    }

    // --- the clip count and the two maintenance commands ---

    void historySizeCountsLiveClipsAndFollowsTheStore()
    {
        // The third field marks row 2 soft-deleted, so only 2 of the 3 rows count.
        store({{1, QStringLiteral("a")}, {2, QStringLiteral("b"), true}, {3, QStringLiteral("c")}});
        // appeared() starts the count. Without it the model has no reason to read the store.
        m_model->appeared();
        waitForHistorySize(2);
        QCOMPARE(m_model->historySizeText(), QStringLiteral("2"));

        // Any change of the store that is announced is counted.
        QList<Row> many;
        // Ids 10 to 1243 are 1234 rows. With the two live rows from before, that makes 1236.
        for (qint64 id = 10; id < 1244; ++id)
            many.append({id, QString::number(id)});
        store(many);
        // Writing the rows alone does not refresh the count. The announcement is what makes the
        // model read the store again.
        AppNotifications::shared().postClipboardDidChange();
        waitForHistorySize(1236);
        QCOMPARE(m_model->historySizeText(), QStringLiteral("1236")); // no digit grouping
        // Stops the model following the store before the next case empties it.
        m_model->disappeared();
    }

    void removeDuplicatesKeepsTheNewestLiveRowOfEachHash_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QList<qint64>>("kept");
        const QString a = QStringLiteral("hash-a");
        // Row 12 is the newest but soft-deleted, so the newest live row, 9, stays, and rows 4 and
        // 12 go.
        QTest::newRow("newest live when the newest is soft-deleted")
            << QList<Row>{{4, a}, {9, a}, {12, a, true}} << QList<qint64>{9};
        // Ids need not follow the dates (a restored or imported store): the date decides.
        QTest::newRow("newest by date, not by id")
            << QList<Row>{{4, a, false, false, QStringLiteral("2024-05-02 10:00:00.000")},
                          {9, a, false, false, QStringLiteral("2024-05-01 10:00:00.000")},
                          {12, a, true, false, QStringLiteral("2024-05-03 10:00:00.000")}}
            << QList<qint64>{4};
        // The two dates name the same moment, one with milliseconds and one without, so the tie
        // goes to the higher id.
        QTest::newRow("same date: the higher id")
            << QList<Row>{{4, a, false, false, QStringLiteral("2024-05-01 10:00:00.000")},
                          {9, a, false, false, QStringLiteral("2024-05-01 10:00:00")}}
            << QList<qint64>{9};
        // Compared as text, the first and the last would win.
        QTest::newRow("dates in other forms are read as dates")
            << QList<Row>{{4, a, false, false, QStringLiteral("2024-05-01T09:00:00Z")},
                          {9, a, false, false, QStringLiteral("2024-05-01 10:00:00.500")},
                          {12, a, false, false, QStringLiteral("not a date")}}
            << QList<qint64>{9};
        // With no live row in the group, the newest of all, 12, is kept.
        QTest::newRow("all soft-deleted: the newest")
            << QList<Row>{{4, a, true}, {9, a, true}, {12, a, true}} << QList<qint64>{12};
        QTest::newRow("all live: the newest") << QList<Row>{{4, a}, {9, a}, {12, a}} << QList<qint64>{12};
        // Hashes b and c have one row each, so they stay even when soft-deleted. In group a, row
        // 12 is soft-deleted, so live row 4 stays.
        QTest::newRow("single rows untouched")
            << QList<Row>{{1, QStringLiteral("b")}, {2, QStringLiteral("c"), true}, {4, a}, {12, a, true}}
            << QList<qint64>{1, 2, 4};
        QTest::newRow("nothing to remove") << QList<Row>{{1, a}, {2, QStringLiteral("b")}} << QList<qint64>{1, 2};
    }

    void removeDuplicatesKeepsTheNewestLiveRowOfEachHash()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QList<qint64>, kept);
        // Every row an image with its own PNG, so the files that go can be told apart.
        for (Row &row : rows)
            row.imageFile = true;
        // The returned paths are relative to the program folder and follow the order of the rows,
        // which the loop below relies on.
        const QStringList files = store(rows);
        QSignalSpy didChange(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);
        QSignalSpy finished(m_model.get(), &GeneralSettingsModel::cleanUpFinished);

        m_model->removeDuplicates();
        // The first argument of cleanUpFinished tells whether the clean-up succeeded.
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!m_model->isCleaningUp());
        QCOMPARE(clipIds(), kept);
        // Image rows go with their clips: one clip_images row is left for each clip kept.
        QCOMPARE(count("clip_images"), qint64(kept.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const bool isKept = kept.contains(rows.at(i).id);
            QCOMPARE(QFileInfo::exists(QDir(programFolder()).filePath(files.at(i))), isKept);
        }
        // Announced once committed, before the end is reported.
        const bool removedRows = kept.size() < rows.size();
        // The change is announced only when rows were removed. A run with nothing to remove stays
        // silent.
        QCOMPARE(didChange.count() > 0, removedRows);
        qint64 live = 0;
        for (const Row &row : rows)
            live += kept.contains(row.id) && !row.deleted;
        waitForHistorySize(live);
    }

    void clearHistoryDeletesEveryClipAndOnlyTheirImageFiles()
    {
        // A folder is added, so the case can show that clearing clips leaves folders alone.
        pool().write([](db::Connection &db) {
            FolderRecord folder;
            folder.name = QStringLiteral("Work");
            folder.createdAt = QDateTime::currentDateTimeUtc();
            folder.insert(db);
        });
        const QStringList files = store(
            {{1, QStringLiteral("a"), false, true}, {2, QStringLiteral("b"), true, true}, {3, QStringLiteral("c")}});
        // An image file no row names (the start-up sweep's business), and a tampered row that
        // names a file outside the images folder: neither may go.
        const QString orphan = QDir(imagesFolder()).filePath(QStringLiteral("orphan.png"));
        QVERIFY(writeFile(orphan, png(Qt::blue)));
        const QString outside = QDir(programFolder()).filePath(QStringLiteral("keep-me.png"));
        QVERIFY(writeFile(outside, png(Qt::green)));
        // Row 3 gets an image row whose path leads out of the images folder to the file written
        // just above. Clearing refuses that path with a warning and leaves the file in place.
        pool().write([](db::Connection &db) {
            db.execute(
                QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, file_path) "
                               "SELECT uuid, x'', 0, '../me.kelmor.quellbox/keep-me.png' FROM clips WHERE id = 3"));
        });
        m_model->appeared();
        // Row 2 is soft-deleted, so 2 of the 3 rows count.
        waitForHistorySize(2);
        QSignalSpy didChange(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);

        // Declared before the call, because init turns any undeclared warning into a failure.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refusing the stored image path")));
        QSignalSpy finished(m_model.get(), &GeneralSettingsModel::cleanUpFinished);
        m_model->clearHistory();
        QVERIFY(finished.wait());
        QCOMPARE(count("clips"), qint64(0));
        QCOMPARE(count("clip_images"), qint64(0));
        // Only clips and their images go. The folder made above remains.
        QCOMPARE(count("folders"), qint64(1));
        for (const QString &file : files)
            QVERIFY(!QFileInfo::exists(QDir(programFolder()).filePath(file)));
        QVERIFY(QFileInfo::exists(orphan));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(didChange.count() > 0);
        waitForHistorySize(0);
        m_model->disappeared();
    }

    // Both clean-ups wait for the store's one writer on a thread of their own, so the main
    // thread (the panel, the hot key) goes on meanwhile; while one runs, neither starts again,
    // and one that fails changes nothing and says so.
    void cleanUpsRunOffTheMainThreadOneAtATime()
    {
        // Rows 1 and 2 share a hash, so removing duplicates drops 1 and keeps the newer 2.
        store({{1, QStringLiteral("a")}, {2, QStringLiteral("a")}, {3, QStringLiteral("b")}});
        m_model->appeared();
        waitForHistorySize(3);
        QSignalSpy busy(m_model.get(), &GeneralSettingsModel::isCleaningUpChanged);
        QSignalSpy finished(m_model.get(), &GeneralSettingsModel::cleanUpFinished);

        // Another write holds the writer until the test lets it go.
        QSemaphore holding, release;
        // A separate thread holds the store's writer inside a write that blocks. The main thread
        // stays free, so the case can check that the clean-up does not block it.
        std::thread writer([&] {
            pool().write([&](db::Connection &) {
                holding.release();
                release.acquire();
            });
        });
        // Waits until the writer is really held before asking for the clean-up.
        holding.acquire();
        m_model->removeDuplicates();
        // The flag is set at once while the writer is still held, so the call has returned without
        // waiting for the store.
        QVERIFY(m_model->isCleaningUp());
        // Both requests made during the running clean-up are ignored. isCleaningUpChanged fires
        // once, and only one cleanUpFinished follows.
        m_model->clearHistory();
        m_model->removeDuplicates();
        QCOMPARE(busy.count(), 1);
        // Nothing is removed while the writer is held.
        QCOMPARE(clipIds(), (QList<qint64>{1, 2, 3}));
        release.release();
        // The holding thread is joined before the test waits on the clean-up's finish.
        writer.join();
        QVERIFY(finished.wait());
        QCOMPARE(finished.count(), 1);
        // Only the duplicate request ran: row 1 is gone, and nothing was cleared.
        QCOMPARE(clipIds(), (QList<qint64>{2, 3}));
        QVERIFY(!m_model->isCleaningUp());
        waitForHistorySize(2);

        // A failed clean-up (here a folder stands where the emptied store would be made) leaves
        // every row and reports the failure.
        const QString blocked = pool().path() + QLatin1String(StoreUpkeep::kFreshStoreSuffix);
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/in the way")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Clear History failed")));
        m_model->clearHistory();
        QVERIFY(finished.wait());
        QCOMPARE(finished.last().first().toBool(), false);
        QCOMPARE(clipIds(), (QList<qint64>{2, 3}));
        // Removes the blocking folder so the next clear can succeed.
        QVERIFY(QDir(blocked).removeRecursively());
        m_model->disappeared();
    }

    // --- ignored applications ---

    void ignoredApplicationsAreAddedOnceAndRemovedByExactName()
    {
        const QString icon = installFooBar();
        // The entries are read off the main thread, so the list is polled until "Foo Bar" appears.
        m_model->reloadInstalledApplications();
        // The list follows the entries as they are read off the main thread.
        const auto installed = [this] {
            for (const InstalledApplicationListModel::Application &application :
                 m_model->installedApplications()->applications()) {
                if (application.name == QLatin1String("Foo Bar"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(installed());
        QVERIFY(m_model->addIgnoredApp(QStringLiteral("Foo Bar")));
        // The same exact name twice returns false. A name differing only in case is added, and an
        // empty name is refused.
        QVERIFY(!m_model->addIgnoredApp(QStringLiteral("Foo Bar")));
        QVERIFY(m_model->addIgnoredApp(QStringLiteral("foo bar")));
        QVERIFY(m_model->addIgnoredApp(QStringLiteral("Gone App")));
        QVERIFY(!m_model->addIgnoredApp(QString()));
        QCOMPARE(SettingsManager::shared().settings().ignoredApps,
                 QStringList({QStringLiteral("Foo Bar"), QStringLiteral("foo bar"), QStringLiteral("Gone App")}));

        // Icons: the entry whose name matches ignoring case; none for an application not installed.
        const QVariantList rows = m_model->ignoredAppRows();
        QCOMPARE(rows.size(), 3);
        // Both names get the installed entry's icon, because icons are matched ignoring case.
        QCOMPARE(rows[0].toMap().value(QStringLiteral("icon")).toString(), icon);
        QCOMPARE(rows[1].toMap().value(QStringLiteral("icon")).toString(), icon);
        QCOMPARE(rows[2].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Gone App"));
        QCOMPARE(rows[2].toMap().value(QStringLiteral("icon")).toString(), QString());

        // A hand-edited file may hold a name twice: the trash takes every exact copy.
        SettingsManager::shared().update([](AppSettings &s) { s.ignoredApps.append(QStringLiteral("Foo Bar")); });
        // Removal matches exact names: both copies of "Foo Bar" go, and "foo bar" stays.
        m_model->removeIgnoredApp(QStringLiteral("Foo Bar"));
        QCOMPARE(SettingsManager::shared().settings().ignoredApps,
                 QStringList({QStringLiteral("foo bar"), QStringLiteral("Gone App")}));
        const int before = writes();
        // Removing a name that is no longer there writes nothing.
        m_model->removeIgnoredApp(QStringLiteral("Foo Bar"));
        QCOMPARE(writes(), before);
    }

    void installedApplicationsAreListedByLocalizedNameSorted()
    {
        // A private folder of entries, independent of the installed ones the other cases read.
        QTemporaryDir folder;
        const auto entry = [&](const char *file, const QByteArray &body) {
            QVERIFY(writeFile(folder.filePath(QLatin1String(file)), "[Desktop Entry]\nType=Application\n" + body));
        };
        entry("foo.desktop", "Name=Foo Bar\nName[de]=Foo Balken\nIcon=foo\n");
        entry("zed.desktop", "Name=zed editor\nIcon=/icons/zed.png\n");
        entry("alpha.desktop", "Name=Alpha\n");
        // NoDisplay and Hidden entries, and the Link entry below, are left out. The second "Alpha"
        // is listed only once.
        entry("helper.desktop", "Name=URL Helper\nNoDisplay=true\n");
        entry("hidden.desktop", "Name=Gone\nHidden=true\n");
        entry("again.desktop", "Name=Alpha\nIcon=second\n");
        QVERIFY(writeFile(folder.filePath(QStringLiteral("link.desktop")), "[Desktop Entry]\nType=Link\nName=Web\n"));

        platform::DesktopEntries entries({folder.path()});
        const QList<InstalledApplicationListModel::Application> german =
            InstalledApplicationListModel::fromEntries(entries.applications(), QStringLiteral("de_DE"));
        QStringList names;
        for (const auto &application : german)
            names.append(application.name);
        QCOMPARE(names,
                 QStringList({QStringLiteral("Alpha"), QStringLiteral("Foo Balken"), QStringLiteral("zed editor")}));
        // Icons are kept as written, whether an icon name or an absolute path.
        QCOMPARE(german[1].icon, QStringLiteral("foo"));
        QCOMPARE(german[2].icon, QStringLiteral("/icons/zed.png"));

        const auto english =
            InstalledApplicationListModel::fromEntries(entries.applications(), QStringLiteral("en_US"));
        // With no English name, en_US falls back to the plain Name.
        QCOMPARE(english[1].name, QStringLiteral("Foo Bar"));

        InstalledApplicationListModel model;
        // The tester checks the model's signals and row counts for consistency while it is filled.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setApplications(german);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.nameAt(1), QStringLiteral("Foo Balken"));
        // Rows outside 0 to 2 give an empty name, not a failure.
        QCOMPARE(model.nameAt(3), QString());
        QCOMPARE(model.nameAt(-1), QString());
    }

    // --- the Accessibility row's source ---

    void accessibilityIsReadOnAppearanceAndPolledOnlyWhileShown()
    {
        AccessibilityMonitor &monitor = *m_model->accessibilityMonitor();
        bool trusted = true;
        int reads = 0;
        // Replaces the real trust check with one the case controls, and counts how often it is
        // read.
        monitor.setTrustSource([&] {
            ++reads;
            return trusted;
        });
        monitor.setPollInterval(std::chrono::milliseconds(20));
        // Before the model appears, nothing has been read, and the monitor is not polling.
        QVERIFY(!monitor.isGranted());
        QVERIFY(!monitor.isPolling());

        m_model->appeared();
        QVERIFY(monitor.isGranted()); // at once, before the first tick
        QVERIFY(monitor.isPolling());
        trusted = false;
        // While the view is shown, polling picks up the revoked trust within a few 20 ms ticks.
        QTRY_VERIFY(!monitor.isGranted());

        m_model->disappeared();
        QVERIFY(!monitor.isPolling());
        trusted = true;
        // Reads are counted from here, so any read while hidden would show up.
        const int readsWhenHidden = reads;
        QVERIFY(waitPastDelay(std::chrono::milliseconds(20))); // past the next tick, were it polling
        QCOMPARE(reads, readsWhenHidden);
        QVERIFY(!monitor.isGranted()); // keeps its last value

        // An hour-long interval means no tick can grant access. Only the read made on appearing
        // can.
        monitor.setPollInterval(std::chrono::hours(1));
        m_model->appeared();
        QVERIFY(monitor.isGranted());
        m_model->disappeared();
    }

    // --- the recorder's reading of a key press ---

    void keyPressesBecomeShortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("carbonModifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier, meta = Qt::MetaModifier;
        // Each row gives the expected native key code, modifier mask and display text. -1 as key
        // code means no combination is expected.
        QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << (ctrl | shift) << 9 << 768 << QStringLiteral("Ctrl+Shift+V")
                                      << false;
        QTest::newRow("Ctrl+Alt+K") << int(Qt::Key_K) << (ctrl | alt) << 40 << 2304 << QStringLiteral("Ctrl+Alt+K")
                                    << false;
        QTest::newRow("Super+F5") << int(Qt::Key_F5) << meta << 96 << 4096 << QStringLiteral("Meta+F5") << false;
        QTest::newRow("Alt+Space") << int(Qt::Key_Space) << alt << 49 << 2048 << QStringLiteral("Alt+Space") << false;
        // The keypad modifier shows up in the text as "Num+".
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << (ctrl | int(Qt::KeypadModifier)) << 76 << 256
                                           << QStringLiteral("Ctrl+Num+Enter") << false;
        // Not yet a shortcut, but keys a shortcut can use: the recorder waits without a word.
        QTest::newRow("no Ctrl, Alt or Super") << int(Qt::Key_K) << shift << -1 << 0 << QString() << false;
        QTest::newRow("no modifier") << int(Qt::Key_F5) << 0 << -1 << 0 << QString() << false;
        QTest::newRow("a modifier alone") << int(Qt::Key_Control) << ctrl << -1 << 0 << QString() << false;
        QTest::newRow("AltGr alone") << int(Qt::Key_AltGr) << 0 << -1 << 0 << QString() << false;
        QTest::newRow("Super alone") << int(Qt::Key_Super_L) << meta << -1 << 0 << QString() << false;
        // Keys the table lacks: refused with a word, whatever is held with them.
        QTest::newRow("a key the table lacks") << int(Qt::Key_LaunchMail) << ctrl << -1 << 0 << QString() << true;
        QTest::newRow("Print") << int(Qt::Key_Print) << 0 << -1 << 0 << QString() << true;
        QTest::newRow("Ctrl+Print") << int(Qt::Key_Print) << ctrl << -1 << 0 << QString() << true;
        QTest::newRow("a media key") << int(Qt::Key_MediaPlay) << ctrl << -1 << 0 << QString() << true;
        QTest::newRow("a dead key") << int(Qt::Key_Dead_Acute) << alt << -1 << 0 << QString() << true;
        QTest::newRow("a Cyrillic letter") << 0x0424 << ctrl << -1 << 0 << QString() << true;
    }

    void keyPressesBecomeShortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, keyCode);
        QFETCH(int, carbonModifiers);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        const auto held = Qt::KeyboardModifiers::fromInt(modifiers);
        // Both presses that are pending and presses that are refused give no combination. Only
        // isRefusedKey tells them apart, so the two are checked separately.
        const std::optional<HotkeyCombination> combination =
            ShortcutRecorderModel::combinationForKeyPress(key, held, 0);
        QCOMPARE(ShortcutRecorderModel::isRefusedKey(key, held, 0), refused);
        if (keyCode < 0) {
            QVERIFY(!combination);
            return;
        }
        QVERIFY(combination);
        QCOMPARE(*combination, (HotkeyCombination{keyCode, carbonModifiers}));
        // nativeText turns the stored combination back into the text the recorder shows.
        QCOMPARE(ShortcutRecorderModel::nativeText(*combination), text);
    }
};

// Builds the application object that the models and signal waits need, then runs every slot in
// order.
QTEST_MAIN(GeneralModelTest)
#include "tst_general_model.moc"
