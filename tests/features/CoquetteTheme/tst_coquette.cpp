// The Coquette family as the screen shows it (Xvfb, OpenGL): its card's looks probed pixel by
// pixel over a fixed opaque backdrop, its pills and bar buttons, its container's layers, and its
// control bar in the pop-up panel driven by real keys and clicks. Built twice: with a compositor
// (rounded, translucent corners) and without one (square and opaque).
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"
#include "common/SteadyAnimationClock.h"

#include "common/Contrast.h"

#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QQuickView>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QtTest>

#include <optional>

#include <X11/keysym.h>

#include <limits>

using namespace theme;

namespace {

// The palette, as the looks name it.
const QColor kNightBase = QColor::fromRgbF(0.11f, 0.06f, 0.07f);
const QColor kCherryDark = QColor::fromRgbF(0.42f, 0.12f, 0.16f);
const QColor kCherryMid = QColor::fromRgbF(0.58f, 0.18f, 0.24f);
const QColor kDustyMauve = QColor::fromRgbF(0.78f, 0.55f, 0.63f);
const QColor kBlushLight = QColor::fromRgbF(0.98f, 0.82f, 0.85f);
// The mauve lightened for names and counts, so they read at 4.5:1 on the cherry plates.
const QColor kMauveText = QColor("#D09EB0");
const QColor kRoseDeep = QColor::fromRgbF(0.71f, 0.37f, 0.36f);
const QColor kBarCream = QColor::fromRgbF(0.96f, 0.87f, 0.89f);
// What the card and the pills are shown on: a green none of the looks uses.
const QColor kBackdrop = QColor::fromRgbF(0.20f, 0.35f, 0.30f);

const QStringList kRibbons = {QStringLiteral("🎀"), QStringLiteral("♡"), QStringLiteral("✦"), QStringLiteral("❧"),
                              QStringLiteral("✿")};

const char *const kStrip = "CoquetteClipItem";

} // namespace

class CoquetteTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    CoquetteTest() : FamilySceneTest(QStringLiteral("coquette"), kBackdrop, kStrip)
    {
        SteadyAnimationClock::stepsOnOpenGL();
    }

private:
    bool showCard() { return showCardAndRebuilt("CoquetteClipCard", {70.4, 40}, {400, 40}, {0, 198}, {660, 300}); }

    // The background gradient's colour at the card's point under the pixel that `point` falls
    // in, over the card's own shadow (which the translucent card lets through, well inside its
    // edges at the look's full opacity) over the backdrop.
    QColor backgroundAt(QPointF point, const QColor &top, const QColor &bottom, qreal shadowOpacity) const
    {
        const QPointF centre = pixelCentreIn(card(), point);
        return over(between(top, bottom, centre.y() / card()->height()),
                    over(withAlpha(kRoseDeep, shadowOpacity), kBackdrop));
    }

    static void skipWithoutCompositor()
    {
#ifndef EXPECT_COMPOSITOR
        QSKIP("drawn the same with or without a compositor; run by the composited build");
#endif
    }

