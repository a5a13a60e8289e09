/*
 * Loads a small QML window with a ClipCardInteraction inside a horizontal Flickable and drives it
 * with synthetic mouse events. It checks click selection and double-click paste timing, Ctrl-click
 * selection, hover, menus built from the AI action settings, right-click menus and drags. The card
 * reads time from a clock injected in initTestCase that returns m_now, so tests advance m_now by
 * hand instead of sleeping. init adds 10 s and resets the card to m_clip, so no click history
 * crosses tests. The card's actions go through a ThemeClipCollectionCoordinator, whose signals
 * show the effects at strip level.
 */
#include "CardsFixtures.h"
#include "common/EventLoopWaits.h"

#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "features/LookKit/ThemeMetrics.h"
#include "features/ThemeShared/ClipCardInteraction.h"
#include "features/ThemeShared/ClipDragProvider.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <chrono>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

using namespace std::chrono_literals;
using ThemeClipCardLogic::ContextMenuEntry;

namespace {

// A card of a theme: its content inside the interaction, and a control of its own (a copy
// button) that must keep its clicks.
const char *const kCard = R"(
import QtQuick
import QtQuick.Window
import Quellbox

Window {
    width: 320
    height: 260
    visible: true

    Flickable {
        objectName: "strip"
        anchors.fill: parent
        contentWidth: 1000
        flickableDirection: Flickable.HorizontalFlick

    ClipCardInteraction {
        objectName: "interaction"
        width: 220
        height: 200
        loadingMessage: "Thinking…"

        Rectangle {
            anchors.fill: parent
            color: "white"
        }

        Rectangle {
            objectName: "copyButton"
            property int presses: 0
            x: 180
            y: 10
            width: 30
            height: 30
            MouseArea {
                anchors.fill: parent
                onClicked: parent.presses++
            }
        }
    }
    }
}
)";

// Window coordinates: (100,100) lies on the card, (195,25) on the copy button, and (300,240) lies
// outside the card but inside the 320×260 window.
const QPoint kOnCard(100, 100);
const QPoint kOnCopyButton(195, 25);
const QPoint kOffCard(300, 240);

// Like the AI test's helper, with an enabled flag that decides whether the action reaches the
// menus.
AIActionConfig aiAction(const QString &title, const QString &icon, bool enabled, bool replace)
{
    AIActionConfig action;
    action.id = AIActionConfig::newId();
    action.title = title;
    action.prompt = QStringLiteral("Do something with:");
    action.icon = icon;
    action.isEnabled = enabled;
    action.replaceContent = replace;
    return action;
}

// The order is kept in the menus. "Hidden" is disabled and filtered out. "Rewrite" replaces; the
// other two keep. "Mine" has an icon name missing from the symbol table.
QList<AIActionConfig> testActions()
{
    return {aiAction(QStringLiteral("Rewrite"), QStringLiteral("pencil.line"), true, true),
            aiAction(QStringLiteral("Hidden"), QStringLiteral("globe"), false, false),
            aiAction(QStringLiteral("Summarize"), QStringLiteral("text.quote"), true, false),
            aiAction(QStringLiteral("Mine"), QStringLiteral("no.such.symbol"), true, false)};
}

// The colour of the most opaque pixel of an icon.
QColor iconInk(const QIcon &icon)
{
    // Scans every pixel of a 16×16 rendering. On ties the first pixel in row order wins, and a
    // fully transparent icon yields transparent black.
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > best.alpha())
                best = pixel;
        }
    }
    return best;
}

} // namespace

class CardInteractionTest : public QObject {
    Q_OBJECT

private:
    AppState *m_state = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    ClipCardInteraction *m_card = nullptr;
    std::unique_ptr<ThemeClipCollectionCoordinator> m_coordinator;
    // The time the injected clock returns. Moving it forward by hand makes click gaps exact.
    std::chrono::nanoseconds m_now = 100s;
    ClipRecord m_clip;

