/*
 * Tests the shared theme's folder pills: the view model's look, the behavior's rename and delete
 * requests, drop-target tracking and drop handling in ThemeFolderActions, and a live QML bar of
 * pills driven by mouse and drag events. One AppState is registered for QML in initTestCase and
 * reset in init before each test, so every case starts with no selection, drag target or dialog
 * request. Two folders are written to the shared database once; each test adds its own clips with
 * storeClip and reads them back with folderOf. Drops finish asynchronously, so tests wait for the
 * notification and call settle before checking rows.
 */
#include "app/AppStateForeign.h"
#include "common/StoreFixtures.h"
#include "core/AppColorIndex.h"
#include "core/AppNotifications.h"
#include "core/AppState.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/FolderRecord.h"
#include "features/ThemeShared/ClipDragProvider.h"
#include "features/ThemeShared/FolderPillBehaviorBase.h"
#include "features/ThemeShared/FolderPillViewModel.h"
#include "features/ThemeShared/ThemeFolderActions.h"
#include "platform/BackgroundTasks.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMetaProperty>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <map>
#include <memory>

// Links in the statically built QML plugin, so the bar's QML can import the module that provides
// FolderPill.
Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

namespace {

using FolderId = std::optional<qint64>;

// One spy per AppState notify signal, keyed by property name.
class StateSpies {
public:
    // Covers only the properties AppState itself declares, because propertyOffset skips inherited
    // ones such as objectName.
    explicit StateSpies(AppState *state)
    {
        const QMetaObject *meta = state->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            m_spies[QString::fromLatin1(property.name())] =
                std::make_unique<QSignalSpy>(state, property.notifySignal());
        }
    }
    // The properties that notified at least once.
    QStringList changed() const
    {
        QStringList names;
        for (const auto &[name, spy] : m_spies) {
            if (!spy->isEmpty())
                names.append(name);
        }
        // Sorted so callers can compare against a fixed alphabetical list.
        names.sort();
        return names;
    }

private:
    // Held by unique_ptr because QSignalSpy can be neither copied nor moved into the map.
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

// An invalid QVariant stands for "no folder", which is the All pill. Any valid value is read as an
// id, so QVariant(7) gives 7.
FolderId idFrom(const QVariant &value)
{
    return value.isValid() ? FolderId(value.toLongLong()) : std::nullopt;
}

// A window holding the pills the default control bar shows: "All", then one per folder.
const char *const kBarQml = R"(
import QtQuick
import Quellbox

Window {
    width: 400
    height: 60
    visible: true
    color: "#202020"

    Row {
        x: 10
        y: 10
        spacing: 20
        FolderPill { objectName: "allPill"; folderId: null; name: "All"; clipCount: 0 }
        FolderPill { objectName: "workPill"; folderId: %1; name: "Work"; clipCount: 0 }
        FolderPill { objectName: "linksPill"; folderId: %2; name: "Links"; clipCount: 3 }
    }
}
)";

} // namespace

// The view model and behavior are tested directly against m_state. The QML bar reaches m_state
// through the instance registered in initTestCase.
class PillsTest : public QObject {
    Q_OBJECT

private:
    // Lives for the whole run and is reset rather than recreated, since QML looks up the
    // registered pointer.
    AppState m_state;
    // Ids of the two folders created in initTestCase. They fill the bar's %1 and %2 and serve as
    // real drop targets.
    qint64 m_work = 0;
    qint64 m_links = 0;

    // Clears every AppState field these tests change, so that, for example, a selection made by a
    // click doesn't leak into the next case.
    void resetState()
    {
        m_state.setSelectedFolderId(std::nullopt);
        m_state.setDragTargetFolderId(std::nullopt);
        m_state.setShowFolderRename(false);
        m_state.setFolderToRenameId(std::nullopt);
        m_state.setFolderToRenameName({});
        m_state.setShowFolderDelete(false);
        m_state.setFolderToDeleteId(std::nullopt);
        m_state.setFolderToDeleteName({});
    }

