// Every built theme family in the pop-up panel, as the root view shows it, on a real X display
// and driven by real keys and clicks, in both colour schemes: what the kit promises whatever a
// family draws. Also the strip's faults that showed only under other metrics (cells off their
// layout, a theme switch that kept the old strip) and a family card's own `clip: true`.
#include "StripFixtures.h"
#include "common/ContrastProbe.h"
#include "common/EventLoopWaits.h"
#include "common/FamilyFixtures.h"
#include "common/FolderRequests.h"
#include "common/LookWindow.h"
#include "common/PointerScript.h"

#include "core/AppNotifications.h"
#include "core/AutoPaste/PasteStrategy.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/Folders/FolderOperations.h"
#include "core/Theme/ThemeFamilies.h"
#include "features/LookKit/ThemeMetrics.h"
#include "features/ThemeShared/ClipCardInteraction.h"
#include "features/ThemeShared/FolderPillViewModel.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"
#include "features/ThemeShared/ThemeControlBarActions.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "windows/UiEngine.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QPointer>
#include <QQuickView>
#include <QScopeGuard>
#include <QtTest>

#include <functional>

#include <X11/keysym.h>

// The frames a pill's selection showed after it was set, and its value as the change landed. A
// selection ran on its curve when a frame showed a value between its ends. A machine too busy
// to draw may show none (the animation clock catches up with a jump); the selection still did
// not land at once when, the moment the change was made, it stood at its start. Without the
// curve it stands at its end then.
struct SelectionRun {
    bool started = false;
    QList<qreal> values;
    std::optional<qreal> atChange;

    void set(qreal valueAtChange)
    {
        started = true;
        values.clear();
        atChange = valueAtChange;
    }
    void record(qreal value)
    {
        if (started)
            values.append(value);
    }
    bool ranThroughCurve(qreal low, qreal high) const
    {
        if (std::any_of(values.cbegin(), values.cend(), [&](qreal value) { return value > low && value < high; }))
            return true;
        return atChange && *atChange <= low;
    }
};

namespace {

// The build runs this test once for the kit's own checks and once for each family, side by side:
// QUELLBOX_CONFORMANCE names the family (its prefix) or "kit"; unset, one run does it all.
QString onlyPart()
{
    return qEnvironmentVariable("QUELLBOX_CONFORMANCE");
}

// The families this run drives: every family ThemeFamilies lists as built (or the one named),
// each with a theme identifier it draws. A family comes in here as soon as it is built.
QList<ThemeFamilies::Family> families()
{
    QList<ThemeFamilies::Family> built = ThemeFamilies::built();
    if (!onlyPart().isEmpty())
        built.removeIf([](const ThemeFamilies::Family &family) { return family.prefix != onlyPart(); });
    return built;
}

// The kit's own checks run in the kit's run, not again in each family's.
#define KIT_CHECK()                                                                                                    \
    if (!onlyPart().isEmpty() && onlyPart() != QLatin1String("kit"))                                                   \
    QSKIP("the kit's own checks run once, in the kit's run")

constexpr int kClipCount = 80;
// The one row of a family check in the kit's run, skipped.
constexpr const char *kNoFamily = "no family in this run";

using theme::cardOf;
using theme::panel;
using theme::setSettings;
using theme::visualChild;

QString numbered(int i)
{
    return QStringLiteral("C") + QString::number(i).rightJustified(3, QLatin1Char('0'));
}

// A scene of kit pieces made from QML in the program's engine, on a white window of its own:
//
//     KitScene scene(QSize(800, 220));
//     QQuickItem *root = scene.make(qml);
//     QVERIFY(root && scene.show());
class KitScene {
public:
    explicit KitScene(QSize size)
    {
        m_window.setColor(Qt::white);
        m_window.resize(size);
    }

    // The scene's root, in the window; nullptr (with the error as a warning) when the QML fails.
    QQuickItem *make(const char *qml)
    {
        QQmlComponent component(UiEngine::shared());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_family_conformance/Scene.qml")));
        if (!component.isReady()) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (m_root)
            m_root->setParentItem(m_window.contentItem());
        return m_root.get();
    }

    bool show()
    {
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window, 60000);
    }

    QQuickView &window() { return m_window; }
    QQuickItem *root() const { return m_root.get(); }

    // Makes and shows a history whose strip is named `itemIdentifier`; that strip, or nullptr
    // when the QML fails, the window does not show or no such strip is in it.
    QQuickItem *showStrip(const char *qml, const QString &itemIdentifier)
    {
        QQuickItem *history = make(qml);
        return history && show() ? theme::item(history, itemIdentifier) : nullptr;
    }

    // The window once it is drawn with `colour` at `point`; a null image when it never is.
    QImage grabShowing(QPoint point, const QColor &colour)
    {
        QImage grab;
        const bool drawn = QTest::qWaitFor(
            [&] { return !(grab = m_window.grabWindow()).isNull() && grab.pixelColor(point) == colour; },
            kQuellboxTryTimeoutMs);
        return drawn ? grab : QImage();
    }

private:
    QQuickView m_window{UiEngine::shared(), nullptr};
    std::unique_ptr<QQuickItem> m_root;
};

// Whether `pill` lies, top to bottom, inside the cut of `bar`'s pill row (which cuts sideways
// only at the row's ends, where pills scroll out of view).
bool pillWithinItsRowsCut(QQuickItem *bar, QQuickItem *pill)
{
    auto *cut = bar->property("folderRowClip").value<QQuickItem *>();
    if (!cut || !cut->clip())
        return false;
    const QRectF shown = pill->mapRectToItem(cut, QRectF(0, 0, pill->width(), pill->height()));
    return shown.top() >= 0 && shown.bottom() <= cut->height();
}

// Types `keysym` (with Control held when asked) and returns once the panel has had its release,
// so the press has been handled and the next step sees its effect.
bool typeKey(xcb_keysym_t keysym, bool control = false)
{
    return FakeInput::typeInto(panel(), keysym, control);
}

} // namespace

class FamilyConformanceTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;

    static QQuickItem *view() { return theme::themeView(); }
    static QQuickItem *slot(const char *name) { return view()->property(name).value<QQuickItem *>(); }
    static QQuickItem *strip() { return slot("strip"); }
    static ThemeClipCollectionCoordinator *coordinator()
    {
        return strip()->property("coordinator").value<ThemeClipCollectionCoordinator *>();
    }
    static QSizeF cardSize() { return ThemeMetrics::instance()->cardSize(); }

    static QQuickItem *cell(int row) { return theme::cellAt(strip(), row); }

    static QRectF inStrip(QQuickItem *item)
    {
        return item->mapRectToItem(strip(), QRectF(0, 0, item->width(), item->height()));
    }

    // A 900-wide ThemeControlBar of plain 40 × 20 pills and `members`, alone in `scene`, shown
    // and active; the bar, or nullptr.
    static QQuickItem *showBarAlone(KitScene &scene, const char *members)
    {
        const QByteArray qml = QByteArrayLiteral("import QtQuick\nimport Quellbox\nThemeControlBar {\n"
                                                 "    width: 900\n"
                                                 "    folderPill: Component { ThemeFolderPill { implicitWidth: 40; "
                                                 "implicitHeight: 20 } }\n") +
                               members + "}\n";
        QQuickItem *bar = scene.make(qml.constData());
        if (!bar || !scene.show())
            return nullptr;
        scene.window().requestActivate();
        return QTest::qWaitForWindowActive(&scene.window(), 60000) ? bar : nullptr;
    }

    int selectedRow() const
    {
        const QList<ClipRecord> &clips = m_state.clips();
        for (int row = 0; row < clips.size(); ++row) {
            if (clips[row].uuid == m_state.selectedClipId())
                return row;
        }
        return -1;
    }

    // The strip's scroll has come to rest: its position no longer moves.
    static void waitForScrollToSettle()
    {
        // A strip that never quite comes to rest is looked at after the wait all the same.
        (void)theme::waitUntilSteady(
            strip()->window(), [] { return strip()->property("contentX").toReal(); }, theme::kSpringRestFrames, 10000);
    }

    void selectedCardIsInView(const char *when)
    {
        waitForScrollToSettle();
        const int row = selectedRow();
        QVERIFY2(row >= 0, when);
        QQuickItem *selected = nullptr;
        QTRY_VERIFY((selected = cell(row)));
        const QRectF shown = inStrip(selected);
        QVERIFY2(shown.left() >= -0.5 && shown.right() <= strip()->width() + 0.5,
                 qPrintable(QStringLiteral("%1: card %2 at %3…%4 in a strip %5 wide")
                                .arg(QLatin1String(when))
                                .arg(row)
                                .arg(shown.left())
                                .arg(shown.right())
                                .arg(strip()->width())));
    }

    // 60 Right presses, then 60 Left presses; the selected card is in view after each run.
    void arrowRunsKeepTheSelectionInView()
    {
        for (int i = 0; i < 60; ++i)
            QVERIFY(typeKey(XK_Right));
        QTRY_VERIFY(!m_state.isLoading());
        selectedCardIsInView("after 60 Right presses");
        QVERIFY2(selectedRow() > 30, "the strip pages on as the selection moves right");
        for (int i = 0; i < 60; ++i)
            QVERIFY(typeKey(XK_Left));
        selectedCardIsInView("after 60 Left presses");
    }

    // The panel showing the family that draws `uiTheme` with the metrics of `metrics` (the
    // settings' theme) in `scheme`, the strip holding the keyboard and the newest clip current.
    void show(const QString &uiTheme, const QString &metrics, const QString &scheme)
    {
        setSettings(metrics, scheme);
        m_state.setUiTheme(uiTheme);
        QTRY_VERIFY(view() && strip());
        QCOMPARE(coordinator()->cardSize(), cardSize());
        m_state.setSelectedClipIds({});
        m_state.setSelectedClipId(numbered(0));
        showPanel();
        QTRY_VERIFY(m_state.clips().size() >= 30);
        QTRY_VERIFY(cell(0));
        // A strip just made (after a switch of family) lays its cards out when it is next drawn:
        // until then a card's controls may not be where they will be clicked.
        QVERIFY(theme::waitForFrame(panel()));
    }

    // Shows the panel and waits until the X server sends it the keys and the strip has them. Qt
    // may still count the panel active from a showing that ended a moment ago (it reports a lost
    // keyboard up to 0.4 s late): a key typed then went to no window of ours.
    static void showPanel()
    {
        WindowManager::shared().show();
        QTRY_VERIFY(panel()->isVisible());
        QTRY_VERIFY(platform::WindowSystem::hasInputFocus(panel()));
        QTRY_VERIFY(panel()->isActive());
        QTRY_COMPARE(panel()->activeFocusItem(), strip());
    }

    void showFamily()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, scheme);
        show(identifier, identifier, scheme);
    }

    // A row per family and scheme; one per family, light, where the scheme changes nothing.
    static void addFamilyRows(bool bothSchemes = true)
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("scheme");
        for (const ThemeFamilies::Family &family : families()) {
            for (const char *scheme : {"light", "dark"}) {
                if (!bothSchemes && QLatin1String(scheme) == QLatin1String("dark"))
                    continue;
                QTest::addRow("%s %s", qPrintable(family.prefix), scheme)
                    << family.identifier << QString::fromLatin1(scheme);
            }
        }
        // The kit's run: one row that init() skips, as a test function needs a row to run.
        if (families().isEmpty())
            QTest::newRow(kNoFamily) << QString() << QString();
    }

    // A card mixes its looks on its selection and hover progress: true once every card's has come
    // to rest, not half-way (a busy machine draws the way there slowly).
    static bool cardsAtRest()
    {
        const auto progress = [] {
            QList<qreal> values;
            for (QQuickItem *item : view()->findChildren<QQuickItem *>()) {
                if (QByteArray(item->metaObject()->className()).startsWith("ThemeCardMotion"))
                    values << item->property("selection").toReal() << item->property("hover").toReal();
            }
            return values;
        };
        return theme::waitUntilSteady(view()->window(), progress, theme::kSpringRestFrames);
    }

    // The bar's control named `name`, as the family names it.
    static QQuickItem *control(const char *name) { return theme::inPanel(name); }

    // The text of the tooltip the panel shows now, or nothing: a tooltip is a popup, its
    // text a Text in the popup's item.
    static QString shownToolTip()
    {
        const std::function<QString(QQuickItem *, bool)> search = [&search](QQuickItem *item, bool inPopup) {
            if (!item->isVisible() || item->opacity() <= 0)
                return QString();
            inPopup = inPopup || item->inherits("QQuickPopupItem");
            if (inPopup && item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
                return item->property("text").toString();
            for (QQuickItem *child : item->childItems()) {
                const QString found = search(child, inPopup);
                if (!found.isEmpty())
                    return found;
            }
            return QString();
        };
        return search(panel()->contentItem(), false);
    }

    static QString accessibleName(QQuickItem *item)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(QAccessible::Name) : QString();
    }

    // Points the pointer at `control`, once it stands still; true once the control's own tooltip
    // shows `hint`.
    static bool hoverShowsHint(QQuickItem *control, const QString &hint)
    {
        if (!theme::waitUntilStill(control))
            return false;
        FakeInput::moveTo(theme::screenCentreOf(control));
        return QTest::qWaitFor([&] { return shownToolTip() == hint; }, kQuellboxTryTimeoutMs);
    }

    // Where the picture of a running drag shows on the screen: the window that carries it.
    // Invalid when no drag shows one.
    static QRect dragImageGeometry()
    {
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (window->isVisible() &&
                QLatin1String(window->metaObject()->className()) == QLatin1String("QShapedPixmapWindow"))
                return window->geometry();
        }
        return {};
    }

    // Where the keyboard is: the strip, the search field, or somewhere else in the bar.
    static bool keyboardIn(QQuickItem *item)
    {
        for (QQuickItem *focused = panel()->activeFocusItem(); focused; focused = focused->parentItem()) {
            if (focused == item)
                return true;
        }
        return false;
    }

    // "Work" and "Ideas", stored and in the shared state; removed again when the guard goes.
    QList<qint64> storeTwoFolders()
    {
        const QList<qint64> ids = {theme::storeFolder(QStringLiteral("Work"), 1),
                                   theme::storeFolder(QStringLiteral("Ideas"), 2)};
        AppNotifications::shared().postClipboardDidChange();
        if (!QTest::qWaitFor([this] { return m_state.folders().size() == 2; }, kQuellboxTryTimeoutMs)) {
            // Gone again, so the next row can store them anew.
            removeFolders(ids);
            return {};
        }
        return ids;
    }
    void removeFolders(const QList<qint64> &ids)
    {
        m_state.setSelectedFolderId(std::nullopt);
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            for (qint64 id : ids)
                db.execute(QStringLiteral("DELETE FROM folders WHERE id = ?"), {id});
        });
        AppNotifications::shared().postClipboardDidChange();
        (void)QTest::qWaitFor([this] { return m_state.folders().isEmpty(); }, kQuellboxTryTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        theme::startSession(m_state);
        setSettings(QStringLiteral("default"), QStringLiteral("light"));
        m_state.setUiTheme(QStringLiteral("default"));
        AppDatabase::shared().pool().write([](db::Connection &db) {
            for (int i = 0; i < kClipCount; ++i) {
                ClipRecord clip = strip::makeClip(numbered(i), QStringLiteral("clip number %1").arg(i), i);
                clip.insert(db);
            }
        });
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/|\\.qml")));
        QVERIFY(theme::setUpPanel());
        QTRY_COMPARE(m_state.clips().size(), 30);
        if (!onlyPart().isEmpty() && onlyPart() != QLatin1String("kit"))
            QVERIFY2(!families().isEmpty(), qPrintable(onlyPart() + QStringLiteral(" is no built family")));
    }

    void init()
    {
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String(kNoFamily))
            QSKIP("the families' rows run in each family's run");
        // Loading and drawing a family shows no QML warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/|\\.qml")));
        FakeInput::moveTo(QPoint(960, 100));
        m_state.setShowSearch(false);
        m_state.setSearchQuery(QString());
    }

    void cleanup()
    {
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());
        (void)QTest::qWaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 2000);
    }

    void cleanupTestCase() { QThreadPool::globalInstance()->waitForDone(); }

    // The rows are exactly the families whose views the module holds, each drawing its own themes.
    void everyBuiltFamilyHasARow()
    {
        KIT_CHECK();
        QStringList rows;
        for (const ThemeFamilies::Family &family : ThemeFamilies::built())
            rows.append(family.prefix);
        QStringList inModule{QString::fromLatin1(ThemeFamilies::kDefaultPrefix)};
        for (const ThemeFamilies::Family &family : ThemeFamilies::styled()) {
            if (QFile::exists(QLatin1Char(':') + ThemeFamilyViews::viewUrl(family.prefix).path()))
                inModule.append(family.prefix);
        }
        // In any order: each family's row goes in without regard to the others.
        rows.sort();
        inModule.sort();
        QCOMPARE(rows, inModule);
        for (const ThemeFamilies::Family &family : ThemeFamilies::built())
            QCOMPARE(ThemeFamilies::drawingPrefixFor(family.identifier), family.prefix);
    }

    void layoutFollowsTheMetrics_data() { addFamilyRows(); }
    void layoutFollowsTheMetrics()
    {
        showFamily();
        ThemeMetrics &metrics = *ThemeMetrics::instance();
        QFETCH(QString, identifier);
        QCOMPARE(view()->objectName(), ThemeFamilies::viewName(ThemeFamilies::drawingPrefixFor(identifier)));

        QQuickItem *container = slot("container");
        QCOMPARE(container->height(), metrics.contentHeight());
        QCOMPARE(qRound(metrics.contentHeight()), WindowManager::panelHeight());
        QCOMPARE(view()->height(), metrics.contentHeight());

        // The bar and the strip lie in the container's content item: the container itself, or
        // the part a family's own chrome (a title bar) leaves, the metrics' height less what
        // that chrome takes.
        QQuickItem *content = container->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);
        const qreal chrome = container->property("chromeHeight").toReal();
        QCOMPARE(content->height(), metrics.contentHeight() - chrome);
        QQuickItem *bar = slot("controlBar");
        QCOMPARE(bar->mapToItem(content, QPointF()).y(), metrics.windowTopPadding());
        QCOMPARE(bar->height(), metrics.controlBarHeight());
        QCOMPARE(bar->width(), content->width());
        QQuickItem *search = theme::item(bar, QStringLiteral("searchGroup"));
        QQuickItem *buttons = theme::item(bar, QStringLiteral("buttons"));
        QCOMPARE(search->mapToItem(bar, QPointF()).x(), metrics.controlBarPaddingLeft());
        QCOMPARE(buttons->mapToItem(bar, QPointF(buttons->width(), 0)).x(),
                 bar->width() - metrics.controlBarPaddingRight());

        // The strip lies below the bar, inset as the metrics say, down to the content's foot.
        const QRectF stripInContent =
            strip()->mapRectToItem(content, QRectF(0, 0, strip()->width(), strip()->height()));
        QCOMPARE(stripInContent.top(),
                 metrics.windowTopPadding() + metrics.controlBarHeight() + metrics.collectionInsetTop());
        QCOMPARE(stripInContent.height(), metrics.cardSize().height() - chrome);
        QCOMPARE(stripInContent.bottom() + metrics.collectionInsetBottom(), content->height());
    }

    void everyCellIsExactlyTheCardSize_data() { addFamilyRows(); }
    void everyCellIsExactlyTheCardSize()
    {
        showFamily();
        // As high as the metrics say, less what a title bar of the family's takes.
        const QSizeF size = cardSize() - QSizeF(0, slot("container")->property("chromeHeight").toReal());
        int shown = 0;
        for (int row = 0; row < m_state.clips().size(); ++row) {
            QQuickItem *item = cell(row);
            if (!item)
                continue;
            ++shown;
            QCOMPARE(QSizeF(item->width(), item->height()), size);
            QQuickItem *card = cardOf(item);
            QVERIFY(card);
            QCOMPARE(QSizeF(card->width(), card->height()), size);
            QCOMPARE(card->property("clipRecord").value<ClipRecord>().uuid, m_state.clips().at(row).uuid);
        }
        QVERIFY(shown >= 5);
        QCOMPARE(cell(1)->x() - cell(0)->x(), size.width() + coordinator()->itemSpacing());
    }

    void selectionStaysInViewThroughLongArrowRuns_data() { addFamilyRows(); }
    void selectionStaysInViewThroughLongArrowRuns()
    {
        showFamily();
        arrowRunsKeepTheSelectionInView();
    }

    // The panel opens on the newest clip when nothing is selected: selected, so Return pastes
    // it, and drawn selected from its first frame, not fading in while the user looks.
    void opensWithTheNewestCardDrawnSelected_data() { addFamilyRows(); }
    void opensWithTheNewestCardDrawnSelected()
    {
        showFamily();
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());
        m_state.setSelectedClipIds({});
        m_state.setSelectedClipId(numbered(2));
        QQuickItem *card = cardOf(cell(0));
        QVERIFY(card);
        // A family without the kit's motion draws straight from isSelected.
        QObject *motion = theme::motionOf(card);
        if (motion)
            QCOMPARE(motion->property("selection").toReal(), 0.0);

        WindowManager::shared().show();
        QCOMPARE(m_state.selectedClipIds(), QStringList{numbered(0)});
        QCOMPARE(m_state.selectedClipId(), std::optional<QString>(numbered(0)));
        QVERIFY(card->property("isSelected").toBool());
        if (motion)
            QCOMPARE(motion->property("selection").toReal(), 1.0);
        QTRY_VERIFY(panel()->isVisible());
    }

    // The card's copy button copies the clip and marks it for the kit's time, and leaves the
    // keyboard.
    void copyButtonCopiesAndMarks_data() { addFamilyRows(); }
    void copyButtonCopiesAndMarks()
    {
        showFamily();
        QQuickItem *card = cardOf(cell(2));
        QQuickItem *button = theme::item(card, QStringLiteral("cardCopyButton"));
        QVERIFY2(button, "a family's copy button is named \"cardCopyButton\"");
        QVERIFY(!card->property("copied").toBool());
        const QPoint centre =
            panel()->mapToGlobal(button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        FakeInput::moveTo(centre);
        QVERIFY(waitUntilIdle());
        theme::holdCopyMarks();
        FakeInput::click(centre);
        QTRY_VERIFY(card->property("copied").toBool());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip number 2"));
        QVERIFY(!cardOf(cell(1))->property("copied").toBool());
        QCOMPARE(panel()->activeFocusItem(), strip());
        // Pressed again in the panel itself, so that the press has reached the card when it
        // returns.
        theme::verifyKitTimerEndsCopyMark(card, [&] { theme::pressAtCentre(panel(), button); });
        QTRY_VERIFY(!card->property("copied").toBool());
    }

    // A long text on a card ends its last drawn line clear of the size badge, and in "…"; a
    // text that all shows ends without one, though it ends in a line break.
    void cardTextEndsClearOfTheBadge_data() { addFamilyRows(); }
    void cardTextEndsClearOfTheBadge()
    {
        // 1,220 characters of prose as a capture keeps them: the first 300 in the preview, the
        // whole count beside it.
        QString prose;
        while (prose.size() < 1220)
            prose += QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit sed. ");
        prose.truncate(1220);
        ClipRecord longText = strip::makeClip(QStringLiteral("LONG"), prose, -2);
        longText.characterCount = 1220;
        const ClipRecord allShown =
            strip::makeClip(QStringLiteral("ALLSHOWN"), QStringLiteral("print(sum(range(10)))\n"), -1);
        const auto removal = qScopeGuard([this] {
            AppDatabase::shared().pool().write([](db::Connection &db) {
                db.execute(QStringLiteral("DELETE FROM clips WHERE uuid IN (?, ?)"),
                           {QStringLiteral("LONG"), QStringLiteral("ALLSHOWN")});
            });
            AppNotifications::shared().postClipboardDidChange();
            (void)QTest::qWaitFor([this] { return m_state.clips().value(0).uuid == numbered(0); },
                                  kQuellboxTryTimeoutMs);
        });
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            ClipRecord first = longText;
            first.insert(db);
            ClipRecord second = allShown;
            second.insert(db);
        });
        AppNotifications::shared().postClipboardDidChange();
        QTRY_COMPARE(m_state.clips().value(0).uuid, QStringLiteral("LONG"));
        showFamily();

        const auto sceneRect = [](QQuickItem *item, QRectF rect) { return item->mapRectToScene(rect); };
        QQuickItem *card = cardOf(cell(0));
        QVERIFY(card);
        QQuickItem *text = theme::item(card, QStringLiteral("cardText"));
        QQuickItem *badge = theme::item(card, QStringLiteral("cardBadge"));
        if (!badge)
            badge = theme::item(card, QStringLiteral("cardBadgeText"));
        QVERIFY(text && badge && badge->isVisible());
        QTRY_VERIFY(text->property("shownLineCount").toInt() >= 2);
        QVERIFY(theme::waitForFrame(panel()));
        const QRectF lastLine = sceneRect(text, text->property("lastLineRect").toRectF());
        const QRectF badgeBox = sceneRect(badge, QRectF(0, 0, badge->width(), badge->height()));
        QVERIFY2(!lastLine.isEmpty() && !lastLine.intersects(badgeBox),
                 qPrintable(QStringLiteral("the last line at %1,%2 %3×%4, the badge at %5,%6 %7×%8")
                                .arg(lastLine.x())
                                .arg(lastLine.y())
                                .arg(lastLine.width())
                                .arg(lastLine.height())
                                .arg(badgeBox.x())
                                .arg(badgeBox.y())
                                .arg(badgeBox.width())
                                .arg(badgeBox.height())));
        QVERIFY2(text->property("endsInEllipsis").toBool(), "the last line shown of a longer text ends in \"…\"");

        QQuickItem *whole = theme::item(cardOf(cell(1)), QStringLiteral("cardText"));
        QVERIFY(whole);
        QTRY_VERIFY(whole->property("shownLineCount").toInt() >= 1);
        QCOMPARE(whole->property("shownLineCount").toInt(), whole->property("lineCount").toInt());
        QVERIFY2(!whole->property("endsInEllipsis").toBool(), "a text shown whole ends without \"…\"");
    }

    // Every text that carries information (clip texts, names, badges, the prompt, what is typed,
    // pill names and counts, button labels) reads against the pixels behind it: 4.5:1, or 3:1
    // for large text. Measured on the panel as shown, on cards idle, hovered and selected, over a
    // white and a black picture, and on the bar with "All" or a folder selected and the search
    // open, empty and typed in.
    void textsReadAgainstTheirGround_data() { addFamilyRows(); }
    void textsReadAgainstTheirGround()
    {
        QFETCH(QString, scheme);
        // Newest first: a white picture, a black one, a list of files, then the numbered texts.
        QList<ClipRecord> added;
        for (const QColor &colour : {QColor(Qt::black), QColor(Qt::white)}) {
            ClipRecord picture = testclips::imageClip(theme::pngBytes(QSize(640, 400), colour));
            picture.metadata = ClipRecord::imageMetadata(640, 400, picture.content.size());
            added.append(picture);
        }
        added.prepend(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")}));
        const QList<qint64> folders = storeTwoFolders();
        QCOMPARE(folders.size(), 2);
        // Newer than the numbered texts, the newest of which is C000.
        int minutes = 1;
        for (ClipRecord &clip : added) {
            clip.createdAt = strip::makeClip(numbered(0)).createdAt.addSecs(60 * minutes++);
            clip.folderId = folders.first();
            theme::store(clip);
        }
        AppNotifications::shared().postClipboardDidChange();
        const auto cleanUp = qScopeGuard([&] {
            AppDatabase::shared().pool().write([&](db::Connection &db) {
                for (const ClipRecord &clip : added)
                    db.execute(QStringLiteral("DELETE FROM clips WHERE uuid = ?"), {clip.uuid});
            });
            removeFolders(folders);
            (void)QTest::qWaitFor(
                [this] { return !m_state.clips().isEmpty() && m_state.clips().first().uuid == numbered(0); },
                kQuellboxTryTimeoutMs);
        });
        showFamily();
        QTRY_VERIFY(m_state.clips().size() > 5 && m_state.clips().first().uuid == added.last().uuid);
        QTRY_VERIFY(cell(5));

        QStringList unreadable;
        const auto measure = [&](QQuickItem *root, const QString &when) {
            contrast::Probe probe(panel());
            const QList<contrast::Reading> readings = probe.read(root);
            const bool report = qEnvironmentVariableIsSet("QUELLBOX_CONTRAST_REPORT");
            bool failed = false;
            for (const contrast::Reading &reading : readings) {
                if (report)
                    qInfo().noquote() << scheme << when << reading.describe();
                if (!reading.readable()) {
                    unreadable.append(when + QStringLiteral(": ") + reading.describe());
                    failed = true;
                }
            }
            if (failed)
                unreadable.append(QStringLiteral("  the panel is saved as ") +
                                  probe.save(QStringLiteral("contrast-%1-%2-%3")
                                                 .arg(onlyPart(), scheme,
                                                      QString(when).replace(QLatin1Char(' '), QLatin1Char('-')))));
            if (readings.isEmpty())
                unreadable.append(when + QStringLiteral(": nothing read") +
                                  (probe.failure().isEmpty() ? QString() : QStringLiteral(", ") + probe.failure()));
            return !readings.isEmpty();
        };
        // One card clicked (selected), the pointer then resting on another.
        const auto hoverAndSelect = [&](int hovered, int selected) {
            theme::click(cardOf(cell(selected)));
            QTRY_COMPARE(m_state.selectedClipId(), std::optional<QString>(m_state.clips().at(selected).uuid));
            FakeInput::moveTo(theme::screenCentreOf(cardOf(cell(hovered))));
            QTRY_VERIFY(cardOf(cell(hovered))->property("isHoveringCard").toBool());
            QVERIFY(cardsAtRest());
        };

        // The pictures, the file list and three texts: idle, selected and hovered.
        hoverAndSelect(4, 3);
        QVERIFY2(measure(view(), QStringLiteral("cards")), qPrintable(unreadable.join(QLatin1Char('\n'))));
        // The pictures hovered and selected.
        hoverAndSelect(1, 0);
        QVERIFY2(measure(strip(), QStringLiteral("pictures")), qPrintable(unreadable.join(QLatin1Char('\n'))));
        FakeInput::moveTo(QPoint(960, 100));

        // A folder selected: its name and count on the selected pill, "All" on an idle one.
        QQuickItem *work =
            visualChild(slot("controlBar"), QStringLiteral("folderPill"), "name", QStringLiteral("Work"));
        QVERIFY(work);
        theme::click(work);
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(folders.first()));
        QTRY_COMPARE(work->property("selection").toReal(), 1.0);
        QVERIFY2(measure(slot("controlBar"), QStringLiteral("folder selected")),
                 qPrintable(unreadable.join(QLatin1Char('\n'))));
        theme::click(visualChild(slot("controlBar"), QStringLiteral("allFolderPill")));
        QTRY_VERIFY(!m_state.selectedFolderId());

        // The prompt of the empty search, then what is typed.
        m_state.setShowSearch(true);
        QTRY_VERIFY(keyboardIn(control("searchGroup")));
        // Measured once the field has faded in.
        QTRY_VERIFY(contrast::effectiveOpacity(panel()->activeFocusItem()) > 0.999);
        QVERIFY2(measure(slot("controlBar"), QStringLiteral("search prompt")),
                 qPrintable(unreadable.join(QLatin1Char('\n'))));
        m_state.setSearchQuery(QStringLiteral("clip number"));
        // Measured once the found cards are in (the pictures are newer, and not found) and at
        // rest: cards that arrive during a reading change what lies behind the bar's texts.
        QTRY_VERIFY(!m_state.isLoading() && !m_state.clips().isEmpty() && m_state.clips().first().uuid == numbered(0));
        QVERIFY(cardsAtRest());
        QVERIFY2(measure(slot("controlBar"), QStringLiteral("search typed")),
                 qPrintable(unreadable.join(QLatin1Char('\n'))));

        QVERIFY2(unreadable.isEmpty(), qPrintable(QLatin1Char('\n') + unreadable.join(QLatin1Char('\n'))));
    }

    // Ctrl+F opens the search with the caret in it; Escape closes it and the strip has the keys.
    void searchTakesAndGivesBackTheKeyboard_data() { addFamilyRows(); }
    void searchTakesAndGivesBackTheKeyboard()
    {
        showFamily();
        QVERIFY(typeKey(XK_f, true));
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = panel()->activeFocusItem()) && input->inherits("QQuickTextInput"));
        QVERIFY(input->property("cursorVisible").toBool());
        QVERIFY(typeKey(XK_c));
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("c"));

        QVERIFY(typeKey(XK_Escape));
        QTRY_VERIFY(!m_state.showSearch());
        QCOMPARE(m_state.searchQuery(), QString());
        QVERIFY(panel()->isVisible());
        QTRY_COMPARE(panel()->activeFocusItem(), strip());
        QTRY_VERIFY(!m_state.isLoading() && m_state.clips().size() == 30);
        const QString current = m_state.selectedClipId().value_or(QString());
        QVERIFY(typeKey(XK_Right));
        QTRY_VERIFY(m_state.selectedClipId() != current);
    }

    // The road to an older clip: Ctrl+F, typing and Return paste the first result, selected as
    // it came; Ctrl+F from the strip gives the open field the keyboard back with its text
    // selected. With a second result added to the selection in the strip, Return in the field
    // pastes both in selection order. The showing after the paste starts afresh: no search, the
    // newest clip selected, so the hot key and Return paste the newest clip.
    void searchReturnPastesAndTheNextShowingStartsAfresh_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("several");
        for (const ThemeFamilies::Family &family : families()) {
            for (const char *scheme : {"light", "dark"})
                QTest::addRow("%s %s", qPrintable(family.prefix), scheme)
                    << family.identifier << QString::fromLatin1(scheme) << false;
            QTest::addRow("%s light, several selected", qPrintable(family.prefix))
                << family.identifier << QStringLiteral("light") << true;
        }
        if (families().isEmpty())
            QTest::newRow(kNoFamily) << QString() << QString() << false;
    }
    void searchReturnPastesAndTheNextShowingStartsAfresh()
    {
        QFETCH(bool, several);
        showFamily();
        const auto pastes = std::make_shared<strip::CountingPasteStrategy>();
        const std::shared_ptr<PasteStrategy> before = PasteStrategyProvider::current();
        PasteStrategyProvider::setCurrent(pastes);
        ClipPasteboardService::setHidePanel([] { WindowManager::shared().hide(); });
        const auto restore = qScopeGuard([before] {
            PasteStrategyProvider::setCurrent(before);
            ClipPasteboardService::setHidePanel({});
        });

        QVERIFY(typeKey(XK_f, true));
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = control("searchInput")) && input->hasActiveFocus());
        // "clip number 1" and "10" to "19"; or "clip number 17" alone.
        for (const xcb_keysym_t key : {XK_n, XK_u, XK_m, XK_b, XK_e, XK_r, XK_space, XK_1})
            QVERIFY(typeKey(key));
        if (!several)
            QVERIFY(typeKey(XK_7));
        const QString query = several ? QStringLiteral("number 1") : QStringLiteral("number 17");
        const QString first = several ? numbered(1) : numbered(17);
        QTRY_COMPARE(m_state.searchQuery(), query);
        QTRY_VERIFY(!m_state.isLoading() && m_state.clips().size() == (several ? 11 : 1));
        QCOMPARE(m_state.selectedClipIds(), QStringList{first});

        // Tab goes on by the pill row to the strip.
        QVERIFY(typeKey(XK_Tab));
        QTRY_COMPARE(panel()->activeFocusItem(), control("folderRow"));
        QVERIFY(typeKey(XK_Tab));
        QTRY_COMPARE(panel()->activeFocusItem(), strip());
        if (several) {
            coordinator()->select(numbered(10), true);
            QCOMPARE(m_state.selectedClipIds(), (QStringList{first, numbered(10)}));
        }
        QVERIFY(typeKey(XK_f, true));
        QTRY_VERIFY(input->hasActiveFocus());
        QCOMPARE(input->property("selectedText").toString(), query);

        // The paste hides the panel: the key's release may not reach it.
        FakeInput::key(XK_Return);
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_COMPARE(pastes->count, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 several ? QStringLiteral("clip number 1\nclip number 10") : QStringLiteral("clip number 17"));
        QTRY_VERIFY(!m_state.showSearch() && m_state.searchQuery().isEmpty());
        QTRY_VERIFY(!m_state.isLoading() && m_state.clips().size() == 30);
        QCOMPARE(m_state.selectedClipIds(), QStringList{numbered(0)});

        showPanel();
        QVERIFY(!m_state.showSearch());
        QCOMPARE(m_state.selectedClipIds(), QStringList{numbered(0)});
        FakeInput::key(XK_Return);
        QTRY_COMPARE(pastes->count, 2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip number 0"));
    }

    // The family's search button opens the field with the caret in it; typing filters; its
    // clear button and Escape close and empty it and give the keyboard back to the strip.
    void searchByTheBarsControls_data() { addFamilyRows(); }
    void searchByTheBarsControls()
    {
        showFamily();
        const QByteArray stripName = strip()->objectName().toLatin1();
        for (const bool escape : {false, true}) {
            QVERIFY2(control("searchButton"), "a family's search button is named \"searchButton\"");
            theme::click(control("searchButton"));
            QTRY_VERIFY(m_state.showSearch());
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = control("searchInput")) && input->hasActiveFocus());
            QVERIFY(input->property("cursorVisible").toBool());
            // Opened again after a search, it is empty.
            QCOMPARE(input->property("text").toString(), QString());
            for (const xcb_keysym_t key : {XK_n, XK_u, XK_m, XK_b, XK_e, XK_r, XK_space, XK_7})
                QVERIFY(typeKey(key));
            QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("number 7"));
            // "clip number 7" and "clip number 70" to "79".
            QTRY_COMPARE(m_state.clips().size(), 11);
            QVERIFY2(escape || control("searchClearButton"), "a family's clear button is named \"searchClearButton\"");
            theme::closeSearch(m_state, escape, "searchClearButton", 30, stripName.constData());
        }
    }

    // Tab goes round the strip, the pill row and, while the search is open, its field, and never
    // lands on a bar button. Behaviour, the same in either scheme.
    void tabGoesRoundTheStripThePillsAndTheField_data() { addFamilyRows(false); }
    void tabGoesRoundTheStripThePillsAndTheField()
    {
        showFamily();
        QQuickItem *pills = control("folderRow");
        QVERIFY(pills);
        for (const bool searching : {false, true}) {
            m_state.setShowSearch(searching);
            QQuickItem *input = nullptr;
            if (searching)
                QTRY_VERIFY((input = control("searchInput")) && input->hasActiveFocus());
            else
                QTRY_COMPARE(panel()->activeFocusItem(), strip());
            QSet<QQuickItem *> reached;
            for (int i = 0; i < 6; ++i) {
                QVERIFY(typeKey(XK_Tab));
                QQuickItem *focused = panel()->activeFocusItem();
                QVERIFY2(focused == strip() || focused == pills || (input && focused == input),
                         qPrintable(focused ? focused->objectName() : QStringLiteral("nothing")));
                reached.insert(focused);
            }
            QCOMPARE(reached.size(), searching ? 3 : 2);
        }
    }

    // From the keyboard alone: the Menu key and Shift+F10 open the current card's menu and, in
    // the pill row, the menu of the pill shown selected, whose folder Left and Right choose (the
    // kit rings that pill while the row holds the keyboard); Ctrl+comma opens the settings from
    // the strip and from the search field. Behaviour, the same in either scheme.
    void keysReachTheMenusAndTheSettings_data() { addFamilyRows(false); }
    void keysReachTheMenusAndTheSettings()
    {
        showFamily();
        // A menu deletes itself once closed, so it is watched, never held.
        const auto openMenu = [](bool shiftF10) -> QPointer<QMenu> {
            if (shiftF10) {
                FakeInput::sendKey(FakeInput::keycodeOf(XK_Shift_L), true);
                FakeInput::key(XK_F10);
                FakeInput::sendKey(FakeInput::keycodeOf(XK_Shift_L), false);
            } else {
                FakeInput::key(XK_Menu);
            }
            QMenu *menu = nullptr;
            if (!QTest::qWaitFor([&] {
                    return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) && menu->isVisible();
                }))
                return {};
            return QPointer<QMenu>(menu);
        };
        const auto texts = [](QMenu *menu) {
            QStringList shown;
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    shown.append(action->text());
            }
            return shown;
        };

        // The current card's menu; Escape closes the menu alone.
        for (const bool shiftF10 : {false, true}) {
            const QPointer<QMenu> menu = openMenu(shiftF10);
            QVERIFY(menu);
            QVERIFY(texts(menu).contains(QStringLiteral("Delete")));
            FakeInput::key(XK_Escape);
            QTRY_VERIFY(!menu || !menu->isVisible());
            QVERIFY(panel()->isVisible());
        }

        const QList<qint64> ids = storeTwoFolders();
        QVERIFY(!ids.isEmpty());
        const auto removal = qScopeGuard([&] { removeFolders(ids); });
        QQuickItem *pills = control("folderRow");
        QTRY_VERIFY(panel()->activeFocusItem() == strip());
        QVERIFY(typeKey(XK_Tab));
        QTRY_COMPARE(panel()->activeFocusItem(), pills);
        QQuickItem *bar = slot("controlBar");
        const auto markOn = [&](QQuickItem *pill) {
            QQuickItem *mark = theme::visualChild(pill, QStringLiteral("pillKeyboardMark"));
            return mark && mark->isVisible();
        };
        QVERIFY(markOn(visualChild(bar, QStringLiteral("allFolderPill"))));
        // "All" has no menu.
        FakeInput::key(XK_Menu);
        QVERIFY(waitUntilIdle());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(ids[0]));
        QQuickItem *work = visualChild(bar, QStringLiteral("folderPill"), "name", QStringLiteral("Work"));
        QTRY_VERIFY(markOn(work));
        QVERIFY(!markOn(visualChild(bar, QStringLiteral("allFolderPill"))));
        QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(ids[1]));
        QVERIFY(typeKey(XK_Right));
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_state.selectedFolderId(), std::optional<qint64>(ids[1]));
        QVERIFY(typeKey(XK_Left));
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(ids[0]));
        for (const bool shiftF10 : {true, false}) {
            const QPointer<QMenu> menu = openMenu(shiftF10);
            QVERIFY(menu);
            QCOMPARE(texts(menu), (QStringList{QStringLiteral("Rename"), QStringLiteral("Delete")}));
            if (shiftF10) {
                FakeInput::key(XK_Escape);
                QTRY_VERIFY(!menu || !menu->isVisible());
                continue;
            }
            // Rename, chosen by its keys.
            FakeInput::key(XK_Down);
            FakeInput::key(XK_Return);
        }
        QTRY_VERIFY(m_state.showFolderRename());
        QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
        QVERIFY(typeKey(XK_Escape));
        QTRY_VERIFY(!m_state.showFolderRename());
        QTRY_COMPARE(panel()->activeFocusItem(), strip());
        QVERIFY(!markOn(work));

        // Ctrl+comma from the strip, then from the search field.
        for (const bool searching : {false, true}) {
            showPanel();
            if (searching) {
                m_state.setShowSearch(true);
                QTRY_VERIFY(control("searchInput") && control("searchInput")->hasActiveFocus());
            }
            FakeInput::keyWithControl(XK_comma);
            QTRY_VERIFY(SettingsWindowManager::shared().window() &&
                        SettingsWindowManager::shared().window()->isVisible());
            QTRY_VERIFY(!panel()->isVisible());
            SettingsWindowManager::shared().window()->hide();
        }
        m_state.setShowSearch(false);
    }

    // The bar's buttons and pills, clicked: new folder asks for a folder, a pill selects its
    // folder (and Rename from its menu starts from the stored name), the settings button shows
    // the settings window; none of them takes the keyboard. Every pill lies inside the row's
    // cut; a pill made while the panel shows starts at its own look; the strip's foot lies in
    // the panel, title bar or not.
    void barControlsAndPills_data() { addFamilyRows(); }
    void barControlsAndPills()
    {
        showFamily();
        QQuickItem *bar = slot("controlBar");
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton"}) {
            QQuickItem *button = control(name);
            QVERIFY2(button, name);
            QVERIFY2(!button->activeFocusOnTab(), name);
        }
        const qreal foot = strip()->mapToItem(view(), QPointF(0, strip()->height())).y();
        QVERIFY2(foot <= panel()->height(), qPrintable(QString::number(foot)));

        // Every selection the pills show, frame by frame, from before the new ones are made.
        QHash<QString, QList<qreal>> seen;
        const QMetaObject::Connection recording = connect(panel(), &QQuickWindow::afterAnimating, this, [&] {
            for (QQuickItem *pill : theme::visualChildren(bar, QStringLiteral("folderPill")) +
                                        theme::visualChildren(bar, QStringLiteral("allFolderPill")))
                seen[pill->property("name").toString()].append(pill->property("selection").toReal());
        });
        // A check that fails returns early: the panel outlives `seen`.
        auto stopRecording = qScopeGuard([&] { disconnect(recording); });
        const QList<qint64> ids = storeTwoFolders();
        QVERIFY(!ids.isEmpty());
        const auto removal = qScopeGuard([&] { removeFolders(ids); });
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = visualChild(bar, QStringLiteral("folderPill"), "name", QStringLiteral("Work"))));
        QVERIFY(theme::waitForFrame(panel()));
        QVERIFY(theme::waitForFrame(panel()));
        QVERIFY(seen.value(QStringLiteral("Work")).size() >= 2);
        for (QQuickItem *pill : theme::visualChildren(bar, QStringLiteral("folderPill")) +
                                    theme::visualChildren(bar, QStringLiteral("allFolderPill")))
            QVERIFY2(pillWithinItsRowsCut(bar, pill), qPrintable(pill->property("name").toString()));
        for (const QString &name : {QStringLiteral("Work"), QStringLiteral("Ideas")}) {
            QVERIFY2(std::all_of(seen[name].cbegin(), seen[name].cend(), [](qreal s) { return s == 0; }),
                     qPrintable(name));
        }

        // A click on a pill selects its folder (which holds no clip), on the pill's curve, and
        // leaves the keyboard; "All" lists every clip again.
        seen.clear();
        SelectionRun workRun;
        // The pill's own flag starts its run; this handler comes after the pill's.
        auto *workLook = work->property("look").value<FolderPillViewModel *>();
        QVERIFY(workLook);
        const QMetaObject::Connection runStart = connect(workLook, &FolderPillViewModel::isSelectedChanged, this,
                                                         [&] { workRun.set(work->property("selection").toReal()); });
        const QMetaObject::Connection runFrames = connect(panel(), &QQuickWindow::afterAnimating, this, [&] {
            workRun.record(work->property("selection").toReal());
        });
        auto stopRun = qScopeGuard([&] {
            disconnect(runStart);
            disconnect(runFrames);
        });
        theme::click(work);
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(ids[0]));
        QTRY_COMPARE(m_state.clips().size(), 0);
        QTRY_COMPARE(work->property("selection").toReal(), 1.0);
        stopRecording.dismiss();
        disconnect(recording);
        stopRun.dismiss();
        disconnect(runStart);
        disconnect(runFrames);
        const int duration = work->property("selectionDuration").toInt();
        if (duration > 0)
            QVERIFY(workRun.ranThroughCurve(0.02, 0.98));
        QCOMPARE(panel()->activeFocusItem(), strip());
        theme::click(visualChild(bar, QStringLiteral("allFolderPill")));
        QTRY_COMPARE(m_state.selectedFolderId(), std::nullopt);
        QTRY_VERIFY(m_state.clips().size() >= 30);
        QCOMPARE(panel()->activeFocusItem(), strip());

        // Rename from the pill's menu hands over the stored name, whatever the pill shows.
        QVERIFY(theme::chooseFromMenu(work, QStringLiteral("Rename")));
        QTRY_VERIFY(m_state.showFolderRename());
        QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
        QCOMPARE(m_state.folderToRenameId(), std::optional<qint64>(ids[0]));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = panel()->activeFocusItem()) && field->objectName() == QLatin1String("folderNameField"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Work"));
        QVERIFY(typeKey(XK_Escape));
        QTRY_VERIFY(!m_state.showFolderRename());
        QTRY_COMPARE(panel()->activeFocusItem(), strip());

        // New folder asks for a folder; the dialog gives the keyboard back as it closes.
        theme::click(control("newFolderButton"));
        QTRY_VERIFY(m_state.showFolderCreation());
        m_state.setShowFolderCreation(false);
        QTRY_COMPARE(panel()->activeFocusItem(), strip());

        // The settings button shows the settings window in place of the panel.
        theme::openSettingsFromTheBar();
    }

    // Every control of the bar says what it does, to assistive technology and in a tooltip on
    // hover: controls a family draws alike (one glyph on one disc) are told apart.
    void barControlsSayWhatTheyDo_data() { addFamilyRows(); }
    void barControlsSayWhatTheyDo()
    {
        showFamily();
        const QList<std::pair<const char *, QString>> controls = {{"searchButton", QStringLiteral("Search")},
                                                                  {"newFolderButton", QStringLiteral("New Folder")},
                                                                  {"settingsButton", QStringLiteral("Settings")}};
        for (const auto &[name, hint] : controls) {
            QQuickItem *button = control(name);
            QVERIFY2(button, name);
            QCOMPARE(accessibleName(button), hint);
            QVERIFY2(hoverShowsHint(button, hint), name);
        }
        FakeInput::moveTo(QPoint(960, 100));
        QTRY_COMPARE(shownToolTip(), QString());

        m_state.setShowSearch(true);
        QQuickItem *close = nullptr;
        QTRY_VERIFY((close = control("searchClearButton")) && close->isEnabled());
        QCOMPARE(accessibleName(close), QStringLiteral("Close Search"));
        QVERIFY(hoverShowsHint(close, QStringLiteral("Close Search")));
        FakeInput::moveTo(QPoint(960, 100));
    }

    // A card dragged onto a folder pill hangs under the pointer, clear of the pill, wherever the
    // card was grabbed: the pill under the pointer and its drop outline stay in view.
    void dragImageLeavesThePillInView_data() { addFamilyRows(); }
    void dragImageLeavesThePillInView()
    {
        const QList<qint64> ids = storeTwoFolders();
        QVERIFY(!ids.isEmpty());
        const auto removal = qScopeGuard([&] { removeFolders(ids); });
        showFamily();
        QQuickItem *bar = slot("controlBar");
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = visualChild(bar, QStringLiteral("folderPill"), "name", QStringLiteral("Work"))));
        QVERIFY(theme::waitUntilStill(work));
        QQuickItem *dragged = cardOf(cell(1));
        auto *source = qobject_cast<ClipCardInteraction *>(cell(1));
        QVERIFY(dragged && source);
        // Grabbed in its upper half, held over the pill's top edge: a picture held where it was
        // grabbed would lie over the whole pill.
        const auto onScreen = [](QQuickItem *item, QPointF point) {
            return panel()->mapToGlobal(item->mapToScene(point)).toPoint();
        };
        const QPoint grab = onScreen(dragged, QPointF(dragged->width() / 2, dragged->height() / 4));
        const QPoint target = onScreen(work, QPointF(work->width() / 2, 2));
        FolderPillViewModel *look = theme::lookOf(work);
        QRect image;
        PointerScript script;
        script.startAt(grab)
            .moveTo(grab + QPoint(0, -16))
            .moveTo(target)
            .waitUntil([look] { return look->isDropTarget(); })
            .waitUntil([&image] { return (image = dragImageGeometry()).isValid(); })
            .waitUntil([] {
                FakeInput::key(XK_Escape);
                return true;
            })
            .release();
        script.start(source);
        QTRY_VERIFY(script.isFinished() && !PointerScript::dragRunningBelow(source));
        QVERIFY(!script.cancelledDrag());
        // The pill with the drop outline round it, 3 past its edge at most.
        const QRect pill = QRect(onScreen(work, QPointF()), onScreen(work, QPointF(work->width(), work->height())))
                               .adjusted(-3, -3, 3, 3);
        QVERIFY2(!image.intersects(pill),
                 qPrintable(QStringLiteral("the picture at %1,%2 %3×%4, the pill at %5,%6 %7×%8")
                                .arg(image.x())
                                .arg(image.y())
                                .arg(image.width())
                                .arg(image.height())
                                .arg(pill.x())
                                .arg(pill.y())
                                .arg(pill.width())
                                .arg(pill.height())));
        // Let go of with Escape: the clip stays where it was.
        QTRY_COMPARE(m_state.dragTargetFolderId(), std::nullopt);
        QCOMPARE(m_state.clips().value(1).folderId, std::nullopt);
    }

    // A dragged card's picture is the card alone: where the card, drawn by itself, leaves what
    // lies behind it showing (past rounded or cut corners, under the shadow there), the picture
    // is clear, and where the card covers its box, the picture shows it whole.
    void dragImageIsTheCardsOwnShape_data() { addFamilyRows(); }
    void dragImageIsTheCardsOwnShape()
    {
        QFETCH(QString, identifier);
        // Classic Mac's card is square, and drawn alone its foot reads otherwise than in the strip.
        if (identifier == QLatin1String("classicmac"))
            QSKIP("the card drawn alone does not show its own shape");
        showFamily();
        auto *source = qobject_cast<ClipCardInteraction *>(cell(1));
        QVERIFY(source);
        QVERIFY(cardsAtRest());
        QPointF origin;
        const QImage picture = source->dragImage(&origin).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.devicePixelRatio(), 1.0);

        // The same card, idle as in the strip, alone over white and over black.
        const QString prefix = ThemeFamilies::drawingPrefixFor(identifier);
        const QSize size(qRound(source->width()), qRound(source->height()));
        constexpr int kMargin = 40;
        KitScene scene(size + QSize(2 * kMargin, 2 * kMargin));
        const QByteArray qml = "import QtQuick\nimport Quellbox\n" + prefix.toLatin1() +
                               "ClipCard { x: " + QByteArray::number(kMargin) + "; y: " + QByteArray::number(kMargin) +
                               "; width: " + QByteArray::number(size.width()) +
                               "; height: " + QByteArray::number(size.height()) + " }\n";
        QQuickItem *alone = scene.make(qml.constData());
        QVERIFY(alone);
        theme::setCard(alone, m_state.clips().at(1));
        QVERIFY(scene.show());
        QImage overWhite, overBlack;
        for (const auto &[colour, grab] : {std::pair{QColor(Qt::white), &overWhite}, {QColor(Qt::black), &overBlack}}) {
            scene.window().setColor(colour);
            *grab = scene.grabShowing(QPoint(0, 0), colour);
            QVERIFY(!grab->isNull());
            // Once two frames agree: the card's looks have come to rest (a few frames at most, as
            // a twinkle never rests).
            for (int frame = 0; frame < 5; ++frame) {
                const QImage before = *grab;
                QVERIFY(theme::waitForFrame(&scene.window()));
                *grab = scene.window().grabWindow();
                if (*grab == before)
                    break;
            }
        }

        // A pixel is judged only where its neighbours agree, so that an edge half a pixel away
        // in the strip counts for neither.
        const auto difference = [&](int x, int y) {
            const QColor white = overWhite.pixelColor(x, y), black = overBlack.pixelColor(x, y);
            return std::max({std::abs(white.red() - black.red()), std::abs(white.green() - black.green()),
                             std::abs(white.blue() - black.blue())});
        };
        int clear = 0, covered = 0;
        QStringList wrong;
        for (int y = 1; y < size.height() - 1; ++y) {
            for (int x = 1; x < size.width() - 1; ++x) {
                int least = 255, most = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int d = difference(kMargin + x + dx, kMargin + y + dy);
                        least = std::min(least, d);
                        most = std::max(most, d);
                    }
                }
                const QPoint at = QPointF(x + 0.5 - origin.x(), y + 0.5 - origin.y()).toPoint();
                const int alpha = picture.rect().contains(at) ? picture.pixelColor(at).alpha() : 0;
                // Past the card, white and black show through untouched; faint glass does not.
                if (least >= 250) {
                    ++clear;
                    // A pixel the outline's arc only grazes keeps a trace of it.
                    if (alpha > 96 && wrong.size() < 5)
                        wrong << QStringLiteral("(%1, %2) past the card: alpha %3").arg(x).arg(y).arg(alpha);
                } else if (most <= 8) {
                    ++covered;
                    // Within a few pixels of the box's edge lies the card's border or the
                    // shadow under it, which the picture may leave out.
                    const bool inner = x >= 3 && y >= 3 && x < size.width() - 3 && y < size.height() - 3;
                    if (inner && alpha < 224 && wrong.size() < 5)
                        wrong << QStringLiteral("(%1, %2) on the card: alpha %3").arg(x).arg(y).arg(alpha);
                }
            }
        }
        // Glass and translucent sheets show what lies behind them: only their clear corners,
        // if any, can be judged.
        QVERIFY2(clear + covered > 0, "some of the card's box can be judged");
        if (!wrong.isEmpty()) {
            const QString saved = QDir::temp().filePath(QStringLiteral("drag-image-%1.png").arg(prefix));
            picture.save(saved);
            QFAIL(qPrintable(QStringLiteral("%1 (%2 pixels past the card, %3 on it; the picture is saved as %4)")
                                 .arg(wrong.join(QStringLiteral("; ")))
                                 .arg(clear)
                                 .arg(covered)
                                 .arg(saved)));
        }
    }

    // After each folder dialog closes, the arrows act on the strip again.
    void arrowsWorkAfterEachFolderDialog_data() { addFamilyRows(); }
    void arrowsWorkAfterEachFolderDialog()
    {
        showFamily();
        QObject *root = panel()->rootObject();
        const auto dialogShows = [root](const char *name) {
            return root->findChild<QObject *>(QString::fromLatin1(name))->property("visible").toBool();
        };
        const auto rightMoves = [this]() -> bool {
            if (!QTest::qWaitFor([this] { return !m_state.isLoading() && m_state.clips().size() >= 30; },
                                 kQuellboxTryTimeoutMs))
                return false;
            const int before = selectedRow();
            if (!typeKey(XK_Right))
                return false;
            return QTest::qWaitFor([this, before] { return selectedRow() == before + 1; }, kQuellboxTryTimeoutMs);
        };
        ThemeControlBarActions::instance()->newFolder();
        QTRY_VERIFY(dialogShows("newFolderDialog"));
        for (const QChar c : QStringLiteral("abc"))
            QVERIFY(typeKey(xcb_keysym_t(c.unicode())));
        QVERIFY(typeKey(XK_Return));
        QTRY_VERIFY(!dialogShows("newFolderDialog"));
        QTRY_VERIFY(std::any_of(m_state.folders().cbegin(), m_state.folders().cend(),
                                [](const FolderWithCount &f) { return f.folder.name == QLatin1String("abc"); }));
        QVERIFY2(rightMoves(), "after New Folder");

        const FolderWithCount created =
            *std::find_if(m_state.folders().cbegin(), m_state.folders().cend(),
                          [](const FolderWithCount &f) { return f.folder.name == QLatin1String("abc"); });
        m_state.setFolderToRenameId(created.folder.id);
        m_state.setFolderToRenameName(created.folder.name);
        m_state.setShowFolderRename(true);
        QTRY_VERIFY(dialogShows("renameFolderDialog"));
        QVERIFY(typeKey(XK_Escape));
        QTRY_VERIFY(!dialogShows("renameFolderDialog"));
        QVERIFY2(rightMoves(), "after Rename Folder");

        m_state.setFolderToDeleteId(created.folder.id);
        m_state.setFolderToDeleteName(created.folder.name);
        m_state.setShowFolderDelete(true);
        QTRY_VERIFY(dialogShows("deleteFolderDialog"));
        // Return would take "Cancel", the default button of a destructive alert: "Delete" takes
        // Tab, then Space.
        QVERIFY(typeKey(XK_Tab));
        QVERIFY(typeKey(XK_space));
        QTRY_VERIFY(!dialogShows("deleteFolderDialog"));
        QTRY_VERIFY(m_state.folders().isEmpty());
        QVERIFY2(rightMoves(), "after Delete Folder");
    }

    // The default family under each theme's metrics: cells follow the metrics' card size, so the
    // selection stays in view however far the arrows go.
    void defaultFamilyUnderEveryMetricSet_data()
    {
        QTest::addColumn<QString>("metrics");
        // Every identifier the default family draws: its own and those of families not built.
        for (const QString &identifier : ThemeFamilies::identifiers()) {
            if (ThemeFamilies::drawingPrefixFor(identifier) == QLatin1String(ThemeFamilies::kDefaultPrefix))
                QTest::newRow(qPrintable(identifier)) << identifier;
        }
    }
    void defaultFamilyUnderEveryMetricSet()
    {
        KIT_CHECK();
        QFETCH(QString, metrics);
        // The default family draws with the metrics of the theme in use.
        show(metrics, metrics, QStringLiteral("light"));
        QCOMPARE(view()->objectName(), QStringLiteral("DefaultSystemThemeView"));
        QCOMPARE(QSizeF(cell(0)->width(), cell(0)->height()), cardSize());
        arrowRunsKeepTheSelectionInView();
    }

    // A switch between two identifiers of one family makes the strip anew, at the new size.
    void switchWithinAFamilyRemakesTheStrip()
    {
        KIT_CHECK();
        const QString other = theme::themeOnlyTheDefaultFamilyDraws();
        if (other.isEmpty())
            QSKIP("every family whose metrics differ from the default's is built");
        const QSizeF otherSize = ThemeFamilies::find(other)->makeMetrics()->cardSize();
        show(QStringLiteral("default"), QStringLiteral("default"), QStringLiteral("light"));
        QCOMPARE(cell(0)->width(), 210.0);
        // The settings are the theme's one source: storing another theme there switches. The
        // default family still draws it, at its own size.
        setSettings(other, QStringLiteral("light"));
        QTRY_VERIFY(cell(0) && cell(0)->width() == otherSize.width());
        QCOMPARE(view()->objectName(), QStringLiteral("DefaultSystemThemeView"));
        QCOMPARE(cell(0)->height(), otherSize.height());
        QCOMPARE(coordinator()->cardSize(), otherSize);
        QCOMPARE(panel()->activeFocusItem(), strip());
        QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(selectedRow(), 1);
    }

    // A folder name of any length or content shows as one line, elided at the kit's width, so
    // the pills after it stay within reach; its menu still gets the stored name.
    void longFolderNamesElide_data() { addFamilyRows(); }
    void longFolderNamesElide()
    {
        const QString name = QString(10000, u'W') + QStringLiteral("\n\u202Etxt.exe");
        FolderOperations folders(AppDatabase::shared().pool(), &m_state);
        const qsizetype existing = m_state.folders().size();
        QVERIFY(folders.createFolder(name));
        QTRY_COMPARE(m_state.folders().size(), existing + 1);
        QVERIFY(folders.createFolder(QStringLiteral("After")));
        QTRY_COMPARE(m_state.folders().size(), existing + 2);
        const auto removeFolders = qScopeGuard([&] {
            for (const FolderWithCount &folder : m_state.folders()) {
                if (folder.folder.name == name || folder.folder.name == QLatin1String("After"))
                    folders.deleteFolder(folder.folder.id.value_or(-1));
            }
            QTRY_COMPARE(m_state.folders().size(), existing);
        });
        showFamily();

        QQuickItem *bar = slot("controlBar");
        QQuickItem *longPill = nullptr;
        QQuickItem *afterPill = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem *pill : theme::visualChildren(bar, QStringLiteral("folderPill"))) {
                if (pill->property("name").toString() == name)
                    longPill = pill;
                else if (pill->property("name").toString() == QLatin1String("After"))
                    afterPill = pill;
            }
            return longPill && afterPill;
        }());
        QVERIFY(theme::waitForFrame(panel()));
        QQuickItem *label = visualChild(longPill, QStringLiteral("folderPillName"));
        QVERIFY(label);
        const qreal maximum = longPill->property("maximumLabelWidth").toReal();
        QVERIFY(maximum > 0);
        QVERIFY2(label->width() <= maximum, qPrintable(QString::number(label->width())));
        QVERIFY(label->property("truncated").toBool());
        QCOMPARE(label->property("lineCount").toInt(), 1);
        const QString shown = label->property("text").toString();
        QVERIFY(!shown.contains(QLatin1Char('\n')) && !shown.contains(QChar(0x202E)));
        QVERIFY2(longPill->width() < maximum + 150, qPrintable(QString::number(longPill->width())));

        // The next pill follows at once, inside the row's reach.
        QQuickItem *row = slot("controlBar")->property("folderRow").value<QQuickItem *>();
        QVERIFY(row);
        const QRectF after = afterPill->mapRectToItem(row, QRectF(0, 0, afterPill->width(), afterPill->height()));
        const QRectF first = longPill->mapRectToItem(row, QRectF(0, 0, longPill->width(), longPill->height()));
        QVERIFY2(after.left() - first.right() < 40,
                 qPrintable(QStringLiteral("%1 %2").arg(first.right()).arg(after.left())));
        QVERIFY(row->property("contentWidth").toReal() < 1000);

        QObject *menuSource = nullptr;
        for (QQuickItem *child : longPill->childItems()) {
            if (child->inherits("FolderPillBehaviorBase"))
                menuSource = child;
        }
        QVERIFY(menuSource);
        QCOMPARE(menuSource->property("name").toString(), name);
    }

    // A family's label for a folder only changes what its pill shows: the pill's menu and drop
    // still work on the stored name.
    void pillLabelsAreForDisplayOnly()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeControlBar {
    width: 900
    function labelFor(name: string): string {
        return name.toUpperCase()
    }
    folderPill: Component {
        ThemeFolderPill {
            implicitWidth: 80
            implicitHeight: 20
        }
    }
}
)";
        const QList<FolderWithCount> before = m_state.folders();
        m_state.setFolders({theme::folderWithCount(41, QStringLiteral("Work"), 2)});
        QQmlComponent component(UiEngine::shared());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_family_conformance/Labels.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> bar(component.create());
        QVERIFY(bar);
        QQuickItem *all = nullptr;
        QQuickItem *pill = nullptr;
        QTRY_VERIFY((all = visualChild(qobject_cast<QQuickItem *>(bar.get()), QStringLiteral("allFolderPill"))) &&
                    (pill = visualChild(qobject_cast<QQuickItem *>(bar.get()), QStringLiteral("folderPill"))));
        QCOMPARE(all->property("label").toString(), QStringLiteral("All"));
        QVERIFY(all->property("folderId").isNull());
        QCOMPARE(pill->property("label").toString(), QStringLiteral("WORK"));
        QCOMPARE(pill->property("name").toString(), QStringLiteral("Work"));
        QCOMPARE(pill->property("clipCount").toInt(), 2);
        QCOMPARE(pill->property("folderId").toLongLong(), 41);
        QObject *menuSource = nullptr;
        for (QQuickItem *child : pill->childItems()) {
            if (child->inherits("FolderPillBehaviorBase"))
                menuSource = child;
        }
        QVERIFY(menuSource);
        QCOMPARE(menuSource->property("name").toString(), QStringLiteral("Work"));
        QMetaObject::invokeMethod(menuSource, "rename");
        QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
        withdrawFolderRename(m_state);
        m_state.setFolders(before);
    }

    // A pill settles (from then on its family animates its look) only once it holds its folder,
    // so a new pill starts at its own look.
    void pillSettlesHoldingItsFolder()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeControlBar {
    width: 900
    folderPill: Component {
        ThemeFolderPill {
            property var folderWhenSettled: "unsettled"
            implicitWidth: 80
            implicitHeight: 20
            onSettledChanged: folderWhenSettled = folderId
        }
    }
}
)";
        const QList<FolderWithCount> before = m_state.folders();
        m_state.setFolders({theme::folderWithCount(41, QStringLiteral("Work"))});
        QQmlComponent component(UiEngine::shared());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_family_conformance/Settle.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> bar(component.create());
        auto *root = qobject_cast<QQuickItem *>(bar.get());
        QQuickItem *all = nullptr;
        QQuickItem *pill = nullptr;
        QTRY_VERIFY((all = visualChild(root, QStringLiteral("allFolderPill"))) &&
                    (pill = visualChild(root, QStringLiteral("folderPill"))));
        QTRY_VERIFY(pill->property("settled").toBool() && all->property("settled").toBool());
        QCOMPARE(pill->property("folderWhenSettled").toLongLong(), 41);
        QVERIFY(all->property("folderWhenSettled").isNull());
        m_state.setFolders(before);
    }

    // The pill row cuts its pills only at its ends: a pill taller than the bar shows whole, its
    // capsule ends round, and a shadow below the bar shows; past the overhang it is cut, and the
    // bar keeps its height.
    void pillsDrawPastTheBarsHeight()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