    // Clicks in window coordinates, on the card unless told otherwise.
    void click(Qt::KeyboardModifiers modifiers = {}, QPoint at = kOnCard)
    {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, modifiers, at);
    }

private slots:
    void initTestCase()
    {
        SettingsManager::shared().update([](AppSettings &settings) {
            // The light scheme fixes the menu icon colours checked later: orange and black.
            settings.theme = QStringLiteral("light");
            settings.aiActions = testActions();
        });
        m_state = new AppState(this);
        // Registered before the QML window is created.
        AppStateForeign::setInstance(m_state);
        m_clip = cards::textClip(QStringLiteral("some text"));
        ClipRecord other = cards::textClip(QStringLiteral("other text"));
        m_state->setClips({m_clip, other});

        // Any warning, including those from loading the QML, fails the test.
        cards::failOnAnyWarning();
        m_engine = std::make_unique<QQmlEngine>();
        m_window = cards::showWindow(*m_engine, kCard, QUrl(QStringLiteral("qrc:/tst_cards_interaction/Card.qml")));
        QVERIFY(m_window);
        m_card = m_window->findChild<ClipCardInteraction *>(QStringLiteral("interaction"));
        QVERIFY(m_card);
        m_coordinator = std::make_unique<ThemeClipCollectionCoordinator>(m_state);
        // From here on, the card's notion of "now" is m_now.
        m_card->setClock([this] { return m_now; });
    }

    void init()
    {
        cards::failOnAnyWarning();
        // A fresh card each time: another clip and back starts the click history over.
        m_card->setClip(ClipRecord());
        m_card->setClip(m_clip);
        // The card's actions are bound to this clip's uuid and the coordinator, whose signals the
        // tests spy on.
        m_card->setActions(ThemeClipCardActions(m_clip.uuid, m_coordinator.get()));
        m_state->setSelectedClipIds({});
        // 10 s is far beyond the paste window, so the previous test's last click cannot pair with
        // the first click here.
        m_now += 10s;
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_engine.reset();
    }

    // Each row: the gaps (ms) before the second and later clicks and whether Ctrl is held at
    // each click; the clicks that paste.
    void clickTiming_data()
    {
        // ctrl and pastes have one entry per click; gapsMs has one fewer, since the first click
        // has no gap.
        QTest::addColumn<QList<int>>("gapsMs");
        QTest::addColumn<QList<bool>>("ctrl");
        QTest::addColumn<QList<bool>>("pastes");
        QTest::newRow("a first click only selects") << QList<int>{} << QList<bool>{false} << QList<bool>{false};
        QTest::newRow("0.2 s apart pastes") << QList<int>{200} << QList<bool>{false, false} << QList<bool>{false, true};
        QTest::newRow("0.3 s apart only selects")
            << QList<int>{300} << QList<bool>{false, false} << QList<bool>{false, false};
        // The limit is inclusive: 280 ms pastes, 281 ms does not.
        QTest::newRow("exactly 0.28 s pastes")
            << QList<int>{280} << QList<bool>{false, false} << QList<bool>{false, true};
        QTest::newRow("0.281 s only selects")
            << QList<int>{281} << QList<bool>{false, false} << QList<bool>{false, false};
        // The gap counts from the previous click: the third click is 350 ms after the first but
        // 250 ms after the second, so it pastes.
        QTest::newRow("a third click within 0.28 s of the second pastes again")
            << QList<int>{100, 250} << QList<bool>{false, false, false} << QList<bool>{false, true, true};
        QTest::newRow("Ctrl-click never pastes")
            << QList<int>{100, 100} << QList<bool>{true, true, true} << QList<bool>{false, false, false};
        QTest::newRow("a plain click right after a Ctrl-click pastes")
            << QList<int>{150} << QList<bool>{true, false} << QList<bool>{false, true};
        // The Ctrl-click does not paste but records its time. The next plain click is 200 ms after
        // it, 400 ms after the first click, and pastes.
        QTest::newRow("a Ctrl-click moves the last click time")
            << QList<int>{200, 200} << QList<bool>{false, true, false} << QList<bool>{false, false, true};
    }

    void clickTiming()
    {
        QFETCH(QList<int>, gapsMs);
        QFETCH(QList<bool>, ctrl);
        QFETCH(QList<bool>, pastes);
        QSignalSpy selects(m_card, &ClipCardInteraction::selectRequested);
        QSignalSpy cardPastes(m_card, &ClipCardInteraction::pasteRequested);
        QSignalSpy stripPastes(m_coordinator.get(), &ThemeClipCollectionCoordinator::pasteRequested);
        for (qsizetype i = 0; i < ctrl.size(); ++i) {
            // The gap before click i is gapsMs[i - 1].
            if (i > 0)
                m_now += std::chrono::milliseconds(gapsMs.at(i - 1));
            const int before = int(cardPastes.count());
            click(ctrl.at(i) ? Qt::ControlModifier : Qt::NoModifier);
            // Every click selects, whether it pastes or not.
            QCOMPARE(selects.count(), i + 1);
            QCOMPARE(cardPastes.count() - before, pastes.at(i) ? 1 : 0);
            // Every click, Ctrl-clicks included, becomes the last tap time.
            QCOMPARE(m_card->lastTapAt(), m_now);
        }
        // The strip's own actions ran too: the clip is selected and pasted through the strip.
        QCOMPARE(stripPastes.count(), cardPastes.count());
        for (const QList<QVariant> &paste : std::as_const(stripPastes)) {
            // The first argument of the coordinator's pasteRequested is the list of clips to
            // paste.
            const auto clips = paste.at(0).value<QList<ClipRecord>>();
            QCOMPARE(clips.size(), 1);
            QCOMPARE(clips.first().uuid, m_clip.uuid);
        }
        // After a plain click the selection is exactly this clip. After Ctrl-clicks the selection
        // depends on how many toggles ran, so it is not checked.
        if (!ctrl.last())
            QCOMPARE(m_state->selectedClipIds(), QStringList{m_clip.uuid});
    }

    void ctrlClickSelectsAdditively()
    {
        const QString other = m_state->clips().at(1).uuid;
        m_state->setSelectedClipIds({other});
        // Ctrl-click appends this clip to the selection, a second Ctrl-click removes it, and a
        // plain click replaces the selection. The 1 s gaps keep the final plain click from
        // pasting.
        click(Qt::ControlModifier);
        QCOMPARE(m_state->selectedClipIds(), (QStringList{other, m_clip.uuid}));
        m_now += 1s;
        click(Qt::ControlModifier);
        QCOMPARE(m_state->selectedClipIds(), QStringList{other});
        m_now += 1s;
        click();
        QCOMPARE(m_state->selectedClipIds(), QStringList{m_clip.uuid});
    }

    void aRecycledCardForgetsTheLastClick()
    {
        QSignalSpy pastes(m_card, &ClipCardInteraction::pasteRequested);
        click();
        // A different clip starts the history over, so a click 100 ms later does not paste.
        m_card->setClip(m_state->clips().at(1));
        m_now += 100ms;
        click();
        QCOMPARE(pastes.count(), 0);
        // The same clip given again (its content patched) keeps the history.
        m_now += 100ms;
        // Giving the clip already shown keeps the history. This click is 100 ms after the previous
        // one and pastes.
        m_card->setClip(m_state->clips().at(1));
        click();
        QCOMPARE(pastes.count(), 1);
    }

    void theCardsOwnControlsKeepTheirClicks()
    {
        QSignalSpy selects(m_card, &ClipCardInteraction::selectRequested);
        QObject *copyButton = m_window->findChild<QObject *>(QStringLiteral("copyButton"));
        QVERIFY(copyButton);
        const int presses = copyButton->property("presses").toInt();
        // The copy button's MouseArea takes the click, so the card neither selects nor pastes.
        click({}, kOnCopyButton);
        QCOMPARE(copyButton->property("presses").toInt(), presses + 1);
        QCOMPARE(selects.count(), 0);
        // Outside the card nothing happens either.
        click({}, kOffCard);
        QCOMPARE(selects.count(), 0);
    }

    void hoverFollowsThePointer()
    {
        QTest::mouseMove(m_window.get(), kOffCard);
        // Hover is delivered through the event loop, so it is waited for.
        QTRY_VERIFY(!m_card->isHoveringCard());
        QSignalSpy changes(m_card, &ClipCardInteraction::isHoveringCardChanged);
        QTest::mouseMove(m_window.get(), kOnCard);
        QTRY_VERIFY(m_card->isHoveringCard());
        // Over the card's own controls the pointer is still over the card.
        QTest::mouseMove(m_window.get(), kOnCopyButton);
        // Lets pending hover events be handled before checking that the card still counts as
        // hovered.
        QVERIFY(waitUntilIdle());
        QVERIFY(m_card->isHoveringCard());
        QTest::mouseMove(m_window.get(), kOffCard);
        QTRY_VERIFY(!m_card->isHoveringCard());
        // Only entering and leaving changed the state; moving onto the copy button did not.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(m_card->cursor().shape(), Qt::ArrowCursor);
    }

    void contextMenuEntries_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<bool>("listsActions");
        QTest::newRow("text") << cards::textClip(QStringLiteral("t")) << true;
        // Only a text clip lists AI actions; image and file clips get only "Delete".
        QTest::newRow("image") << [] {
            ClipRecord clip = cards::textClip(QStringLiteral("x"));
            clip.clipType = ClipRecord::kTypeImage;
            return clip;
        }() << false;
        QTest::newRow("file") << cards::fileClip(2) << false;
        // The kind is compared exactly, so "Text" is not taken for a text clip.
        QTest::newRow("a kind spelled otherwise") << [] {
            ClipRecord clip = cards::textClip(QStringLiteral("x"));
            clip.clipType = QStringLiteral("Text");
            return clip;
        }() << false;
    }

    void contextMenuEntries()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(bool, listsActions);
        // Reads the enabled actions from the settings in their order, dropping "Hidden".
        const QList<AIActionConfig> enabled = ThemeClipCardLogic::contextMenuAIActions();
        QCOMPARE(enabled.size(), 3);
        QCOMPARE(enabled.at(0).title, QStringLiteral("Rewrite"));
        QCOMPARE(enabled.at(1).title, QStringLiteral("Summarize"));
        QCOMPARE(enabled.at(2).title, QStringLiteral("Mine"));

        const QList<ContextMenuEntry> entries = ThemeClipCardLogic::contextMenuEntries(clip, enabled);
        // A text clip gets 3 actions, a separator and "Delete", making 5; other kinds get only
        // "Delete".
        QCOMPARE(entries.size(), listsActions ? 5 : 1);
        if (listsActions) {
            for (int i = 0; i < 3; ++i) {
                const ContextMenuEntry &entry = entries.at(i);
                QCOMPARE(entry.kind, ContextMenuEntry::Kind::AIAction);
                QCOMPARE(entry.title, enabled.at(i).title);
                QCOMPARE(entry.symbol, enabled.at(i).icon);
                QCOMPARE(entry.action, enabled.at(i));
                // A replacing action gets a filled symbol and an orange tint; keeping actions get
                // the primary tint.
                QCOMPARE(entry.filledSymbol, enabled.at(i).replaceContent);
                QCOMPARE(entry.tint, enabled.at(i).replaceContent ? ContextMenuEntry::Tint::Orange
                                                                  : ContextMenuEntry::Tint::Primary);
                QVERIFY(!entry.isDestructive);
            }
            QCOMPARE(entries.at(3).kind, ContextMenuEntry::Kind::Separator);
        }
        QCOMPARE(entries.last().kind, ContextMenuEntry::Kind::Delete);
        QCOMPARE(entries.last().title, QStringLiteral("Delete"));
        QVERIFY(entries.last().isDestructive);

        // No enabled action: a text clip still shows the separator.
        const QList<ContextMenuEntry> bare = ThemeClipCardLogic::contextMenuEntries(clip, {});
        // With no actions, a text clip still gets a separator before "Delete", making 2 entries.
        QCOMPARE(bare.size(), listsActions ? 2 : 1);
        QCOMPARE(bare.first().kind, listsActions ? ContextMenuEntry::Kind::Separator : ContextMenuEntry::Kind::Delete);
    }

    void theBuiltMenuShowsTheEntriesWithTintedSymbols()
    {
        // Built from the card's current clip, m_clip, a text clip.
        std::unique_ptr<QMenu> menu = m_card->buildContextMenu();
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 5);
        QStringList titles;
        for (QAction *action : actions)
            titles.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        QCOMPARE(titles, (QStringList{QStringLiteral("Rewrite"), QStringLiteral("Summarize"), QStringLiteral("Mine"),
                                      QStringLiteral("---"), QStringLiteral("Delete")}));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(!actions.at(i)->icon().isNull(), qPrintable(titles.at(i)));
        // "Delete" carries no icon.
        QVERIFY(actions.at(4)->icon().isNull());
        // Replacing: orange (light scheme). Others: the primary label colour, black.
        const QColor orange = iconInk(actions.at(0)->icon());
        // The replacing action's ink is opaque orange.
        QCOMPARE(orange.rgb(), QColor(0xFF, 0x95, 0x00).rgb());
        QCOMPARE(orange.alpha(), 255);
        QCOMPARE(iconInk(actions.at(1)->icon()).rgb(), QColor(Qt::black).rgb());
        // A symbol the table does not know is drawn as a glyph, in the same colour.
        QCOMPARE(iconInk(actions.at(2)->icon()).rgb(), QColor(Qt::black).rgb());

        // Settings edited since: the next menu follows.
        SettingsManager::shared().update([](AppSettings &settings) { settings.aiActions[0].isEnabled = false; });
        QCOMPARE(m_card->buildContextMenu()->actions().size(), 4);
        SettingsManager::shared().update([](AppSettings &settings) { settings.aiActions = testActions(); });

        // A card with no app state can still build a menu; a file clip gets only "Delete".
        ClipCardInteraction fileCard;
        fileCard.setClip(cards::fileClip(3));
        const std::unique_ptr<QMenu> fileMenu = fileCard.buildContextMenu();
        const QList<QAction *> fileActions = fileMenu->actions();
        QCOMPARE(fileActions.size(), 1);
        QCOMPARE(fileActions.first()->text(), QStringLiteral("Delete"));
    }

    // Many actions: a page of them in the menu, the next page in its last line, "More
    // Actions", made only when that submenu opens, and so on; "Delete" stays in the menu.
    void manyActionsComeAPageAtATime()
    {
        // 70 actions fill pages of 30, 30 and 10.
        QList<AIActionConfig> many;
        for (int i = 0; i < 70; ++i)
            many.append(aiAction(QStringLiteral("Action %1").arg(i), QStringLiteral("globe"), true, false));
        SettingsManager::shared().update([&](AppSettings &settings) { settings.aiActions = many; });
        // Restores the three test actions when the test ends, even when a check returns early.
        const auto restore = qScopeGuard([] {
            SettingsManager::shared().update([](AppSettings &settings) { settings.aiActions = testActions(); });
        });
        // A page holds 30 actions: with the separator and "Delete" it fits a small screen.
        const int page = 30;

        std::unique_ptr<QMenu> menu = m_card->buildContextMenu();
        QStringList listed;
        QMenu *level = menu.get();
        QList<int> lineCounts;
        // Walks each menu level. On reaching "More Actions" it emits aboutToShow by hand, as
        // opening would, so the next page is built before descending.
        while (level) {
            QMenu *next = nullptr;
            lineCounts.append(int(level->actions().size()));
            for (QAction *action : level->actions()) {
                if (action->menu()) {
                    QCOMPARE(action->text(), QStringLiteral("More Actions"));
                    next = action->menu();
                    // Nothing of the next page is made before it opens.
                    QVERIFY(next->isEmpty());
                    emit next->aboutToShow();
                } else if (!action->isSeparator() && action->text().startsWith(QLatin1String("Action "))) {
                    QVERIFY(!action->icon().isNull());
                    listed.append(action->text());
                }
            }
            level = next;
        }
        QStringList expected;
        for (const AIActionConfig &action : many)
            expected.append(action.title);
        QCOMPARE(listed, expected);
        // 30 actions, "More Actions", the separator and "Delete"; then 30 and "More Actions";
        // then the last 10.
        QCOMPARE(lineCounts, (QList<int>{page + 3, page + 1, 10}));
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Delete"));

        // "Delete" still deletes.
        QSignalSpy deletes(m_card, &ClipCardInteraction::deleteRequested);
        // Triggering "Delete" in the built menu emits deleteRequested once.
        menu->actions().last()->trigger();
        QCOMPARE(deletes.count(), 1);
    }

    void aRightClickOpensANativeMenuWhoseDeleteDeletes()
    {
        QSignalSpy deletes(m_card, &ClipCardInteraction::deleteRequested);
        QSignalSpy stripDeletes(m_coordinator.get(), &ThemeClipCollectionCoordinator::deleteRequested);
        QSignalSpy selects(m_card, &ClipCardInteraction::selectRequested);
        // The right press opens the menu through the event loop, so it is waited for.
        QTest::mousePress(m_window.get(), Qt::RightButton, {}, kOnCard);
        QTRY_VERIFY(m_card->isMenuOpen());
        QMenu *menu = m_card->openMenu();
        QVERIFY(menu);
        // The button is released only after the menu is open.
        QTest::mouseRelease(m_window.get(), Qt::RightButton, {}, kOnCard);
        // A real popup window of ours, which the panel counts as its own while it is open.
        QVERIFY(menu->windowHandle());
        QCOMPARE(menu->windowHandle()->type(), Qt::Popup);
        QVERIFY(QGuiApplication::topLevelWindows().contains(menu->windowHandle()));
        QVERIFY(menu->windowHandle()->isVisible());
        // It opens where the pointer was.
        const QPoint expected = m_window->mapToGlobal(kOnCard);
        // Allows a 2 px Manhattan distance between the menu's corner and the pointer.
        QVERIFY2((menu->geometry().topLeft() - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(menu->geometry().x()).arg(menu->geometry().y())));

        // The delegate is recycled for another clip while its menu is open: the menu still acts
        // on the clip it was opened on.
        const ClipRecord other = m_state->clips().at(1);
        // The card is given another clip and its actions while the menu stays open.
        m_card->setClip(other);
        m_card->setActions(ThemeClipCardActions(other.uuid, m_coordinator.get()));

        QAction *remove = menu->actions().last();
        QCOMPARE(remove->text(), QStringLiteral("Delete"));
        menu->hide();
        // The menu is hidden first. The triggered "Delete" still reaches the coordinator with the
        // uuid of the clip the menu was opened on, and nothing is selected.
        remove->trigger();
        QCOMPARE(deletes.count(), 1);
        QCOMPARE(stripDeletes.count(), 1);
        QCOMPARE(stripDeletes.first().first().toString(), m_clip.uuid);
        QCOMPARE(selects.count(), 0);
        // Hiding the menu clears both the open flag and the open menu.
        QTRY_VERIFY(!m_card->isMenuOpen());
        QTRY_VERIFY(!m_card->openMenu());
    }

    void draggingACardCarriesTheClipOutInsteadOfScrolling()
    {
        auto *strip = m_window->findChild<QQuickItem *>(QStringLiteral("strip"));
        QVERIFY(strip);
        QSignalSpy selects(m_card, &ClipCardInteraction::selectRequested);
        bool sawDrag = false;
        QString dragged;
        QStringList draggedUuids;
        QPoint hotSpot;
        QSize imageSize;
        // The drag runs its own loop until the button comes up: look at it, then let go. The
        // timer goes with this scope, before what it writes to.
        QObject scope;
        // The drag runs its own loop until release, so the inspection and the release run from
        // this 200 ms timer inside that loop. The timer is parented to scope, so it ends with this
        // function.
        QTimer::singleShot(200, &scope, [&] {
            if (QDrag *drag = m_card->findChild<QDrag *>()) {
                sawDrag = true;
                hotSpot = drag->hotSpot();
                imageSize = drag->pixmap().deviceIndependentSize().toSize();
                dragged = drag->mimeData()->text();
                draggedUuids =
                    ClipDragProvider::decodeClipUuids(drag->mimeData()->data(ClipDragProvider::kClipUuidsMimeType));
            }
            // Released 60 px to the right of the press, where the moves ended.
            QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, kOnCard + QPoint(60, 0));
        });
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, kOnCard);
        // Six 10 px steps to the right start a drag of the card rather than a scroll of the
        // Flickable.
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(m_window.get(), kOnCard + QPoint(10 * step, 0));
        QTRY_VERIFY(sawDrag);
        QCOMPARE(dragged, QStringLiteral("some text"));
        QCOMPARE(draggedUuids, QStringList{m_clip.uuid});
        // The card's picture hangs under the pointer, at the point across where it was grabbed,
        // its top edge lower than the bar's height: a pill under the pointer shows whole.
        QCOMPARE(imageSize, QSize(qRound(m_card->width()), qRound(m_card->height())));
        QCOMPARE(hotSpot.x(), qRound(m_card->mapFromScene(kOnCard).x()));
        // A negative y hot spot puts the picture's top below the pointer, farther down than the
        // control bar is tall.
        QVERIFY2(-hotSpot.y() > ThemeMetrics::instance()->controlBarHeight(), qPrintable(QString::number(hotSpot.y())));
        // The Flickable did not scroll.
        QCOMPARE(strip->property("contentX").toReal(), 0.0);
        QCOMPARE(selects.count(), 0);
        // The card takes clicks as before once the drag is over.
        QTRY_VERIFY(!m_card->findChild<QDrag *>());
        m_now += 1s;
        click();
        QCOMPARE(selects.count(), 1);
    }

    void dragDataFollowsTheClipKind()
    {
        const QString longText = QString(1000, QLatin1Char('a'));
        // The whole 1000 characters go into the drag, not the preview.
        m_card->setClip(cards::textClip(longText));
        std::unique_ptr<QMimeData> text = m_card->makeDragMimeData();
        QCOMPARE(text->text(), longText);
        QVERIFY(text->hasFormat(ClipDragProvider::kClipUuidsMimeType));

        const ClipRecord files = cards::fileClip(3);
        m_card->setClip(files);
        std::unique_ptr<QMimeData> fileData = m_card->makeDragMimeData();
        // A file clip carries one URL per file, 3 here, plus the clip's uuid.
        QCOMPARE(fileData->urls().size(), 3);
        QCOMPARE(ClipDragProvider::decodeClipUuids(fileData->data(ClipDragProvider::kClipUuidsMimeType)),
                 QStringList{files.uuid});

        ClipRecord image = cards::textClip(QStringLiteral("x"));
        image.clipType = ClipRecord::kTypeImage;
        // An image clip with empty content still offers image/png.
        image.content.clear();
        m_card->setClip(image);
        std::unique_ptr<QMimeData> imageData = m_card->makeDragMimeData();
        QVERIFY(imageData->formats().contains(QStringLiteral("image/png")));
    }
};

QTEST_MAIN(CardInteractionTest)
#include "tst_cards_interaction.moc"
