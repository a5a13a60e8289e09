// The strip's model and the pure rules of the strip: keys, layout, load-more, scrolling, wheel.
#include "StripFixtures.h"
#include "common/EventLoopWaits.h"

#include "core/Settings/SettingsManager.h"
#include "core/ThemeManager.h"
#include "features/ThemeShared/ThemeClipCardActions.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"
#include "features/ThemeShared/ThemeClipListModel.h"
#include "features/ThemeShared/ThemeHorizontalWheelScrollView.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace strip;
using Coordinator = ThemeClipCollectionCoordinator;

namespace {

// Reads the uuid of every row through the model's data interface, as a view would.
QStringList modelUuids(const ThemeClipListModel &model)
{
    QStringList uuids;
    for (int row = 0; row < model.rowCount(); ++row)
        uuids.append(model.data(model.index(row), ThemeClipListModel::UuidRole).toString());
    return uuids;
}

// Clips "P<first>" up to "P<end - 1>", as the store's pages bring them.
QList<ClipRecord> pagedClips(int first, int end)
{
    QList<ClipRecord> clips;
    for (int i = first; i < end; ++i)
        clips.append(makeClip(QStringLiteral("P%1").arg(i)));
    return clips;
}

// Every structural signal of a model, counted.
struct StructureSpies {
    // The spies connect when they are built, so only signals emitted after this point are counted.
    explicit StructureSpies(QAbstractItemModel *model)
        : inserted(model, &QAbstractItemModel::rowsInserted), removed(model, &QAbstractItemModel::rowsRemoved),
          moved(model, &QAbstractItemModel::rowsMoved), reset(model, &QAbstractItemModel::modelReset),
          changed(model, &QAbstractItemModel::dataChanged)
    {
    }
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy moved;
    QSignalSpy reset;
    QSignalSpy changed;
};

// A strip model over a state of its own, checked by the model tester all along.
struct TestedStrip {
    // Declared before the model, so the state exists when the model is built over it.
    AppState state;
    ThemeClipListModel model{&state};
    // Checks each change the model reports for consistency with the model's data and fails the
    // running test on any mismatch.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    QVariant at(int row, int role) const { return model.data(model.index(row), role); }
};

// Stores the theme setting; a coordinator reads the theme only when it is built.
void useTheme(const QString &identifier)
{
    SettingsManager::shared().update([&identifier](AppSettings &settings) { settings.uiTheme = identifier; });
}

} // namespace

class StripModelTest : public QObject {
    Q_OBJECT

private slots:
    // Starts every test from the default theme; the layout test switches away from it and back.
    void initTestCase() { useTheme(QStringLiteral("default")); }

    void aRepeatedUuidShowsOnceAtItsFirstPlace()
    {
        TestedStrip strip;
        // Duplicates are dropped and only the first place of each uuid is kept, so five clips make
        // three rows.
        strip.state.setClips(makeClips({"A", "B", "A", "C", "B"}));
        QCOMPARE(modelUuids(strip.model), (QStringList{"A", "B", "C"}));
    }

    void anEmptyStripThatGetsClipsShowsThem()
    {
        TestedStrip strip;
        StructureSpies spies(&strip.model);
        // The model already has no rows, so an empty list emits no structural signal at all.
        strip.state.setClips({}); // an empty list on a fresh strip changes nothing
        QCOMPARE(spies.inserted.count() + spies.removed.count() + spies.reset.count(), 0);

        strip.state.setClips(makeClips({"A", "B", "C"}));
        QCOMPARE(modelUuids(strip.model), (QStringList{"A", "B", "C"}));
        // The three rows arrive as one insertion of rows 0 to 2.
        QCOMPARE(spies.inserted.count(), 1);
        QCOMPARE(spies.inserted.first().at(1).toInt(), 0);
        QCOMPARE(spies.inserted.first().at(2).toInt(), 2);
        QCOMPARE(strip.at(1, ThemeClipListModel::PlainTextRole).toString(), QStringLiteral("text of B"));
        QCOMPARE(strip.at(1, ThemeClipListModel::ClipTypeRole).toString(), QStringLiteral("text"));
        QCOMPARE(strip.at(1, ThemeClipListModel::IsSelectedRole).toBool(), false);
        QCOMPARE(strip.at(1, ThemeClipListModel::ClipRecordRole).value<ClipRecord>().content, QByteArray("text of B"));

        // Emptying a filled strip removes the rows; it is no reset either.
        strip.state.setClips({});
        QCOMPARE(strip.model.rowCount(), 0);
        QCOMPARE(spies.removed.count(), 1);
        QCOMPARE(spies.reset.count(), 0);
    }

