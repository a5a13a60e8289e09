// The Frutiger Aero family as the screen shows it (Xvfb, OpenGL), light and dark: its card,
// pills, bar and container drawn over fixed backdrops and probed pixel by pixel against the
// looks' own colours, and its search in the pop-up panel, driven by real pointer input. Built
// twice, without and with a compositor; with one only what compositing changes runs again (the
// container's corners and shadow).
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeShape.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QQmlProperty>
#include <QQuickView>
#include <QtTest>

#include <memory>

using namespace theme;

namespace {

const QColor kSkyBlue = QColor::fromRgbF(0.28f, 0.66f, 0.95f);
const QColor kAqua = QColor::fromRgbF(0.1f, 0.82f, 0.9f);
const QColor kLeafGreen = QColor::fromRgbF(0.35f, 0.85f, 0.3f);
const QColor kDeepBlue = QColor::fromRgbF(0.08f, 0.35f, 0.75f);
// Shades that type reads on: deep blue for badges and idle pills, the ink of the card names,
// and the sky blue at the top of the selected pill under its white name.
const QColor kDeepBlueText(0x10, 0x48, 0x9A);
const QColor kNameInk(0x05, 0x0C, 0x18);
const QColor kSelectedSkyBlue(0x0F, 0x7C, 0xCF);
const QColor kIceBlue = QColor::fromRgbF(0.78f, 0.92f, 1.0f);
const QColor kInkBlue = QColor::fromRgbF(0.08f, 0.18f, 0.38f);
// What the card and the pills are shown on: a mid grey, so blue shadows and white rims show.
const QColor kBackdrop(96, 96, 96);

const QSizeF kCardSize(225, 200);
const char *const kStrip = "FrutigerAeroClipItem";

// How far along a top-leading → bottom-trailing gradient over `box` the point `p` lies.
qreal alongDiagonal(QPointF p, QSizeF box)
{
    return (p.x() * box.width() + p.y() * box.height()) / (box.width() * box.width() + box.height() * box.height());
}

// The card's face at `p` (card points) under its rim: the header band with its gloss, or the
// body with the bottom fade, over the card's blue shadow over the backdrop.
QColor cardFace(QPointF p, const QColor &accent, qreal shadowOpacity)
{
    const QColor under = over(withAlpha(kDeepBlue, shadowOpacity), kBackdrop);
    QColor face = over(between(white(0.95), kIceBlue, p.y() / kCardSize.height()), under);
    if (p.y() < 34) {
        face = over(between(withAlpha(accent, 0.9), withAlpha(kDeepBlue, 0.85), p.y() / 34), face);
        face = over(white(0.45 * std::max(0.0, 1 - p.y() / (0.55 * 34))), face);
    } else if (p.y() > kCardSize.height() - 40) {
        face = over(withAlpha(kIceBlue, 0.9 * (p.y() - (kCardSize.height() - 40)) / 40), face);
    }
    return face;
}

// The cursor shape a HoverHandler of `item` sets.
int cursorOf(QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (QLatin1String(child->metaObject()->className()).contains(QLatin1String("HoverHandler")))
            return child->property("cursorShape").toInt();
    }
    return -1;
}

} // namespace

class FrutigerAeroTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    FrutigerAeroTest() : FamilySceneTest(QStringLiteral("frutigeraero"), kBackdrop, kStrip) {}

private:
    // The point of `item` at the centre of the pixel that `point` falls in.
    QPointF pixelCentre(QQuickItem *item, QPointF point) const
    {
        const qreal ratio = m_shown->window()->effectiveDevicePixelRatio();
        return item->mapFromScene((QPointF(m_shown->probe().pixelOf(item, point)) + QPointF(0.5, 0.5)) / ratio);
    }

    bool showCard()
    {
        return showScene(R"(FrutigerAeroClipCard { objectName: "card"; x: 60; y: 50; width: 225; height: 200 })",
                         QSize(360, 320));
    }

