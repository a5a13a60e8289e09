// The default family in the pop-up panel, as the root view shows it, on a real X display and
// driven by real pointer and key input: the strip of default cards, the control bar and the
// container.
#include "common/PanelFixtures.h"

#include "common/Contrast.h"
#include "core/AppNotifications.h"
#include "core/Settings/SettingsManager.h"
#include "features/ThemeShared/FolderPillViewModel.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QClipboard>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QtTest>

#include <X11/keysym.h>

using namespace theme;

namespace {

const char *const kStrip = "DefaultSystemClipItem";

void setTheme(const QString &identifier)
{
    SettingsManager::shared().update([&](AppSettings &settings) { settings.uiTheme = identifier; });
    AppStateForeign::instance()->setUiTheme(identifier);
}

} // namespace

class DefaultPanelTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    QList<ClipRecord> m_clips; // newest first

    QQuickItem *list() const { return inPanel(kStrip); }

    QQuickItem *card(int row) const
    {
        QQuickItem *item = theme::cellAt(list(), row);
        return item ? theme::item(item, QStringLiteral("defaultSystemClipCard")) : nullptr;
    }

private slots:
    void initTestCase()
    {
        theme::startSession(m_state);
        setTheme(QStringLiteral("default"));

        ClipRecord file = theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")});
        ClipRecord image = theme::imageClip();
        ClipRecord text = theme::textClip(QStringLiteral("Meeting moved to Thursday"), QStringLiteral("Mail"));
        text.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64), Qt::darkGreen).toBase64());
        ClipRecord code = theme::textClip(QStringLiteral("print(42)"), QStringLiteral("Terminal"));
        m_clips = theme::storeOldestFirst({file, image, text, code});

        QVERIFY(theme::setUpPanel());
        QVERIFY(inPanel("DefaultSystemThemeView"));
        QVERIFY(list());
    }

    void init() { theme::beginPanelCase(m_state, kStrip, m_clips.size()); }

    void cleanup() { theme::endPanelCase(m_state); }

    void cleanupTestCase() { theme::endSession(); }

    // The strip draws a default card for each clip, newest first, in the panel's container.
    void stripShowsDefaultCards()
    {
        for (int row = 0; row < m_clips.size(); ++row) {
            QQuickItem *shown = nullptr;
            QTRY_VERIFY((shown = card(row)));
            QCOMPARE(shown->property("clipRecord").value<ClipRecord>().uuid, m_clips[row].uuid);
            QCOMPARE(shown->width(), 210.0);
            QCOMPARE(shown->height(), 198.0);
        }
        QCOMPARE(theme::item(card(0), QStringLiteral("cardSourceName"))->property("text").toString(),
                 QStringLiteral("Terminal"));
        QVERIFY(theme::item(card(1), QStringLiteral("cardSourceIcon"))->property("hasImage").toBool());
        QVERIFY(theme::item(card(2), QStringLiteral("cardImage"))->isVisible());
        QVERIFY(theme::item(card(3), QStringLiteral("cardFiles"))->isVisible());
        QCOMPARE(theme::item(card(3), QStringLiteral("cardBadge"))->property("text").toString(),
                 QStringLiteral("2 files"));
    }

    // The shared card behaviour reaches through the card: the pointer over it hovers it, a
    // click selects it.
    void pointerHoversAndClickSelects()
    {
        QTRY_VERIFY(card(1));
        FakeInput::moveTo(screenCentreOf(card(1)));
        QTRY_VERIFY(card(1)->property("isHoveringCard").toBool());
        QTRY_COMPARE(qRound(card(1)->scale() * 1000), 1010);

        click(card(1));
        QTRY_COMPARE(m_state.selectedClipIds(), QStringList{m_clips[1].uuid});
        QTRY_VERIFY(card(1)->property("isSelected").toBool());
        QVERIFY(!card(0)->property("isSelected").toBool());
        QTRY_COMPARE(qRound(card(1)->scale() * 1000), 1030);
    }

    void copyButtonCopiesAndMarksTheClip()
    {
        QTRY_VERIFY(card(0));
        QQuickItem *button = theme::item(card(0), QStringLiteral("cardCopyButton"));
        click(button);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("print(42)"));
        QVERIFY(card(0)->property("copied").toBool());
        QVERIFY(!card(1)->property("copied").toBool());
        // The copy button leaves the keyboard with the strip and selects nothing.
        QCOMPARE(panel()->activeFocusItem(), list());
        QTRY_VERIFY(!card(0)->property("copied").toBool());
    }

    void searchOpensWithTheCaretInIt()
    {
        QQuickItem *button = inPanel("searchButton");
        QVERIFY(button);
        click(button);
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")));
        QTRY_VERIFY(input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QVERIFY(inPanel("searchPrompt")->isVisible());
        QTRY_COMPARE(inPanel("searchGroup")->width(), 300.0);

        FakeInput::key(XK_a);
        FakeInput::key(XK_b);
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("ab"));
        QVERIFY(!inPanel("searchPrompt")->isVisible());
    }

    // The prompt and the query read at 4.5:1 or better on the capsule as drawn, in both schemes
    // (white on the light panel's veiled grey read at about 2:1).
    void searchTextReadsInBothSchemes()
    {
        for (const bool dark : {false, true}) {
            setScheme(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            m_state.setShowSearch(true);
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
            QQuickItem *prompt = inPanel("searchPrompt");
            // The field fades in; its colours are read once it is fully drawn.
            QTRY_COMPARE(inPanel("searchField")->opacity(), 1.0);
            for (const bool typed : {false, true}) {
                if (typed) {
                    FakeInput::key(XK_w);
                    QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("w"));
                }
                QVERIFY(theme::waitForFrame(panel()));
                const QImage shown = panel()->grabWindow();
                // The ground right of the text, inside the capsule.
                const QPointF inside = input->mapToScene(QPointF(input->width() - 4, input->height() / 2));
                const QColor ground = shown.pixelColor((inside * shown.devicePixelRatio()).toPoint());
                QQuickItem *text = typed ? input : prompt;
                const QColor ink = text->property("color").value<QColor>();
                const double ratio = contrast::ratio(ink, ground);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1, %2 scheme: %3 on %4 at %5:1")
                                                      .arg(typed ? "query" : "prompt", dark ? "dark" : "light",
                                                           ink.name(QColor::HexArgb), ground.name())
                                                      .arg(ratio, 0, 'f', 2)));
            }
            theme::closeSearch(m_state, true, "searchClearButton", m_clips.size(), kStrip);
        }
        setScheme(QStringLiteral("system"));
    }

    void escapeOrClearClosesTheSearch_data() { addSearchCloseRows("clear button"); }

    void escapeOrClearClosesTheSearch()
    {
        QFETCH(bool, escape);
        m_state.setShowSearch(true);
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        FakeInput::key(XK_q);
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("q"));
        // No clip holds a "q".
        QTRY_COMPARE(m_state.clips().size(), 0);

        // The panel stays, the list reloads unfiltered and the strip has the keyboard again.
        theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
    }

    void withoutFoldersOnlyAllShowsSelected()
    {
        QTRY_VERIFY(inPanel("allFolderPill"));
        QCOMPARE(inPanel("allFolderPill")->property("name").toString(), QStringLiteral("All"));
        auto *look = inPanel("allFolderPill")->findChild<FolderPillViewModel *>();
        QVERIFY(look);
        QVERIFY(look->isSelected());
        QVERIFY(!look->showsCount());
        QVERIFY(!inPanel("folderPill"));
    }

    // The container frames the content to the metrics' sum: 270 with the default metrics, and
    // that of a theme whose own family is not built yet with its metrics.
    void containerHeightFollowsTheMetrics()
    {
        QQuickItem *container = inPanel("DefaultSystemThemeView");
        QCOMPARE(container->height(), 270.0);
        QCOMPARE(inPanel("DefaultSystemControlBarView")->y(), 12.0);
        QCOMPARE(inPanel("DefaultSystemControlBarView")->height(), 28.0);
        QCOMPARE(WindowManager::panelHeight(), 270);

        const QString other = theme::themeOnlyTheDefaultFamilyDraws();
        if (other.isEmpty())
            QSKIP("every family whose metrics differ from the default's is built");
        const qreal otherHeight = ThemeFamilies::find(other)->makeMetrics()->contentHeight();
        setTheme(other);
        // The view is made anew; the one it replaces may linger until it is deleted.
        QTRY_VERIFY(theme::themeView() && theme::themeView() != container);
        container = theme::themeView();
        QCOMPARE(container->objectName(), QStringLiteral("DefaultSystemThemeView"));
        QTRY_COMPARE(container->height(), otherHeight);
        QCOMPARE(WindowManager::panelHeight(), qRound(otherHeight));
        setTheme(QStringLiteral("default"));
        QTRY_COMPARE(theme::themeView()->height(), 270.0);
    }

    // A card scrolled to the panel's side is cut inside the panel's 1-wide outline, never past
    // the panel; above and below, a grown card shows whole.
    void cardsAreCutInsideThePanelsOutline()
    {
        QQuickItem *cut = inPanel("cardEndCut");
        QVERIFY(cut);
        QVERIFY(cut->clip());
        const QRectF shown = cut->mapRectToItem(panel()->contentItem(), QRectF(0, 0, cut->width(), cut->height()));
        QCOMPARE(shown.left(), 1.0);
        QCOMPARE(shown.right(), panel()->width() - 1.0);
        QVERIFY(shown.top() < 0 && shown.bottom() > panel()->height());
        QVERIFY(!list()->clip());
    }

    // A frosted fill, with a 30 % black veil in the light scheme only; rounded and translucent
    // where a compositor shows it, else opaque and square like the window.
    void backdropFollowsTheScheme()
    {
        QQuickItem *backdrop = inPanel("containerBackdrop");
        QQuickItem *veil = inPanel("containerVeil");
        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        QCOMPARE(backdrop->property("radius").toReal(), compositing ? 20.0 : 0.0);
        QCOMPARE(inPanel("containerBorder")->property("radius").toReal(), compositing ? 20.0 : 0.0);
        QCOMPARE(QQmlProperty::read(inPanel("containerBorder"), QStringLiteral("border.width")).toReal(), 1.0);
        QCOMPARE(QQmlProperty::read(inPanel("containerBorder"), QStringLiteral("border.color")).value<QColor>(),
                 QColor::fromRgbF(1, 1, 1, 0.2));
        QCOMPARE(backdrop->property("color").value<QColor>().alphaF() < 1.0f, compositing);

        setScheme(QStringLiteral("light"));
        QTRY_COMPARE(veil->opacity(), 0.3);
        QCOMPARE(veil->property("color").value<QColor>(), QColor(Qt::black));
        setScheme(QStringLiteral("dark"));
        QTRY_COMPARE(veil->opacity(), 0.0);
        setScheme(QStringLiteral("system"));
    }
};

QTEST_MAIN(DefaultPanelTest)
#include "tst_default_panel.moc"