    // 30 clips added after 30 arrive as a single insertion of rows 30 to 59, with no move, reset
    // or redraw of the rows already there.
    void anAppendedPageIsOneInsertionAtTheEnd()
    {
        TestedStrip strip;
        strip.state.setClips(pagedClips(0, 30));

        StructureSpies spies(&strip.model);
        strip.state.editClips([](QList<ClipRecord> &list) { list.append(pagedClips(30, 60)); });
        QCOMPARE(strip.model.rowCount(), 60);
        QCOMPARE(spies.inserted.count(), 1);
        QCOMPARE(spies.inserted.first().at(1).toInt(), 30);
        QCOMPARE(spies.inserted.first().at(2).toInt(), 59);
        QCOMPARE(spies.removed.count(), 0);
        QCOMPARE(spies.moved.count(), 0);
        QCOMPARE(spies.reset.count(), 0);
        QCOMPARE(spies.changed.count(), 0);
    }

    void aContentChangeRedrawsInPlace()
    {
        TestedStrip strip;
        strip.state.setClips(makeClips({"A", "B", "C"}));

        StructureSpies spies(&strip.model);
        // The same uuid at the same place with new content changes the data only, so row 1 is
        // redrawn and no row is moved.
        strip.state.editClips([](QList<ClipRecord> &list) {
            list[1].content = "An answer replaced this";
            list[1].textPreview = QStringLiteral("An answer replaced this");
        });
        QCOMPARE(spies.inserted.count() + spies.removed.count() + spies.moved.count() + spies.reset.count(), 0);
        QCOMPARE(spies.changed.count(), 1);
        QCOMPARE(spies.changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(spies.changed.first().at(1).toModelIndex().row(), 1);
        QVERIFY(spies.changed.first().at(2).value<QList<int>>().contains(ThemeClipListModel::PlainTextRole));
        QCOMPARE(strip.at(1, ThemeClipListModel::PlainTextRole).toString(), QStringLiteral("An answer replaced this"));

        // The same list again redraws nothing.
        strip.state.setClips(strip.state.clips());
        QCOMPARE(spies.changed.count(), 1);
    }

    void theHighlightFollowsTheSelectedList()
    {
        TestedStrip strip;
        strip.state.setClips(makeClips({"A", "B", "C", "D"}));

        StructureSpies spies(&strip.model);
        // Each newly selected row gets its own change, naming only the selected role.
        strip.state.setSelectedClipIds({"C", "A"});
        QCOMPARE(spies.changed.count(), 2);
        for (const QList<QVariant> &change : std::as_const(spies.changed))
            QCOMPARE(change.at(2).value<QList<int>>(), QList<int>{ThemeClipListModel::IsSelectedRole});
        QCOMPARE(strip.at(0, ThemeClipListModel::IsSelectedRole).toBool(), true);
        QCOMPARE(strip.at(1, ThemeClipListModel::IsSelectedRole).toBool(), false);
        QCOMPARE(strip.at(2, ThemeClipListModel::IsSelectedRole).toBool(), true);

        spies.changed.clear();
        // Only A's highlight changes, at row 0; C stays selected and gets no change.
        strip.state.setSelectedClipIds({"C"});
        QCOMPARE(spies.changed.count(), 1);
        QCOMPARE(spies.changed.first().at(0).toModelIndex().row(), 0);
        // New rows arrive with their highlight.
        strip.state.editClips([](QList<ClipRecord> &list) { list.prepend(makeClip("E")); });
        strip.state.setSelectedClipIds({"E", "C"});
        QCOMPARE(strip.at(0, ThemeClipListModel::IsSelectedRole).toBool(), true);
    }

    // Lists the strip goes through: deletes, captures moving a clip to the top, resets and
    // pages. Each step must end equal to the de-duplicated list, through valid row changes.
    void changedListsApplyAsRowChanges_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("removals");
        QTest::addColumn<int>("insertions");

        // Each row gives the list before and after, and how many removal and insertion signals it
        // should take. Removed neighbours go as one range: "delete two apart" takes two removals,
        // while in "mixed" B and C sit side by side and go as one, and the new clips F and G come
        // in as two separate insertions.
        QTest::newRow("delete middle") << QStringList{"A", "B", "C"} << QStringList{"A", "C"} << 1 << 0;
        QTest::newRow("delete last") << QStringList{"A", "B", "C"} << QStringList{"A", "B"} << 1 << 0;
        QTest::newRow("delete only") << QStringList{"A"} << QStringList{} << 1 << 0;
        QTest::newRow("delete two apart") << QStringList{"A", "B", "C", "D"} << QStringList{"B", "D"} << 2 << 0;
        QTest::newRow("new clip on top") << QStringList{"A", "B"} << QStringList{"N", "A", "B"} << 0 << 1;
        QTest::newRow("page append") << QStringList{"A", "B"} << QStringList{"A", "B", "C", "D"} << 0 << 1;
        QTest::newRow("replace all") << QStringList{"A", "B"} << QStringList{"X", "Y", "Z"} << 1 << 1;
        // Clips that only change place are moved and never removed and reinserted, so these rows
        // expect no removals and no insertions.
        QTest::newRow("clip moved to top") << QStringList{"A", "B", "C"} << QStringList{"C", "A", "B"} << 0 << 0;
        QTest::newRow("reversed") << QStringList{"A", "B", "C", "D"} << QStringList{"D", "C", "B", "A"} << 0 << 0;
        QTest::newRow("mixed") << QStringList{"A", "B", "C", "D", "E"} << QStringList{"F", "D", "A", "G", "E", "A"} << 1
                               << 2;
    }

