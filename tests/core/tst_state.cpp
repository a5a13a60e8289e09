/*
 * Tests the store's folder records and the shared UI state object. Every test gets a freshly
 * opened store file in one temporary folder: init drops the previous store, deletes its file and
 * opens a new one, and cleanup drops it again, so no rows carry over from one test to the next.
 * Every read and write goes through the pool's read or write call with a connection lambda, and
 * the helpers in the anonymous namespace read order indexes and listed folders back the same way.
 * initTestCase writes a settings file before any test touches the shared settings, so the state
 * tests start from a known stored theme.
 */
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/FolderRecord.h"
#include "core/Settings/SettingsManager.h"

#include "common/StoreFixtures.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Returns one order_index per id, in the order the ids are given, all fetched inside a single read
// call.
QList<qint64> orderIndexes(db::DatabasePool &pool, const QList<qint64> &ids)
{
    return pool.read([&](db::Connection &db) {
        QList<qint64> indexes;
        for (qint64 id : ids)
            indexes.append(
                db.fetchValue(QStringLiteral("SELECT order_index FROM folders WHERE id = ?"), {id}).toLongLong());
        return indexes;
    });
}

// The folders as the store lists them, and their ids in that order.
QList<FolderWithCount> listedFolders(db::DatabasePool &pool)
{
    // The order of this list is the store's listing order, which the ordering tests compare
    // against.
    return pool.read([](db::Connection &db) { return FolderWithCount::fetchAll(db); });
}

QList<qint64> listedFolderIds(db::DatabasePool &pool)
{
    QList<qint64> ids;
    for (const FolderWithCount &entry : listedFolders(pool))
        ids.append(*entry.folder.id);
    return ids;
}

} // namespace

// QtTest runs the private slots in declaration order, calling init before and cleanup after each
// test slot.
class StateTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves the whole run; only the database file inside it is replaced for
    // each test.
    QTemporaryDir m_dir;
    // Held by unique_ptr so that init and cleanup can close the store by resetting it.
    std::unique_ptr<AppDatabase> m_store;
    db::DatabasePool &pool() { return m_store->pool(); }

    // Inserts folders with these explicit ids (and order indexes 1, 2, 3, …).
    void insertFolders(const QList<qint64> &ids)
    {
        // All inserts happen inside one write call.
        pool().write([&](db::Connection &db) {
            for (qsizetype i = 0; i < ids.size(); ++i) {
                // The order index is the position plus one, so ids {4, 7, 9} get indexes 1, 2 and
                // 3. Naming each folder F plus its id keeps the names distinct.
                FolderRecord folder = fixtures::folderRecord(QStringLiteral("F%1").arg(ids[i]), i + 1);
                // The id is set before insert, so tests can refer to rows by known ids.
                folder.id = ids[i];
                folder.insert(db);
            }
        });
    }