    // The clip is written synchronously through the pool, so it exists before any drop runs. Each
    // call returns a fresh uuid, so clips piling up across rows never collide.
    static QString storeClip(FolderId folderId, bool deleted = false)
    {
        ClipRecord clip = fixtures::filedClip(folderId, deleted);
        AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
        return clip.uuid;
    }

    // Reads folder_id straight from the clips table, so checks see what was actually written
    // rather than any in-memory state.
    static FolderId folderOf(const QString &uuid)
    {
        const QVariant value = AppDatabase::shared().pool().read([&](db::Connection &db) {
            return db.fetchValue(QStringLiteral("SELECT folder_id FROM clips WHERE uuid = ?"), {uuid});
        });
        return idFrom(value);
    }

    // Lets every pending write finish and its notification arrive.
    static void settle()
    {
        // Background writes are drained first, then the global pool. processEvents runs last,
        // because signals queued to the main thread by those writes arrive only then.
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    // Returns null on a load error or if the window isn't exposed within 60 s. The logged error
    // also fails the test through failOnWarning. Callers declare the engine before the window, so
    // the window is destroyed first.
    std::unique_ptr<QQuickWindow> showBar(QQmlEngine &engine)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The chained arg calls fill %1 with the Work id and %2 with the Links id. The URL gives
        // the inline component a name and base; no file is read from it.
        component.setData(QString::fromLatin1(kBarQml).arg(m_work).arg(m_links).toUtf8(),
                          QUrl(QStringLiteral("qrc:/tst_pills/Bar.qml")));
        // Owned here, so the object is released only when handed to the window pointer.
        std::unique_ptr<QObject> root(component.create());
        if (!root) {
            qWarning("%s", qPrintable(component.errorString()));
            return {};
        }
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(root.release()));
        if (window && !QTest::qWaitForWindowExposed(window.get(), 60000))
            return {};
        return window;
    }

    static QQuickItem *pill(QQuickWindow *window, const char *name)
    {
        // findChild searches recursively by objectName, so pills are found inside the Row.
        return window->findChild<QQuickItem *>(QLatin1String(name));
    }
    static QQuickItem *part(QQuickItem *pill, const char *name)
    {
        // Finds named inner items such as folderPillDot or folderPillCount within one pill.
        return pill->findChild<QQuickItem *>(QLatin1String(name));
    }
    static QPoint centreOf(QQuickItem *item)
    {
        // The centre is mapped to scene coordinates, which are the window coordinates that QTest
        // mouse clicks and drag events expect.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

private slots:
    void initTestCase()
    {
        // Registered before any QML is created, so every FolderPill binds to this state.
        AppStateForeign::setInstance(&m_state);
        // Both folders go in one write. Links gets orderIndex 1, and each insert fills the
        // record's id, which is read afterwards.
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            FolderRecord work;
            work.name = QStringLiteral("Work");
            work.createdAt = QDateTime::currentDateTimeUtc();
            work.insert(db);
            FolderRecord links;
            links.name = QStringLiteral("Links");
            links.orderIndex = 1;
            links.createdAt = QDateTime::currentDateTimeUtc();
            links.insert(db);
            m_work = *work.id;
            m_links = *links.id;
        });
    }

    void init()
    {
        resetState();
        // A pattern matching everything turns any warning, including QML binding errors, into a
        // failure. It is set again in each init for the test that follows.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void pillLook_data()
    {
        QTest::addColumn<QVariant>("folderId");
        QTest::addColumn<int>("clipCount");
        QTest::addColumn<QVariant>("selectedFolderId");
        QTest::addColumn<QVariant>("dragTargetFolderId");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("showsDot");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<bool>("isSelected");
        QTest::addColumn<bool>("isDropTarget");
        QTest::addColumn<bool>("isHighlighted");

        // A default QVariant is invalid and maps to no folder. In these rows 7 is the pill's
        // folder and 8 is some other folder.
        const QVariant none;
        // id, count, selected, target, hovered -> dot, count, selected, drop target, highlighted
        QTest::newRow("All with nothing selected is the selected pill")
            << none << 0 << none << none << false << false << QString() << true << false << true;
        // All is never a drop target. With folder 7 both selected and targeted, All is neither
        // selected nor highlighted.
        QTest::newRow("All while a folder is selected and under a drag")
            << none << 0 << QVariant(7) << QVariant(7) << false << false << QString() << false << false << false;
        // Hover alone highlights a pill that isn't selected.
        QTest::newRow("All hovered") << none << 0 << QVariant(7) << none << true << false << QString() << false << false
                                     << true;
        QTest::newRow("folder with no clips shows no count")
            << QVariant(7) << 0 << none << none << false << true << QString() << false << false << false;
        QTest::newRow("folder with one clip")
            << QVariant(7) << 1 << none << none << false << true << QStringLiteral("1") << false << false << false;
        QTest::newRow("selected folder") << QVariant(7) << 12 << QVariant(7) << none << false << true
                                         << QStringLiteral("12") << true << false << true;
        QTest::newRow("hovering the selected folder looks selected")
            << QVariant(7) << 12 << QVariant(7) << none << true << true << QStringLiteral("12") << true << false
            << true;
        // Being the drop target does not highlight; only selection or hover does in these rows.
        QTest::newRow("folder under a drag") << QVariant(7) << 2 << none << QVariant(7) << false << true
                                             << QStringLiteral("2") << false << true << false;
        QTest::newRow("another folder under a drag") << QVariant(7) << 2 << none << QVariant(8) << false << true
                                                     << QStringLiteral("2") << false << false << false;
    }

    void pillLook()
    {
        QFETCH(QVariant, folderId);
        QFETCH(int, clipCount);
        QFETCH(QVariant, selectedFolderId);
        QFETCH(QVariant, dragTargetFolderId);
        QFETCH(bool, hovered);

        // The shared state is set before the view model exists, so its first read must already
        // reflect it.
        m_state.setSelectedFolderId(idFrom(selectedFolderId));
        m_state.setDragTargetFolderId(idFrom(dragTargetFolderId));
        FolderPillViewModel look(&m_state);
        look.setFolderId(idFrom(folderId));
        // The name is fixed per pill kind, which makes the dot colour check below deterministic.
        look.setName(folderId.isValid() ? QStringLiteral("Work") : QStringLiteral("All"));
        look.setClipCount(clipCount);
        look.setHovered(hovered);

        QTEST(look.showsDot(), "showsDot");
        QTEST(look.countText(), "countText");
        // A count shows exactly when countText is non-empty, so a count of 0 shows nothing.
        QCOMPARE(look.showsCount(), !look.countText().isEmpty());
        QTEST(look.isSelected(), "isSelected");
        QTEST(look.isDropTarget(), "isDropTarget");
        QTEST(look.isHighlighted(), "isHighlighted");
        // The dot colour comes from the name's colour index, not from the folder id.
        QCOMPARE(look.dotColor(), Color::appColor(Color::appColorIndex(look.name())));
    }

    // Checks that the view model tracks AppState changes and emits each change signal only when
    // its own answer flips.
    void pillFollowsTheSharedState()
    {
        FolderPillViewModel look(&m_state);
        look.setFolderId(7);
        QSignalSpy selected(&look, &FolderPillViewModel::isSelectedChanged);
        QSignalSpy target(&look, &FolderPillViewModel::isDropTargetChanged);
        QSignalSpy highlighted(&look, &FolderPillViewModel::isHighlightedChanged);

        // A target on another folder must not make this pill emit.
        m_state.setDragTargetFolderId(8);
        QCOMPARE(target.count(), 0);
        m_state.setDragTargetFolderId(7);
        QCOMPARE(target.count(), 1);
        QVERIFY(look.isDropTarget());

        look.setHovered(true);
        QCOMPARE(highlighted.count(), 1);
        // Selecting the hovered pill changes its selection, not its highlight.
        look.select();
        QCOMPARE(m_state.selectedFolderId(), FolderId(7));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(highlighted.count(), 1);
        // Leaving keeps the selected look.
        look.setHovered(false);
        QCOMPARE(highlighted.count(), 1);
        QVERIFY(look.isHighlighted());

        // A click on the selected pill changes nothing.
        QSignalSpy folderChanges(&m_state, &AppState::selectedFolderIdChanged);
        // Selecting the folder that is already selected must not write AppState again.
        look.select();
        QCOMPARE(folderChanges.count(), 0);
    }

    void menuFillsExactlyTheDialogFields_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::newRow("Rename") << true;
        QTest::newRow("Delete") << false;
    }

    // Checks that a menu action writes exactly the id, name and show flag of one dialog, in that
    // order.
    void menuFillsExactlyTheDialogFields()
    {
        QFETCH(bool, rename);
        FolderPillBehaviorBase behavior(&m_state);
        behavior.setFolderId(7);
        behavior.setName(QStringLiteral("Work"));
        QVERIFY(behavior.hasMenu());

        // Spies start after the behavior is configured, so only the action's own writes count.
        StateSpies spies(&m_state);
        QStringList order;
        // Rename and delete share the labels id, name and show, so one expected order fits both
        // rows.
        const auto note = [&order](const char *name) { return [&order, name] { order.append(QLatin1String(name)); }; };
        connect(&m_state, &AppState::folderToRenameIdChanged, this, note("id"));
        connect(&m_state, &AppState::folderToRenameNameChanged, this, note("name"));
        connect(&m_state, &AppState::showFolderRenameChanged, this, note("show"));
        connect(&m_state, &AppState::folderToDeleteIdChanged, this, note("id"));
        connect(&m_state, &AppState::folderToDeleteNameChanged, this, note("name"));
        connect(&m_state, &AppState::showFolderDeleteChanged, this, note("show"));

        if (rename) {
            behavior.rename();
            QCOMPARE(m_state.folderToRenameId(), FolderId(7));
            QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
            QCOMPARE(m_state.showFolderRename(), true);
            QCOMPARE(spies.changed(), (QStringList{"folderToRenameId", "folderToRenameName", "showFolderRename"}));
        } else {
            behavior.requestDelete();
            QCOMPARE(m_state.folderToDeleteId(), FolderId(7));
            QCOMPARE(m_state.folderToDeleteName(), QStringLiteral("Work"));
            QCOMPARE(m_state.showFolderDelete(), true);
            QCOMPARE(spies.changed(), (QStringList{"folderToDeleteId", "folderToDeleteName", "showFolderDelete"}));
        }
        // The dialog opens on the flag, so the flag comes last.
        QCOMPARE(order, (QStringList{"id", "name", "show"}));
        // The lambdas hold a reference to the local order list; left connected, later tests'
        // writes would append to a destroyed list.
        disconnect(&m_state, nullptr, this, nullptr);
    }

    void allPillHasNoMenu()
    {
        // With no folder id the behavior stands for All. It has no menu, and both actions must
        // leave every AppState property untouched.
        FolderPillBehaviorBase behavior(&m_state);
        behavior.setName(QStringLiteral("All"));
        QVERIFY(!behavior.hasMenu());
        StateSpies spies(&m_state);
        behavior.rename();
        behavior.requestDelete();
        QCOMPARE(spies.changed(), QStringList());
    }

    void dropTargetEndsOnTheLastEnteredPill_data()
    {
        // Steps: pill (A = 1, B = 2, All = 0) and "+" for entered, "-" for left.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        QTest::newRow("A to B, A's leave first") << QStringList{"A+", "A-", "B+"} << QVariant(2);
        QTest::newRow("A to B, B's enter first") << QStringList{"A+", "B+", "A-"} << QVariant(2);
        QTest::newRow("B to A, A's enter first") << QStringList{"B+", "A+", "B-"} << QVariant(1);
        QTest::newRow("out of the bar") << QStringList{"A+", "B+", "A-", "B-"} << none;
        // Entering All replaces folder A as target with none, even though A's leave comes later.
        QTest::newRow("A to All, All's enter first") << QStringList{"A+", "All+", "A-"} << none;
        // A leave from a pill that isn't the current target, All here, leaves the target as it is.
        QTest::newRow("All leaving does not clear a folder") << QStringList{"A+", "All-"} << QVariant(1);
        QTest::newRow("a late leave of another pill") << QStringList{"A+", "B-"} << QVariant(1);
        QTest::newRow("entering All alone sets nothing") << QStringList{"All+"} << none;
    }

    void dropTargetEndsOnTheLastEnteredPill()
    {
        QFETCH(QStringList, steps);
        for (const QString &step : steps) {
            // chopped(1) drops the trailing + or -, so "All+" gives "All", which maps to no
            // folder.
            const QString pillName = step.chopped(1);
            const FolderId id = pillName == QLatin1String("A")   ? FolderId(1)
                                : pillName == QLatin1String("B") ? FolderId(2)
                                                                 : std::nullopt;
            ThemeFolderActions::updateDropTarget(m_state, id, step.endsWith(QLatin1Char('+')));
        }
        QFETCH(QVariant, expected);
        QCOMPARE(m_state.dragTargetFolderId(), idFrom(expected));
    }

    void handleDrop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("into a folder") << "into";
        QTest::newRow("on All: out of every folder") << "all";
        QTest::newRow("a soft-deleted clip moves too") << "deleted";
        QTest::newRow("strings that name no clip") << "unknown";
        QTest::newRow("an empty list") << "empty";
    }

    // The drop's contract: accepted at once, the drag target cleared before the write runs,
    // one write, one notification when it succeeds.
    void handleDrop()
    {
        QFETCH(QString, kind);
        const QString inWork = storeClip(m_work);
        const QString loose = storeClip(std::nullopt);
        const QString deleted = storeClip(std::nullopt, true);

        QStringList uuids;
        FolderId target = m_links;
        // Every clip starts with its original folder, so the loop also proves that clips outside
        // the drop were not touched. For "into", inWork and loose become Links while deleted stays
        // loose.
        QMap<QString, FolderId> expected{{inWork, m_work}, {loose, std::nullopt}, {deleted, std::nullopt}};
        if (kind == QLatin1String("into")) {
            uuids = {inWork, loose};
            expected[inWork] = expected[loose] = m_links;
        } else if (kind == QLatin1String("all")) {
            uuids = {inWork};
            target = std::nullopt;
            expected[inWork] = std::nullopt;
        } else if (kind == QLatin1String("deleted")) {
            uuids = {deleted};
            expected[deleted] = m_links;
        } else if (kind == QLatin1String("unknown")) {
            // Neither string names a stored clip, so nothing moves. The test still expects exactly
            // one notification, as for the empty row.
            uuids = {QStringLiteral("hello"), QStringLiteral("'; DROP TABLE clips; --")};
        }

        QSignalSpy posted(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);
        // A target is set first, so the test can see handleDrop clear it before the write
        // completes.
        m_state.setDragTargetFolderId(m_links);
        // handleDrop returns true for every row, empty and unknown included.
        QVERIFY(ThemeFolderActions::handleDrop(uuids, target, m_state));
        QCOMPARE(m_state.dragTargetFolderId(), FolderId());
        // After the first notification, settle lets any stray second one arrive so the recount can
        // catch it.
        QTRY_COMPARE(posted.count(), 1);
        settle();
        QCOMPARE(posted.count(), 1);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(folderOf(it.key()), it.value());
    }

    // A move that fails on one clip must move none of them and post nothing.
    void failedDropMovesNothing()
    {
        const QStringList uuids{storeClip(std::nullopt), storeClip(m_work), storeClip(std::nullopt)};
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            // The temporary trigger aborts the update only for the middle clip, whose uuid is put
            // into the SQL text.
            db.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_move BEFORE UPDATE OF folder_id ON clips "
                                      "WHEN OLD.uuid = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(uuids.at(1)));
        });

        QSignalSpy posted(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);
        m_state.setDragTargetFolderId(m_links);
        // The drop is still accepted and the target cleared at once, because the refusal only
        // happens later in the write.
        QVERIFY(ThemeFolderActions::handleDrop(uuids, m_links, m_state));
        QCOMPARE(m_state.dragTargetFolderId(), FolderId());
        settle();
        // The trigger is dropped before the checks, so a failing comparison cannot leave it
        // refusing moves in later tests.
        AppDatabase::shared().pool().write(
            [](db::Connection &db) { db.execute(QStringLiteral("DROP TRIGGER temp.refuse_move")); });

        QCOMPARE(posted.count(), 0);
        QCOMPARE(folderOf(uuids.at(0)), FolderId());
        QCOMPARE(folderOf(uuids.at(1)), FolderId(m_work));
        QCOMPARE(folderOf(uuids.at(2)), FolderId());
    }

    void barShowsEachPillsLook()
    {
        QQmlEngine engine;
        const std::unique_ptr<QQuickWindow> window = showBar(engine);
        QVERIFY(window);
        QQuickItem *all = pill(window.get(), "allPill");
        QQuickItem *work = pill(window.get(), "workPill");
        QQuickItem *links = pill(window.get(), "linksPill");
        QVERIFY(all && work && links);

        // All shows neither dot nor count. Work shows a dot but no count because it has 0 clips.
        // Links shows "3".
        QVERIFY(!part(all, "folderPillDot")->isVisible());
        QVERIFY(!part(all, "folderPillCount")->isVisible());
        QVERIFY(part(work, "folderPillDot")->isVisible());
        QVERIFY(!part(work, "folderPillCount")->isVisible());
        QVERIFY(part(links, "folderPillCount")->isVisible());
        QCOMPARE(part(links, "folderPillCount")->property("text").toString(), QStringLiteral("3"));
        QCOMPARE(part(links, "folderPillName")->property("text").toString(), QStringLiteral("Links"));

        // border is a grouped property object, so its width is read through a second property
        // lookup.
        const auto dropBorder = [](QQuickItem *pillItem) {
            return part(pillItem, "folderPillDropBorder")
                ->property("border")
                .value<QObject *>()
                ->property("width")
                .toReal();
        };
        // Only the targeted folder's border widens to 2; clearing the target returns it to 0.
        m_state.setDragTargetFolderId(m_work);
        QCOMPARE(dropBorder(work), 2.0);
        QCOMPARE(dropBorder(links), 0.0);
        QCOMPARE(dropBorder(all), 0.0);
        m_state.setDragTargetFolderId(std::nullopt);
        QCOMPARE(dropBorder(work), 0.0);
        QCOMPARE(dropBorder(all), 0.0);

        // A click selects the pill's folder; on "All" it selects none.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(links));
        QCOMPARE(m_state.selectedFolderId(), FolderId(m_links));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(all));
        QCOMPARE(m_state.selectedFolderId(), FolderId());
    }

    void secondaryClickOpensTheMenuOfFoldersOnly()
    {
        QQmlEngine engine;
        const std::unique_ptr<QQuickWindow> window = showBar(engine);
        QVERIFY(window);

        QTest::mouseClick(window.get(), Qt::RightButton, {}, centreOf(pill(window.get(), "allPill")));
        // Events are processed so a menu opened by the click would already be showing when
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activePopupWidget());

        QTest::mouseClick(window.get(), Qt::RightButton, {}, centreOf(pill(window.get(), "workPill")));
        // The menu is a widget popup and may open asynchronously, so its appearance is awaited.
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList texts;
        QAction *renameAction = nullptr;
        for (QAction *action : menu->actions()) {
            texts.append(action->text());
            if (action->text() == QLatin1String("Rename"))
                renameAction = action;
        }
        QCOMPARE(texts, (QStringList{"Rename", "Delete"}));
        // The menu is closed before the spies start, so only the Rename action's writes are
        // counted.
        menu->close();
        StateSpies spies(&m_state);
        // Triggering the action runs the same path as choosing Rename in the open menu.
        renameAction->trigger();
        QCOMPARE(spies.changed(), (QStringList{"folderToRenameId", "folderToRenameName", "showFolderRename"}));
        QCOMPARE(m_state.folderToRenameId(), FolderId(m_work));
        QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
    }

    // A card drag carries its uuids under the private type (and text for other programs).
    void cardDropMovesTheClipsAndPostsOnce()
    {
        const QString first = storeClip(std::nullopt);
        const QString second = storeClip(m_work);
        const QString bystander = storeClip(std::nullopt);

        QQmlEngine engine;
        const std::unique_ptr<QQuickWindow> window = showBar(engine);
        QVERIFY(window);
        const QPoint work = centreOf(pill(window.get(), "workPill"));
        const QPoint links = centreOf(pill(window.get(), "linksPill"));

        QMimeData data;
        // The text is set alongside the private type to show that the uuids, not the text, drive
        // the move.
        data.setText(QStringLiteral("the cards' text"));
        data.setData(ClipDragProvider::kClipUuidsMimeType, ClipDragProvider::encodeClipUuids({first, second}));
        QSignalSpy posted(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);

        // Entering the Work pill with the private type is accepted and makes Work the drag target.
        QDragEnterEvent enter(work, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(m_state.dragTargetFolderId(), FolderId(m_work));

        // A move event alone, with no leave event sent, shifts the target to Links.
        QDragMoveEvent move(links, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &move);
        QCOMPARE(m_state.dragTargetFolderId(), FolderId(m_links));

        // The drop clears the target at once; the clips move later, off the event.
        QDropEvent drop(links, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(m_state.dragTargetFolderId(), FolderId());

        QTRY_COMPARE(posted.count(), 1);
        settle();
        QCOMPARE(posted.count(), 1);
        QCOMPARE(folderOf(first), FolderId(m_links));
        QCOMPARE(folderOf(second), FolderId(m_links));
        // The bystander clip was not in the drag, so it stays out of every folder.
        QCOMPARE(folderOf(bystander), FolderId());
    }

    void foreignTextMovesNothing()
    {
        const QString clip = storeClip(m_work);
        QQmlEngine engine;
        const std::unique_ptr<QQuickWindow> window = showBar(engine);
        QVERIFY(window);
        const QPoint links = centreOf(pill(window.get(), "linksPill"));

        // Even text that happens to be a clip's uuid.
        QMimeData data;
        // Plain text is set even when it equals a real clip uuid, to show that such text is
        // refused.
        data.setText(clip);
        QSignalSpy posted(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);

        QDragEnterEvent enter(links, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &enter);
        // Without the private type the enter is refused and no drag target is set.
        QVERIFY(!enter.isAccepted());
        QCOMPARE(m_state.dragTargetFolderId(), FolderId());
        QDropEvent drop(links, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &drop);
        // The drop is refused as well, so nothing is posted and the clip stays in Work.
        QVERIFY(!drop.isAccepted());

        settle();
        QCOMPARE(posted.count(), 0);
        QCOMPARE(folderOf(clip), FolderId(m_work));
    }
};

// Creates the application object, then runs each private slot, with init before every test and the
// _data rows feeding their tests. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(PillsTest)
#include "tst_pills.moc"