private slots:
    void initTestCase()
    {
        startFamily([] { return stripClips(QStringLiteral("Buy ribbons")); });
    }

    // Each state's background gradient (probed near its top, under the header, and near its
    // bottom, above the fade), border, glow and scale once its spring has settled; selected wins
    // over the pointer.
    void cardLooks_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<qreal>("shadow");

        const QColor idleTop = withAlpha(kCherryDark, 0.55), idleBottom = withAlpha(kNightBase, 0.9);
        const QColor selectedTop = withAlpha(kCherryMid, 0.85), selectedBottom = withAlpha(kCherryDark, 0.95);
        QTest::newRow("idle") << false << false << idleTop << idleBottom << 1.0 << 0.14;
        QTest::newRow("pointer over the card")
            << false << true << withAlpha(kCherryDark, 0.8) << withAlpha(kNightBase, 0.95) << 1.02 << 0.28;
        QTest::newRow("selected") << true << false << selectedTop << selectedBottom << 1.04 << 0.55;
        QTest::newRow("selected under the pointer") << true << true << selectedTop << selectedBottom << 1.04 << 0.55;
    }

    void cardLooks()
    {
        skipWithoutCompositor();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(qreal, scale);
        QFETCH(qreal, shadow);

        QVERIFY(showCard());
        // An empty text: nothing but the background shows between the lace rule and the fade.
        showClip(theme::textClip(QString()), selected, hovered);
        settle(selected, hovered);
        QQuickItem *card = item("card");
        QCOMPARE(qRound(card->scale() * 1000), qRound(scale * 1000));

        for (const QPointF point : {QPointF(20, 33.5), QPointF(110, 153.5)})
            QVERIFY2(probe(card, point, backgroundAt(point, top, bottom, shadow), 3),
                     qPrintable(m_shown->probe().message()));

        // The glow at the top centre: blush at 0.12 fading out over 80 points, when selected.
        const QPointF underGlow(110, 33.5);
        const qreal glow = selected ? 0.12 * (1 - 33.5 / 80) : 0;
        QVERIFY2(
            probe(card, underGlow, over(withAlpha(kBlushLight, glow), backgroundAt(underGlow, top, bottom, shadow)), 3),
            qPrintable(m_shown->probe().message()));

        // The border: the clip leaves the inner half of the stroke, 1 point of rose when selected,
        // half a point of mauve at 0.5 (half a pixel's worth) otherwise; inside it the background.
        const QColor edge = m_shown->probe().colourAt(card, {0.5, 100});
        const QColor inside = m_shown->probe().colourAt(card, {2.5, 100});
        const QColor border = selected ? kRoseDeep : over(withAlpha(kDustyMauve, 0.25), inside);
        QVERIFY2(closeTo(edge, border, 12), qPrintable(describe(edge) + " != " + describe(border)));
        QVERIFY2(!closeTo(inside, kRoseDeep, 40), qPrintable(describe(inside)));
    }

    // The rose shadow: deeper below a selected card than below an idle one.
    void shadowDeepensWhenSelected()
    {
        skipWithoutCompositor();
        QVERIFY(showCard());
        QQuickItem *card = item("card");
        const auto alphaBelow = [&] {
            return theme::shadowStrengthBelow(m_shown->probe(), card, kRoseDeep, kBackdrop);
        };
        showClip(theme::textClip(QStringLiteral("shadow")));
        settle(false, false);
        const qreal idle = alphaBelow();
        showClip(theme::textClip(QStringLiteral("shadow")), true);
        settle(true, false);
        const qreal chosen = alphaBelow();
        QVERIFY2(idle > 0.005, qPrintable(QString::number(idle)));
        QVERIFY2(chosen > idle + 0.1, qPrintable(QStringLiteral("%1 → %2").arg(idle).arg(chosen)));
    }

    void cardHeaderNames_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("icon");

        const QString png = QString::fromLatin1(theme::pngBytes(QSize(64, 64)).toBase64());
        ClipRecord withIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        withIcon.sourceIcon = png;
        ClipRecord badIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        badIcon.sourceIcon = QStringLiteral("not base64!");
        QTest::newRow("text without a source")
            << theme::textClip(QStringLiteral("a")) << QStringLiteral("TEXT") << false;
        QTest::newRow("an empty source") << theme::textClip(QStringLiteral("a"), QString()) << QString() << false;
        QTest::newRow("a readable icon") << withIcon << QStringLiteral("Terminal") << true;
        QTest::newRow("an icon that is not base64") << badIcon << QStringLiteral("Terminal") << false;
    }

    // The name as stored (the kind upper-cased without a source), the source icon 13 × 13 at
    // 0.85 when it reads, else a mauve "✦".
    void cardHeaderNames()
    {
        skipWithoutCompositor();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, name);
        QFETCH(bool, icon);
        QVERIFY(showCard());
        showClip(clip);
        QCOMPARE(cardPart("cardSourceName")->property("text").toString(), name);
        QCOMPARE(cardPart("cardSourceIcon")->isVisible(), icon);
        QCOMPARE(cardPart("cardSourceMark")->isVisible(), !icon);
        QCOMPARE(cardPart("cardSourceMark")->property("text").toString(), QStringLiteral("✦"));
        if (icon) {
            QTRY_COMPARE(cardPart("cardSourceIcon")->size(), QSizeF(13, 13));
            QCOMPARE(cardPart("cardSourceIcon")->opacity(), 0.85);
        }
    }

    void cardBadges_data()
    {
        theme::addBadgeRows();
    }

    void cardBadges()
    {
        skipWithoutCompositor();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(showCard());
        showClip(clip);
        QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), badge);
    }

    // A text longer than the card shows whole lines above the badge, the last ending in "…".
    void longTextEndsAboveTheBadge()
    {
        skipWithoutCompositor();
        QVERIFY(showCard());
        theme::verifyLongTextEndsAboveBadge(m_shown->probe(), item("card"), [&](const ClipRecord &clip) {
            showClip(clip);
            settle(false, false);
            return !QTest::currentTestFailed();
        });
    }

    // The cherry tile is dark in either scheme: file names and sizes read on it in both.
    void fileNamesReadInEitherScheme()
    {
        skipWithoutCompositor();
        for (const bool dark : {false, true}) {
            setScheme(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            QVERIFY(showCard());
            showClip(theme::fileClip({QStringLiteral("notes.txt")}));
            settle(false, false);
            QQuickItem *files = cardPart("cardFiles");
            QQuickItem *name = nullptr;
            QTRY_VERIFY((name = visualChild(files, QStringLiteral("fileName"))));
            QQuickItem *size = visualChild(files, QStringLiteral("fileSize"));
            QVERIFY(size);
            QVERIFY(m_shown->probe().grab());
            // The tile beside the name, right of its text.
            const QPointF beside = name->mapToItem(item("card"), QPointF(name->width() + 12, name->height() / 2));
            const QColor ground = m_shown->probe().colourAt(item("card"), beside);
            for (QQuickItem *text : {name, size}) {
                const double ratio = contrast::ratio(text->property("color").value<QColor>(), ground);
                QVERIFY2(ratio >= 4.5,
                         qPrintable(
                             QStringLiteral("%1 %2:1 on %3").arg(text->objectName()).arg(ratio).arg(describe(ground))));
            }
        }
        setScheme(QStringLiteral("light"));
    }

    // "✓" in blush on a capsule of rose at 0.7 for 1.5 s after a press, then "♡" in mauve on
    // rose at 0.25 again.
    void copyCapsuleMarksACopy()
    {
        skipWithoutCompositor();
        QVERIFY(showCard());
        showClip(theme::textClip(QStringLiteral("copy me"), QStringLiteral("A")));
        settle(false, false);
        QQuickItem *capsule = cardPart("cardCopyCapsule");
        QQuickItem *mark = cardPart("cardCopyMark");
        const QPointF inside(2.5, capsule->height() / 2);
        const QColor header = m_shown->probe().colourAt(capsule, {-3, capsule->height() / 2});
        QCOMPARE(mark->property("text").toString(), QStringLiteral("♡"));
        QVERIFY2(probe(capsule, inside, over(withAlpha(kRoseDeep, 0.25), header), 3),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(closeTo(mark->property("color").value<QColor>(), withAlpha(kDustyMauve, 0.8), 1));

        QQuickItem *button = cardPart("cardCopyButton");
        const auto press = [&] { theme::pressAtCentre(m_shown->window(), button); };
        theme::holdCopyMarks();
        press();
        QCOMPARE(mark->property("text").toString(), QStringLiteral("✓"));
        QVERIFY(closeTo(mark->property("color").value<QColor>(), kBlushLight, 1));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(capsule, inside, over(withAlpha(kRoseDeep, 0.7), header), 3),
                 qPrintable(m_shown->probe().message()));

        theme::verifyKitTimerEndsCopyMark(item("card"), press);
        QTRY_VERIFY(mark->property("text").toString() == QStringLiteral("♡"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(capsule, inside, over(withAlpha(kRoseDeep, 0.25), header), 3),
                 qPrintable(m_shown->probe().message()));
    }

    // The ribbon is the clip's pick of five glyphs, in their order: the same whenever a card is
    // made for the clip, and over a hundred clips every glyph shows.
    void ribbonIsTheClipsPick()
    {
        skipWithoutCompositor();
        QVERIFY(showCard());
        QQuickItem *ribbon = cardPart("cardRibbon");
        QQuickItem *rebuilt = theme::item(item("rebuilt"), QStringLiteral("cardRibbon"));
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const ClipRecord clip = theme::textClip(QStringLiteral("ribbon"));
            showClip(clip);
            const QString expected = kRibbons[ThemeGeometry::pickIndex(ThemeGeometry::clipHash(clip.uuid), 5)];
            QCOMPARE(ribbon->property("text").toString(), expected);
            if (i < 10) {
                item("rebuilt")->setProperty("clipRecord",
                                             QVariant::fromValue(theme::textClip(QStringLiteral("other"))));
                item("rebuilt")->setProperty("clipRecord", QVariant::fromValue(clip));
                QCOMPARE(rebuilt->property("text").toString(), expected);
            }
            seen.insert(expected);
        }
        QCOMPARE(seen.size(), 5);
        // The one hash without a signed magnitude still picks a glyph.
        QCOMPARE(kRibbons[ThemeGeometry::pickIndex(std::numeric_limits<qint64>::min(), 5)], QStringLiteral("❧"));
    }

    // The lace glyph comes from Noto Sans Math (no other font here draws it in this style), and
    // it draws: lighter strokes on the card in its box.
    void glyphsDrawFromTheirFonts()
    {
        skipWithoutCompositor();
        QVERIFY(showCard());
        showClip(theme::textClip(QString()));
        settle(false, false);
        QQuickItem *glyph = cardPart("laceGlyph");
        const QString text = glyph->property("text").toString();
        QCOMPARE(text, QStringLiteral(" 𝒌 "));
        QTextLayout layout(text, glyph->property("font").value<QFont>());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().rawFont().familyName(), QStringLiteral("Noto Sans Math"));
        for (const quint32 index : runs.first().glyphIndexes())
            QVERIFY(index != 0);

        const QColor plain = m_shown->probe().colourAt(glyph, {0.5, 0.5});
        int inked = 0;
        for (int y = 0; y < glyph->height(); ++y) {
            for (int x = 0; x < glyph->width(); ++x)
                inked += m_shown->probe().colourAt(glyph, QPointF(x + 0.5, y + 0.5)).green() > plain.green() + 40;
        }
        QVERIFY2(inked >= 6,
                 qPrintable(QString::number(inked) + QStringLiteral(" pixels; ") + m_shown->probe().save()));

        // The bow is the colour emoji; the other ribbons come from fonts that draw them in the
        // text's mauve.
        const QFont ribbonFont = cardPart("cardRibbon")->property("font").value<QFont>();
        for (const QString &ribbon : kRibbons) {
            QTextLayout ribbonLayout(ribbon, ribbonFont);
            ribbonLayout.beginLayout();
            ribbonLayout.createLine();
            ribbonLayout.endLayout();
            const QList<QGlyphRun> ribbonRuns = ribbonLayout.glyphRuns();
            QCOMPARE(ribbonRuns.size(), 1);
            QVERIFY2(ribbonRuns.first().glyphIndexes().value(0) != 0, qPrintable(ribbon));
            QCOMPARE(ribbonRuns.first().rawFont().familyName() == QLatin1String("Noto Color Emoji"),
                     ribbon == kRibbons.first());
        }
    }

    // "All" selected while no folder is: "✦", cream semibold, a fuller plate; the others light
    // mauve, regular, on 0.25; counts only from 1; a dragged clip outlines a folder's pill in
    // mauve, never "All"; the settings circle fainter than the glyph circles.
    void pillsAndButtons()
    {
        skipWithoutCompositor();
        const QList<FolderWithCount> before = m_state.folders();
        m_state.setFolders({theme::folderWithCount(41, QStringLiteral("Work")),
                            theme::folderWithCount(42, QStringLiteral("Ideas"), 1)});
        QVERIFY(showScene(R"(
CoquetteControlBarView { width: 700 }
)",
                          QSize(700, 40)));
        QQuickItem *all = nullptr;
        QTRY_VERIFY((all = item("allFolderPill")));
        QList<QQuickItem *> pills;
        QTRY_VERIFY(
            (pills = theme::visualChildren(m_shown->window()->contentItem(), QStringLiteral("folderPill"))).size() ==
            2);
        QQuickItem *workPill = pills[0];
        QQuickItem *ideasPill = pills[1];
        const auto part = [](QQuickItem *pill, const char *name) {
            return theme::item(pill, QString::fromLatin1(name));
        };
        const auto font = [&](QQuickItem *pill) {
            return part(pill, "folderPillName")->property("font").value<QFont>();
        };
        QVERIFY(m_shown->probe().grab());

        QVERIFY(part(all, "folderPillMarker")->isVisible());
        QCOMPARE(part(all, "folderPillMarker")->property("text").toString(), QStringLiteral("✦"));
        QVERIFY(closeTo(part(all, "folderPillName")->property("color").value<QColor>(), kBarCream, 1));
        QCOMPARE(font(all).weight(), QFont::DemiBold);
        QVERIFY(font(all).italic());
        QVERIFY2(probe(all, {2.5, all->height() / 2}, over(withAlpha(kCherryDark, 0.65), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));

        QCOMPARE(part(workPill, "folderPillName")->property("text").toString(), QStringLiteral("Work"));
        QVERIFY(!part(workPill, "folderPillMarker")->isVisible());
        QVERIFY(closeTo(part(workPill, "folderPillName")->property("color").value<QColor>(), kMauveText, 1));
        QCOMPARE(font(workPill).weight(), QFont::Normal);
        QVERIFY2(probe(workPill, {2.5, workPill->height() / 2}, over(withAlpha(kCherryDark, 0.25), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(!part(workPill, "folderPillCount")->isVisible());
        QVERIFY(part(ideasPill, "folderPillCount")->isVisible());
        QCOMPARE(part(ideasPill, "folderPillCount")->property("text").toString(), QStringLiteral("1"));

        // The pointing hand over every pill.
        for (QQuickItem *pill : {all, workPill, ideasPill})
            QCOMPARE(pill->property("cursorShape").toInt(), int(Qt::PointingHandCursor));

        // A clip dragged over Work: a 1.5-point mauve outline straddling its edge.
        const QColor edgeBefore = m_shown->probe().colourAt(workPill, {0.5, workPill->height() / 2});
        m_state.setDragTargetFolderId(41);
        QVERIFY(m_shown->probe().grab());
        const QColor edge = m_shown->probe().colourAt(workPill, {0.5, workPill->height() / 2});
        QVERIFY2(closeTo(edge, over(withAlpha(kDustyMauve, 0.75), edgeBefore), 16),
                 qPrintable(describe(edgeBefore) + " → " + describe(edge)));
        QCOMPARE(part(all, "folderPillPlate")->property("strokeWidth").toReal(), 0.5);
        m_state.setDragTargetFolderId(std::nullopt);

        // Choosing Work eases its look in: a step between the ends is drawn (steps of a
        // steady clock: a busy machine may draw fewer frames than a short animation lasts).
        QList<qreal> steps;
        QObject scope; // a check that fails returns early: the recording goes with this scope
        const QMetaObject::Connection recording =
            connect(m_shown->window(), &QQuickWindow::afterAnimating, &scope,
                    [&] { steps.append(workPill->property("selection").toReal()); });
        std::optional<SteadyAnimationClock> clock(std::in_place, m_shown->window());
        m_state.setSelectedFolderId(41);
        QTRY_COMPARE(workPill->property("selection").toReal(), 1.0);
        disconnect(recording);
        clock.reset();
        QVERIFY(std::any_of(steps.cbegin(), steps.cend(), [](qreal s) { return s > 0.1 && s < 0.9; }));
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QVERIFY(!part(all, "folderPillMarker")->isVisible());

        // The settings circle is a shade fainter than the glyph circles.
        QQuickItem *newFolder = item("newFolderButton");
        QQuickItem *settings = item("settingsButton");
        QVERIFY2(probe(newFolder, {13, 4.5}, over(withAlpha(kCherryDark, 0.5), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(settings, {13, 4.5}, over(withAlpha(kCherryDark, 0.35), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        QCOMPARE(
            qRound(theme::item(settings, QStringLiteral("circleSymbol"))->property("color").value<QColor>().alphaF() *
                   100),
            70);
        QCOMPARE(
            qRound(theme::item(newFolder, QStringLiteral("circleGlyph"))->property("color").value<QColor>().alphaF() *
                   100),
            100);
        m_state.setFolders(before);
    }

    // The container: 268 high with the Coquette metrics; rounded by 16 where a compositor shows
    // it (the corner clear of the plate), square and opaque without one; the glow's disc centred
    // at the top; the lattice's diamond at (20, 14) lighter than the plate beside it.
    void container()
    {
        QVERIFY(showScene(R"(
CoquetteThemeContainer { objectName: "container"; width: 400 }
)",
                          QSize(400, 268), true));
        QQuickItem *container = item("container");
        QCOMPARE(container->height(), 268.0);

        const QColor corner = m_shown->probe().colourAt(container, {0.5, 0.5});
        const QColor plate = m_shown->probe().colourAt(container, {40, 100});
        QCOMPARE(plate.alpha(), 255);
        if (isCompositing()) {
            QVERIFY2(corner.alpha() < 64, qPrintable(describe(corner)));
        } else {
            QCOMPARE(corner.alpha(), 255);
        }

        // The rose outline along the edge, over the plate.
        const QColor outline = m_shown->probe().colourAt(container, {200, 0.5});
        const QColor inside = m_shown->probe().colourAt(container, {200, 6});
        QVERIFY2(outline.red() > inside.red() + 40, qPrintable(describe(outline) + " / " + describe(inside)));

        QQuickItem *glow = item("containerGlow");
        QCOMPARE(glow->x(), 50.0);
        QCOMPARE(glow->y(), -100.0);
        QCOMPARE(glow->width(), 300.0);
        const QColor left = m_shown->probe().colourAt(container, {100, 35});
        const QColor middle = m_shown->probe().colourAt(container, {200, 35});
        const QColor right = m_shown->probe().colourAt(container, {300, 35});
        QVERIFY2(closeTo(left, right, 2), qPrintable(describe(left) + " / " + describe(right)));
        QVERIFY2(middle.red() > left.red() + 2, qPrintable(describe(left) + " → " + describe(middle)));

        const QColor diamond = m_shown->probe().colourAt(container, {20, 14});
        const QColor beside = m_shown->probe().colourAt(container, {34, 14});
        QVERIFY2(diamond.green() > beside.green() + 8, qPrintable(describe(diamond) + " / " + describe(beside)));
    }

    // The heart opens the 270-point field with the caret in it; typing filters the strip; "✕"
    // or Escape brings the heart back and empties the query, leaving the keys with the strip.
    void searchOpensAndCloses_data()
    {
        addSearchCloseRows("close button");
    }

    void searchOpensAndCloses()
    {
        skipWithoutCompositor();
        QFETCH(bool, escape);
        showPanel();
        QQuickItem *heart = inPanel("searchButton");
        QVERIFY(heart);
        click(heart);
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QCOMPARE(inPanel("searchField")->width(), 270.0);
        QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
        QCOMPARE(inPanel("searchPrompt")->property("text").toString(), QStringLiteral("Search..."));
        QVERIFY(inPanel("searchPrompt")->isVisible());

        for (const xcb_keysym_t key : {XK_p, XK_r, XK_i})
            FakeInput::key(key);
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("pri"));
        QTRY_COMPARE(m_state.clips().size(), 1);
        QCOMPARE(m_state.clips().first().uuid, m_clips.first().uuid);
        QVERIFY(!inPanel("searchPrompt")->isVisible());

        theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
    }

    // The italic prompt reads on the night plate in either scheme (at least 3:1 against the
    // plate as the panel shows it); the typed text is the bar's cream.
    void searchPromptReadsInEitherScheme()
    {
        skipWithoutCompositor();
        for (const bool dark : {false, true}) {
            setScheme(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            showPanel();
            m_state.setShowSearch(true);
            QQuickItem *prompt = nullptr;
            QTRY_VERIFY((prompt = inPanel("searchPrompt")) && prompt->isVisible());
            QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
            QTRY_COMPARE(inPanel("searchField")->opacity(), 1.0);
            QVERIFY(QQmlProperty::read(prompt, QStringLiteral("font.italic")).toBool());
            QVERIFY(closeTo(inPanel("searchInput")->property("color").value<QColor>(), kBarCream, 1));

            theme::PixelProbe probe(panel());
            QVERIFY(probe.grab());
            // The plate beside the heart, inside its outline.
            QQuickItem *field = inPanel("searchField");
            const QColor ground = probe.colourAt(field, {5, field->height() / 2});
            const double ratio = contrast::ratio(prompt->property("color").value<QColor>(), ground);
            QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("%1:1 on %2").arg(ratio).arg(describe(ground))));
            theme::resetBar(m_state);
            theme::hidePanel();
        }
    }

    // The pointing hand shows over the pills and the copy button, the arrow over the card.
    void pointerShapes()
    {
        skipWithoutCompositor();
        showPanel();
        QTRY_COMPARE(panel()->activeFocusItem(), list());

        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = theme::cardAt(list(), 1)));
        // Each part once it stands still: the pills and cards ease into place as the panel shows.
        QVERIFY(theme::cursorOver(inPanel("allFolderPill"), Qt::PointingHandCursor));
        QVERIFY(theme::cursorOver(theme::item(card, QStringLiteral("cardCopyButton")), Qt::PointingHandCursor));
        QVERIFY(theme::cursorOver(card, Qt::ArrowCursor));
        QTRY_VERIFY(card->property("isHoveringCard").toBool());
        QTRY_COMPARE(qRound(card->scale() * 1000), 1020);
    }
};

QTEST_MAIN(CoquetteTest)
#include "tst_coquette.moc"
