// The Glassmorphism family as the screen shows it (Xvfb, OpenGL), light and dark: its card,
// pills and container drawn over fixed opaque backdrops and probed pixel by pixel, and the
// family in the pop-up panel, driven by real pointer and key input. Built twice, without and
// with a compositor; with one only what compositing changes runs again (the container and the
// panel's corners).
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <X11/keysym.h>

using namespace theme;

namespace {

// What the cards and pills are drawn over: a mid grey, so white rims and tints show.
const QColor kBackdrop(96, 96, 96);

const QString kFamily = QStringLiteral("glassmorphism");

const char *const kStrip = "GlassmorphismClipItem";

} // namespace

class GlassmorphismTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    GlassmorphismTest() : FamilySceneTest(kFamily, kBackdrop, kStrip) {}

private:
    bool showCard()
    {
        return show(R"(GlassmorphismClipCard { objectName: "card"; x: 60; y: 50; width: 220; height: 200 })");
    }

private slots:
    void initTestCase() { startPillFamily("GlassmorphismThemeView"); }

    // The glass of each state at the card's centre, over the grey backdrop: the shadow (black
    // at 0.1) and, when selected, the blue glow (0.3) show through the plate (white at 0.1) and
    // the tint (0.1, selected 0.3); the scale is 1, 1.01 under the pointer, 1.03 selected.
    void cardStates_data() { theme::addCardStateRows(1.01, 1.03); }
    void cardStates()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QVERIFY(showCard());
        QVERIFY(showFromOtherEnd(theme::textClip(QStringLiteral("glass"), QStringLiteral("Notes")), selected, hovered));
        waitForLook(scale);

        QColor glass = over(QColor::fromRgbF(0, 0, 0, 0.1f), kBackdrop);
        if (selected)
            glass = over(withAlpha(SystemColors::color(SystemColors::Name::Blue, dark()), 0.3), glass);
        // White glass, dark in the dark scheme.
        const auto pane = [&](qreal alpha) { return dark() ? QColor::fromRgbF(0, 0, 0, float(alpha)) : white(alpha); };
        glass = over(pane(selected ? 0.3 : 0.1), over(pane(0.1), glass));
        QVERIFY2(m_shown->probe().matches(card(), {160, 110}, glass, 4), qPrintable(m_shown->probe().message()));
        QCOMPARE(cardPart("cardGlow")->isVisible(), selected);
    }

    // The rim straddles the edge: 1 point idle (half a pixel outside), 2 selected (a whole
    // one), brighter at the top-leading corner than at the bottom-trailing one; the blue glow
    // shows only round the selected card.
    void cardRimAndGlow_data() { theme::addSchemeRows(); }
    void cardRimAndGlow()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        // How much brighter the pixel just outside the edge is than one 4 points out.
        const auto rimLift = [this](QPointF edge, QPointF outwards) {
            return luma(at(card(), edge + outwards * 0.5)) - luma(at(card(), edge + outwards * 4));
        };
        const QPointF leftEdge(0, 30), rightEdge(220, 170);

        showClip(theme::textClip(QStringLiteral("rim")));
        waitForLook(1.0);
        QCOMPARE(cardPart("cardRim")->property("strokeWidth").toReal(), 1.0);
        const int idleLift = rimLift(leftEdge, {-1, 0});
        QVERIFY2(idleLift > 15 && idleLift < 70, qPrintable(QString::number(idleLift)));
        const QColor idleBeside = at(card(), {-3, 100});
        QVERIFY2(std::abs(idleBeside.blue() - idleBeside.red()) <= 3, qPrintable(describe(idleBeside)));

        card()->setProperty("isSelected", true);
        waitForLook(1.03);
        QCOMPARE(cardPart("cardRim")->property("strokeWidth").toReal(), 2.0);
        const int selectedLift = rimLift(leftEdge, {-1, 0});
        QVERIFY2(selectedLift > idleLift + 15, qPrintable(QStringLiteral("%1 / %2").arg(selectedLift).arg(idleLift)));
        const int trailingLift = rimLift(rightEdge, {1, 0});
        QVERIFY2(selectedLift > trailingLift + 15,
                 qPrintable(QStringLiteral("%1 / %2").arg(selectedLift).arg(trailingLift)));
        const QColor selectedBeside = at(card(), {-3, 100});
        QVERIFY2(selectedBeside.blue() > selectedBeside.red() + 10, qPrintable(describe(selectedBeside)));
    }

    // The header: the icon only when it decodes (nothing in its place otherwise), the name
    // (or the kind upper-cased) in the primary colour at 0.8, one line, and the copy button at
    // the trailing edge.
    void cardHeader_data() { theme::addCardHeaderRows(); }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        const auto [label, sourceIcon, name, icon] = showHeaderRow([this] { return showCard(); });
        QVERIFY(label);
        QQuickItem *button = cardPart("cardCopyButton");
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), icon ? 12.0 + 16 + 8 : 12.0);
        const QColor expected = dark() ? white(0.68) : QColor::fromRgbF(0, 0, 0, 0.68f);
        const QColor colour = label->property("color").value<QColor>();
        QVERIFY2(closeColors(colour, expected), qPrintable(describe(colour)));
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.pixelSize")).toInt(), 13);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.weight")).toInt(), int(QFont::DemiBold));
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("truncated").toBool(), name.size() > 30);
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)).x(), 220.0 - 12);
        QCOMPARE(button->mapToItem(card(), QPointF()).y(), 12.0);
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // The body: the first 300 characters of a text in the primary colour at 0.75; pictures and
    // files inset by 12, a spinner while a picture is missing; the badge with its suffix in the
    // primary colour at 0.75 on a capsule white at 0.85 (dark in the dark scheme).
    void cardBody()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        showClip(longTextClip());
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), QString(300, QLatin1Char('a')));
        QVERIFY(closeColors(shown->property("color").value<QColor>(), primary(0.75)));
        QCOMPARE(QQmlProperty::read(shown, QStringLiteral("font.pixelSize")).toInt(), 14);
        QCOMPARE(shown->mapToItem(card(), QPointF()).x(), 12.0);
        QCOMPARE(shown->width(), 220.0 - 24);
        QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), QStringLiteral("301 chars"));
        QQuickItem *badge = cardPart("cardBadge");
        QCOMPARE(badge->mapToItem(card(), QPointF(0, badge->height())), QPointF(12, 200 - 12));
        QVERIFY(closeColors(cardPart("cardBadgeText")->property("color").value<QColor>(), primary(0.75)));
        QVERIFY(closeColors(badge->property("color").value<QColor>(),
                            dark() ? QColor::fromRgbF(0, 0, 0, 0.85f) : white(0.85)));

        QVERIFY(showsPicture(12, 8));
        QVERIFY(showsWhilePictureMissing());
        QVERIFY(showsFiles(12));
    }

    // A text longer than the card shows whole lines above the translucent badge, the last
    // ending in "…"; none shows through the badge.
    void longTextEndsAboveTheBadge()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        theme::verifyLongTextEndsAboveBadge(m_shown->probe(), card(), [&](const ClipRecord &clip) {
            showClip(clip);
            waitForLook(1.0);
            return !QTest::currentTestFailed();
        });
    }

    // While the clip is marked copied the button is a green checkmark on white at 0.8; then
    // "doc.on.doc" in the primary colour at 0.5 on nothing again.
    void copyMark_data() { theme::addSchemeRows(); }
    void copyMark()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        theme::holdCopyMarks();
        QVERIFY(showCard());
        showClip(theme::textClip(QStringLiteral("copy me")));
        waitForLook(1.0);
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *symbol = cardPart("cardCopySymbol");
        QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(26, 26));
        const QPointF beside(3, 13); // inside the disc, clear of the symbol
        const QColor bare = at(button, beside);
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QVERIFY(closeColors(symbol->property("color").value<QColor>(), primary(0.5)));

        const auto press = [&] { theme::pressAtCentre(m_shown->window(), button); };
        press();
        QVERIFY(card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("checkmark"));
        QCOMPARE(symbol->property("color").value<QColor>(), SystemColors::color(SystemColors::Name::Green, dark()));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(button, beside, over(white(0.8), bare), 4),
                 qPrintable(m_shown->probe().message()));

        theme::verifyKitTimerEndsCopyMark(card(), press);
        QTRY_VERIFY(!card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QVERIFY(closeColors(symbol->property("color").value<QColor>(), primary(0.5)));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(button, beside, bare, 2), qPrintable(m_shown->probe().message()));
    }

    // The pills over the grey backdrop: "All" selected (white at 0.4, black text, rim 2), the
    // others white at 0.15 (dark in the dark scheme) in the primary colour at 0.8, rim 1; a count only from 1 clip on;
    // a drag widens the rim of the folder it is over, never that of "All".
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(show(R"(GlassmorphismControlBarView { objectName: "bar"; y: 20; width: 900 })"));
        QQuickItem *bar = item("bar");
        QQuickItem *all = nullptr, *work = nullptr, *empty = nullptr;
        QTRY_VERIFY((all = theme::folderPill(bar, std::nullopt)) && (work = theme::folderPill(bar, m_workId)) &&
                    (empty = theme::folderPill(bar, m_emptyId)));
        QVERIFY(m_shown->probe().grab());
        const auto rim = [](QQuickItem *p) {
            return theme::item(p, QStringLiteral("folderPillRim"))->property("strokeWidth").toReal();
        };
        const auto nameColour = [](QQuickItem *p) {
            return theme::item(p, QStringLiteral("folderPillName"))->property("color").value<QColor>();
        };
        const auto count = [](QQuickItem *p) { return theme::item(p, QStringLiteral("folderPillCount")); };

        QCOMPARE(theme::item(all, QStringLiteral("folderPillName"))->property("text").toString(),
                 QStringLiteral("All"));
        QCOMPARE(rim(all), 2.0);
        QCOMPARE(nameColour(all), QColor(Qt::black));
        QVERIFY(!count(all)->isVisible());
        QCOMPARE(rim(work), 1.0);
        QVERIFY(closeColors(nameColour(work), primary(0.8)));
        QVERIFY(count(work)->isVisible());
        QCOMPARE(theme::item(work, QStringLiteral("folderPillCountText"))->property("text").toString(),
                 QStringLiteral("3"));
        QVERIFY(!count(empty)->isVisible());

        // The capsule's fill beside the name, over the pill's faint shadow.
        const QColor shaded = over(QColor::fromRgbF(0, 0, 0, 0.05f), kBackdrop);
        const QPointF beside(10, all->height() / 2);
        QVERIFY2(m_shown->probe().matches(all, beside, over(white(0.4), shaded), 4),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(work, beside,
                                          over(dark() ? QColor::fromRgbF(0, 0, 0, 0.15f) : white(0.15), shaded), 4),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(all->height() <= 36 && work->height() <= 36);

        m_state.setDragTargetFolderId(m_workId);
        QTRY_COMPARE(rim(work), 2.0);
        QCOMPARE(rim(empty), 1.0);
        QCOMPARE(rim(all), 2.0); // selected, not by the drag
        m_state.setSelectedFolderId(m_emptyId);
        QTRY_COMPARE(rim(empty), 2.0);
        QTRY_COMPARE(rim(all), 1.0);
        QCOMPARE(rim(work), 2.0);
        m_state.setDragTargetFolderId(std::nullopt);
        QTRY_COMPARE(rim(work), 1.0);
        QCOMPARE(nameColour(empty), QColor(Qt::black));
        QVERIFY(closeColors(nameColour(all), primary(0.8)));
    }

    // The blobs follow the box they light: in 800 × 300, 640 across at (160, 60), 480 at
    // (640, 240) and 400 at (400, 150), in their colours and blurs.
    void blobsFollowTheSize()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(show(R"(GlassmorphismBlobs { objectName: "blobs"; width: 800; height: 300 })", 800, 300));
        struct Blob {
            const char *name;
            qreal side;
            QPointF centre;
            QColor color;
            qreal blur;
        };
        const Blob blobs[] = {
            {"blob1", 640, {160, 60}, QColor::fromRgbF(0.4f, 0.2f, 0.9f, 0.4f), 60},
            {"blob2", 480, {640, 240}, QColor::fromRgbF(0.1f, 0.6f, 0.8f, 0.4f), 50},
            {"blob3", 400, {400, 150}, QColor::fromRgbF(0.9f, 0.3f, 0.5f, 0.3f), 40},
        };
        const QList<QQuickItem *> drawingOrder = item("blobs")->childItems();
        int previous = -1;
        for (const Blob &blob : blobs) {
            QQuickItem *disc = visualChild(item("blobs"), QString::fromLatin1(blob.name));
            QVERIFY2(disc, blob.name);
            QCOMPARE(QSizeF(disc->width(), disc->height()), QSizeF(blob.side, blob.side));
            QCOMPARE(QPointF(disc->x() + disc->width() / 2, disc->y() + disc->height() / 2), blob.centre);
            QVERIFY(closeColors(disc->property("color").value<QColor>(), blob.color));
            QCOMPARE(disc->property("blurRadius").toReal(), blob.blur);
            QVERIFY(disc->property("cropToParent").toBool());
            // Later blobs lie over earlier ones.
            QVERIFY(drawingOrder.indexOf(disc) > previous);
            previous = int(drawingOrder.indexOf(disc));
        }
    }

    // Two panels, one over a dark and one over a light desktop. With a compositor the corner
    // beyond the radius-24 outline shows the desktop (and the shadow) and the desktop shows
    // muted through the glass; without one the panel is opaque and square. Either way it is
    // 272 tall and lit by its blobs.
    void container_data() { theme::addSchemeRows(); }
    void container()
    {
        applyScheme();
        QVERIFY(show(R"(
            Rectangle { x: 0; y: 0; width: 860; height: 360; color: "#282828"
                GlassmorphismThemeContainer { objectName: "overDark"; x: 30; y: 40; width: 800 } }
            Rectangle { x: 0; y: 360; width: 860; height: 360; color: "#dcdcdc"
                GlassmorphismThemeContainer { objectName: "overLight"; x: 30; y: 40; width: 800 } })",
                     860, 720));
        QQuickItem *overDark = item("overDark");
        QQuickItem *overLight = item("overLight");
        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        QCOMPARE(overDark->height(), 272.0);
        QQuickItem *blobs = theme::item(overDark, QStringLiteral("containerBlobs"));
        QCOMPARE(QSizeF(blobs->width(), blobs->height()), QSizeF(800, 272));
        QQuickItem *violet = visualChild(blobs, QStringLiteral("blob1"));
        QCOMPARE(violet->width(), 640.0);
        QCOMPARE(violet->y() + violet->height() / 2, 0.2 * 272);

        const auto difference = [this, overDark, overLight](QPointF point) {
            const QColor a = at(overDark, point), b = at(overLight, point);
            return std::max(
                {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        };
        // Beside the outline at the corner; under the glass where the blobs are faint.
        const QPointF corner(1, 1), glass(770, 20), centre(400, 136);
        if (compositing) {
            // Beyond the outline only the desktop and the faint shadow: a dark and a light pixel.
            QVERIFY2(luma(at(overDark, corner)) <= 0x28 && luma(at(overDark, corner)) > 0x20,
                     qPrintable(describe(at(overDark, corner))));
            QVERIFY2(luma(at(overLight, corner)) <= 0xdc && luma(at(overLight, corner)) > 0xc8,
                     qPrintable(describe(at(overLight, corner))));
            QVERIFY2(difference(glass) >= 10 && difference(glass) <= 60,
                     qPrintable(QString::number(difference(glass))));
            QVERIFY2(difference(centre) >= 3, qPrintable(QString::number(difference(centre))));
        } else {
            QCOMPARE(difference(corner), 0);
            QVERIFY2(difference(glass) <= 1, qPrintable(QString::number(difference(glass))));
        }
        QCOMPARE(theme::item(overDark, QStringLiteral("containerShadow"))->isVisible(), compositing);
        const qreal radius = compositing ? 24 : 0;
        for (const char *name : {"containerBackground", "containerFrost", "containerRim"})
            QCOMPARE(theme::item(overDark, QString::fromLatin1(name))->property("radius").toReal(), radius);
        QCOMPARE(theme::item(overDark, QStringLiteral("containerFrost"))->property("blursBehind").toBool(),
                 compositing);

        // The blobs show through the frost: violet top-leading, teal bottom-trailing, pink in
        // the middle.
        const QColor topLeading = at(overDark, {160, 54});
        QVERIFY2(topLeading.blue() > topLeading.red() + 10 && topLeading.red() > topLeading.green(),
                 qPrintable(describe(topLeading)));
        const QColor bottomTrailing = at(overDark, {700, 250});
        QVERIFY2(bottomTrailing.blue() > bottomTrailing.red() + 10 &&
                     bottomTrailing.green() > bottomTrailing.red() + 10,
                 qPrintable(describe(bottomTrailing)));
        const QColor middle = at(overDark, centre);
        QVERIFY2(middle.red() > middle.green() + 10, qPrintable(describe(middle)));
    }

    // The glass button opens the capsule with the caret in it; typing filters; the close
    // symbol and Escape bring the button back and empty the query.
    void searchOpensAndCloses_data()
    {
        addSearchCloseRows("close symbol");
    }
    void searchOpensAndCloses()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, escape);
        theme::showPanel(kStrip);
        QTRY_COMPARE(m_state.clips().size(), 4);
        click(inPanel("searchButton"));
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QQuickItem *prompt = inPanel("searchPrompt");
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->property("text").toString(), QStringLiteral("Search..."));
        QVERIFY(closeColors(prompt->property("color").value<QColor>(),
                            SystemColors::color(SystemColors::Name::Placeholder, dark())));
        QVERIFY(!inPanel("searchButton"));
        QTRY_COMPARE(inPanel("searchGroup")->width(), 300.0);
        QVERIFY(inPanel("searchField")->height() <= 36);

        FakeInput::key(XK_g);
        FakeInput::key(XK_a);
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("ga"));
        QTRY_COMPARE(m_state.clips().size(), 1);
        QVERIFY(!prompt->isVisible());

        theme::closeSearch(m_state, escape, "searchClearButton", 4, kStrip);
    }

    // Buttons and pills leave the keyboard where it was: with the strip, or in the search
    // field; the bar is 36 high and nothing in it is taller.
    void clicksLeaveTheKeyboard()
    {
        ONLY_WITHOUT_COMPOSITOR();
        theme::showPanel(kStrip);
        QQuickItem *bar = inPanel("GlassmorphismControlBarView");
        QCOMPARE(bar->height(), 36.0);
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton", "allFolderPill"}) {
            QQuickItem *control = inPanel(name);
            QVERIFY2(control->height() <= 36, name);
            QCOMPARE(control->property("focusPolicy").toInt(), int(Qt::NoFocus));
        }
        click(theme::folderPill(bar, m_workId));
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(m_workId));
        // The keyboard stays with the strip once the click has done all it does.
        QVERIFY(waitUntilIdle());
        QCOMPARE(panel()->activeFocusItem(), list());

        m_state.setShowSearch(true);
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        // The pills move aside for the capsule first.
        QTRY_COMPARE(inPanel("searchGroup")->width(), 300.0);
        // The click waits until the pill has stopped moving aside.
        click(theme::folderPill(bar, std::nullopt));
        QTRY_COMPARE(m_state.selectedFolderId(), std::nullopt);
        QVERIFY(waitUntilIdle());
        QCOMPARE(panel()->activeFocusItem(), input);
    }

    // The pointer over an unselected pill scales it to 1.02 at once; the selected one keeps
    // its size; both show the pointing hand.
    void pillHover()
    {
        ONLY_WITHOUT_COMPOSITOR();
        theme::showPanel(kStrip);
        QQuickItem *bar = inPanel("GlassmorphismControlBarView");
        QQuickItem *work = theme::folderPill(bar, m_workId);
        QQuickItem *all = theme::folderPill(bar, std::nullopt);
        QCOMPARE(work->property("cursorShape").toInt(), int(Qt::PointingHandCursor));
        FakeInput::moveTo(screenCentreOf(work));
        QTRY_VERIFY(work->property("hovered").toBool());
        QCOMPARE(work->scale(), 1.02);
        FakeInput::moveTo(screenCentreOf(all));
        QTRY_VERIFY(all->property("hovered").toBool());
        QTRY_VERIFY(!work->property("hovered").toBool());
        QCOMPARE(work->scale(), 1.0);
        QCOMPARE(all->scale(), 1.0);
    }

    // The panel's own window: with a compositor its corner beyond the outline lets the desktop
    // through and its middle nearly hides it, and the frost asks the compositor to blur the
    // desktop behind the rounded panel; without one it is opaque to the corner and asks nothing.
    void panelCorner()
    {
        theme::showPanel(kStrip);
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "GlassmorphismThemeView", 272);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {1, 1});
        const QColor middle = probe.colourAt(view, {view->width() / 2, 136});
        const auto blurRequest = [] { return theme::blurRequest(panel()); };
        if (WindowEffects::shared().isCompositing()) {
            QVERIFY2(corner.alpha() < 40, qPrintable(describe(corner)));
            QVERIFY2(middle.alpha() > 200 && middle.alpha() < 250, qPrintable(describe(middle)));
            QTRY_VERIFY2(blurRequest().contains(QLatin1String("CARDINAL")), qPrintable(blurRequest()));
        } else {
            QCOMPARE(corner.alpha(), 255);
            QCOMPARE(middle.alpha(), 255);
            QVERIFY2(!blurRequest().contains(QLatin1String("CARDINAL")), qPrintable(blurRequest()));
        }
    }
};

QTEST_MAIN(GlassmorphismTest)
#include "tst_glassmorphism.moc"
