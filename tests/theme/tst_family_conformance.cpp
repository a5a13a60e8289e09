// Every built theme family in the pop-up panel, as the root view shows it, on a real X display
// and driven by real keys and clicks, in both colour schemes: what the kit promises whatever a
// family draws. Also the strip's faults that showed only under other metrics (cells off their
// layout, a theme switch that kept the old strip) and a family card's own `clip: true`.
#include "PanelFixtures.h"
#include "strip/StripFixtures.h"

#include "core/Theme/ThemeFamilies.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"
#include "features/ThemeShared/ThemeControlBarActions.h"
#include "features/ThemeShared/ThemeMetrics.h"
#include "windows/UiEngine.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickView>
#include <QtTest>

#include <X11/keysym.h>

namespace {

// The families this test drives: one row per family ThemeFamilies lists as built, as its view
// prefix and a theme identifier it draws. A family adds its row here when it is built.
struct FamilyRow {
    const char *prefix;
    const char *identifier;
};
const FamilyRow kFamilies[] = {
    {"DefaultSystem", "default"},
    {"ClassicMac", "classicmac"},
    {"Glassmorphism", "glassmorphism"},
    {"Brutalism", "brutalism"},
    {"Coquette", "coquette"},
    {"Cyberpunk", "cyberpunk"},
};

constexpr int kClipCount = 80;

using theme::cardOf;
using theme::panel;
using theme::setSettings;
using theme::visualChild;

QString numbered(int i)
{
    return QStringLiteral("C") + QString::number(i).rightJustified(3, QLatin1Char('0'));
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

    // The kit's motion a family card mixes its looks with.
    static QObject *motionOf(QQuickItem *card)
    {
        for (QObject *child : card->findChildren<QObject *>()) {
            if (QLatin1String(child->metaObject()->className()).startsWith(QLatin1String("ThemeCardMotion")))
                return child;
        }
        return nullptr;
    }

    static QRectF inStrip(QQuickItem *item)
    {
        return item->mapRectToItem(strip(), QRectF(0, 0, item->width(), item->height()));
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
        qreal last = -1e9;
        int still = 0;
        (void)QTest::qWaitFor(
            [&] {
                const qreal now = strip()->property("contentX").toReal();
                still = qFuzzyCompare(now + 1, last + 1) ? still + 1 : 0;
                last = now;
                QTest::qWait(60);
                return still >= 3;
            },
            10000);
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
        WindowManager::shared().show();
        QTRY_VERIFY(panel()->isVisible());
        QTRY_VERIFY(panel()->isActive());
        QTRY_COMPARE(panel()->activeFocusItem(), strip());
        QTRY_VERIFY(m_state.clips().size() >= 30);
        QTRY_VERIFY(cell(0));
        // A strip just made (after a switch of family) lays its cards out when it is next drawn:
        // until then a card's controls may not be where they will be clicked.
        QVERIFY(theme::waitForFrame(panel()));
    }

    void showFamily()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, scheme);
        show(identifier, identifier, scheme);
    }

    static void addFamilyRows()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("scheme");
        for (const FamilyRow &family : kFamilies) {
            for (const char *scheme : {"light", "dark"}) {
                QTest::addRow("%s %s", family.prefix, scheme)
                    << QString::fromLatin1(family.identifier) << QString::fromLatin1(scheme);
            }
        }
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
    }

    void init()
    {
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

    void cleanupTestCase()
    {
        QThreadPool::globalInstance()->waitForDone();
    }

    // The rows above are exactly the families that are built.
    void everyBuiltFamilyHasARow()
    {
        QStringList rows;
        for (const FamilyRow &family : kFamilies)
            rows.append(QString::fromLatin1(family.prefix));
        QStringList built;
        for (const ThemeFamilies::Family &family : ThemeFamilies::built())
            built.append(family.prefix);
        // In any order: each family's row goes in without regard to the others.
        rows.sort();
        built.sort();
        QCOMPARE(rows, built);
        for (const FamilyRow &family : kFamilies)
            QCOMPARE(ThemeFamilies::drawingPrefixFor(QString::fromLatin1(family.identifier)),
                     QString::fromLatin1(family.prefix));
    }

    void layoutFollowsTheMetrics_data() { addFamilyRows(); }
    void layoutFollowsTheMetrics()
    {
        showFamily();
        ThemeMetrics &metrics = *ThemeMetrics::instance();
        QFETCH(QString, identifier);
        QCOMPARE(view()->objectName(),
                 ThemeFamilies::viewName(ThemeFamilies::drawingPrefixFor(identifier)));

        QQuickItem *container = slot("container");
        QCOMPARE(container->height(), metrics.contentHeight());
        QCOMPARE(qRound(metrics.contentHeight()), WindowManager::panelHeight());
        QCOMPARE(view()->height(), metrics.contentHeight());

        // The bar and the strip lie in the container's content item: the container itself, or
        // the part a family's own chrome (a title bar) leaves, at the metrics' full height.
        QQuickItem *content = container->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);
        QCOMPARE(content->height(), metrics.contentHeight());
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
        const QRectF stripInContent = strip()->mapRectToItem(content, QRectF(0, 0, strip()->width(), strip()->height()));
        QCOMPARE(stripInContent.top(), metrics.windowTopPadding() + metrics.controlBarHeight() + metrics.collectionInsetTop());
        QCOMPARE(stripInContent.height(), metrics.cardSize().height());
        QCOMPARE(stripInContent.bottom() + metrics.collectionInsetBottom(), content->height());
    }

    void everyCellIsExactlyTheCardSize_data() { addFamilyRows(); }
    void everyCellIsExactlyTheCardSize()
    {
        showFamily();
        const QSizeF size = cardSize();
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
        QObject *motion = motionOf(card);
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

    // The card's copy button copies the clip and marks it for 1.5 s, and leaves the keyboard.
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
        QTest::qWait(50);
        QElapsedTimer clock;
        clock.start();
        FakeInput::click(centre);
        QTRY_VERIFY(card->property("copied").toBool());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip number 2"));
        QVERIFY(!cardOf(cell(1))->property("copied").toBool());
        QCOMPARE(panel()->activeFocusItem(), strip());
        QTRY_VERIFY_WITH_TIMEOUT(!card->property("copied").toBool(), 5000);
        QVERIFY2(clock.elapsed() >= 1490, qPrintable(QString::number(clock.elapsed())));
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
            if (!QTest::qWaitFor([this] { return !m_state.isLoading() && m_state.clips().size() >= 30; }, 5000))
                return false;
            const int before = selectedRow();
            if (!typeKey(XK_Right))
                return false;
            return QTest::qWaitFor([this, before] { return selectedRow() == before + 1; }, 5000);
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

        const FolderWithCount created = *std::find_if(m_state.folders().cbegin(), m_state.folders().cend(),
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
        QVERIFY(typeKey(XK_Return));
        QTRY_VERIFY(!dialogShows("deleteFolderDialog"));
        QTRY_VERIFY(m_state.folders().isEmpty());
        QVERIFY2(rightMoves(), "after Delete Folder");
    }

    // The default family under each theme's metrics: cells follow the metrics' card size, so the
    // selection stays in view however far the arrows go.
    void defaultFamilyUnderEveryMetricSet_data()
    {
        QTest::addColumn<QString>("metrics");
        for (const QString &identifier : SettingsManager::themeIdentifiers())
            QTest::newRow(qPrintable(identifier)) << identifier;
    }
    void defaultFamilyUnderEveryMetricSet()
    {
        QFETCH(QString, metrics);
        // An identifier no family draws shows the default family; the metrics come from the settings.
        show(QStringLiteral("metrics of ") + metrics, metrics, QStringLiteral("light"));
        QCOMPARE(view()->objectName(), QStringLiteral("DefaultSystemThemeView"));
        QCOMPARE(QSizeF(cell(0)->width(), cell(0)->height()), cardSize());
        arrowRunsKeepTheSelectionInView();
    }

    // A switch between two identifiers of one family makes the strip anew, at the new size.
    void switchWithinAFamilyRemakesTheStrip()
    {
        show(QStringLiteral("default"), QStringLiteral("default"), QStringLiteral("light"));
        QCOMPARE(cell(0)->width(), 210.0);
        setSettings(QStringLiteral("classicmac"), QStringLiteral("light"));
        // The settings alone leave the shown strip as it was made.
        QCOMPARE(cell(0)->width(), 210.0);
        m_state.setUiTheme(QStringLiteral("vaporwave"));
        QTRY_VERIFY(cell(0) && cell(0)->width() == 200.0);
        QCOMPARE(cell(0)->height(), 180.0);
        QCOMPARE(coordinator()->cardSize(), QSizeF(200, 180));
        QCOMPARE(panel()->activeFocusItem(), strip());
        QVERIFY(typeKey(XK_Right));
        QTRY_COMPARE(selectedRow(), 1);
    }

    // A family's label for a folder only changes what its pill shows: the pill's menu and drop
    // still work on the stored name.
    void pillLabelsAreForDisplayOnly()
    {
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
        m_state.setShowFolderRename(false);
        m_state.setFolderToRenameName(QString());
        m_state.setFolderToRenameId(std::nullopt);
        m_state.setFolders(before);
    }

    // A pill settles (from then on its family animates its look) only once it holds its folder,
    // so a new pill starts at its own look.
    void pillSettlesHoldingItsFolder()
    {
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

    // A bar with a cross-fade keeps the leaving control, fading and taking no input, until the
    // fade ends; a search opened again while its field still fades out gives that field the
    // keyboard again.
    void searchSwapCrossFades()
    {
        const char *qml = R"(
import QtQuick
import Quellbox

ThemeControlBar {
    width: 900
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
    folderPill: Component {
        ThemeFolderPill {
            implicitWidth: 40
            implicitHeight: 20
        }
    }
}
)";
        m_state.setShowSearch(false);
        QQuickView window(UiEngine::shared(), nullptr);
        window.resize(900, 40);
        QQmlComponent component(UiEngine::shared());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_family_conformance/Fade.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> root(component.create());
        auto *bar = qobject_cast<QQuickItem *>(root.get());
        bar->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPointer<QQuickItem> button = visualChild(bar, QStringLiteral("fadingButton"));
        QVERIFY(button);
        // The button's slot stays while the button comes and goes.
        QQuickItem *buttonSlot = button->parentItem();
        QCOMPARE(buttonSlot->opacity(), 1.0);
        // The slot's opacity at each animation step while the leaving button still exists. Steps,
        // not wall-clock time: the animation clock of an unsynchronised window may run ahead.
        QList<qreal> fading;
        const QMetaObject::Connection recording = connect(&window, &QQuickWindow::afterAnimating, this, [&] {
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
        QVERIFY(std::any_of(fading.cbegin(), fading.cend(), [](qreal opacity) { return opacity > 0.1 && opacity < 0.9; }));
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

    // A family's card may cut its drawing to its bounds with `clip: true`; the kit's names leave
    // Item.clip and Item.scale to it.
    void aCardsOwnClipClips()
    {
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
        QQuickView window(UiEngine::shared(), nullptr);
        window.setColor(Qt::white);
        window.resize(800, 220);
        QQmlComponent component(UiEngine::shared());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_family_conformance/Clipping.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY(root);
        auto *history = qobject_cast<QQuickItem *>(root.get());
        history->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *clippingStrip = theme::item(history, QStringLiteral("ClippingClipItem"));
        QVERIFY(clippingStrip);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = theme::cardAt(clippingStrip, 0)));
        QCOMPARE(card->objectName(), QStringLiteral("clippingCard"));
        QVERIFY(card->clip());
        QVERIFY(card->property("clipRecord").value<ClipRecord>().uuid.startsWith(QLatin1Char('C')));
        QVERIFY(theme::item(card, QStringLiteral("overflow"))->isVisible());

        const QRectF shown = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        QImage grab;
        QTRY_VERIFY(!(grab = window.grabWindow()).isNull() && grab.pixelColor(shown.center().toPoint()) == QColor(Qt::red));
        const QPoint above(qRound(shown.center().x()), qRound(shown.top()) - 10);
        QVERIFY2(above.y() >= 0, "the strip leaves room above the card");
        QCOMPARE(grab.pixelColor(above), QColor(Qt::white));
    }
};

QTEST_MAIN(FamilyConformanceTest)
#include "tst_family_conformance.moc"