private slots:
    void initTestCase()
    {
        startPillFamily("FrutigerAeroThemeView");
        keepFolders();
    }

    // Each state's face once its spring has settled, probed against the looks' colours: the
    // header (sky blue, aqua when selected, deepening to deep blue) under its gloss, lighter at
    // the top than below the middle; the body ice blue near the bottom; the rim's inner half
    // along the top edge (half a point idle, a whole one selected); the scale 1, 1.01 under the
    // pointer, 1.04 selected, also when the pointer is over the selected card.
    void cardLooks_data() { theme::addCardStateRows(1.01, 1.04); }
    void cardLooks()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QVERIFY(showCard());
        // From the other end, so that every look has to move; a one-letter name keeps the header
        // clear where it is probed.
        QVERIFY(showFromOtherEnd(theme::textClip(QStringLiteral("sky"), QStringLiteral("A")), selected, hovered,
                                 [&] { settle(!selected, !hovered); }));
        settle(selected, hovered);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));

        const QColor accent = selected ? kAqua : kSkyBlue;
        const qreal shadow = selected ? 0.35 : 0.15;
        const QPointF glossy(120, 3), belowMiddle(120, 29), nearBottom(150, 194);
        for (const QPointF point : {glossy, belowMiddle, nearBottom}) {
            QVERIFY2(probe(card(), point, cardFace(pixelCentre(card(), point), accent, shadow), 5),
                     qPrintable(m_shown->probe().message()));
        }
        QVERIFY2(closeTo(at(card(), nearBottom), kIceBlue, 4), qPrintable(describe(at(card(), nearBottom))));
        QVERIFY(luma(at(card(), glossy)) > luma(at(card(), belowMiddle)) + 30);

        // The rim along the top edge: white at 0.9 turning to the accent at 0.3 along the
        // diagonal, its inner half over the top row of pixels.
        const QPointF edge(120, 0.5);
        const QColor rim = between(white(0.9), withAlpha(accent, 0.3), alongDiagonal({120, 0}, kCardSize));
        const qreal coverage = std::min(1.0, (selected ? 2 : 1) / 2.0 * scale);
        QCOMPARE(cardPart("cardRim")->property("strokeWidth").toReal(), selected ? 2.0 : 1.0);
        const QColor expectedEdge =
            over(withAlpha(rim, rim.alphaF() * coverage), cardFace(pixelCentre(card(), edge), accent, shadow));
        QVERIFY2(probe(card(), edge, expectedEdge, 8), qPrintable(m_shown->probe().message()));
    }

    // The blue shadow below the card deepens when the card is selected.
    void shadowDeepensWhenSelected()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        // How far the pixel 4 below the bottom edge's middle has moved from the grey towards blue.
        const auto blueBelow = [this] {
            const QPointF bottom = card()->mapToScene(QPointF(kCardSize.width() / 2, kCardSize.height()));
            const QColor seen = m_shown->probe().image().pixelColor(QPoint(int(bottom.x()), int(bottom.y()) + 4));
            return seen.blue() - seen.red();
        };
        showClip(theme::textClip(QStringLiteral("shadow")));
        settle(false, false);
        const int idle = blueBelow();
        card()->setProperty("isSelected", true);
        settle(true, false);
        const int selected = blueBelow();
        QVERIFY2(idle >= 4, qPrintable(QString::number(idle)));
        QVERIFY2(selected > idle + 15, qPrintable(QStringLiteral("%1 / %2").arg(selected).arg(idle)));
    }

    // The header: the icon when it decodes, else the white document symbol; the name (or the
    // kind upper-cased) in deep ink, one line, ending in an ellipsis before the copy orb, which keeps
    // its place at the trailing end, centred in the 34-point bar.
    void cardHeader_data() { theme::addHeaderRows(); }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        const auto [label, sourceIcon, name, icon] = showHeaderRow([this] { return showCard(); });
        QVERIFY(label);
        QQuickItem *symbol = cardPart("cardSourceSymbol");
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(symbol->isVisible(), !icon);
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.text.fill"));
        QVERIFY(closeColors(symbol->property("color").value<QColor>(), white(0.9)));
        QCOMPARE(symbol->property("pointSize").toReal(), 12.0);
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), icon ? 10.0 + 15 + 6 : 10.0 + symbol->width() + 6);
        QCOMPARE(label->property("color").value<QColor>(), kNameInk);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.pixelSize")).toInt(), 12);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.weight")).toInt(), int(QFont::DemiBold));
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("truncated").toBool(), name.size() > 30);
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(22, 22));
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)), QPointF(225 - 10, 6));
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        QCOMPARE(cursorOf(button), int(Qt::PointingHandCursor));
    }

    // The content: the first 300 characters of a text in ink blue, 10 in from the sides and 8
    // below the header; an unreadable text shows nothing, with the fade and the badge still
    // there; pictures (rounded by 6, a sky-blue spinner while missing) and files inset by 10; the
    // badge 10 in and 8 up, with its suffix, in a deeper blue.
    void cardContent()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        showClip(longTextClip());
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), QString(300, QLatin1Char('a')));
        QVERIFY(closeColors(shown->property("color").value<QColor>(), kInkBlue));
        QCOMPARE(QQmlProperty::read(shown, QStringLiteral("font.pixelSize")).toInt(), 13);
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(10, 34 + 8));
        QCOMPARE(shown->width(), 225.0 - 20);
        QCOMPARE(shown->property("lineSpacing").toReal(), 3.0);
        QVERIFY(shown->property("truncated").toBool());
        QQuickItem *badge = cardPart("cardBadge");
        QQuickItem *badgeText = cardPart("cardBadgeText");
        QCOMPARE(badgeText->property("text").toString(), QStringLiteral("301 chars"));
        QVERIFY(closeColors(badgeText->property("color").value<QColor>(), kDeepBlueText));
        QCOMPARE(badge->mapToItem(card(), QPointF(0, badge->height())), QPointF(10, 200 - 8));
        QCOMPARE(badge->height(), badgeText->height() + 6);

        ClipRecord unreadable = theme::textClip(QString());
        unreadable.content = QByteArray("\xff\xfe\xfd", 3);
        unreadable.textPreview.reset();
        showClip(unreadable);
        QCOMPARE(shown->property("text").toString(), QString());
        QVERIFY(badge->isVisible());
        QVERIFY(cardPart("cardFade")->isVisible());
        QCOMPARE(cardPart("cardFade")->height(), 40.0);

        QVERIFY(showsPicture(10, 6));
        QQuickItem *spinner = showsWhilePictureMissing();
        QVERIFY(spinner);
        QVERIFY(closeColors(spinner->property("color").value<QColor>(), kSkyBlue));
        QVERIFY(showsFiles(10));
    }

    // The card stays pale in the dark scheme, so its file names keep the light scheme's dark
    // colours there too.
    void fileNamesStayDark_data() { theme::addSchemeRows(); }
    void fileNamesStayDark()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        showClip(theme::fileClip({QStringLiteral("notes.txt")}));
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = visualChild(card(), QStringLiteral("fileName"))));
        const QColor label = SystemColors::color(SystemColors::Name::Label, false);
        QVERIFY2(closeColors(name->property("color").value<QColor>(), label),
                 qPrintable(describe(name->property("color").value<QColor>())));
        QVERIFY(m_shown->probe().grab());
        // The darkest pixel of the name is nearly black on the pale card.
        int darkest = 255;
        for (qreal x = 0; x < std::min<qreal>(name->width(), 40); x += 1) {
            for (qreal y = 0; y < name->height(); y += 1)
                darkest = std::min(darkest, luma(at(name, {x + 0.5, y + 0.5})));
        }
        QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
    }

    // The copy orb: white to the accent at 0.5 with the deep blue copy glyph; while the clip is
    // marked copied, leaf green with a white checkmark, its highlight faint; the highlight a
    // 14 × 8 ellipse (not a capsule) 5 above the centre.
    void copyOrb_data() { theme::addSchemeRows(); }
    void copyOrb()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        theme::holdCopyMarks();
        QVERIFY(showCard());
        showClip(theme::textClip(QStringLiteral("copy me"), QStringLiteral("A")));
        settle(false, false);
        QQuickItem *orb = cardPart("cardCopyButton");
        QQuickItem *symbol = cardPart("cardCopySymbol");
        QQuickItem *highlight = cardPart("cardCopyHighlight");
        QCOMPARE(QSizeF(highlight->width(), highlight->height()), QSizeF(14, 8));
        QCOMPARE(highlight->mapToItem(orb, QPointF(7, 4)), QPointF(11, 11 - 5));
        QCOMPARE(highlight->property("shape").toInt(), int(ThemeShape::Ellipse));

        // Clear of the glyph: low in the trailing half, and in the highlight above the glyph.
        const QPointF plain(18, 15), lit(11, 4);
        // The orb's gradient over its shadow (black at 0.2 blurred by 2: about half of it this
        // near the orb's edge) over the header.
        const auto orbColour = [&](QPointF point, const QColor &from, const QColor &to) {
            const QPointF inOrb = pixelCentre(orb, point);
            const QColor header = cardFace(orb->mapToItem(card(), inOrb), kSkyBlue, 0.15);
            return over(between(from, to, alongDiagonal(inOrb, {22, 22})),
                        over(QColor::fromRgbF(0, 0, 0, 0.1f), header));
        };
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc.fill"));
        QVERIFY(closeColors(symbol->property("color").value<QColor>(), kDeepBlue));
        QVERIFY2(probe(orb, plain, orbColour(plain, white(0.9), withAlpha(kSkyBlue, 0.5)), 6),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(orb, lit, over(white(0.55), orbColour(lit, white(0.9), withAlpha(kSkyBlue, 0.5))), 6),
                 qPrintable(m_shown->probe().message()));

        const auto press = [&] {
            QTest::mouseClick(m_shown->window(), Qt::LeftButton, {}, orb->mapToScene(QPointF(11, 11)).toPoint());
        };
        press();
        QVERIFY(card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("checkmark"));
        QCOMPARE(symbol->property("color").value<QColor>(), QColor(Qt::white));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(orb, plain, orbColour(plain, withAlpha(kLeafGreen, 0.9), withAlpha(kLeafGreen, 0.6)), 6),
                 qPrintable(m_shown->probe().message()));
        // The white checkmark reaches up into the highlight, which turns faint so that it shows.
        QVERIFY2(probe(orb, lit,
                       over(white(0.15), orbColour(lit, withAlpha(kLeafGreen, 0.9), withAlpha(kLeafGreen, 0.6))), 6),
                 qPrintable(m_shown->probe().message()));

        theme::verifyKitTimerEndsCopyMark(card(), press);
        QTRY_VERIFY(!card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc.fill"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(orb, plain, orbColour(plain, white(0.9), withAlpha(kSkyBlue, 0.5)), 6),
                 qPrintable(m_shown->probe().message()));
    }

    // The pills over the grey backdrop. Without folders only "All", selected: a deeper sky blue
    // deepening to deep blue, white text, no count. With folders the others are frosted with a
    // deeper blue text, a count only from one clip on; the rim is 1.5, and 2.5 only on the folder a clip is
    // dragged over, never on "All".
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QQuickItem *all =
            showAllPillAlone(R"(FrutigerAeroControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80));
        QVERIFY(all);
        QQuickItem *bar = item("bar");
        QCOMPARE(bar->height(), 36.0);
        const auto piece = [](QQuickItem *p, const char *name) { return theme::item(p, QString::fromLatin1(name)); };
        const auto rim = [&](QQuickItem *p) { return piece(p, "folderPillRim")->property("strokeWidth").toReal(); };
        const auto nameColour = [&](QQuickItem *p) {
            return piece(p, "folderPillName")->property("color").value<QColor>();
        };

        QVERIFY2(all->height() >= 28 && all->height() <= 32, qPrintable(QString::number(all->height())));
        QCOMPARE(piece(all, "folderPillName")->property("text").toString(), QStringLiteral("All"));
        QTRY_VERIFY(closeColors(nameColour(all), QColor(Qt::white)));
        QVERIFY(!piece(all, "folderPillCount")->isVisible());
        QCOMPARE(all->property("cursorShape").toInt(), int(Qt::PointingHandCursor));
        QCOMPARE(rim(all), 1.5);
        QVERIFY(m_shown->probe().grab());
        // Beside the name, clear of the rim.
        const QPointF beside(8, all->height() / 2);
        QVERIFY2(
            probe(all, beside, between(kSelectedSkyBlue, kDeepBlue, pixelCentre(all, beside).y() / all->height()), 4),
            qPrintable(m_shown->probe().message()));
        // Its deep blue shadow reaches below the 36-high bar, and shows there.
        const QColor belowBar = at(bar, {all->mapToItem(bar, QPointF(all->width() / 2, 0)).x(), 37.5});
        QVERIFY2(belowBar.blue() - belowBar.red() >= 4, qPrintable(describe(belowBar)));

        restoreFolders();
        QQuickItem *work = nullptr, *empty = nullptr;
        QTRY_VERIFY((work = folderPill(bar, m_workId)) && (empty = folderPill(bar, m_emptyId)));
        QTRY_VERIFY(work->property("settled").toBool());
        QVERIFY(m_shown->probe().grab());
        QVERIFY(closeColors(nameColour(work), kDeepBlueText));
        QVERIFY(piece(work, "folderPillCount")->isVisible());
        QCOMPARE(piece(work, "folderPillCountText")->property("text").toString(), QStringLiteral("3"));
        QVERIFY(!piece(empty, "folderPillCount")->isVisible());
        QVERIFY(!piece(all, "folderPillCount")->isVisible());
        const QPointF inWork = pixelCentre(work, beside);
        const QColor frost =
            between(white(0.75), withAlpha(kSkyBlue, 0.25), alongDiagonal(inWork, {work->width(), work->height()}));
        QVERIFY2(probe(work, beside, over(frost, over(withAlpha(kDeepBlue, 0.08), kBackdrop)), 5),
                 qPrintable(m_shown->probe().message()));

        m_state.setDragTargetFolderId(m_workId);
        QTRY_COMPARE(rim(work), 2.5);
        QCOMPARE(rim(empty), 1.5);
        QCOMPARE(rim(all), 1.5);
        m_state.setSelectedFolderId(m_workId);
        QTRY_VERIFY(closeColors(nameColour(work), QColor(Qt::white)));
        QTRY_VERIFY(closeColors(nameColour(all), kDeepBlueText));
        QCOMPARE(rim(work), 2.5);
        m_state.setDragTargetFolderId(std::nullopt);
        QTRY_COMPARE(rim(work), 1.5);
        QCOMPARE(rim(all), 1.5);
    }

    // The bar's three orbs: 34 across with their 22 × 12 highlight ellipse 9 above the centre,
    // never focusable; the bar is 36 high.
    void orbs()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showScene(R"(FrutigerAeroControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80)));
        struct Orb {
            const char *name;
            const char *symbol;
            qreal size;
            QColor tint;
        };
        const Orb orbs[] = {
            {"searchButton", "magnifyingglass", 14, kSkyBlue},
            {"newFolderButton", "plus", 15, kLeafGreen},
            {"settingsButton", "gearshape.fill", 14, kSkyBlue},
        };
        for (const Orb &expected : orbs) {
            QQuickItem *orb = nullptr;
            QTRY_VERIFY2((orb = item(expected.name)), expected.name);
            QCOMPARE(QSizeF(orb->width(), orb->height()), QSizeF(34, 34));
            QCOMPARE(orb->property("focusPolicy").toInt(), int(Qt::NoFocus));
            QVERIFY(closeColors(orb->property("tint").value<QColor>(), expected.tint));
            QQuickItem *symbol = theme::item(orb, QStringLiteral("orbSymbol"));
            QCOMPARE(symbol->property("symbol").toString(), QString::fromLatin1(expected.symbol));
            QCOMPARE(symbol->property("pointSize").toReal(), expected.size);
            QVERIFY(closeColors(symbol->property("color").value<QColor>(), kDeepBlue));
            QQuickItem *highlight = theme::item(orb, QStringLiteral("orbHighlight"));
            QCOMPARE(QSizeF(highlight->width(), highlight->height()), QSizeF(22, 12));
            QCOMPARE(highlight->mapToItem(orb, QPointF(11, 6)), QPointF(17, 17 - 9));
            QCOMPARE(highlight->property("shape").toInt(), int(ThemeShape::Ellipse));
        }
        // The orb's face low in the trailing half: white at 0.95 to the tint at 0.6, over its
        // blue shadow.
        QQuickItem *plus = item("newFolderButton");
        const QPointF low(26, 24);
        const QColor face =
            between(white(0.95), withAlpha(kLeafGreen, 0.6), alongDiagonal(pixelCentre(plus, low), {34, 34}));
        QVERIFY2(probe(plus, low, over(face, over(withAlpha(kDeepBlue, 0.2), kBackdrop)), 5),
                 qPrintable(m_shown->probe().message()));
    }

    // The orb opens the 290-point capsule with the caret in it and "Search..." in the light
    // scheme's prompt colour in both schemes: the capsule stays pale in the dark one.
    void searchCapsule_data() { theme::addSchemeRows(); }
    void searchCapsule()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        theme::showPanel(kStrip);
        theme::click(inPanel("searchButton"));
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QQuickItem *prompt = inPanel("searchPrompt");
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->property("text").toString(), QStringLiteral("Search..."));
        QVERIFY(closeColors(prompt->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.6f)));
        QVERIFY(closeColors(input->property("color").value<QColor>(), kDeepBlue));
        QTRY_COMPARE(inPanel("searchGroup")->width(), 290.0);
        QTRY_VERIFY(!inPanel("searchButton"));
        QQuickItem *field = inPanel("searchField");
        QVERIFY2(field->height() <= 36, qPrintable(QString::number(field->height())));
        QCOMPARE(inPanel("FrutigerAeroControlBarView")->height(), 36.0);
    }

    // The panel: 272 high; the three blobs as wide as the panel is high in a 1904-wide panel,
    // centred at their fractions of it; the sky lighter at the top; the rim brighter along the
    // top than along the bottom. With a compositor only the shadow shows beyond the radius-18
    // corner; without one the panel is square and opaque and casts no shadow.
    void container()
    {
        QVERIFY(showScene(R"(FrutigerAeroThemeContainer { objectName: "container"; width: 1904 })", QSize(1904, 300),
                          true));
        QQuickItem *container = item("container");
        const bool compositing = WindowEffects::shared().isCompositing();
        QCOMPARE(container->height(), 272.0);
        const qreal width = 1904, height = 272;
        struct Blob {
            const char *name;
            QPointF centre;
            QColor color;
            qreal blur;
        };
        const Blob blobs[] = {
            {"blob1", {0.15 * width, 0.3 * height}, white(0.35), 50},
            {"blob2", {0.75 * width, 0.6 * height}, white(0.25), 45},
            {"blob3", {0.5 * width, 0.2 * height}, QColor::fromRgbF(0.6f, 0.92f, 1.0f, 0.3f), 35},
        };
        for (const Blob &blob : blobs) {
            QQuickItem *disc = item(blob.name);
            QVERIFY2(disc, blob.name);
            QCOMPARE(QSizeF(disc->width(), disc->height()), QSizeF(height, height));
            QCOMPARE(disc->mapToItem(container, QPointF(height / 2, height / 2)), blob.centre);
            QVERIFY(closeColors(disc->property("color").value<QColor>(), blob.color));
            QCOMPARE(disc->property("blurRadius").toReal(), blob.blur);
            QVERIFY(disc->property("cropToParent").toBool());
        }

        QVERIFY(luma(at(container, {1000, 20})) > luma(at(container, {1000, 250})) + 20);
        // The rim's opacity as the red channel shows it: how far the edge's pixel has moved from
        // the one 4 inside towards white.
        const auto rimOpacity = [&](qreal edgeY, qreal insideY) {
            const int edge = at(container, {1000, edgeY}).red(), inside = at(container, {1000, insideY}).red();
            return qreal(edge - inside) / std::max(1, 255 - inside);
        };
        const qreal top = rimOpacity(0.5, 4.5), bottom = rimOpacity(271.5, 267.5);
        QVERIFY2(top > bottom + 0.2 && bottom > 0.05, qPrintable(QStringLiteral("%1 / %2").arg(top).arg(bottom)));

        QCOMPARE(theme::item(container, QStringLiteral("containerShadow"))->isVisible(), compositing);
        for (const char *name : {"containerBackground", "containerRim"})
            QCOMPARE(theme::item(container, QString::fromLatin1(name))->property("radius").toReal(),
                     compositing ? 18.0 : 0.0);
        const QColor sky = at(container, {40, 150});
        QCOMPARE(sky.alpha(), 255);
        // Beyond the rounded outline at the corner (clear of the rim's outer half).
        const QColor corner = at(container, {2.5, 2.5});
        if (compositing) {
            QVERIFY2(corner.alpha() < 60, qPrintable(describe(corner)));
            // Below the panel its blue shadow, and nothing else.
            const QColor below = at(container, {952, 276});
            QVERIFY2(below.alpha() > 8 && below.alpha() < 120 && below.blue() > below.red(),
                     qPrintable(describe(below)));
        } else {
            QCOMPARE(corner.alpha(), 255);
            QVERIFY2(corner.blue() > corner.red() + 30, qPrintable(describe(corner)));
        }
    }
};

QTEST_MAIN(FrutigerAeroTest)
#include "tst_frutigeraero.moc"