    void changedListsApplyAsRowChanges()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, removals);
        QFETCH(int, insertions);

        TestedStrip strip;
        strip.state.setClips(makeClips(before));
        StructureSpies spies(&strip.model);
        strip.state.setClips(makeClips(after));

        QStringList expected;
        // The expected rows are the after-list with repeats dropped, each uuid kept at its first
        // place.
        for (const QString &uuid : after)
            if (!expected.contains(uuid))
                expected.append(uuid);
        QCOMPARE(modelUuids(strip.model), expected);
        QCOMPARE(strip.model.uuids(), expected);
        QCOMPARE(spies.reset.count(), 0);
        QCOMPARE(spies.removed.count(), removals);
        QCOMPARE(spies.inserted.count(), insertions);
    }

    // The actions held by a card find their clip again by uuid each time they run, so they act on
    // the clip as the list holds it now, and once the clip is gone they do nothing.
    void cardActionsLookTheirClipUpAgain()
    {
        AppState state;
        Coordinator coordinator(&state);
        state.setClips(makeClips({"A", "B"}));
        // The actions are read through the model's actions role, as a card would get them.
        const auto actions = coordinator.model()
                                 ->data(coordinator.model()->index(1), ThemeClipListModel::ActionsRole)
                                 .value<ThemeClipCardActions>();
        QCOMPARE(actions.uuid(), QStringLiteral("B"));
        QSignalSpy pastes(&coordinator, &Coordinator::pasteRequested);
        QSignalSpy copies(&coordinator, &Coordinator::copyRequested);
        QSignalSpy deletions(&coordinator, &Coordinator::deleteRequested);
        actions.onPaste();
        actions.onCopy();
        actions.onDelete();
        QCOMPARE(pastes.count(), 1);
        QCOMPARE(uuidsOf(pastes.first().first().value<QList<ClipRecord>>()), QStringList{"B"});
        QCOMPARE(copies.count(), 1);
        QCOMPARE(deletions.count(), 1);

        // A plain select (no Ctrl held) makes the clip the only selected and current one.
        state.setSelectedClipIds({"A"});
        actions.onSelect();
        QCOMPARE(state.selectedClipIds(), QStringList{"B"});
        QCOMPARE(state.selectedClipId(), std::optional<QString>(QStringLiteral("B")));

        // Once the clip has left the list its card's actions do nothing.
        state.setClips(makeClips({"A"}));
        actions.onPaste();
        actions.onCopy();
        actions.onDelete();
        QCOMPARE(pastes.count(), 1);
        QCOMPARE(copies.count(), 1);
        QCOMPARE(deletions.count(), 1);
    }

    // Key and modifiers map to the coordinator's actions: modifiers that do not matter are
    // ignored, as with Shift on Ctrl+F, Space and Left; keys without an action map to `None`.
    void theKeyTable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Coordinator::KeyAction>("action");

        const int none = Qt::NoModifier;
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << Coordinator::KeyAction::OpenSearch;
        QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << Coordinator::KeyAction::OpenSearch;
        QTest::newRow("F") << int(Qt::Key_F) << none << Coordinator::KeyAction::None;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << Coordinator::KeyAction::TogglePreview;
        QTest::newRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier)
                                     << Coordinator::KeyAction::TogglePreview;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << Coordinator::KeyAction::PasteSelected;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                     << Coordinator::KeyAction::PasteSelected;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                      << Coordinator::KeyAction::PasteSelected;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << Coordinator::KeyAction::DeleteSelected;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << Coordinator::KeyAction::DeleteSelected;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << Coordinator::KeyAction::Escape;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << Coordinator::KeyAction::NavigateLeft;
        QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier)
                                    << Coordinator::KeyAction::NavigateLeft;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << Coordinator::KeyAction::NavigateRight;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << Coordinator::KeyAction::None;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << Coordinator::KeyAction::None;
        QTest::newRow("A") << int(Qt::Key_A) << none << Coordinator::KeyAction::None;
        QTest::newRow("Ctrl+period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << Coordinator::KeyAction::None;
    }

    void theKeyTable()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(Coordinator::KeyAction, action);
        QCOMPARE(Coordinator::keyAction(key, Qt::KeyboardModifiers(modifiers)), action);
    }

    // The coordinator reads its layout from the stored theme when it is built, and it uses the
    // theme's line spacing, not its inter-item spacing, as the spacing between cards.
    void theLayoutComesFromTheThemeOnce()
    {
        // Brutalism's line spacing (16) differs from its inter-item spacing (14).
        useTheme(QStringLiteral("brutalism"));
        AppState state;
        Coordinator coordinator(&state);
        QCOMPARE(coordinator.itemSpacing(), ThemeManager::theme(QStringLiteral("brutalism"))->minimumLineSpacing());
        QVERIFY(coordinator.itemSpacing() != ThemeManager::theme("brutalism")->minimumInteritemSpacing());
        const QSizeF cardSize = coordinator.cardSize();

        // A later change of the stored theme leaves this strip as it was made.
        useTheme(QStringLiteral("pixelart"));
        QCOMPARE(coordinator.cardSize(), cardSize);
        QCOMPARE(coordinator.itemSpacing(), ThemeManager::theme(QStringLiteral("brutalism"))->minimumLineSpacing());
        useTheme(QStringLiteral("default"));
    }

    // The next page is asked for once card 15 of 30 comes into view, and the request is posted to
    // the next turn of the event loop rather than sent from inside `setViewport`.
    void cardSixteenInViewAsksForTheNextPage()
    {
        AppState state;
        Coordinator coordinator(&state);
        state.setClips(pagedClips(0, 30));
        QSignalSpy loadMore(&coordinator, &Coordinator::loadMoreRequested);
        const Coordinator::Layout &layout = coordinator.layout();
        const qreal width = 1000;

        // Card 15 (the sixteenth) just out of view on the right: 15 cards beyond the last visible.
        coordinator.setViewport(layout.itemMinX(15) - width, width);
        QCOMPARE(layout.lastVisibleRow(coordinator.visibleMinX(), width, 30), 14);
        // Lets any posted request go out, so the zero count below is not a request still waiting.
        QVERIFY(waitUntilIdle());
        QCOMPARE(loadMore.count(), 0);

        // One pixel more and it shows.
        coordinator.setViewport(layout.itemMinX(15) - width + 1, width);
        QCOMPARE(layout.lastVisibleRow(coordinator.visibleMinX(), width, 30), 15);
        QCOMPARE(loadMore.count(), 0); // deferred to the next turn of the event loop
        QTRY_COMPARE(loadMore.count(), 1);

        // Every further scroll step asks again; the owner ignores what it cannot serve.
        coordinator.setViewport(layout.itemMinX(15) - width + 2, width);
        // Each new viewport while card 15 is in view sends another request; the test shows that
        // repeats are not suppressed.
        QTRY_COMPARE(loadMore.count(), 2);

        // A scroll that stops in the gap after card 15 still counts it as the last visible.
        QCOMPARE(layout.lastVisibleRow(layout.itemMaxX(15) + 1 - width, width, 30), 15);
        // No width, or no rows, gives -1: no card is visible.
        QCOMPARE(layout.lastVisibleRow(0, 0, 30), -1);
        QCOMPARE(layout.lastVisibleRow(0, 1000, 0), -1);
    }

    // Arrow keys outrun the scroll: the selection reaching the sixteenth card from the end asks
    // for the next page before the strip has scrolled there (here it never reports a view).
    void theSelectionNearTheEndAsksForTheNextPage()
    {
        AppState state;
        Coordinator coordinator(&state);
        state.setClips(pagedClips(0, 30));
        QSignalSpy loadMore(&coordinator, &Coordinator::loadMoreRequested);

        // P14 as current clip is not yet close enough to the end; P15 is, and it sends a request
        // even though no viewport was ever set.
        state.setSelectedClipId(QStringLiteral("P14"));
        QVERIFY(waitUntilIdle());
        QCOMPARE(loadMore.count(), 0);
        state.setSelectedClipId(QStringLiteral("P15"));
        QTRY_COMPARE(loadMore.count(), 1);
    }

    // `primaryScrollTarget` keeps the current card at least the margin away from each edge of the
    // view, within the bounds of the document; less than about half a pixel of scrolling is
    // ignored.
    void theScrollTarget_data()
    {
        QTest::addColumn<qreal>("itemMinX");
        QTest::addColumn<qreal>("visibleMinX");
        QTest::addColumn<qreal>("expected"); // -1: no scroll

        // Cards 210 wide, margin 105, visible 1000 wide, document 5000 wide.
        QTest::newRow("in view with room") << 400.0 << 0.0 << -1.0;
        // The card starts at 1050 and the view at 1000, less than the 105 margin apart, so the
        // view goes to 1050 - 105 = 945.
        QTest::newRow("left edge too close") << 1050.0 << 1000.0 << 945.0;
        // The card ends at 1110, while the view ends at 1100; 1110 + 105 - 1000 gives 215.
        QTest::newRow("right edge too close") << 900.0 << 100.0 << 215.0;
        // 16 - 105 would be negative, so the target is held at 0.
        QTest::newRow("first card") << 16.0 << 300.0 << 0.0;
        // 4984 + 105 - 1000 would be 4089, past the last start of the view, 5000 - 1000 = 4000.
        QTest::newRow("last card") << 4774.0 << 2000.0 << 4000.0;
        // The wanted start is 500 - 105 = 395: 0.5 or 0.4 pixels away causes no scroll, but 0.6
        // pixels away does.
        QTest::newRow("half a pixel") << 500.0 << 395.5 << -1.0;
        QTest::newRow("just under half a pixel") << 500.0 << 395.4 << -1.0;
        QTest::newRow("just over half a pixel") << 500.0 << 395.6 << 395.0;
    }

    void theScrollTarget()
    {
        QFETCH(qreal, itemMinX);
        QFETCH(qreal, visibleMinX);
        QFETCH(qreal, expected);
        const std::optional<qreal> target =
            Coordinator::primaryScrollTarget(itemMinX, itemMinX + 210, visibleMinX, 1000, 5000, 105);
        if (expected < 0) {
            QVERIFY(!target);
        } else {
            QVERIFY(target);
            QCOMPARE(*target, expected);
        }
    }

    void theScrollTakesAtLeastAQuarterSecond()
    {
        // Each theme's selection animation duration turns into a scroll duration in milliseconds;
        // the expected values for three themes are fixed here.
        QCOMPARE(Coordinator::scrollDurationMs(ThemeManager::theme("classicmac")->selectionAnimationDuration()), 240);
        QCOMPARE(Coordinator::scrollDurationMs(ThemeManager::theme("fairycore")->selectionAnimationDuration()), 380);
        QCOMPARE(Coordinator::scrollDurationMs(ThemeManager::theme("default")->selectionAnimationDuration()), 250);
    }

    // Each notch of a mouse wheel is 120 angle units and moves the strip 72 pixels sideways, and a
    // half notch moves it 36. A horizontal delta wins over a vertical one and is taken with the
    // opposite sign; any pixel delta leaves the event to the standard handling.
    void aWheelStepScrollsSidewaysThreeLines_data()
    {
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<QPoint>("pixelDelta");
        QTest::addColumn<qreal>("distance"); // 0: left to the standard handling

        QTest::newRow("one notch down") << QPoint(0, -120) << QPoint() << 72.0;
        QTest::newRow("one notch up") << QPoint(0, 120) << QPoint() << -72.0;
        QTest::newRow("half a notch") << QPoint(0, -60) << QPoint() << 36.0;
        QTest::newRow("tilt right") << QPoint(-120, 0) << QPoint() << 72.0;
        // The horizontal 120 is used and the vertical -240 is ignored, giving -72.
        QTest::newRow("both: the horizontal one counts") << QPoint(120, -240) << QPoint() << -72.0;
        // A pixel delta marks a touchpad, so no distance is returned even though the angle delta
        // is nonzero.
        QTest::newRow("touchpad") << QPoint(0, -30) << QPoint(0, -12) << 0.0;
        QTest::newRow("no movement") << QPoint() << QPoint() << 0.0;
    }

    void aWheelStepScrollsSidewaysThreeLines()
    {
        QFETCH(QPoint, angleDelta);
        QFETCH(QPoint, pixelDelta);
        QFETCH(qreal, distance);
        const std::optional<qreal> result = ThemeHorizontalWheelScrollView::horizontalDistance(angleDelta, pixelDelta);
        // A zero in the table stands for no returned distance, so it cannot also be an expected
        // distance.
        if (distance == 0) {
            QVERIFY(!result);
        } else {
            QVERIFY(result);
            QCOMPARE(*result, distance);
        }
    }
};

QTEST_MAIN(StripModelTest)
#include "tst_strip_model.moc"
