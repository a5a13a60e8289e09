// The strip as the user meets it: the history host with its strip of plain cards as the pop-up
// panel's content, on a real X display, driven by real key presses and clicks.
#include "StripFixtures.h"
#include "common/EventLoopWaits.h"
#include "common/EventsEndpoint.h"
#include "common/FakeInput.h"
#include "common/WindowOnScreen.h"

#include "app/AppStateForeign.h"
#include "core/Analytics.h"
#include "core/AppNotifications.h"
#include "core/AutoPaste/PasteStrategy.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/Settings/SettingsManager.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"
#include "features/ThemeShared/ThemeClipHistoryHost.h"
#include "platform/Pasteboard.h"
#include "platform/WindowSystem.h"
#include "windows/ClipPreviewPanel.h"
#include "windows/MultiSelectionOverlayManager.h"
#include "windows/PopupPanel.h"
#include "windows/WindowManager.h"

#include <QClipboard>
#include <QMimeData>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <X11/keysym.h>

#include <thread>
#include <vector>

using namespace strip;

namespace {

const QUrl kHistoryView(QStringLiteral("qrc:/quellbox-tests/PlainClipHistoryView.qml"));

PopupPanel *panel()
{
    return WindowManager::shared().panel();
}

// Types `keysym` into the panel and returns once the panel has had the key's release.
bool typeKey(xcb_keysym_t keysym)
{
    return FakeInput::typeInto(panel(), keysym);
}

AppState &state()
{
    return *AppStateForeign::instance();
}

// Holds every reader connection of the program's store until release(): a page read started
// meanwhile waits for one, as on a slow disk.
class HeldReaders {
public:
    HeldReaders()
    {
        db::DatabasePool &pool = AppDatabase::shared().pool();
        for (int i = 0; i < db::DatabasePool::kMaximumReaders; ++i) {
            m_threads.emplace_back([this, &pool] {
                pool.read([this](db::Connection &) {
                    m_held.release();
                    m_released.acquire();
                    return 0;
                });
            });
        }
        m_held.acquire(db::DatabasePool::kMaximumReaders);
    }
    ~HeldReaders() { release(); }

    void release()
    {
        if (m_threads.empty())
            return;
        m_released.release(db::DatabasePool::kMaximumReaders);
        for (std::thread &thread : m_threads)
            thread.join();
        m_threads.clear();
    }

private:
    QSemaphore m_held;
    QSemaphore m_released;
    std::vector<std::thread> m_threads;
};

} // namespace

class StripViewTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    analytics_test::EventsEndpoint m_analytics;
    std::shared_ptr<CountingPasteStrategy> m_pasteStrategy = std::make_shared<CountingPasteStrategy>();

    static QQuickItem *list()
    {
        return panel()->rootObject()->findChild<QQuickItem *>(QStringLiteral("PlainClipItem"));
    }
    static ThemeClipCollectionCoordinator *coordinator()
    {
        return panel()->rootObject()->findChild<ThemeClipCollectionCoordinator *>();
    }
    static qreal contentX() { return list()->property("contentX").toReal(); }

    static QQuickItem *card(int row)
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item;
    }

    // The text the plain card in the cell shows.
    static QString shownText(int row)
    {
        auto *shown = card(row)->property("card").value<QQuickItem *>();
        return shown ? shown->property("content").value<QObject *>()->property("bodyText").toString() : QString();
    }

    // The card's centre on the screen.
    static QPoint cardCentre(int row)
    {
        QQuickItem *item = card(row);
        if (!item)
            return {};
        const QPointF scene = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return panel()->mapToGlobal(scene.toPoint());
    }

    static void click(int row, bool control = false)
    {
        const QPoint centre = cardCentre(row);
        QVERIFY2(!centre.isNull(), "the card is not on screen");
        const xcb_keycode_t code = FakeInput::keycodeOf(XK_Control_L);
        if (control)
            FakeInput::sendKey(code, true);
        QVERIFY(FakeInput::clickInto(panel(), centre));
        if (control)
            FakeInput::sendKey(code, false);
        QVERIFY(waitUntilIdle());
    }

    static QStringList numbered(int from, int to)
    {
        QStringList uuids;
        for (int i = from; i < to; ++i)
            uuids.append(QStringLiteral("C") + QString::number(i).rightJustified(3, QLatin1Char('0')));
        return uuids;
    }

    // Replaces the store's clips by `count` text clips, C000 the newest, and reloads.
    static void fillStore(int count)
    {
        db::DatabasePool &pool = AppDatabase::shared().pool();
        pool.write([count](db::Connection &db) {
            db.execute(QStringLiteral("DELETE FROM clips"));
            for (int i = 0; i < count; ++i) {
                const QString uuid = QStringLiteral("C") + QString::number(i).rightJustified(3, QLatin1Char('0'));
                ClipRecord clip = makeClip(uuid, QStringLiteral("clip number %1").arg(i), i,
                                           i % 5 == 4 ? ClipRecord::kTypeImage : ClipRecord::kTypeText);
                if (clip.clipType == ClipRecord::kTypeImage)
                    clip.content = "png bytes";
                clip.insert(db);
            }
        });
        // Make the reload visible: the list empties first, then gets the first page.
        state().setClips({});
        AppNotifications::shared().postClipboardDidChange();
        QTRY_COMPARE(uuidsOf(state().clips()), numbered(0, std::min(count, 30)));
        QTRY_VERIFY(!state().isLoading());
    }

    // Waits until the X server sends the panel the keys: Qt may still count it active from a
    // showing that ended a moment ago (it reports a lost keyboard up to 0.4 s late).
    static void showPanel()
    {
        WindowManager::shared().show();
        QTRY_VERIFY(panel()->isVisible());
        QTRY_VERIFY(platform::WindowSystem::hasInputFocus(panel()));
        QTRY_VERIFY(panel()->isActive());
        QTRY_VERIFY(panel()->activeFocusItem() == list());
        QTRY_COMPARE(panel()->opacity(), 1.0);
    }

    static int overlayCount()
    {
        QQuickView *overlay = MultiSelectionOverlayManager::shared().panel();
        return overlay && overlay->isVisible() ? MultiSelectionOverlayManager::shared().currentCount() : 0;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
        SettingsManager::shared().update([](AppSettings &settings) { settings.uiTheme = QStringLiteral("default"); });
        AppStateForeign::setInstance(&m_state);
        WindowManager::shared().configure(&m_state);
        Analytics::initialize(QStringLiteral("test-key"), m_analytics.url());
        PasteStrategyProvider::setCurrent(m_pasteStrategy);
        ClipPasteboardService::setHidePanel([] { WindowManager::shared().hide(); });
        WindowManager::shared().setUp(kHistoryView);
        QVERIFY(panel()->rootObject());
        QVERIFY(list());
        QVERIFY(coordinator());
    }

    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        FakeInput::moveTo(QPoint(960, 100));
        m_state.setSearchQuery(QString());
        fillStore(40);
        showPanel();
        m_analytics.clearRequests();
        m_pasteStrategy->count = 0;
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            qWarning() << "panel at the failure: visible" << panel()->isVisible() << "active" << panel()->isActive()
                       << "focus" << QGuiApplication::focusWindow() << "item" << panel()->activeFocusItem() << "opacity"
                       << panel()->opacity();
        WindowManager::shared().hide();
        MultiSelectionOverlayManager::shared().hide(true);
        QTRY_VERIFY(!panel()->isVisible());
        // Qt reports the lost keyboard a moment after the panel went; a showing before that
        // would be taken for the user leaving and hidden again.
        (void)QTest::qWaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 2000);
    }

    void showsTheCapturedClipsNewestFirst()
    {
        QCOMPARE(uuidsOf(m_state.clips()), numbered(0, 30));
        QTRY_COMPARE(list()->property("count").toInt(), 30);
        // The newest clip is current and selected: Return pastes it.
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C000")));
        QCOMPARE(m_state.selectedClipIds(), QStringList{"C000"});
        QTRY_VERIFY(card(0));
        QCOMPARE(shownText(0), QStringLiteral("clip number 0"));
        QCOMPARE(shownText(4), QStringLiteral("[Image]"));
        QCOMPARE(card(1)->x() - card(0)->x(), coordinator()->cardSize().width() + coordinator()->itemSpacing());
        QCOMPARE(card(0)->mapToItem(panel()->contentItem(), QPointF()).x(), coordinator()->insetLeft());
        QVERIFY(card(0)->property("isSelected").toBool());
        QVERIFY(!card(1)->property("isSelected").toBool());
    }

    void aPanelOpenedWithNothingSelectedSelectsTheNewestClip()
    {
        // The selection emptied (a Ctrl-click on the only selected card) and the panel closed.
        QTRY_VERIFY(card(3));
        FakeInput::key(XK_Right);
        FakeInput::key(XK_Right);
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C002"});
        click(2, true);
        QVERIFY(m_state.selectedClipIds().isEmpty());
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());

        showPanel();
        QCOMPARE(m_state.selectedClipIds(), QStringList{"C000"});
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C000")));
        QTRY_COMPARE(qRound(contentX()), qRound(-coordinator()->insetLeft()));
        FakeInput::key(XK_Return);
        QTRY_COMPARE(m_pasteStrategy->count, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip number 0"));
        // Counted, and sent now rather than with a later test's pastes.
        Analytics::flush();
        QTRY_COMPARE(m_analytics.namesAndTypes(), QStringList{"clip_pasted:text"});

        // A selection the user left is kept when the panel opens again.
        showPanel();
        click(1, true);
        QCOMPARE(m_state.selectedClipIds(), (QStringList{"C000", "C001"}));
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());
        showPanel();
        QCOMPARE(m_state.selectedClipIds(), (QStringList{"C000", "C001"}));
        QTRY_COMPARE(overlayCount(), 2);
    }

    void cardSixteenInViewLoadsTheNextPageAndKeepsTheScroll()
    {
        QCOMPARE(m_state.clips().size(), 30);
        const ThemeClipCollectionCoordinator::Layout &layout = coordinator()->layout();
        const qreal width = list()->width();
        // Card 15 just out of view: nothing is asked for.
        list()->setProperty("contentX", layout.itemMinX(15) - width - coordinator()->insetLeft());
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_state.clips().size(), 30);

        // One pixel further card 15 shows: the next (last, short) page comes.
        const qreal scrolled = layout.itemMinX(15) - width - coordinator()->insetLeft() + 1;
        list()->setProperty("contentX", scrolled);
        QTRY_COMPARE(m_state.clips().size(), 40);
        QVERIFY(!m_state.hasMore());
        QTRY_COMPARE(list()->property("count").toInt(), 40);
        QCOMPARE(contentX(), scrolled);
        QCOMPARE(uuidsOf(m_state.clips()), numbered(0, 40));

        // A reload starts the strip again at its beginning.
        fillStore(40);
        QTRY_COMPARE(contentX(), -coordinator()->insetLeft());
        QCOMPARE(m_state.clips().size(), 30);
    }

    void aWheelNotchScrollsThreeLinesSideways()
    {
        QVERIFY(waitUntilIdle()); // the first page's own scroll, if any, has settled
        const qreal before = contentX();
        FakeInput::click(cardCentre(2), 5); // one notch down
        QTRY_COMPARE(contentX(), before + 72);
        FakeInput::click(cardCentre(2), 4); // and back up
        QTRY_COMPARE(contentX(), before);
        FakeInput::click(cardCentre(2), 4); // nothing before the start
        QVERIFY(waitForInputToSettle(0));
        QCOMPARE(contentX(), before);

        // Pixel-precise scrolling is left to the list itself.
        QWheelEvent swipe(QPointF(300, 100), panel()->mapToGlobal(QPointF(300, 100)), QPoint(-40, 0), QPoint(-40, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list(), &swipe);
        QTRY_VERIFY(contentX() != before);
        QVERIFY(qAbs(contentX() - before) != 72);
    }

    void arrowKeysMoveTheCurrentClipAndStopAtTheEnds()
    {
        // After a load the newest clip is current and selected: Right selects the second.
        QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C001")));
        QCOMPARE(m_state.selectedClipIds(), QStringList{"C001"});
        QTRY_VERIFY(card(1)->property("isSelected").toBool());
        QVERIFY(typeKey(XK_Left));
        QVERIFY(typeKey(XK_Left));
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C000"});
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C000")));

        // No current clip: both arrows select the first card.
        m_state.setSelectedClipId(std::nullopt);
        m_state.setSelectedClipIds({});
        QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C000"});
        m_state.setSelectedClipId(std::nullopt);
        QVERIFY(typeKey(XK_Left));
        QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C000")));

        // Shift and Ctrl do not change the arrows.
        const xcb_keycode_t shift = FakeInput::keycodeOf(XK_Shift_L);
        FakeInput::sendKey(shift, true);
        QVERIFY(typeKey(XK_Right));
        FakeInput::sendKey(shift, false);
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C001"});
        FakeInput::keyWithControl(XK_Right);
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C002"});

        // The last card stays selected at the right end.
        fillStore(3);
        m_state.setSelectedClipId(QStringLiteral("C002"));
        QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C002"});
        QVERIFY(typeKey(XK_Right));
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C002")));

        // An empty strip ignores them.
        fillStore(0);
        QVERIFY(typeKey(XK_Right));
        QVERIFY(!m_state.selectedClipId());
    }

    void theCurrentCardScrollsIntoViewWithHalfACardBeside()
    {
        const ThemeClipCollectionCoordinator::Layout &layout = coordinator()->layout();
        const qreal width = list()->width();
        const qreal margin = coordinator()->cardSize().width() / 2;
        // Walk right until the current card would touch the right edge.
        int row = 0;
        while (layout.itemMaxX(row + 1) + margin <= width)
            ++row;
        for (int i = 0; i < row + 1; ++i)
            FakeInput::key(XK_Right);
        QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(numbered(row + 1, row + 2).first()));
        const qreal expected = layout.itemMaxX(row + 1) + margin - width - coordinator()->insetLeft();
        QTRY_COMPARE(contentX(), expected);
        QCOMPARE(coordinator()->visibleMinX(), expected + coordinator()->insetLeft());

        // Back to the first card: the strip returns to its start.
        m_state.setSelectedClipId(QStringLiteral("C000"));
        QTRY_COMPARE(qRound(contentX()), qRound(-coordinator()->insetLeft()));
    }

    void controlFOpensTheSearch()
    {
        m_state.setShowSearch(false);
        FakeInput::key(XK_f);
        QVERIFY(waitUntilIdle());
        QVERIFY(!m_state.showSearch());
        FakeInput::keyWithControl(XK_f);
        QTRY_VERIFY(m_state.showSearch());
        m_state.setShowSearch(false);
    }

    void spaceTogglesThePreviewAndItFollowsTheCurrentClip()
    {
        ClipPreviewPanel &preview = ClipPreviewPanel::shared();
        FakeInput::key(XK_space);
        QTRY_VERIFY(preview.isShowing());
        QCOMPARE(preview.clip().uuid, QStringLiteral("C000"));
        QVERIFY(panel()->isActive()); // the panel keeps the keyboard

        FakeInput::key(XK_Right);
        QTRY_COMPARE(preview.clip().uuid, QStringLiteral("C001"));

        // A new search ends with the preview on the first clip of its result.
        m_state.setSearchQuery(QStringLiteral("number 7"));
        QTRY_COMPARE(preview.clip().uuid, QStringLiteral("C007"));

        FakeInput::key(XK_space);
        QTRY_VERIFY(!preview.isShowing());
        QTRY_VERIFY(!preview.isVisible());

        // Without a current clip Space does nothing.
        m_state.setSelectedClipId(std::nullopt);
        FakeInput::key(XK_space);
        QVERIFY(waitUntilIdle());
        QVERIFY(!preview.isShowing());
    }

    void escapeClosesThePreviewFirstThenThePanel()
    {
        ClipPreviewPanel &preview = ClipPreviewPanel::shared();
        FakeInput::key(XK_space);
        QTRY_VERIFY(preview.isShowing());
        FakeInput::key(XK_Escape);
        QTRY_VERIFY(!preview.isShowing());
        QVERIFY(waitForInputToSettle(WindowManager::kResignKeyDelayMs));
        QVERIFY(panel()->isVisible());
        FakeInput::key(XK_Escape);
        QTRY_VERIFY(!panel()->isVisible());
    }

    void controlClickSelection()
    {
        QTRY_VERIFY(card(3));
        // The panel opened with the newest card selected; a Ctrl-click on it takes it out.
        click(0, true);
        QVERIFY(m_state.selectedClipIds().isEmpty());
        click(1, true);
        click(3, true);
        click(2, true);
        QCOMPARE(m_state.selectedClipIds(), (QStringList{"C001", "C003", "C002"}));
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C002")));
        QTRY_COMPARE(overlayCount(), 3);
        QTRY_VERIFY(card(3)->property("isSelected").toBool());

        // Ctrl-click on a selected card takes it out; the last one left becomes current.
        click(2, true);
        QCOMPARE(m_state.selectedClipIds(), (QStringList{"C001", "C003"}));
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C003")));
        QTRY_COMPARE(overlayCount(), 2);
        QTRY_VERIFY(!card(2)->property("isSelected").toBool());

        // A plain click selects only the clicked card and hides the overlay.
        click(4);
        QCOMPARE(m_state.selectedClipIds(), QStringList{"C004"});
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C004")));
        QTRY_COMPARE(overlayCount(), 0);

        // Ctrl-click on the only selected card empties the selection and leaves no current clip.
        click(4, true);
        QVERIFY(m_state.selectedClipIds().isEmpty());
        QVERIFY(!m_state.selectedClipId());
    }

    void returnPastesTheSelectionInSelectionOrder()
    {
        QTRY_VERIFY(card(4));
        QClipboard *clipboard = QGuiApplication::clipboard();
        const qint64 writesBefore = platform::Pasteboard::general().changeCount();
        click(0, true); // the newest, selected when the panel opened, taken out
        click(1, true); // B
        click(0, true); // A
        click(4, true); // C, an image
        QTRY_COMPARE(overlayCount(), 3);

        FakeInput::key(XK_Return);
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_COMPARE(m_pasteStrategy->count, 1);
        QCOMPARE(platform::Pasteboard::general().changeCount(), writesBefore + 1);
        const QMimeData *offer = clipboard->mimeData();
        QVERIFY(offer);
        QCOMPARE(offer->text(), QStringLiteral("clip number 1\nclip number 0"));
        QCOMPARE(offer->data(QStringLiteral("image/png")), QByteArray("png bytes"));
        QCOMPARE(MultiSelectionOverlayManager::shared().lastKnownCount(), 0);

        Analytics::flush();
        QTRY_COMPARE(m_analytics.namesAndTypes(),
                     (QStringList{"clip_pasted:text", "clip_pasted:text", "clip_pasted:image"}));
    }

    void returnWithOneClipPastesThroughTheOwner()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        FakeInput::key(XK_Right);
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C001"});
        FakeInput::keyWithControl(XK_Return); // Ctrl+Return is Return
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_COMPARE(m_pasteStrategy->count, 1);
        QCOMPARE(clipboard->text(), QStringLiteral("clip number 1"));
        Analytics::flush();
        QTRY_COMPARE(m_analytics.namesAndTypes(), QStringList{"clip_pasted:text"});
    }

    // A hide without a paste keeps the search and the selection; after a paste (of an older
    // clip, or of several) the next showing starts afresh: the search closed and empty, the
    // newest clip current and selected, the strip at its start. Also when the panel is called
    // back while the paste's hide still fades out.
    void theShowingAfterAPasteStartsAfresh_data()
    {
        QTest::addColumn<bool>("several");
        QTest::addColumn<bool>("callBackAtOnce");
        QTest::newRow("one clip") << false << false;
        QTest::newRow("several clips") << true << false;
        QTest::newRow("called back at once") << false << true;
    }
    void theShowingAfterAPasteStartsAfresh()
    {
        QFETCH(bool, several);
        QFETCH(bool, callBackAtOnce);
        m_state.setShowSearch(true);
        m_state.setSearchQuery(QStringLiteral("CLIP"));
        QTRY_VERIFY(!m_state.isLoading() && m_state.clips().size() == 30);
        // Every fifth clip is an image, which the search leaves out: C012 is the eleventh card.
        for (int i = 0; i < 10; ++i)
            QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C012")));
        QTRY_VERIFY(coordinator()->visibleMinX() > 0);

        QVERIFY(typeKey(XK_Escape));
        QTRY_VERIFY(!panel()->isVisible());
        showPanel();
        QCOMPARE(m_state.selectedClipIds(), QStringList{"C012"});
        QCOMPARE(m_state.searchQuery(), QStringLiteral("CLIP"));
        QVERIFY(m_state.showSearch());

        if (several) {
            QTRY_VERIFY(card(9));
            click(9, true);
            QCOMPARE(m_state.selectedClipIds(), (QStringList{"C012", "C011"}));
        }
        FakeInput::key(XK_Return);
        if (callBackAtOnce)
            WindowManager::shared().show();
        QTRY_COMPARE(m_pasteStrategy->count, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 several ? QStringLiteral("clip number 12\nclip number 11") : QStringLiteral("clip number 12"));
        if (!callBackAtOnce)
            QTRY_VERIFY(!panel()->isVisible());
        QTRY_VERIFY(!m_state.showSearch());
        QCOMPARE(m_state.searchQuery(), QString());
        QTRY_VERIFY(!m_state.isLoading() && m_state.clips().size() == 30);
        QCOMPARE(m_state.selectedClipIds(), QStringList{"C000"});
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C000")));
        QTRY_COMPARE(coordinator()->visibleMinX(), 0.0);

        showPanel();
        FakeInput::key(XK_Return);
        QTRY_COMPARE(m_pasteStrategy->count, 2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip number 0"));
        Analytics::flush();
        QTRY_COMPARE(m_analytics.namesAndTypes(), QStringList(several ? 3 : 2, QStringLiteral("clip_pasted:text")));
    }

    // Typed fast, then Return: the search's first page is still being read and nothing is
    // selected. Return pastes the first result once it comes, unless the search changed or the
    // panel went meanwhile.
    void returnBeforeTheSearchsPageCameWaitsForIt_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("nothing else") << QString();
        QTest::newRow("typed on") << QStringLiteral("type");
        QTest::newRow("panel left") << QStringLiteral("hide");
    }
    void returnBeforeTheSearchsPageCameWaitsForIt()
    {
        QFETCH(QString, then);
        const qint64 writesBefore = platform::Pasteboard::general().changeCount();
        HeldReaders readers;
        m_state.setSearchQuery(QStringLiteral("number 17"));
        QVERIFY(m_state.isLoading());
        QVERIFY(m_state.selectedClipIds().isEmpty());
        QVERIFY(typeKey(XK_Return));
        QVERIFY(waitUntilIdle());
        QVERIFY(panel()->isVisible());
        if (then == QLatin1String("type"))
            m_state.setSearchQuery(QStringLiteral("number 18"));
        if (then == QLatin1String("hide")) {
            WindowManager::shared().hide();
            QTRY_VERIFY(!panel()->isVisible());
        }

        readers.release();
        QTRY_VERIFY(!m_state.isLoading() && m_state.clips().size() == 1);
        if (!then.isEmpty()) {
            QVERIFY(waitUntilIdle());
            QCOMPARE(platform::Pasteboard::general().changeCount(), writesBefore);
            QCOMPARE(panel()->isVisible(), then != QLatin1String("hide"));
            return;
        }
        QTRY_COMPARE(m_pasteStrategy->count, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip number 17"));
        QTRY_VERIFY(!panel()->isVisible());
        Analytics::flush();
        QTRY_COMPARE(m_analytics.namesAndTypes(), QStringList{"clip_pasted:text"});
    }

    void copyWritesTheClipAndCountsIt()
    {
        auto *host = panel()->rootObject()->findChild<ThemeClipHistoryHost *>();
        QVERIFY(host);
        host->copy(QStringLiteral("C002"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip number 2"));
        QVERIFY(panel()->isVisible()); // a copy keeps the panel
        QCOMPARE(m_pasteStrategy->count, 0);
        Analytics::flush();
        QTRY_COMPARE(m_analytics.namesAndTypes(), QStringList{"clip_copied:text"});
    }

    void returnWithNothingSelectedPastesNothing()
    {
        QTRY_VERIFY(card(0));
        click(0, true); // the only selected card taken out
        QVERIFY(m_state.selectedClipIds().isEmpty());
        MultiSelectionOverlayManager::shared().update(1); // a count left from before
        FakeInput::key(XK_Return);
        // Past the delay a paste would come after, and a hide after a lost keyboard.
        QVERIFY(waitForInputToSettle(
            std::max(int(ClipPasteboardService::kPasteDelay.count()), WindowManager::kResignKeyDelayMs)));
        QVERIFY(panel()->isVisible());
        QCOMPARE(m_pasteStrategy->count, 0);
        QCOMPARE(MultiSelectionOverlayManager::shared().lastKnownCount(), 0);
    }

    void deleteRemovesTheSelectionInListOrder()
    {
        QTRY_VERIFY(card(3));
        QSignalSpy deletions(coordinator(), &ThemeClipCollectionCoordinator::deleteRequested);
        click(0, true); // the newest, selected when the panel opened, taken out
        click(3, true);
        click(1, true);
        click(2, true);
        QTRY_COMPARE(overlayCount(), 3);
        FakeInput::key(XK_Delete);
        QTRY_COMPARE(deletions.count(), 3);
        QCOMPARE(deletions.at(0).at(0).toString(), QStringLiteral("C001"));
        QCOMPARE(deletions.at(1).at(0).toString(), QStringLiteral("C002"));
        QCOMPARE(deletions.at(2).at(0).toString(), QStringLiteral("C003"));
        QCOMPARE(uuidsOf(m_state.clips()).mid(0, 3), (QStringList{"C000", "C004", "C005"}));
        QVERIFY(m_state.selectedClipIds().isEmpty());
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(QStringLiteral("C004")));
        QTRY_COMPARE(overlayCount(), 0);
        QTRY_COMPARE(list()->property("count").toInt(), 27);

        // Backspace deletes as well; the store keeps the rows, marked deleted.
        FakeInput::key(XK_Right);
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{"C005"});
        FakeInput::key(XK_BackSpace);
        QTRY_COMPARE(m_state.clips().size(), 26);
        QTRY_COMPARE(AppDatabase::shared()
                         .pool()
                         .read([](db::Connection &db) {
                             return db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE is_deleted = 1"));
                         })
                         .toInt(),
                     4);
    }

    // Clips copied while the panel is hidden get their cards then, not from the next showing:
    // a hidden window lays nothing out, so otherwise that showing makes every card it shows.
    // The software renderer also draws them then, into the buffer the showing puts on screen.
    void cardsForClipsCopiedWhileHiddenAreMadeBeforeTheShowing()
    {
        QTRY_VERIFY(card(0));
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());
        QSignalSpy drawn(panel(), &QQuickWindow::afterRendering);

        AppDatabase::shared().pool().write([](db::Connection &db) {
            for (int i = 1; i <= 3; ++i) {
                ClipRecord clip =
                    makeClip(QStringLiteral("N%1").arg(i), QStringLiteral("copied while hidden %1").arg(i), -i);
                clip.insert(db);
            }
        });
        AppNotifications::shared().postClipboardDidChange();
        QTRY_COMPARE(uuidsOf(m_state.clips()).mid(0, 4), (QStringList{"N3", "N2", "N1", "C000"}));

        QTRY_VERIFY(card(0) && shownText(0) == QStringLiteral("copied while hidden 3"));
        QVERIFY(!panel()->isVisible());
        QCOMPARE(shownText(2), QStringLiteral("copied while hidden 1"));
        QCOMPARE(shownText(3), QStringLiteral("clip number 0"));
        if (panel()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            QTRY_VERIFY(!drawn.isEmpty());
        QVERIFY(!panel()->isVisible());
    }
};

QTEST_MAIN(StripViewTest)
#include "tst_strip_view.moc"