Item {
    width: 600
    height: 120
    ThemeControlBar {
        objectName: "overhangBar"
        y: 40
        width: 600
        height: 36
        spacing: 0
        folderPill: Component {
            ThemeFolderPill {
                implicitWidth: 80
                implicitHeight: 44
                Rectangle {
                    objectName: "pillShadow"
                    x: 10
                    y: parent.height
                    width: 60
                    height: 2
                    color: "blue"
                }
                Rectangle {
                    objectName: "pillFarGlow"
                    x: 10
                    y: parent.height + 6
                    width: 60
                    height: 4
                    color: "lime"
                }
                ThemeShape {
                    anchors.fill: parent
                    shape: ThemeShape.Capsule
                    fillColor: "red"
                }
            }
        }
    }
}
)";
        KitScene scene(QSize(600, 120));
        QQuickItem *root = scene.make(qml);
        QVERIFY(root && scene.show());
        QQuickWindow &window = scene.window();
        QQuickItem *bar = visualChild(root, QStringLiteral("overhangBar"));
        QQuickItem *pill = nullptr;
        QTRY_VERIFY((pill = visualChild(root, QStringLiteral("allFolderPill"))));
        QCOMPARE(bar->height(), 36.0);
        QCOMPARE(bar->property("pillRowOverhang").toReal(), 8.0);
        // Centred on the bar: 4 above it and 4 below.
        QCOMPARE(pill->mapToItem(bar, QPointF()).y(), -4.0);
        QVERIFY(pillWithinItsRowsCut(bar, pill));

        const auto colourAt = [&](QQuickItem *item, QPointF point) {
            return window.grabWindow().pixelColor(item->mapToScene(point).toPoint());
        };
        QImage shot;
        QTRY_VERIFY(!(shot = window.grabWindow()).isNull() && colourAt(pill, {40, 22}) == QColor(Qt::red));
        // The capsule's top and bottom, past the bar's edges, are drawn.
        QCOMPARE(colourAt(pill, {40, 1}), QColor(Qt::red));
        QCOMPARE(colourAt(pill, {40, 43}), QColor(Qt::red));
        // Its ends are round: the box's corners stay clear.
        QCOMPARE(colourAt(pill, {1, 1}), QColor(Qt::white));
        QCOMPARE(colourAt(pill, {79, 43}), QColor(Qt::white));
        // A shadow 4 to 6 below the bar shows; what lies 10 below it is cut.
        QCOMPARE(colourAt(visualChild(pill, QStringLiteral("pillShadow")), {30, 1}), QColor(Qt::blue));
        QCOMPARE(colourAt(visualChild(pill, QStringLiteral("pillFarGlow")), {30, 3}), QColor(Qt::white));
    }

    // With thousands of folders the row makes only the pills in view, as a row of a few is
    // laid out: "All" first at the row's inset, the pills one spacing apart; scrolled to its
    // end the row reaches the last folder, with the inset after it.
    void aRowOfThousandsOfFoldersMakesOnlyThePillsInView()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeControlBar {
    width: 700
    height: 40
    folderPill: Component {
        ThemeFolderPill {
            implicitWidth: 80
            implicitHeight: 20
        }
    }
}
)";
        // Stored, so a reload of the folders (each copy makes one) brings them again.
        constexpr int kFolders = 10000;
        const qsizetype existing = m_state.folders().size();
        const QList<qint64> ids = AppDatabase::shared().pool().write([](db::Connection &db) {
            QList<qint64> stored;
            for (int i = 1; i <= kFolders; ++i) {
                FolderRecord folder;
                folder.name = QStringLiteral("Folder %1").arg(i);
                folder.orderIndex = 1000 + i;
                folder.createdAt = QDateTime::currentDateTimeUtc();
                folder.insert(db);
                stored.append(*folder.id);
            }
            return stored;
        });
        FolderOperations operations(AppDatabase::shared().pool(), &m_state);
        const auto removeFolders = qScopeGuard([&] {
            AppDatabase::shared().pool().write([&ids](db::Connection &db) {
                db.execute(QStringLiteral("DELETE FROM folders WHERE id BETWEEN ? AND ?"), {ids.first(), ids.last()});
            });
            operations.loadFolders();
            QTRY_COMPARE(m_state.folders().size(), existing);
        });
        operations.loadFolders();
        QTRY_COMPARE(m_state.folders().size(), existing + kFolders);
        KitScene scene(QSize(700, 40));
        QQuickItem *bar = scene.make(qml);
        QVERIFY(bar);
        QVERIFY(scene.show());
        auto *row = bar->property("folderRow").value<QQuickItem *>();
        QVERIFY(row);
        const auto pills = [bar] { return theme::visualChildren(bar, QStringLiteral("folderPill")); };
        const auto pillOf = [&](qint64 id) -> QQuickItem * {
            for (QQuickItem *pill : pills()) {
                if (pill->property("folderId").toLongLong() == id)
                    return pill;
            }
            return nullptr;
        };
        const auto xInRow = [row](QQuickItem *item) { return item->mapToItem(row, QPointF()).x(); };
        const qint64 first = *m_state.folders().at(0).folder.id;
        const qint64 second = *m_state.folders().at(1).folder.id;
        QQuickItem *all = nullptr;
        QTRY_VERIFY((all = visualChild(bar, QStringLiteral("allFolderPill"))) && pillOf(first) && pillOf(second));
        QVERIFY2(pills().size() < 40, qPrintable(QString::number(pills().size())));
        QCOMPARE(xInRow(all), 2.0);
        QCOMPARE(xInRow(pillOf(first)), 2.0 + 80 + 4);
        QCOMPARE(xInRow(pillOf(second)) - xInRow(pillOf(first)), 84.0);
        QCOMPARE(pillOf(second)->property("name").toString(), m_state.folders().at(1).folder.name);

        // Near the end, then the wheel pushes the row against it, as a user scrolls.
        QMetaObject::invokeMethod(row, "positionViewAtEnd");
        QQuickItem *last = nullptr;
        QTRY_VERIFY((last = pillOf(*m_state.folders().last().folder.id)));
        const QPointF middle = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        for (int turn = 0; turn < 3; ++turn) {
            QWheelEvent wheel(middle, scene.window().mapToGlobal(middle), QPoint(), QPoint(-120, 0), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&scene.window(), &wheel);
        }
        QTRY_COMPARE(xInRow(last) + 80 + 2, row->width());
        QVERIFY2(pills().size() < 40, qPrintable(QString::number(pills().size())));
        QVERIFY(!pillOf(first));
    }

    // A pill takes its folder's look at once when it is made or handed another folder: a new
    // pill for an unselected folder never passes through the selected look, and "All", made
    // selected, never through the unselected one; a later selection runs on the pill's curve.
    void pillsStartAtTheirOwnLook()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeControlBar {
    width: 900
    height: 40
    folderPill: Component {
        ThemeFolderPill {
            implicitWidth: 80
            implicitHeight: 20
            selectionDuration: 300
            selectionCurve: ThemeAnimation.easeInOut
        }
    }
}
)";
        const QList<FolderWithCount> before = m_state.folders();
        m_state.setFolders({});
        m_state.setSelectedFolderId(std::nullopt);
        KitScene scene(QSize(900, 40));
        QQuickItem *bar = scene.make(qml);
        QVERIFY(bar);
        QQuickWindow &window = scene.window();
        // Every selection a pill shows, from the bar's first frame on.
        QHash<QString, QList<qreal>> seen;
        const auto record = [&] {
            for (QQuickItem *pill : theme::visualChildren(bar, QStringLiteral("folderPill")) +
                                        theme::visualChildren(bar, QStringLiteral("allFolderPill")))
                seen[pill->property("name").toString()].append(pill->property("selection").toReal());
        };
        connect(&scene.window(), &QQuickWindow::afterAnimating, this, record);
        QVERIFY(scene.show());
        QVERIFY(theme::waitForFrame(&window));

        // Three more frames once both pills are there: a window with nothing moving draws no
        // frame of its own.
        const auto threeFramesWith = [&](const QStringList &names) {
            if (!QTest::qWaitFor([&] {
                    return std::all_of(names.cbegin(), names.cend(),
                                       [&](const QString &name) { return seen.contains(name); });
                }))
                return false;
            for (int frame = 0; frame < 3; ++frame) {
                if (!theme::waitForFrame(&window))
                    return false;
            }
            return true;
        };

        // New pills while the window shows; "All" stays the selected one.
        m_state.setFolders(
            {theme::folderWithCount(41, QStringLiteral("Work")), theme::folderWithCount(42, QStringLiteral("Ideas"))});
        QVERIFY(threeFramesWith({QStringLiteral("Work"), QStringLiteral("Ideas")}));
        QVERIFY(seen.value(QStringLiteral("Work")).size() >= 3);
        for (const QString &name : {QStringLiteral("Work"), QStringLiteral("Ideas")})
            QVERIFY2(std::all_of(seen[name].cbegin(), seen[name].cend(), [](qreal s) { return s == 0; }),
                     qPrintable(name));
        QVERIFY(std::all_of(seen[QStringLiteral("All")].cbegin(), seen[QStringLiteral("All")].cend(),
                            [](qreal s) { return s == 1; }));

        // A pill handed another folder (the list reordered) takes that folder's look at once.
        QQuickItem *ideas = visualChild(bar, QStringLiteral("folderPill"), "name", QStringLiteral("Ideas"));
        QVERIFY(ideas);
        SelectionRun ideasRun;
        auto *ideasLook = ideas->property("look").value<FolderPillViewModel *>();
        QVERIFY(ideasLook);
        const QMetaObject::Connection ideasStart =
            connect(ideasLook, &FolderPillViewModel::isSelectedChanged, this,
                    [&] { ideasRun.set(ideas->property("selection").toReal()); });
        const QMetaObject::Connection ideasFrames = connect(&window, &QQuickWindow::afterAnimating, this, [&] {
            ideasRun.record(ideas->property("selection").toReal());
        });
        auto stopIdeasRun = qScopeGuard([&] {
            disconnect(ideasStart);
            disconnect(ideasFrames);
        });
        m_state.setSelectedFolderId(42);
        QTRY_COMPARE(ideas->property("selection").toReal(), 1.0);
        // The selection ran through the curve.
        QVERIFY(ideasRun.ranThroughCurve(0.05, 0.95));
        QTRY_COMPARE(visualChild(bar, QStringLiteral("allFolderPill"))->property("selection").toReal(), 0.0);
        QQuickItem *first = visualChild(bar, QStringLiteral("folderPill"));
        QCOMPARE(first->property("name").toString(), QStringLiteral("Work"));
        seen.clear();
        m_state.setFolders(
            {theme::folderWithCount(42, QStringLiteral("Ideas")), theme::folderWithCount(41, QStringLiteral("Work"))});
        QVERIFY(threeFramesWith({QStringLiteral("Ideas"), QStringLiteral("Work")}));
        QVERIFY(std::all_of(seen[QStringLiteral("Ideas")].cbegin(), seen[QStringLiteral("Ideas")].cend(),
                            [](qreal s) { return s == 1; }));
        QVERIFY(std::all_of(seen[QStringLiteral("Work")].cbegin(), seen[QStringLiteral("Work")].cend(),
                            [](qreal s) { return s == 0; }));
        m_state.setSelectedFolderId(std::nullopt);
        m_state.setFolders(before);
    }

    // While the search group widens to the field the pill row still lies over the field's end; a
    // click there reaches the field (its clear button), not the pill under it.
    void aWideningFieldTakesClicksOverThePills()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeControlBar {
    property int fieldClicks: 0
    property int pillClicks: 0
    width: 900
    searchAnimationDuration: 600000
    searchButton: Component {
        Rectangle {
            implicitWidth: 26
            implicitHeight: 26
        }
    }
    searchField: Component {
        Rectangle {
            objectName: "wideField"
            width: 300
            height: 26
            MouseArea {
                anchors.fill: parent
                onClicked: fieldClicks++
            }
        }
    }
    folderPill: Component {
        ThemeFolderPill {
            implicitWidth: 300
            implicitHeight: 26
            MouseArea {
                anchors.fill: parent
                onClicked: pillClicks++
            }
        }
    }
}
)";
        m_state.setShowSearch(false);
        QQuickView window(UiEngine::shared(), nullptr);
        window.resize(900, 40);
        QQmlComponent component(UiEngine::shared());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_family_conformance/Widening.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> root(component.create());
        auto *bar = qobject_cast<QQuickItem *>(root.get());
        bar->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 60000));

        m_state.setShowSearch(true);
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = visualChild(bar, QStringLiteral("wideField"))));
        QQuickItem *pillRow = bar->property("folderRowClip").value<QQuickItem *>();
        const QPointF fieldEnd = field->mapToScene(QPointF(field->width() - 5, field->height() / 2));
        // The group has barely begun to widen: the pill row starts left of the field's end.
        QVERIFY(pillRow->mapToScene(QPointF(0, 0)).x() < fieldEnd.x());
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, fieldEnd.toPoint());
        QCOMPARE(bar->property("fieldClicks").toInt(), 1);
        QCOMPARE(bar->property("pillClicks").toInt(), 0);
        m_state.setShowSearch(false);
    }

    // A bar with a cross-fade keeps the leaving control, fading and taking no input, until the
    // fade ends; a search opened again while its field still fades out gives that field the
    // keyboard again.
    void searchSwapCrossFades()
    {
        KIT_CHECK();
        const char *members = R"(
    searchFadeDuration: 250
    searchButton: Component {
        Rectangle {
            objectName: "fadingButton"
            implicitWidth: 26
            implicitHeight: 26
        }
    }
    searchField: Component {
        ThemeSearchInput {
            objectName: "fadingInput"
            width: 200
            height: 20
        }
    }
)";
        m_state.setShowSearch(false);
        KitScene scene(QSize(900, 40));
        QQuickItem *bar = showBarAlone(scene, members);
        QVERIFY(bar);
        QPointer<QQuickItem> button = visualChild(bar, QStringLiteral("fadingButton"));
        QVERIFY(button);
        // The button's slot stays while the button comes and goes.
        QQuickItem *buttonSlot = button->parentItem();
        QCOMPARE(buttonSlot->opacity(), 1.0);
        // The slot's opacity at each animation step while the leaving button still exists. Steps,
        // not wall-clock time: the animation clock of an unsynchronised window may run ahead.
        QList<qreal> fading;
        const QMetaObject::Connection recording = connect(&scene.window(), &QQuickWindow::afterAnimating, this, [&] {
            if (button)
                fading.append(buttonSlot->opacity());
        });

        m_state.setShowSearch(true);
        QQuickItem *input = visualChild(bar, QStringLiteral("fadingInput"));
        QVERIFY(input);
        QTRY_VERIFY(input->hasActiveFocus());
        // The button fades out beside the field and takes no clicks meanwhile.
        QVERIFY(button && !button->isEnabled());
        QTRY_VERIFY(!button);
        disconnect(recording);
        QVERIFY(
            std::any_of(fading.cbegin(), fading.cend(), [](qreal opacity) { return opacity > 0.1 && opacity < 0.9; }));
        // Kept past the middle of its fade, not taken away as it starts.
        QVERIFY2(*std::min_element(fading.cbegin(), fading.cend()) < 0.5, qPrintable(QString::number(fading.size())));
        QTRY_COMPARE(input->parentItem()->opacity(), 1.0);

        // Closed, and opened again before the field has faded out: the same field takes the keys.
        QPointer<QQuickItem> field = input;
        m_state.setShowSearch(false);
        QVERIFY(field && !field->hasActiveFocus());
        QVERIFY(!field->isEnabled());
        QVERIFY(visualChild(bar, QStringLiteral("fadingButton")));
        m_state.setShowSearch(true);
        QVERIFY2(field, "the field was still fading out");
        QCOMPARE(visualChild(bar, QStringLiteral("fadingInput")), field.data());
        QTRY_VERIFY(field->hasActiveFocus());
        m_state.setShowSearch(false);
        QTRY_VERIFY(!field);
    }

    // A cross-fade whose curve swings back after reaching nothing, as a spring's overshoot does
    // faintly (here plainly, for long enough to be drawn): the leaving field goes when its fade
    // first reaches nothing and the swing does not make it again, so a closed search's field
    // never comes back to take the keyboard.
    void crossFadeThatSwingsBackDoesNotRemakeTheField()
    {
        KIT_CHECK();
        const char *members = R"(
    id: bar
    property int fieldsMade: 0
    searchAnimationDuration: 0
    searchFadeDuration: 900
    // Past 1 early (the fading control at nothing), back to 0.4, then home.
    searchAnimationCurve: [0.1, 0.8, 0.15, 1.4, 0.25, 1.4, 0.35, 1.4, 0.4, 0.4, 0.55, 0.4, 0.75, 0.4, 0.9, 1.0, 1, 1]
    searchButton: Component {
        Rectangle {
            implicitWidth: 26
            implicitHeight: 26
        }
    }
    searchField: Component {
        ThemeSearchInput {
            objectName: "swingingInput"
            width: 200
            height: 20
            Component.onCompleted: bar.fieldsMade++
        }
    }
)";
        m_state.setShowSearch(false);
        KitScene scene(QSize(900, 40));
        QQuickItem *bar = showBarAlone(scene, members);
        QVERIFY(bar);

        m_state.setShowSearch(true);
        QPointer<QQuickItem> field = visualChild(bar, QStringLiteral("swingingInput"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QQuickItem *fieldSlot = field->parentItem();
        QTRY_COMPARE(fieldSlot->opacity(), 1.0);
        QCOMPARE(bar->property("fieldsMade").toInt(), 1);

        // The slot's opacity frame by frame: at nothing, then back above it.
        bool reachedNothing = false, swungBack = false;
        const QMetaObject::Connection watching = connect(&scene.window(), &QQuickWindow::afterAnimating, this, [&] {
            if (fieldSlot->opacity() <= 0)
                reachedNothing = true;
            else if (reachedNothing && fieldSlot->opacity() > 0.2)
                swungBack = true;
        });
        m_state.setShowSearch(false);
        QTRY_VERIFY(reachedNothing);
        QVERIFY(!field);
        QTRY_VERIFY(swungBack);
        QTRY_COMPARE(fieldSlot->opacity(), 0.0);
        disconnect(watching);
        QCOMPARE(bar->property("fieldsMade").toInt(), 1);
        QVERIFY(!visualChild(bar, QStringLiteral("swingingInput")));
    }

    // The contrast check reads texts as drawn, not as set: on a paper whose ink reads at 4.6:1 as
    // a colour, a thin small face that never reaches that ink reads below 4.5:1, a solid one at
    // about the colour's own ratio.
    void contrastIsReadAsDrawn()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

Rectangle {
    width: 300
    height: 80
    color: "#ebe1cd"
    Text { objectName: "thin"; x: 20; y: 10; text: "40 字 18 KB"; color: Qt.rgba(0.45, 0.376, 0.27, 1)
           font: ThemeFonts.withFallbacks("Noto Serif", ["Noto Serif CJK JP"], 9, Font.Light) }
    Text { objectName: "solid"; x: 20; y: 40; text: "40 字 18 KB"; color: Qt.rgba(0.45, 0.376, 0.27, 1)
           font.family: "Inter"; font.pixelSize: 16; font.weight: Font.Bold }
}
)";
        KitScene scene(QSize(300, 80));
        QQuickItem *root = scene.make(qml);
        QVERIFY(root && scene.show());
        const double set = contrast::ratio(QColor::fromRgbF(0.45f, 0.376f, 0.27f), QColor(0xeb, 0xe1, 0xcd));
        QVERIFY(set > 4.5);
        QHash<QString, double> read;
        for (const contrast::Reading &reading : contrast::Probe(&scene.window()).read(root))
            read.insert(reading.item->objectName(), reading.ratio);
        QCOMPARE(read.size(), 2);
        QVERIFY2(read.value(QStringLiteral("thin")) < 4.5,
                 qPrintable(QStringLiteral("the thin face reads %1:1").arg(read.value(QStringLiteral("thin")))));
        QVERIFY2(std::abs(read.value(QStringLiteral("solid")) - set) < 0.25,
                 qPrintable(QStringLiteral("the solid face reads %1:1, its colour %2:1")
                                .arg(read.value(QStringLiteral("solid")))
                                .arg(set)));
    }

    // A family's card may cut its drawing to its bounds with `clip: true`; the kit's names leave
    // Item.clip and Item.scale to it.
    void aCardsOwnClipClips()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeClipHistoryView {
    width: 800
    height: 220
    ThemeClipCollectionView {
        itemIdentifier: "ClippingClipItem"
        card: Component {
            ThemeClipCard {
                objectName: "clippingCard"
                clip: true
                scale: 1.0
                Rectangle {
                    objectName: "overflow"
                    x: -20
                    y: -20
                    width: parent.width + 40
                    height: parent.height + 40
                    color: "red"
                }
            }
        }
    }
}
)";
        setSettings(QStringLiteral("default"), QStringLiteral("light"));
        KitScene scene(QSize(800, 220));
        QQuickItem *clippingStrip = scene.showStrip(qml, QStringLiteral("ClippingClipItem"));
        QVERIFY(clippingStrip);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = theme::cardAt(clippingStrip, 0)));
        QCOMPARE(card->objectName(), QStringLiteral("clippingCard"));
        QVERIFY(card->clip());
        QVERIFY(card->property("clipRecord").value<ClipRecord>().uuid.startsWith(QLatin1Char('C')));
        QVERIFY(theme::item(card, QStringLiteral("overflow"))->isVisible());

        const QRectF shown = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        const QImage grab = scene.grabShowing(shown.center().toPoint(), Qt::red);
        QVERIFY(!grab.isNull());
        const QPoint above(qRound(shown.center().x()), qRound(shown.top()) - 10);
        QVERIFY2(above.y() >= 0, "the strip leaves room above the card");
        QCOMPARE(grab.pixelColor(above), QColor(Qt::white));
    }

    // A strip that cuts its cards only at its ends: a card grown by 1.05 shows whole above and
    // below its cell, and a card reaching past the strip's end is cut cardEndInset in from it;
    // the strip that cuts all round cuts the grown card at its top.
    void stripCutsCardsOnlyAtItsEnds()
    {
        KIT_CHECK();
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeClipHistoryView {
    width: 800
    height: 230
    ThemeClipCollectionView {
        itemIdentifier: "EndsClipItem"
        clipsCardEnds: true
        cardEndInset: 10
        card: Component {
            ThemeClipCard {
                scale: 1.05
                Rectangle {
                    anchors.fill: parent
                    color: "red"
                }
            }
        }
    }
}
)";
        setSettings(QStringLiteral("default"), QStringLiteral("light"));
        KitScene scene(QSize(800, 230));
        QQuickItem *endsStrip = scene.showStrip(qml, QStringLiteral("EndsClipItem"));
        QVERIFY(endsStrip);
        QQuickItem *first = nullptr;
        QQuickItem *last = nullptr;
        // Cells of 210 from 16, 226 apart: the fourth runs past the window's right edge.
        QTRY_VERIFY((first = theme::cellAt(endsStrip, 0)) && (last = theme::cellAt(endsStrip, 3)));
        const QRectF cell = first->mapRectToScene(QRectF(0, 0, first->width(), first->height()));
        QCOMPARE(cell.top(), 16.0);
        QVERIFY(last->mapToScene(QPointF(0, 0)).x() < 790);

        QImage grab = scene.grabShowing(cell.center().toPoint(), Qt::red);
        QVERIFY(!grab.isNull());
        // Grown by 1.05 about its centre: about 5 above and below the cell.
        const int x = qRound(cell.center().x());
        QCOMPARE(grab.pixelColor(x, qRound(cell.top()) - 3), QColor(Qt::red));
        QCOMPARE(grab.pixelColor(x, qRound(cell.bottom()) + 3), QColor(Qt::red));
        // The cut lies 10 in from the strip's right end, the window's edge.
        const int y = qRound(cell.center().y());
        QCOMPARE(grab.pixelColor(785, y), QColor(Qt::red));
        QCOMPARE(grab.pixelColor(793, y), QColor(Qt::white));
        QCOMPARE(grab.pixelColor(798, y), QColor(Qt::white));

        // Cut all round, the grown card loses what reaches above its strip.
        auto *collection = scene.root()->property("collection").value<QQuickItem *>();
        QVERIFY(collection);
        QVERIFY(collection->setProperty("clipsCardEnds", false));
        grab = scene.grabShowing(QPoint(x, qRound(cell.top()) - 3), Qt::white);
        QVERIFY(!grab.isNull());
        QCOMPARE(grab.pixelColor(793, y), QColor(Qt::red));
    }
};

QTEST_MAIN(FamilyConformanceTest)
#include "tst_family_conformance.moc"
