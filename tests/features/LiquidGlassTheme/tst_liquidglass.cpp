// The Liquid Glass family as the screen shows it (Xvfb, OpenGL), light and dark: its card,
// pills and container drawn over fixed opaque backdrops and probed pixel by pixel, and the
// family in the pop-up panel, driven by real pointer and key input. Built twice, without and
// with a compositor; with one only what compositing changes runs again (the container and the
// panel's corners).
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeText.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

using namespace theme;

namespace {

// What the cards and pills are drawn over: a mid grey, so white rims and tints show.
const QColor kBackdrop(96, 96, 96);

const QString kFamily = QStringLiteral("liquidglass");

const char *const kStrip = "LiquidGlassClipItem";

} // namespace

class LiquidGlassTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    LiquidGlassTest() : FamilySceneTest(kFamily, kBackdrop, kStrip) {}

private:
    bool showCard()
    {
        return show(R"(LiquidGlassClipCard { objectName: "card"; x: 60; y: 50; width: 220; height: 200 })");
    }

private slots:
    void initTestCase() { startPillFamily("LiquidGlassThemeView"); }

    // The glass of each state at the card's centre, over the grey backdrop: the shadow (black
    // at 0.08) and, when selected, the glow ((0.5, 0.7, 1) at 0.35) show through the thin
    // material and the tint's middle stop ((1, 0.8, 0.95) at 0.04, selected 0.14, at 0.3 of its
    // lightness in the dark scheme); the scale is
    // 1, 1.015 under the pointer, 1.04 selected, hovered or not.
    void cardStates_data() { theme::addCardStateRows(1.015, 1.04); }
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

        QColor glass = over(QColor::fromRgbF(0, 0, 0, 0.08f), kBackdrop);
        if (selected)
            glass = over(QColor::fromRgbF(0.5f, 0.7f, 1, 0.35f), glass);
        glass = over(named(SystemColors::Name::ThinMaterial), glass);
        const float lightness = dark() ? 0.3f : 1;
        glass = over(QColor::fromRgbF(lightness, 0.8f * lightness, 0.95f * lightness, selected ? 0.14f : 0.04f), glass);
        QVERIFY2(m_shown->probe().matches(card(), {110, 100}, glass, 4), qPrintable(m_shown->probe().message()));
        QCOMPARE(cardPart("cardGlow")->isVisible(), selected);
    }

    // The rim straddles the edge: 1 point idle, 1.5 selected, brighter at the top-leading
    // corner than at the bottom-trailing one; the blue glow shows only round the selected
    // card; the sheen lights the top of the card (darkens it in the dark scheme, under white
    // type).
    void cardRimSheenAndGlow_data() { theme::addSchemeRows(); }
    void cardRimSheenAndGlow()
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
        QVERIFY2(idleLift > 10, qPrintable(QString::number(idleLift)));
        const QColor idleBeside = at(card(), {-3, 100});
        QVERIFY2(std::abs(idleBeside.blue() - idleBeside.red()) <= 3, qPrintable(describe(idleBeside)));
        // The sheen: white (black in the dark scheme) at 0.3 fading out by 28 % of the height.
        const int sheenTop = luma(at(card(), {150, 20})), sheenGone = luma(at(card(), {150, 80}));
        QVERIFY2(dark() ? sheenGone > sheenTop + 8 : sheenTop > sheenGone + 8,
                 qPrintable(QStringLiteral("%1 / %2").arg(sheenTop).arg(sheenGone)));

        card()->setProperty("isSelected", true);
        waitForLook(1.04);
        QCOMPARE(cardPart("cardRim")->property("strokeWidth").toReal(), 1.5);
        const int selectedLift = rimLift(leftEdge, {-1, 0});
        QVERIFY2(selectedLift > idleLift + 10, qPrintable(QStringLiteral("%1 / %2").arg(selectedLift).arg(idleLift)));
        const int trailingLift = rimLift(rightEdge, {1, 0});
        QVERIFY2(selectedLift > trailingLift + 15,
                 qPrintable(QStringLiteral("%1 / %2").arg(selectedLift).arg(trailingLift)));
        const QColor selectedBeside = at(card(), {-3, 100});
        QVERIFY2(selectedBeside.blue() > selectedBeside.red() + 10, qPrintable(describe(selectedBeside)));
    }

    // The header: the icon only when it decodes (nothing in its place otherwise), the name
    // (or the kind upper-cased) in the primary colour at 0.75, one line, and the copy circle at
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
        const QColor expected = dark() ? white(0.6375) : QColor::fromRgbF(0, 0, 0, 0.6375f);
        const QColor colour = label->property("color").value<QColor>();
        QVERIFY2(closeColors(colour, expected), qPrintable(describe(colour)));
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.pixelSize")).toInt(), 13);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.weight")).toInt(), int(QFont::DemiBold));
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("truncated").toBool(), name.size() > 30);
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)).x(), 220.0 - 12);
        QVERIFY(button->mapToItem(card(), QPointF()).y() >= 11.0);
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // The body: the first 300 characters of a text in the primary colour at 0.7, 13 pixels,
    // 2.5 between lines more than the font's own; pictures and files inset by 10, a spinner
    // while a picture is missing; the badge with its suffix at 10.5, 10 in from the corner.
    void cardBody()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        showClip(longTextClip());
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), QString(300, QLatin1Char('a')));
        QVERIFY(closeColors(shown->property("color").value<QColor>(), primary(0.7)));
        const QFont font = shown->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(shown->property("lineSpacing").toReal(), 2.5);
        QCOMPARE(shown->mapToItem(card(), QPointF()).x(), 12.0);
        QCOMPARE(shown->width(), 220.0 - 24);
        QQuickItem *badgeText = cardPart("cardBadgeText");
        QCOMPARE(badgeText->property("text").toString(), QStringLiteral("301 chars"));
        QCOMPARE(QQmlProperty::read(badgeText, QStringLiteral("font.pointSize")).toReal(), ThemeText::pointSize(10.5));
        QVERIFY(closeColors(badgeText->property("color").value<QColor>(), primary(0.75)));
        QQuickItem *badge = cardPart("cardBadge");
        QCOMPARE(badge->mapToItem(card(), QPointF(0, badge->height())), QPointF(10, 200 - 10));

        QVERIFY(showsPicture(10, 10));
        QVERIFY(showsWhilePictureMissing());
        QVERIFY(showsFiles(10));
    }

    // The badge's capsule of ultra-thin material wears a 0.5-point white hairline at 0.4: its
    // outer half lightens the pixel row just above the capsule.
    void badgeHairline_data() { theme::addSchemeRows(); }
    void badgeHairline()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        showClip(theme::textClip(QStringLiteral("badge")));
        waitForLook(1.0);
        QQuickItem *capsule = cardPart("cardBadgeCapsule");
        QCOMPARE(capsule->property("strokeWidth").toReal(), 0.5);
        QVERIFY(closeColors(capsule->property("strokeColor").value<QColor>(), white(0.4)));
        const qreal middle = capsule->width() / 2;
        const int above = luma(at(capsule, {middle, -0.5})), clear = luma(at(capsule, {middle, -4}));
        QVERIFY2(above >= clear + 3, qPrintable(QStringLiteral("%1 / %2").arg(above).arg(clear)));
    }

    // While the clip is marked copied the circle is a green checkmark on white at 0.7; then
    // "doc.on.doc" in the primary colour at 0.5 on white at 0.15 again.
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
        QCOMPARE(button->width(), button->height());
        const QPointF inside(2.5, button->height() / 2); // inside the circle, clear of the symbol
        const QColor bare = at(button, inside);
        // The glass under the circle: the bare pixel without its white at 0.15.
        const auto under = [bare](int channel) { return qBound(0.0, (channel - 0.15 * 255) / 0.85, 255.0); };
        const QColor glass(qRound(under(bare.red())), qRound(under(bare.green())), qRound(under(bare.blue())));
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QVERIFY(closeColors(symbol->property("color").value<QColor>(), primary(0.5)));

        const auto press = [&] { theme::pressAtCentre(m_shown->window(), button); };
        press();
        QVERIFY(card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("checkmark"));
        QCOMPARE(symbol->property("color").value<QColor>(), named(SystemColors::Name::Green));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(button, inside, over(white(0.7), glass), 5),
                 qPrintable(m_shown->probe().message()));

        theme::verifyKitTimerEndsCopyMark(card(), press);
        QTRY_VERIFY(!card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(button, inside, bare, 2), qPrintable(m_shown->probe().message()));
    }

    // The pills over the grey backdrop: "All" selected (white at 0.38 over the frost, the full
    // primary colour, rim 1.5), the others white at 0.08 in the primary colour at 0.8, rim 1;
    // about 44 high with round ends; a count only from 1 clip on; a drag lights the first rim
    // stop and the width of the folder it is over (the fill stays), never of "All".
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(show(R"(LiquidGlassControlBarView { objectName: "bar"; y: 40; width: 900 })"));
        QQuickItem *bar = item("bar");
        QQuickItem *all = nullptr, *work = nullptr, *empty = nullptr;
        QTRY_VERIFY((all = theme::folderPill(bar, std::nullopt)) && (work = theme::folderPill(bar, m_workId)) &&
                    (empty = theme::folderPill(bar, m_emptyId)));
        // The selected pill's spring has come to rest.
        QTRY_COMPARE(theme::item(all, QStringLiteral("folderPillRim"))->property("strokeWidth").toReal(), 1.5);
        QVERIFY(theme::waitUntilSteady(
            all->window(), [all] { return all->scale(); }, theme::kSpringRestFrames));
        QVERIFY(m_shown->probe().grab());
        const auto rimPart = [](QQuickItem *p) { return theme::item(p, QStringLiteral("folderPillRim")); };
        const auto rim = [&](QQuickItem *p) { return rimPart(p)->property("strokeWidth").toReal(); };
        const auto firstStop = [&](QQuickItem *p) {
            QObject *gradient = rimPart(p)->property("strokeGradient").value<QObject *>();
            return qRound(gradient->property("colors").toList().value(0).value<QColor>().alphaF() * 100);
        };
        const auto fill = [](QQuickItem *p) {
            return qRound(
                theme::item(p, QStringLiteral("folderPillCapsule"))->property("fillColor").value<QColor>().alphaF() *
                100);
        };
        const auto nameColour = [](QQuickItem *p) {
            return theme::item(p, QStringLiteral("folderPillName"))->property("color").value<QColor>();
        };
        const auto count = [](QQuickItem *p) { return theme::item(p, QStringLiteral("folderPillCount")); };

        QCOMPARE(theme::item(all, QStringLiteral("folderPillName"))->property("text").toString(),
                 QStringLiteral("All"));
        QCOMPARE(rim(all), 1.5);
        QVERIFY(closeColors(nameColour(all), primary(1)));
        QVERIFY(!count(all)->isVisible());
        QCOMPARE(rim(work), 1.0);
        QVERIFY(closeColors(nameColour(work), primary(0.8)));
        QVERIFY(count(work)->isVisible());
        QCOMPARE(theme::item(work, QStringLiteral("folderPillCountText"))->property("text").toString(),
                 QStringLiteral("3"));
        QVERIFY(!count(empty)->isVisible());
        for (QQuickItem *p : {all, work})
            QVERIFY2(p->height() >= 42 && p->height() <= 46, qPrintable(QString::number(p->height())));

        // Whole above and below the 36-point bar: the rim on top (lighter than the backdrop, or in
        // the dark scheme than the dark fill under it), the frost at the foot.
        QVERIFY2(luma(at(all, {all->width() / 2, 0.5})) >
                     (dark() ? luma(at(all, {all->width() / 2, 4})) : luma(kBackdrop)) + 5,
                 qPrintable(describe(at(all, {all->width() / 2, 0.5}))));
        QVERIFY2(!theme::closeTo(at(work, {work->width() / 2, work->height() - 2}), kBackdrop, 4),
                 qPrintable(describe(at(work, {work->width() / 2, work->height() - 2}))));
        // The capsule's fill (white, dark in the dark scheme) beside the name, over the frost; its
        // round end leaves the corner bare.
        const QColor frosted = over(named(SystemColors::Name::UltraThinMaterial), kBackdrop);
        const auto glass = [&](qreal alpha) { return dark() ? QColor::fromRgbF(0, 0, 0, float(alpha)) : white(alpha); };
        const QPointF beside(12, all->height() / 2);
        QVERIFY2(m_shown->probe().matches(all, beside, over(glass(0.38), frosted), 4),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(work, beside, over(glass(0.08), frosted), 4),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(work, {2, 2}, kBackdrop, 2), qPrintable(m_shown->probe().message()));

        m_state.setDragTargetFolderId(m_workId);
        QTRY_COMPARE(rim(work), 1.5);
        QCOMPARE(firstStop(work), 90);
        QCOMPARE(fill(work), 8);
        QCOMPARE(rim(empty), 1.0);
        m_state.setSelectedFolderId(m_emptyId);
        QTRY_COMPARE(rim(empty), 1.5);
        QTRY_COMPARE(rim(all), 1.0);
        QCOMPARE(firstStop(all), 60);
        QCOMPARE(rim(work), 1.5);
        m_state.setDragTargetFolderId(std::nullopt);
        QTRY_COMPARE(rim(work), 1.0);
        QCOMPARE(firstStop(work), 60);
        QVERIFY(closeColors(nameColour(empty), primary(1)));
        QVERIFY(closeColors(nameColour(all), primary(0.8)));
    }

    // The ellipses follow the box they light, both sides by its width: in 800 × 300 they are
    // 600 × 440 at (120, 66), 520 × 440 at (680, 240) and 400 × 320 at (544, 132); in a box
    // twice as wide and as high, both sides double and only x moves.
    void ellipsesFollowTheWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::newRow("800") << 800.0;
        QTest::newRow("1600") << 1600.0;
    }
    void ellipsesFollowTheWidth()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(qreal, width);
        const qreal k = width / 800;
        QVERIFY(show("LiquidGlassEllipses { objectName: \"ellipses\"; width: " + QByteArray::number(width) +
                         "; height: 300 }",
                     int(width), 300));
        struct Ellipse {
            const char *name;
            QSizeF size;
            QPointF centre;
            QColor color;
            qreal blur;
        };
        const Ellipse ellipses[] = {
            {"ellipse1", {600 * k, 440 * k}, {120 * k, 66}, QColor::fromRgbF(0.35f, 0.5f, 1, 0.32f), 50},
            {"ellipse2", {520 * k, 440 * k}, {680 * k, 240}, QColor::fromRgbF(1, 0.35f, 0.65f, 0.27f), 45},
            {"ellipse3", {400 * k, 320 * k}, {544 * k, 132}, QColor::fromRgbF(0.15f, 0.75f, 0.85f, 0.22f), 40},
        };
        const QList<QQuickItem *> drawingOrder = item("ellipses")->childItems();
        int previous = -1;
        for (const Ellipse &e : ellipses) {
            QQuickItem *disc = visualChild(item("ellipses"), QString::fromLatin1(e.name));
            QVERIFY2(disc, e.name);
            QCOMPARE(QSizeF(disc->width(), disc->height()), e.size);
            QCOMPARE(QPointF(disc->x() + disc->width() / 2, disc->y() + disc->height() / 2), e.centre);
            QVERIFY(closeColors(disc->property("color").value<QColor>(), e.color));
            QCOMPARE(disc->property("blurRadius").toReal(), e.blur);
            QVERIFY(disc->property("cropToParent").toBool());
            QVERIFY(drawingOrder.indexOf(disc) > previous);
            previous = int(drawingOrder.indexOf(disc));
        }
    }

    // Two panels, one over a dark and one over a light desktop. With a compositor the corner
    // beyond the radius-28 outline shows the desktop (and the shadows) and the desktop shows
    // muted through the glass; without one the panel is opaque and square. Either way it is
    // 272 tall and lit by its ellipses.
    void container_data() { theme::addSchemeRows(); }
    void container()
    {
        applyScheme();
        QVERIFY(show(R"(
            Rectangle { x: 0; y: 0; width: 860; height: 360; color: "#282828"
                LiquidGlassThemeContainer { objectName: "overDark"; x: 30; y: 40; width: 800 } }
            Rectangle { x: 0; y: 360; width: 860; height: 360; color: "#dcdcdc"
                LiquidGlassThemeContainer { objectName: "overLight"; x: 30; y: 40; width: 800 } })",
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
        QQuickItem *ellipses = theme::item(overDark, QStringLiteral("containerEllipses"));
        QCOMPARE(QSizeF(ellipses->width(), ellipses->height()), QSizeF(800, 272));

        const auto difference = [this, overDark, overLight](QPointF point) {
            const QColor a = at(overDark, point), b = at(overLight, point);
            return std::max(
                {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        };
        // Beside the outline at the corner; under the glass where the ellipses are faint.
        const QPointF corner(1, 1), glass(400, 12), centre(400, 136);
        if (compositing) {
            // Beyond the outline only the desktop and the faint shadows.
            QVERIFY2(std::abs(luma(at(overDark, corner)) - 0x28) <= 8, qPrintable(describe(at(overDark, corner))));
            QVERIFY2(std::abs(luma(at(overLight, corner)) - 0xdc) <= 16, qPrintable(describe(at(overLight, corner))));
            QVERIFY2(difference(glass) >= 10 && difference(glass) <= 60,
                     qPrintable(QString::number(difference(glass))));
            QVERIFY2(difference(centre) >= 3, qPrintable(QString::number(difference(centre))));
        } else {
            QCOMPARE(difference(corner), 0);
            QVERIFY2(difference(glass) <= 1, qPrintable(QString::number(difference(glass))));
        }
        for (const char *name : {"containerShadow", "containerBlueShadow"})
            QCOMPARE(theme::item(overDark, QString::fromLatin1(name))->isVisible(), compositing);
        const qreal radius = compositing ? 28 : 0;
        for (const char *name : {"containerBackground", "containerFrost", "containerRim"})
            QCOMPARE(theme::item(overDark, QString::fromLatin1(name))->property("radius").toReal(), radius);
        QCOMPARE(theme::item(overDark, QStringLiteral("containerFrost"))->property("blursBehind").toBool(),
                 compositing);

        // The ellipses show through the frost: blue top-leading, pink bottom-trailing.
        const QColor topLeading = at(overDark, {120, 60});
        QVERIFY2(topLeading.blue() > topLeading.red() + 10, qPrintable(describe(topLeading)));
        const QColor bottomTrailing = at(overDark, {700, 230});
        QVERIFY2(bottomTrailing.red() > bottomTrailing.green() + 10, qPrintable(describe(bottomTrailing)));
    }

    // The bar's looks (the conformance test drives its controls): 34-point circles of glass,
    // and the 290-point capsule with its prompt that the search circle opens, no taller than
    // the bar.
    void searchCapsule_data()
    {
        theme::addSchemeRows();
    }
    void searchCapsule()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(show(R"(LiquidGlassControlBarView { objectName: "bar"; y: 40; width: 900 })"));
        QQuickItem *bar = item("bar");
        QCOMPARE(bar->height(), 36.0);
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton"}) {
            QQuickItem *circle = theme::item(bar, QString::fromLatin1(name));
            QCOMPARE(QSizeF(circle->width(), circle->height()), QSizeF(34, 34));
        }
        // White at 0.14 over the frost inside the circle, clear of its symbol.
        const QColor frosted = over(named(SystemColors::Name::UltraThinMaterial), kBackdrop);
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(theme::item(bar, QStringLiteral("settingsButton")), {5, 17},
                                          over(white(0.14), frosted), 4),
                 qPrintable(m_shown->probe().message()));

        m_state.setShowSearch(true);
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = theme::item(bar, QStringLiteral("searchInput"))) && input->hasActiveFocus());
        QQuickItem *prompt = theme::item(bar, QStringLiteral("searchPrompt"));
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->property("text").toString(), QStringLiteral("Search..."));
        QVERIFY(closeColors(prompt->property("color").value<QColor>(), named(SystemColors::Name::Placeholder)));
        QTRY_COMPARE(theme::item(bar, QStringLiteral("searchGroup"))->width(), 290.0);
        QQuickItem *field = theme::item(bar, QStringLiteral("searchField"));
        QVERIFY2(field->height() <= 36, qPrintable(QString::number(field->height())));
        QCOMPARE(QQmlProperty::read(input, QStringLiteral("font.pixelSize")).toInt(), 14);
    }

    // The panel's own window: with a compositor its corner beyond the outline lets the desktop
    // through and its middle nearly hides it, and the frost asks the compositor to blur the
    // desktop behind the rounded panel; without one it is opaque to the corner and asks nothing.
    void panelCorner()
    {
        theme::showPanel(kStrip);
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "LiquidGlassThemeView", 272);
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

QTEST_MAIN(LiquidGlassTest)
#include "tst_liquidglass.moc"
