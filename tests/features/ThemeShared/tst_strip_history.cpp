// The history controller over a real SQLite store: pages, search and folder filters, resets
// with stale reads, and soft deletes.
#include "StripFixtures.h"

#include "core/AppNotifications.h"
#include "features/ThemeShared/ThemeClipHistoryController.h"
#include "features/ThemeShared/ThemeClipHistoryHost.h"
#include "platform/BackgroundTasks.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

using namespace strip;
using Controller = ThemeClipHistoryController;

namespace {

// Collects every message logged under the timing category while the tests run; the tests clear it
// before the reads they count and then check its size and the start of each line.
QStringList g_timingLines;
QtMessageHandler g_previousHandler = nullptr;

// Keeps the timing category's messages for the checks and passes every other message to the
// handler that was installed before, so the rest of the logging still goes out as usual.
void recordTiming(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message without a category is never captured; it goes straight to the previous handler, if
    // there is one.
    if (context.category && QByteArrayView(context.category) == "me.kelmor.quellbox.Timing")
        g_timingLines.append(message);
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void waitForPage(AppState &state)
{
    // A page counts as in once the loading flag drops, whether the read delivered rows or failed,
    // so callers check the list themselves afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(!state.isLoading(), kQuellboxTryTimeoutMs);
}

// Loads the first page afresh and waits until it is in.
void reloadAndWait(Controller &controller, AppState &state)
{
    // The reset sets the loading flag before it returns, so the wait that follows cannot pass
    // before the read has run.
    controller.resetAndReload(state);
    waitForPage(state);
}

// A store of `count` numbered clips and a strip that has loaded its first page from it.
struct LoadedStrip {
    // Members are built in declaration order, so the store exists before `uuids` is filled from
    // it, and the state and the controller exist before the body loads the first page.
    explicit LoadedStrip(int count) : uuids(store.insertNumbered(count)) { reloadAndWait(controller, state); }

    // Declared first because `uuids` and `controller` both use it while they are built.
    TestStore store;
    const QStringList uuids;
    AppState state;
    // Reads through the store's connection pool; it relies on `store` being declared, and so
    // built, before it.
    Controller controller{&store.pool()};
};

} // namespace

class StripHistoryTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test: it turns on the timing messages the checks read, silences the
    // database's info messages, and installs the capturing handler.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(
            QStringLiteral("me.kelmor.quellbox.Timing.debug=true\nme.kelmor.quellbox.AppDatabase.info=false"));
        // The handler that was there before is kept so that uncaptured messages still reach it and
        // `cleanupTestCase` can put it back.
        g_previousHandler = qInstallMessageHandler(recordTiming);
    }

    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    // Each row gives the inputs to `pageQuery` and the exact SQL, bound arguments and timing label
    // expected. The SQL is put together from fixed pieces, and the search text and folder only
    // ever go in as bound values.
    void thePageStatementIsBuiltFromFixedPieces_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QVariant>("folder");
        // How many clips are loaded, and where the last page read ended, if anywhere.
        QTest::addColumn<int>("offset");
        // The key of the previous page's last clip, as creation time and id; an empty list means
        // the first page, so no keyset clause is added.
        QTest::addColumn<QVariantList>("key");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("label");

        // Newest first, with the id breaking ties between equal timestamps; the keyset clause
        // below depends on exactly this order.
        const QString tail = QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT ?");
        // A page after the last one goes on from the place of its last clip.
        const QString after = QStringLiteral(" AND created_at <= ? AND (created_at < ? OR id < ?)");
        const QString date = QStringLiteral("2024-03-01 09:00:00.000");
        const QVariantList key{date, qint64(42)};
        const QString select = QStringLiteral("SELECT ") + ClipRecord::pagedColumns() + QStringLiteral(" FROM clips");
        // The first bound argument is always the content bound used inside the selected columns,
        // ahead of any filter value; the page size, 30, always comes last.
        const QVariant bound = QVariant::fromValue(qint64(ClipRecord::kPagedContentLimit));
        QTest::newRow("all") << QString() << QVariant() << 0 << QVariantList()
                             << select + QStringLiteral(" WHERE is_deleted = 0") + tail << QVariantList{bound, 30}
                             << QStringLiteral("load clips from DB (offset=0 limit=30)");
        // The folder id is bound before the keyset values, because its clause comes first in the
        // WHERE text.
        QTest::newRow("folder") << QString() << QVariant(qint64(7)) << 60 << key
                                << select + QStringLiteral(" WHERE is_deleted = 0 AND folder_id = ?") + after + tail
                                << QVariantList{bound, qint64(7), date, date, qint64(42), 30}
                                << QStringLiteral("load clips from DB (offset=60 limit=30)");
        // Two spaces are neither trimmed nor treated as no search: they are matched as they are,
        // and they show in the label.
        QTest::newRow("search") << QStringLiteral("  ") << QVariant() << 30 << key
                                << select +
                                       QStringLiteral(" WHERE is_deleted = 0 AND quellbox_holds(text_preview, ?)") +
                                       after + tail
                                << QVariantList{bound, QStringLiteral("  "), date, date, qint64(42), 30}
                                << QStringLiteral("search clips from DB (q=   offset=30)");
        // The quote travels only as a bound argument, so it never has to be escaped in the SQL
        // text. Search and folder together put the search clause first.
        QTest::newRow("search in folder, quote kept as a value")
            << QStringLiteral("it's") << QVariant(qint64(2)) << 0 << QVariantList()
            << select + QStringLiteral(" WHERE is_deleted = 0 AND quellbox_holds(text_preview, ?) AND folder_id = ?") +
                   tail
            << QVariantList{bound, QStringLiteral("it's"), qint64(2), 30}
            << QStringLiteral("search clips from DB (q=it's offset=0)");
        // The label keeps only the first 20 characters of the search: 25 letters are cut to `a`
        // through `t`.
        QTest::newRow("label carries 20 characters")
            << QStringLiteral("abcdefghijklmnopqrstuvwxy") << QVariant() << 0 << QVariantList()
            << select + QStringLiteral(" WHERE is_deleted = 0 AND quellbox_holds(text_preview, ?)") + tail
            << QVariantList{bound, QStringLiteral("abcdefghijklmnopqrstuvwxy"), 30}
            << QStringLiteral("search clips from DB (q=abcdefghijklmnopqrst offset=0)");
        // The emoji counts as one of the 20 label characters: with the space and the 18 digits
        // that follow, it fills the label, and the last digit and `xyz` are dropped. The bound
        // argument keeps the full text.
        QTest::newRow("label counts an emoji as one character")
            << QStringLiteral("👩‍👩‍👧 1234567890123456789xyz") << QVariant() << 0 << QVariantList()
            << select + QStringLiteral(" WHERE is_deleted = 0 AND quellbox_holds(text_preview, ?)") + tail
            << QVariantList{bound, QStringLiteral("👩‍👩‍👧 1234567890123456789xyz"), 30}
            << QStringLiteral("search clips from DB (q=👩‍👩‍👧 123456789012345678 offset=0)");
        // The search goes to a function call rather than to LIKE, so `_`, `%` and the backslash
        // are bound unchanged and need no escaping.
        QTest::newRow("wildcards and the escape character are plain characters")
            << QStringLiteral("1_0%\\") << QVariant() << 0 << QVariantList()
            << select + QStringLiteral(" WHERE is_deleted = 0 AND quellbox_holds(text_preview, ?)") + tail
            << QVariantList{bound, QStringLiteral("1_0%\\"), 30}
            << QStringLiteral("search clips from DB (q=1_0%\\ offset=0)");
        // Only the bound argument is lower-cased, beyond ASCII too; the label shows the text as it
        // was typed.
        QTest::newRow("letter case folded for the store, kept in the label")
            << QStringLiteral("ÄRGER Σ") << QVariant() << 0 << QVariantList()
            << select + QStringLiteral(" WHERE is_deleted = 0 AND quellbox_holds(text_preview, ?)") + tail
            << QVariantList{bound, QStringLiteral("ärger σ"), 30}
            << QStringLiteral("search clips from DB (q=ÄRGER Σ offset=0)");
    }

    void thePageStatementIsBuiltFromFixedPieces()
    {
        QFETCH(QString, search);
        QFETCH(QVariant, folder);
        QFETCH(int, offset);
        QFETCH(QVariantList, key);
        QFETCH(QString, sql);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, label);
        // An invalid QVariant in the folder column stands for no folder filter.
        const std::optional<qint64> folderId =
            folder.isValid() ? std::optional<qint64>(folder.toLongLong()) : std::nullopt;
        const std::optional<ClipStore::PageKey> from =
            key.isEmpty() ? std::nullopt
                          : std::optional<ClipStore::PageKey>({key.at(0).toString(), key.at(1).toLongLong()});
        // `pageQuery` is static, so the statement is checked without any store or state.
        const Controller::PageQuery query = Controller::pageQuery(search, folderId, from, offset);
        QCOMPARE(query.sql, sql);
        QCOMPARE(query.arguments, arguments);
        QCOMPARE(query.timingLabel, label);
    }

    // Four clips show how a page trims content: short content stays whole; long content with a
    // preview is left out entirely; long content without a preview is cut to the bound; and
    // content exactly as long as the bound stays whole and is not marked partial.
    void aPageHoldsEachClipOnlyUpToTheBound()
    {
        TestStore store;
        // 200000 characters, far over the paged bound, so the long clips must be cut or left out.
        const QString huge = QString(200000, QLatin1Char('h'));
        ClipRecord small = makeClip(QStringLiteral("SMALL"), QStringLiteral("small text"), 0);
        ClipRecord large = makeClip(QStringLiteral("LARGE"), huge, 1);
        // Written by an older version: no preview, so the card draws the content's start.
        ClipRecord bare = makeClip(QStringLiteral("BARE"), QStringLiteral("é") + huge, 2);
        // With the preview removed, the page has to carry the start of the content instead.
        bare.textPreview.reset();
        // Exactly at the bound, so this clip checks that the cut-off is not off by one.
        ClipRecord edge =
            makeClip(QStringLiteral("EDGE"), QString(ClipRecord::kPagedContentLimit, QLatin1Char('e')), 3);
        store.insert({small, large, bare, edge});

        AppState state;
        Controller controller(&store.pool());
        reloadAndWait(controller, state);
        QCOMPARE(uuidsOf(state.clips()), (QStringList{"SMALL", "LARGE", "BARE", "EDGE"}));
        const QList<ClipRecord> &page = state.clips();
        QCOMPARE(page[0].content, small.content);
        QVERIFY(!page[0].isContentPartial);
        // A long clip that has a preview arrives with no content at all and is flagged partial;
        // the card draws it from its preview.
        QVERIFY(page[1].content.isEmpty());
        QVERIFY(page[1].isContentPartial);
        QCOMPARE(page[1].textPreview, large.textPreview);
        // The clip without a preview keeps the first `kPagedContentLimit` bytes of its content.
        QCOMPARE(page[2].content, bare.content.left(ClipRecord::kPagedContentLimit));
        QVERIFY(page[2].isContentPartial);
        QCOMPARE(page[3].content, edge.content);
        QVERIFY(!page[3].isContentPartial);
        // Everything else of the clip is there, as stored.
        QCOMPARE(page[1].contentHash, large.contentHash);
        QCOMPARE(page[1].createdAt, large.createdAt);
    }

    // 65 clips are read as pages of 30, 30 and 5. The page with fewer than 30 rows ends the
    // reading, and each read writes one timing line naming its offset.
    void pagesOfThirtyUntilAShortPage()
    {
        TestStore store;
        const QStringList uuids = store.insertNumbered(65);
        AppState state;
        Controller controller(&store.pool());
        g_timingLines.clear();

        controller.resetAndReload(state);
        // The flag is set at once, before the read in the background finishes.
        QVERIFY(state.isLoading());
        waitForPage(state);
        QCOMPARE(uuidsOf(state.clips()), uuids.mid(0, 30));
        QVERIFY(state.hasMore());
        // The newest clip is current and selected, so Return pastes it.
        QCOMPARE(state.selectedClipId(), std::optional<QString>(uuids.first()));
        QCOMPARE(state.selectedClipIds(), QStringList{uuids.first()});

        // A request while the page is read is ignored.
        controller.loadMore(state);
        // This second call comes while the first is still reading, so only one page of 30 is
        // added.
        controller.loadMore(state);
        waitForPage(state);
        QCOMPARE(uuidsOf(state.clips()), uuids.mid(0, 60));
        QVERIFY(state.hasMore());

        controller.loadMore(state);
        waitForPage(state);
        QCOMPARE(uuidsOf(state.clips()), uuids);
        QVERIFY(!state.hasMore());
        // The current clip stays where the first page put it.
        QCOMPARE(state.selectedClipId(), std::optional<QString>(uuids.first()));

        // After a short page nothing more is read.
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        controller.loadMore(state);
        // Once `hasMore` is false, `loadMore` returns at once without setting the loading flag.
        QCOMPARE(loading.count(), 0);

        // Three reads in all: the ignored call and the call after the short page wrote no timing
        // line.
        QCOMPARE(g_timingLines.size(), 3);
        QVERIFY2(g_timingLines.at(0).startsWith(QStringLiteral("⏱ load clips from DB (offset=0 limit=30) took ")),
                 qPrintable(g_timingLines.at(0)));
        QVERIFY(g_timingLines.at(1).startsWith(QStringLiteral("⏱ load clips from DB (offset=30 limit=30) took ")));
        QVERIFY(g_timingLines.at(2).startsWith(QStringLiteral("⏱ load clips from DB (offset=60 limit=30) took ")));
    }

    // A full last page of exactly 30 cannot tell that it is the last, so `hasMore` stays true
    // until a further read comes back empty.
    void exactlyThirtyRowsKeepHasMoreUntilTheEmptyPage()
    {
        LoadedStrip strip(30);
        QCOMPARE(strip.state.clips().size(), 30);
        QVERIFY(strip.state.hasMore());

        QSignalSpy clips(&strip.state, &AppState::clipsChanged);
        QSignalSpy current(&strip.state, &AppState::selectedClipIdChanged);
        strip.controller.loadMore(strip.state);
        waitForPage(strip.state);
        QCOMPARE(uuidsOf(strip.state.clips()), strip.uuids);
        QVERIFY(!strip.state.hasMore());
        QCOMPARE(current.count(), 0);
        // The empty page still emits one list change, but the current clip does not move.
        QCOMPARE(clips.count(), 1); // the empty page is appended as one (empty) change
    }

    // Read to the oldest clip and back: the list holds a window of pages, the same clips each
    // way, and its memory stays that of the window however many pages were read.
    void theListKeepsAWindowOfPagesBothWays()
    {
        // 20 full pages, so reading to the end must drop earlier pages to stay within the window.
        constexpr int kPages = 20;
        LoadedStrip strip(kPages * Controller::kPageSize);
        AppState &state = strip.state;
        const int window = Controller::kMostLoadedClips;

        while (state.hasMore()) {
            strip.controller.loadMore(state);
            waitForPage(state);
            QVERIFY(state.clips().size() <= window);
            // The capacity is checked as well as the size, so the list must give back the memory
            // of the pages it drops and not just shrink.
            QVERIFY2(state.clips().capacity() <= window, qPrintable(QString::number(state.clips().capacity())));
        }
        // At the end the window holds the oldest `kMostLoadedClips` clips, and the newer pages it
        // dropped can be read again through `loadEarlier`.
        QCOMPARE(uuidsOf(state.clips()), strip.uuids.mid(strip.uuids.size() - window));
        QVERIFY(state.hasEarlier());

        // Reads newer pages back in until the window is again at the top of the history.
        while (state.hasEarlier()) {
            strip.controller.loadEarlier(state);
            waitForPage(state);
            QVERIFY(state.clips().size() <= window);
            QVERIFY(state.clips().capacity() <= window);
        }
        QCOMPARE(uuidsOf(state.clips()), strip.uuids.mid(0, window));
        QVERIFY(state.hasMore());
    }

    // A read that fails changes nothing but the loading flag: no list change, `hasMore` and the
    // selection stay, and the timing line reports the failure instead of a duration.
    void aFailedReadOnlyClearsTheLoadingFlag()
    {
        LoadedStrip strip(40);

        // Renaming the table makes the next page read fail inside the store.
        strip.store.pool().write(
            [](db::Connection &db) { db.execute(QStringLiteral("ALTER TABLE clips RENAME TO gone")); });
        g_timingLines.clear();
        QSignalSpy clips(&strip.state, &AppState::clipsChanged);
        strip.controller.loadMore(strip.state);
        waitForPage(strip.state);
        QCOMPARE(clips.count(), 0);
        QVERIFY(strip.state.hasMore());
        QCOMPARE(strip.state.selectedClipId(), std::optional<QString>(strip.uuids.first()));
        QCOMPARE(g_timingLines.size(), 1);
        QVERIFY2(
            g_timingLines.first().startsWith(QStringLiteral("⏱ load clips from DB (offset=30 limit=30) threw after ")),
            qPrintable(g_timingLines.first()));

        // The next request reads the same offset again.
        strip.store.pool().write(
            [](db::Connection &db) { db.execute(QStringLiteral("ALTER TABLE gone RENAME TO clips")); });
        // The failed read did not move the page position, so this read asks for offset 30 again
        // and brings the remaining 10 clips.
        strip.controller.loadMore(strip.state);
        waitForPage(strip.state);
        QCOMPARE(uuidsOf(strip.state.clips()), strip.uuids);
    }

    // Each row gives a search, whether to filter by the folder, and the clips expected, newest
    // first, from the fixed set of clips below.
    void searchAndFolderFilterInTheStore_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("word, any case") << QStringLiteral("HELLO") << false << QStringList{"hello", "hello2"};
        QTest::newRow("any case beyond ASCII") << QStringLiteral("GRÜSSE") << false << QStringList{"greeting"};
        QTest::newRow("two spaces") << QStringLiteral("  ") << false << QStringList{"spaces"};
        // Wildcards and the escape character match only themselves; each row has a decoy that
        // a pattern search would find.
        QTest::newRow("100%") << QStringLiteral("100%") << false << QStringList{"percent"};
        QTest::newRow("e_c") << QStringLiteral("e_c") << false << QStringList{"snake"};
        QTest::newRow("%%%%") << QStringLiteral("%%%%") << false << QStringList{"percents"};
        QTest::newRow("a\\b") << QStringLiteral("a\\b") << false << QStringList{"backslash"};
        QTest::newRow("one percent sign") << QStringLiteral("%") << false << QStringList{"percent", "percents"};
        QTest::newRow("one underscore") << QStringLiteral("_") << false << QStringList{"snake"};
        // Text that would break out of a quoted SQL string matches nothing, since it is only a
        // bound value.
        QTest::newRow("quote is just a character") << QStringLiteral("' OR 1=1 --") << false << QStringList{};
        // The word lies after 300 characters of the clip's text; only the stored preview is
        // searched, and nothing is expected to match.
        QTest::newRow("only the stored preview") << QStringLiteral("needle") << false << QStringList{};
        // The image clip has no text content but is still expected to match by its preview.
        QTest::newRow("images by their preview") << QStringLiteral("image") << false << QStringList{"image"};
        // With no search, only the two clips given the folder id are shown.
        QTest::newRow("folder") << QString() << true << QStringList{"percent", "hello2"};
        QTest::newRow("search in folder") << QStringLiteral("hello") << true << QStringList{"hello2"};
    }

    void searchAndFolderFilterInTheStore()
    {
        QFETCH(QString, search);
        QFETCH(bool, inFolder);
        QFETCH(QStringList, expected);

        TestStore store;
        // `write` returns the value its function returns, here the id of the new folder row.
        const qint64 folderId = store.pool().write([](db::Connection &db) {
            db.execute(
                QStringLiteral("INSERT INTO folders (name, created_at) VALUES ('Work', '2026-01-01 00:00:00.000')"));
            return db.lastInsertRowId();
        });
        QList<ClipRecord> clips{makeClip("hello", "Hello world", 1),
                                makeClip("spaces", "two  spaces", 2),
                                makeClip("percent", "100% sure", 3),
                                makeClip("under", "xabcx", 4),
                                makeClip("long", QString(300, QLatin1Char('x')) + "needle", 5),
                                makeClip("image", {}, 6, ClipRecord::kTypeImage),
                                makeClip("hello2", "hello again", 7),
                                makeClip("gone", "hello deleted", 0),
                                makeClip("snake", "snake_case name", 8),
                                makeClip("oneCore", "one core and 1000 items", 9),
                                makeClip("percents", "%%%% done", 10),
                                makeClip("backslash", "C:\\a\\b", 11),
                                makeClip("cab", "a cab", 12),
                                makeClip("greeting", QStringLiteral("viele grüsse"), 13)};
        clips[2].folderId = folderId;
        clips[6].folderId = folderId;
        // A soft-deleted clip whose text contains "hello" must never show up, not even for the
        // "hello" search.
        clips[7].isDeleted = 1;
        store.insert(clips);

        AppState state;
        state.setSearchQuery(search);
        if (inFolder)
            state.setSelectedFolderId(folderId);
        Controller controller(&store.pool());
        reloadAndWait(controller, state);
        QCOMPARE(uuidsOf(state.clips()), expected);
        // After each load the newest result becomes current, and an empty result leaves no current
        // clip.
        QCOMPARE(state.selectedClipId(), expected.isEmpty() ? std::nullopt : std::optional<QString>(expected.first()));
    }

    // A page read for an earlier search must not land in the list once the search has changed. The
    // apple clips are older than the pear clips, so either set of rows would be easy to tell
    // apart.
    void aStalePageAfterASearchChangeIsDropped()
    {
        TestStore store;
        QList<ClipRecord> clips;
        for (int i = 0; i < 40; ++i)
            clips.append(
                makeClip(QStringLiteral("apple%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("apple"), i));
        for (int i = 0; i < 5; ++i)
            clips.append(makeClip(QStringLiteral("pear%1").arg(i), QStringLiteral("pear"), 100 + i));
        store.insert(clips);

        // Run often enough to meet both orders of arrival.
        for (int round = 0; round < 20; ++round) {
            AppState state;
            Controller controller(&store.pool());
            state.setSearchQuery(QStringLiteral("apple"));
            // Starts a read for "apple" that is still running when the search changes below.
            controller.resetAndReload(state);

            // The search changes while the first page is still being read.
            state.setSearchQuery(QStringLiteral("pear"));
            QList<std::pair<bool, qsizetype>> loadingSteps;
            // Records the flag and the list size at every change of the flag, so the order of
            // arrivals can be checked after both reads are done.
            connect(&state, &AppState::isLoadingChanged, &state, [&] {
                loadingSteps.append({state.isLoading(), state.clips().size()});
            });
            reloadAndWait(controller, state);
            // Waits for both thread pools and then delivers the queued events, so a late stale
            // page would arrive before the checks below.
            platform::BackgroundTasks::waitForDone();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();

            QCOMPARE(uuidsOf(state.clips()), (QStringList{"pear0", "pear1", "pear2", "pear3", "pear4"}));
            QVERIFY(!state.hasMore());
            QCOMPARE(state.selectedClipId(), std::optional<QString>(QStringLiteral("pear0")));
            // Only the new read cleared the flag, and only once its rows were in.
            QCOMPARE(loadingSteps.last(), (std::pair<bool, qsizetype>{false, 5}));
            QCOMPARE(std::count(loadingSteps.cbegin(), loadingSteps.cend(), std::pair<bool, qsizetype>{false, 0}), 1);
        }
    }

    // A reset empties the list and the selection, sets `hasMore`, and raises the loading flag at
    // once, before any row has been read.
    void aResetEmptiesTheListAndTheSelection()
    {
        LoadedStrip strip(5);
        strip.state.setSelectedClipIds({strip.uuids.at(2), strip.uuids.at(3)});
        strip.state.setSelectedClipId(strip.uuids.at(3));
        // Cleared on purpose, to show that the reset sets it back.
        strip.state.setHasMore(false);

        strip.controller.resetAndReload(strip.state);
        QVERIFY(strip.state.clips().isEmpty());
        QVERIFY(strip.state.selectedClipIds().isEmpty());
        QVERIFY(!strip.state.selectedClipId());
        QVERIFY(strip.state.hasMore());
        QVERIFY(strip.state.isLoading());
        waitForPage(strip.state);
        QCOMPARE(uuidsOf(strip.state.clips()), strip.uuids);
        QCOMPARE(strip.state.selectedClipId(), std::optional<QString>(strip.uuids.first()));
    }

    // Each row loads some clips, selects some, soft-deletes one, and gives the list, current clip
    // and selection expected afterwards.
    void softDelete_data()
    {
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("current"); // empty: none
        QTest::addColumn<QStringList>("selectedAfter");

        // Deleting a clip in the middle makes the one after it current.
        QTest::newRow("middle") << QStringList{"A", "B", "C"} << QStringList{} << "B" << QStringList{"A", "C"} << "C"
                                << QStringList{};
        // When the last clip is deleted, the one before it becomes current.
        QTest::newRow("last") << QStringList{"A", "B", "C"} << QStringList{} << "C" << QStringList{"A", "B"} << "B"
                              << QStringList{};
        // Deleting the only clip leaves no current clip and an empty selection.
        QTest::newRow("only") << QStringList{"A"} << QStringList{"A"} << "A" << QStringList{} << "" << QStringList{};
        QTest::newRow("first") << QStringList{"A", "B", "C"} << QStringList{} << "A" << QStringList{"B", "C"} << "B"
                               << QStringList{};
        // Only the deleted clip leaves the selection; the others keep their order.
        QTest::newRow("selected one leaves the selection")
            << QStringList{"A", "B", "C", "D"} << QStringList{"D", "B", "A"} << "B" << QStringList{"A", "C", "D"} << "C"
            << QStringList{"D", "A"};
    }

    void softDelete()
    {
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, selected);
        QFETCH(QString, deleted);
        QFETCH(QStringList, left);
        QFETCH(QString, current);
        QFETCH(QStringList, selectedAfter);

        TestStore store;
        QList<ClipRecord> clips;
        for (int i = 0; i < loaded.size(); ++i)
            clips.append(makeClip(loaded.at(i), {}, i));
        store.insert(clips);
        AppState state;
        Controller controller(&store.pool());
        reloadAndWait(controller, state);
        state.setSelectedClipIds(selected);

        QSignalSpy clipsChanged(&state, &AppState::clipsChanged);
        // The list and the selection change at once, in a single list change, while the store's
        // write finishes later, hence the polling comparison below.
        QVERIFY(controller.softDeleteClip(makeClip(deleted), state));
        QCOMPARE(uuidsOf(state.clips()), left);
        QCOMPARE(state.selectedClipId(), current.isEmpty() ? std::nullopt : std::optional<QString>(current));
        QCOMPARE(state.selectedClipIds(), selectedAfter);
        QCOMPARE(clipsChanged.count(), 1);
        QTRY_COMPARE(store.isDeleted(deleted), 1);
        // Only the one clip is marked deleted in the store.
        QCOMPARE(store.deletedCount(), 1);
    }

    // `softDeleteClip` works only on clips in the loaded list: a clip that is in the store but not
    // loaded, and one that is nowhere, both return false and write nothing.
    void anUnknownUuidWritesNothing()
    {
        TestStore store;
        store.insert({makeClip("A", {}, 0), makeClip("B", {}, 1), makeClip("OUT", {}, 2)});
        AppState state;
        // Set by hand, so the loaded list leaves out a clip that the store holds.
        state.setClips({makeClip("A"), makeClip("B")}); // "OUT" is in the store but not loaded
        state.setSelectedClipId(QStringLiteral("A"));
        Controller controller(&store.pool());

        QSignalSpy clipsChanged(&state, &AppState::clipsChanged);
        QVERIFY(!controller.softDeleteClip(makeClip("OUT"), state));
        QVERIFY(!controller.softDeleteClip(makeClip("NEVER"), state));
        // Lets any background write finish, so a write that went out by mistake would show in the
        // count.
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(clipsChanged.count(), 0);
        QCOMPARE(state.selectedClipId(), std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(store.deletedCount(), 0);
    }

    // The host triggers a load when it appears, when the folder or the search changes, and when
    // the clipboard changes, but not when it appears over a list that is already loaded.
    void theHostReloadsOnItsTriggers()
    {
        TestStore store;
        const qint64 folderId = store.pool().write([](db::Connection &db) {
            db.execute(
                QStringLiteral("INSERT INTO folders (name, created_at) VALUES ('Work', '2026-01-01 00:00:00.000')"));
            return db.lastInsertRowId();
        });
        QList<ClipRecord> clips{makeClip("red", "red", 0), makeClip("green", "green", 1), makeClip("blue", "blue", 2)};
        clips[1].folderId = folderId;
        store.insert(clips);

        AppState state;
        ThemeClipHistoryHost host(&state, &store.pool());
        // Building the host reads nothing; the first read comes with `appear`.
        QVERIFY(state.clips().isEmpty()); // nothing before it appears

        host.appear();
        waitForPage(state);
        QCOMPARE(uuidsOf(state.clips()), (QStringList{"red", "green", "blue"}));

        // Shown again with clips loaded (a theme switch): nothing is read, the selection stays.
        state.setSelectedClipIds({"green"});
        state.setSelectedClipId(QStringLiteral("green"));
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        // A second host over the same state finds clips loaded, so it neither reads nor clears the
        // selection.
        ThemeClipHistoryHost second(&state, &store.pool());
        second.appear();
        QCOMPARE(loading.count(), 0);
        QCOMPARE(state.selectedClipIds(), QStringList{"green"});

        state.setSelectedFolderId(folderId);
        // Changing the folder clears the selected ids at once, before the page for the folder
        // arrives.
        QVERIFY(state.selectedClipIds().isEmpty());
        waitForPage(state);
        QCOMPARE(uuidsOf(state.clips()), QStringList{"green"});

        state.setSelectedFolderId(std::nullopt);
        waitForPage(state);
        state.setSearchQuery(QStringLiteral("e"));
        waitForPage(state);
        QCOMPARE(uuidsOf(state.clips()), (QStringList{"red", "green", "blue"}));
        state.setSearchQuery(QStringLiteral("bl"));
        waitForPage(state);
        QCOMPARE(uuidsOf(state.clips()), QStringList{"blue"});
        QCOMPARE(state.selectedClipId(), std::optional<QString>(QStringLiteral("blue")));
        state.setSearchQuery(QString());
        waitForPage(state);

        // A captured clip: back to the first page, the newest current and the only one selected.
        state.setSelectedClipIds({"blue", "red"});
        // An offset of -1 makes this clip newer than all the others, so it leads the first page.
        store.insert({makeClip("new", "new", -1)});
        // The clipboard notice sends the strip back to its first page; the selection is reset to
        // just the newest clip.
        AppNotifications::shared().postClipboardDidChange();
        QTRY_COMPARE(uuidsOf(state.clips()), (QStringList{"new", "red", "green", "blue"}));
        QCOMPARE(state.selectedClipId(), std::optional<QString>(QStringLiteral("new")));
        QCOMPARE(state.selectedClipIds(), QStringList{"new"});
    }

    // `deleteClip` takes a uuid, soft-deletes that clip through the controller, and moves the
    // current clip and the selection the same way `softDeleteClip` does.
    void theHostDeletesThroughTheController()
    {
        TestStore store;
        store.insert({makeClip("A", {}, 0), makeClip("B", {}, 1), makeClip("C", {}, 2)});
        AppState state;
        ThemeClipHistoryHost host(&state, &store.pool());
        host.appear();
        waitForPage(state);
        state.setSelectedClipIds({"C", "B"});
        host.deleteClip(QStringLiteral("B"));
        QCOMPARE(uuidsOf(state.clips()), (QStringList{"A", "C"}));
        QCOMPARE(state.selectedClipIds(), QStringList{"C"});
        QCOMPARE(state.selectedClipId(), std::optional<QString>(QStringLiteral("C")));
        QTRY_COMPARE(store.isDeleted(QStringLiteral("B")), 1);
        // An unknown uuid leaves the list as it is.
        host.deleteClip(QStringLiteral("ZZZ"));
        QCOMPARE(state.clips().size(), 2);
    }
};

QTEST_MAIN(StripHistoryTest)
#include "tst_strip_history.moc"