private slots:
    void initTestCase()
    {
        // The shared settings are read on first use: give them a stored theme first.
        const QString settingsPath = SettingsManager::defaultFilePath();
        QVERIFY(!settingsPath.isEmpty());
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The theme must be written before any AppState is built. The QFile closes when it leaves
        // scope, which flushes the text before the first read.
        file.write(R"({"uiTheme":"steampunk"})");
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        // The old store is reset before its file is removed, so nothing still has the file open
        // when it is deleted.
        m_store.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("quellbox.db")));
        // Opening a path with no file behind it gives an empty store.
        m_store = AppDatabase::open(m_dir.filePath(QStringLiteral("quellbox.db")));
    }

    void cleanup() { m_store.reset(); }

    // --- folder records ---

    void insertSetsTheNewRowIdAndRoundTrips()
    {
        // The record starts without an id; insert is what assigns one.
        FolderRecord folder = fixtures::folderRecord(QStringLiteral("Work  notes"), 3);
        QVERIFY(!folder.id);
        pool().write([&](db::Connection &db) { folder.insert(db); });
        QVERIFY(folder.id);
        // The row is looked up by its exact name, double space included, so the id set on the
        // record is checked against the database's own value.
        const qint64 rowId = pool().read([](db::Connection &db) {
            return db
                .fetchValue(QStringLiteral("SELECT id FROM folders WHERE name = ?"), {QStringLiteral("Work  notes")})
                .toLongLong();
        });
        QCOMPARE(*folder.id, rowId);

        const FolderRecord read = pool().read([](db::Connection &db) {
            return FolderRecord::fromRow(*db.fetchOne(QStringLiteral("SELECT * FROM folders")));
        });
        QCOMPARE(read.id, folder.id);
        QCOMPARE(read.name, folder.name);
        QVERIFY(!read.icon && !read.color);
        QCOMPARE(read.orderIndex, 3);
        // Dates are compared at millisecond precision.
        QCOMPARE(read.createdAt.toMSecsSinceEpoch(), folder.createdAt.toMSecsSinceEpoch());
    }

    // update writes through the record's id. A record that was never inserted has no id, so its
    // update throws DatabaseError.
    void updateWritesEveryColumnButId()
    {
        FolderRecord folder = fixtures::folderRecord(QStringLiteral("Old"), 1);
        pool().write([&](db::Connection &db) { folder.insert(db); });
        folder.name = QStringLiteral("New");
        folder.icon = QStringLiteral("star");
        folder.orderIndex = 7;
        // Name, icon and order index all change in one update; the listed folder must show every
        // one of them.
        pool().write([&](db::Connection &db) { folder.update(db); });
        const QList<FolderWithCount> folders = listedFolders(pool());
        QCOMPARE(folders.size(), 1);
        QCOMPARE(folders[0].folder.id, folder.id);
        QCOMPARE(folders[0].folder.name, QStringLiteral("New"));
        QCOMPARE(folders[0].folder.icon, std::optional<QString>(QStringLiteral("star")));
        QCOMPARE(folders[0].folder.orderIndex, 7);

        FolderRecord neverInserted = fixtures::folderRecord(QStringLiteral("Ghost"), 1);
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                                 pool().write([&](db::Connection &db) { neverInserted.update(db); }));
    }

    // A second insert with a name already in the table throws, and the failed record is left
    // without an id.
    void duplicateNameFailsAndLeavesNoId()
    {
        FolderRecord first = fixtures::folderRecord(QStringLiteral("Same"), 1);
        pool().write([&](db::Connection &db) { first.insert(db); });
        FolderRecord second = fixtures::folderRecord(QStringLiteral("Same"), 2);
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, pool().write([&](db::Connection &db) { second.insert(db); }));
        QVERIFY(!second.id);
        // The comparison is the column's exact one: another letter case is a different name.
        FolderRecord other = fixtures::folderRecord(QStringLiteral("same"), 2);
        pool().write([&](db::Connection &db) { other.insert(db); });
        QVERIFY(other.id);
        QCOMPARE(listedFolders(pool()).size(), 2);
    }

    // An invalid createdAt is refused both on insert and on update.
    void folderWithoutADateIsRefused()
    {
        FolderRecord undated = fixtures::folderRecord(QStringLiteral("Undated"), 1);
        undated.createdAt = QDateTime();
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, pool().write([&](db::Connection &db) { undated.insert(db); }));
        QVERIFY(!undated.id);

        FolderRecord dated = fixtures::folderRecord(QStringLiteral("Dated"), 1);
        pool().write([&](db::Connection &db) { dated.insert(db); });
        dated.createdAt = QDateTime();
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, pool().write([&](db::Connection &db) { dated.update(db); }));
        // After the failed update the stored row still holds its original, valid date.
        const QList<FolderWithCount> folders = listedFolders(pool());
        QCOMPARE(folders.size(), 1);
        QVERIFY(folders[0].folder.createdAt.isValid());
    }

    // Folders 4, 7, 9 and 12 start with indexes 1 to 4. updateOrder numbers the listed ids from
    // one, so 9 becomes 1, 4 becomes 2 and 7 becomes 3.
    void updateOrderNumbersFromOneInListOrder()
    {
        insertFolders({4, 7, 9, 12});
        pool().write([](db::Connection &db) { FolderRecord::updateOrder(db, {9, 4, 7}); });
        // 12 was not in the list and keeps its old index (4).
        QCOMPARE(orderIndexes(pool(), {9, 4, 7, 12}), (QList<qint64>{1, 2, 3, 4}));
        // The listing follows the new indexes.
        QCOMPARE(listedFolderIds(pool()), (QList<qint64>{9, 4, 7, 12}));
    }

    void updateOrderWithEmptyListOrUnknownIdChangesNothingElse()
    {
        insertFolders({4, 7, 9});
        // An empty list writes nothing, so the indexes stay 1, 2, 3.
        pool().write([](db::Connection &db) { FolderRecord::updateOrder(db, {}); });
        QCOMPARE(orderIndexes(pool(), {4, 7, 9}), (QList<qint64>{1, 2, 3}));

        // An unknown id takes its number but changes no row.
        pool().write([](db::Connection &db) { FolderRecord::updateOrder(db, {9, 555, 4}); });
        // Folder 9 gets 1, 555 uses up 2 with no row to change, 4 gets 3, and 7, which was not
        // listed, keeps its old 2.
        QCOMPARE(orderIndexes(pool(), {9, 4, 7}), (QList<qint64>{1, 3, 2}));
        // No row was created for 555, so the count stays at three.
        QCOMPARE(pool().read([](db::Connection &db) {
            return db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM folders")).toLongLong();
        }),
                 3);
    }

    void updateOrderFailureInsideOneWriteKeepsTheOldOrder()
    {
        insertFolders({4, 7, 9});
        // A trigger makes the second statement fail, after the first has already moved folder 9.
        pool().write([](db::Connection &db) {
            // The trigger aborts any update of order_index on the row with id 7.
            db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF order_index ON folders WHEN NEW.id = 7 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        });
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, pool().write([](db::Connection &db) {
            FolderRecord::updateOrder(db, {9, 7, 4});
        }));
        // The whole write is rolled back, so folder 9's move to 1 is undone as well and all three
        // keep 1, 2, 3.
        QCOMPARE(orderIndexes(pool(), {4, 7, 9}), (QList<qint64>{1, 2, 3}));
    }

    // The folder "Full" gets three clips made with false as filedClip's second argument and two
    // made with true. Only the three are counted. The single clip made with true gives "Trashed" a
    // count of 0, and the clip with no folder is counted nowhere.
    void countsCoverLiveClipsOnly()
    {
        FolderRecord full = fixtures::folderRecord(QStringLiteral("Full"), 1);
        FolderRecord empty = fixtures::folderRecord(QStringLiteral("Empty"), 2);
        FolderRecord trashed = fixtures::folderRecord(QStringLiteral("Trashed"), 3);
        pool().write([&](db::Connection &db) {
            full.insert(db);
            empty.insert(db);
            trashed.insert(db);
            for (int i = 0; i < 3; ++i)
                fixtures::filedClip(full.id, false).insert(db);
            for (int i = 0; i < 2; ++i)
                fixtures::filedClip(full.id, true).insert(db);
            fixtures::filedClip(trashed.id, true).insert(db);
            fixtures::filedClip(std::nullopt, false).insert(db);
        });
        const QList<FolderWithCount> folders = listedFolders(pool());
        QCOMPARE(folders.size(), 3);
        // The listing follows the order indexes 1, 2, 3 given at creation.
        QCOMPARE(folders[0].folder.name, QStringLiteral("Full"));
        QCOMPARE(folders[0].clipCount, 3);
        QCOMPARE(folders[1].folder.name, QStringLiteral("Empty"));
        QCOMPARE(folders[1].clipCount, 0);
        QCOMPARE(folders[2].folder.name, QStringLiteral("Trashed"));
        QCOMPARE(folders[2].clipCount, 0);
    }

    void equalOrderIndexesAreListedByAscendingId()
    {
        pool().write([](db::Connection &db) {
            // Folders 30 and 10 share index 2.
            for (const auto &[id, index] : {std::pair{30, 2}, {10, 2}, {20, 1}, {5, 3}}) {
                FolderRecord folder = fixtures::folderRecord(QStringLiteral("F%1").arg(id), index);
                folder.id = id;
                folder.insert(db);
            }
        });
        // The listing sorts by index, then by ascending id: 20 (index 1), then 10 and 30 (index
        // 2), then 5 (index 3).
        QCOMPARE(listedFolderIds(pool()), (QList<qint64>{20, 10, 30, 5}));
    }

    void foldersMadeBeforeTheOrderColumnDecode()
    {
        // A row written with SQLite's own date form and the order column's default.
        pool().write(
            [](db::Connection &db) { db.execute(QStringLiteral("INSERT INTO folders (name) VALUES ('Legacy')")); });
        const QList<FolderWithCount> folders = listedFolders(pool());
        QCOMPARE(folders.size(), 1);
        // The order index reads as the column's default, 0. The date written in the database's own
        // form still decodes to a valid value.
        QCOMPARE(folders[0].folder.orderIndex, 0);
        QVERIFY(folders[0].folder.createdAt.isValid());
    }

    // --- shared UI state ---

    // A new state shows the theme the settings file holds, has its first page still to read
    // (the loader asks for it), unfiltered, and opens on every clip with nothing over it.
    void aNewStateStartsFromTheStoredThemeWithItsFirstPageToRead()
    {
        AppState state;
        // This relies on running before uiThemeIsTheSettingsTheme, which changes the shared
        // settings.
        QCOMPARE(state.uiTheme(), QStringLiteral("steampunk"));
        QVERIFY(state.clips().isEmpty());
        // hasMore is true on a new state because its first page has not been read yet.
        QVERIFY(state.hasMore());
        QVERIFY(!state.isLoading());
        QVERIFY(state.searchQuery().isEmpty());
        QVERIFY(!state.selectedFolderId());
        QVERIFY(!state.showSearch());
        QVERIFY(!state.showFolderCreation() && !state.showFolderRename() && !state.showFolderDelete());
        QVERIFY(!state.aiResult());
    }

    void aNewPageGenerationCancelsTheReadsOfTheOldOne()
    {
        // A keystroke starts a new generation: the reads of the pages it replaces stop, and
        // the reads it starts itself run.
        AppState state;
        // The state holds a shared cancel token; readers keep their own shared_ptr to it.
        const std::shared_ptr<const db::ReadCancel> first = state.pageReadCancel();
        QVERIFY(!first->isCancelled());
        // Cancels the token handed out so far and installs a fresh one in its place.
        state.startNewPageGeneration();
        const std::shared_ptr<const db::ReadCancel> second = state.pageReadCancel();
        QVERIFY(first->isCancelled());
        QVERIFY(second != first && !second->isCancelled());
        state.startNewPageGeneration();
        QVERIFY(second->isCancelled());
        // The current token is the newest one, and it stays uncancelled.
        QVERIFY(!state.pageReadCancel()->isCancelled());
    }

    void uiThemeIsTheSettingsTheme()
    {
        // The theme is changed in the settings before the state is built, so the constructor must
        // read it from there.
        SettingsManager::shared().update([](AppSettings &settings) { settings.uiTheme = QStringLiteral("decora"); });
        AppState state;
        QCOMPARE(state.uiTheme(), QStringLiteral("decora"));
        // The settings are the theme's one source: the state follows every change of them, once.
        QSignalSpy changed(&state, &AppState::uiThemeChanged);
        SettingsManager::shared().update([](AppSettings &settings) { settings.uiTheme = QStringLiteral("steampunk"); });
        QCOMPARE(state.uiTheme(), QStringLiteral("steampunk"));
        QCOMPARE(changed.count(), 1);
        // Flipping another setting twice brings it back to its old value; neither flip changes the
        // theme, so neither may emit uiThemeChanged.
        for (int flip = 0; flip < 2; ++flip) {
            SettingsManager::shared().update(
                [](AppSettings &settings) { settings.alignWithScreenBottom = !settings.alignWithScreenBottom; });
        }
        QCOMPARE(changed.count(), 1);
        // A theme set on the state is stored in the settings, where every other reader finds it.
        state.setUiTheme(QStringLiteral("linear"));
        QCOMPARE(SettingsManager::shared().settings().uiTheme, QStringLiteral("linear"));
        QCOMPARE(state.uiTheme(), QStringLiteral("linear"));
        // Two emissions in all: one for the settings change and one for setUiTheme. The shared
        // settings stay on linear for the tests that follow.
        QCOMPARE(changed.count(), 2);
    }

    void equalValuesNotifyNothing()
    {
        AppState state;
        QSignalSpy selected(&state, &AppState::selectedClipIdChanged);
        QSignalSpy search(&state, &AppState::searchQueryChanged);
        QSignalSpy ai(&state, &AppState::aiResultChanged);
        QSignalSpy folder(&state, &AppState::selectedFolderIdChanged);
        QSignalSpy shown(&state, &AppState::showSearchChanged);

        // The selection is already empty, so nothing is emitted. Setting "A" emits once, and
        // setting "A" again emits nothing.
        state.setSelectedClipId(std::nullopt);
        state.setSelectedClipId(QStringLiteral("A"));
        state.setSelectedClipId(QStringLiteral("A"));
        QCOMPARE(selected.count(), 1);
        // The empty text is a value, not the absence of one.
        state.setSelectedClipId(QString());
        state.setSelectedClipId(std::nullopt);
        // Going from "A" to an empty string emits the second signal, and going from the empty
        // string to nullopt emits the third.
        QCOMPARE(selected.count(), 3);

        state.setSearchQuery(QString());
        state.setSearchQuery(QStringLiteral("abc"));
        state.setSearchQuery(QStringLiteral("abc"));
        QCOMPARE(search.count(), 1);

        state.setAiResult(std::nullopt);
        // The first result emits once and the identical repeat emits nothing. Changing the third
        // argument emits the second signal, the text change the third, and clearing the result the
        // fourth.
        state.setAiResult(AIResultState(QStringLiteral("Translate"), QStringLiteral("Thinking…"), false));
        state.setAiResult(AIResultState(QStringLiteral("Translate"), QStringLiteral("Thinking…"), false));
        QCOMPARE(ai.count(), 1);
        state.setAiResult(AIResultState(QStringLiteral("Translate"), QStringLiteral("Thinking…"), true));
        state.setAiResult(AIResultState(QStringLiteral("Translate"), QStringLiteral("Hallo"), true));
        state.setAiResult(std::nullopt);
        QCOMPARE(ai.count(), 4);

        state.setSelectedFolderId(3);
        state.setSelectedFolderId(3);
        state.setSelectedFolderId(std::nullopt);
        // Setting 3 emits once, setting 3 again emits nothing, and clearing emits the second
        // signal.
        QCOMPARE(folder.count(), 2);

        // showSearch starts as false, so setting false emits nothing.
        state.setShowSearch(false);
        QCOMPARE(shown.count(), 0);
    }

    void clipsAndFoldersNotifyOnEveryAssignment()
    {
        AppState state;
        QSignalSpy clips(&state, &AppState::clipsChanged);
        QSignalSpy folders(&state, &AppState::foldersChanged);
        QSignalSpy search(&state, &AppState::searchQueryChanged);

        // Clips and folders emit on every assignment, even an equal one: four setClips calls give
        // four signals, and three setFolders calls give three.
        state.setClips({});
        state.setClips({});
        const QList<ClipRecord> page = {fixtures::filedClip(std::nullopt, false),
                                        fixtures::filedClip(std::nullopt, false)};
        state.setClips(page);
        state.setClips(page);
        QCOMPARE(clips.count(), 4);

        state.setFolders({});
        const QList<FolderWithCount> list = {FolderWithCount{fixtures::folderRecord(QStringLiteral("A"), 1), 2}};
        state.setFolders(list);
        state.setFolders(list);
        QCOMPARE(folders.count(), 3);
        // The clip count given in the FolderWithCount is kept as assigned.
        QCOMPARE(state.folders().first().clipCount, 2);

        // A page of clips redraws nothing that reads only the search text.
        QCOMPARE(search.count(), 0);
    }

    void inPlaceEditsAlwaysNotify()
    {
        AppState state;
        state.setClips({fixtures::filedClip(std::nullopt, false)});
        QSignalSpy clips(&state, &AppState::clipsChanged);
        QSignalSpy selection(&state, &AppState::selectedClipIdsChanged);
        QSignalSpy folders(&state, &AppState::foldersChanged);

        // An in-place edit emits clipsChanged once, and the change made through the list reference
        // is kept.
        state.editClips([](QList<ClipRecord> &list) { list[0].textPreview = QStringLiteral("answer"); });
        QCOMPARE(clips.count(), 1);
        QCOMPARE(state.clips().first().textPreview, std::optional<QString>(QStringLiteral("answer")));

        state.editSelectedClipIds([](QStringList &ids) { ids.append(QStringLiteral("X")); });
        // An edit that changes nothing still emits.
        state.editSelectedClipIds([](QStringList &) {});
        QCOMPARE(selection.count(), 2);
        // The plain setter compares its value: the list already holds just "X", so no third signal
        // comes.
        state.setSelectedClipIds({QStringLiteral("X")});
        QCOMPARE(selection.count(), 2);

        // editFolders emits even though the lambda changes nothing.
        state.editFolders([](QList<FolderWithCount> &) {});
        QCOMPARE(folders.count(), 1);
    }

    void optionalPropertiesReadAsNullThroughTheMetaObject()
    {
        AppState state;
        // An optional with no value reads as a null QVariant through the meta-object.
        QVERIFY(state.property("selectedFolderId").isNull());
        QVERIFY(state.property("aiResult").isNull());

        QSignalSpy folder(&state, &AppState::selectedFolderIdChanged);
        // A double with a whole value is taken as the id 7.
        QVERIFY(state.setProperty("selectedFolderId", 7.0));
        QCOMPARE(state.selectedFolderId(), std::optional<qint64>(7));
        // The qint64 7 equals the stored value, so the count stays at 1.
        QVERIFY(state.setProperty("selectedFolderId", QVariant::fromValue(qint64(7))));
        QCOMPARE(folder.count(), 1);
        // A nullptr variant clears the id and emits the second signal.
        QVERIFY(state.setProperty("selectedFolderId", QVariant::fromValue(nullptr)));
        QVERIFY(!state.selectedFolderId());
        QCOMPARE(folder.count(), 2);

        // Not an id: refused, with a warning, and the value stays.
        state.setSelectedFolderId(4);
        folder.clear();
        // ignoreMessage expects a warning that names the property. 2.5 has a fraction, so it is
        // not taken as an id.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("selectedFolderId"));
        state.setProperty("selectedFolderId", 2.5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dragTargetFolderId"));
        // A string is refused as well, even one that spells a number.
        state.setProperty("dragTargetFolderId", QStringLiteral("4"));
        QCOMPARE(state.selectedFolderId(), std::optional<qint64>(4));
        QVERIFY(!state.dragTargetFolderId());
        // Neither refused write emitted a signal.
        QCOMPARE(folder.count(), 0);

        state.setAiResult(AIResultState(QStringLiteral("Error"), QStringLiteral("API Key is missing."), false));
        // The result, read back through the property, converts to AIResultState with its action
        // and text intact.
        const auto result = state.property("aiResult").value<AIResultState>();
        QCOMPARE(result.action(), QStringLiteral("Error"));
        QCOMPARE(result.text(), QStringLiteral("API Key is missing."));
    }
};

// Runs under a core application without a GUI.
QTEST_GUILESS_MAIN(StateTest)
#include "tst_state.moc"
