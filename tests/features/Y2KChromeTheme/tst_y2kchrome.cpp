// The Y2K Chrome family as the screen shows it (Xvfb, OpenGL): its card's looks and accent probed
// pixel by pixel over a fixed opaque backdrop, its pills and tiles, its container's layers, and
// its search and folder menu in the pop-up panel driven by real keys and clicks. Built twice:
// with a compositor (rounded, translucent corners) and without one (square and opaque); what
// draws the same either way runs only in the build without one.
#include "common/ContrastProbe.h"
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace theme;

namespace {

// The palette, as the looks name it.
const QColor kNavy = QColor::fromRgbF(0.05f, 0.05f, 0.1f);
const QColor kViolet = QColor::fromRgbF(0.55f, 0.55f, 0.97f);
const QColor kHoloBlue = QColor::fromRgbF(0.08f, 0.58f, 1.0f);
const QColor kHoloPink = QColor::fromRgbF(1.0f, 0.41f, 0.71f);
const QColor kSilver = QColor::fromRgbF(0.83f, 0.83f, 0.83f);
const QColor kLightText = QColor::fromRgbF(0.91f, 0.91f, 1.0f);
const QColor kLime = QColor::fromRgbF(0.5f, 1.0f, 0.0f);
const QList<QColor> kAccents = {kViolet, kHoloPink, kHoloBlue, QColor::fromRgbF(0.42f, 0.0f, 0.91f),
                                QColor::fromRgbF(0.0f, 0.87f, 0.8f)};
// The accents as type (names, badges): violet, blue and purple lightened to read on the navy.
const QList<QColor> kAccentTexts = {QColor(0x9F, 0x9F, 0xF9), kHoloPink, QColor(0x47, 0xA9, 0xFF),
                                    QColor(0xB8, 0x70, 0xFF), kAccents[4]};
// What the card and the pills are shown on: a green none of the looks uses.
const QColor kBackdrop = QColor::fromRgbF(0.20f, 0.35f, 0.30f);

const qreal kCardWidth = 230;
const qreal kCardHeight = 198;
// The header and the divider above the body.
const qreal kBodyTop = 31;

const char *const kStrip = "Y2KChromeClipItem";

// A gradient of evenly spaced stops at t (0…1).
QColor along(const QList<QColor> &stops, qreal t)
{
    const qreal scaled = std::clamp(t, 0.0, 1.0) * (stops.size() - 1);
    const int i = std::min(int(scaled), int(stops.size()) - 2);
    return between(stops[i], stops[i + 1], scaled - i);
}

// Where a diagonal gradient from the top-left to the bottom-right corner of a w × h box stands
// at (x, y).
qreal diagonal(QPointF at, qreal w, qreal h)
{
    return (at.x() * w + at.y() * h) / (w * w + h * h);
}

// A text clip whose accent is kAccents[accent].
ClipRecord clipWithAccent(int accent, const QString &text = QString(), std::optional<QString> sourceApp = std::nullopt)
{
    for (;;) {
        ClipRecord clip = theme::textClip(text, sourceApp);
        if (ThemeGeometry::pickIndex(ThemeGeometry::clipHash(clip.uuid), int(kAccents.size())) == accent)
            return clip;
    }
}

QList<QColor> gradientColors(QQuickItem *shape, const char *gradient)
{
    QList<QColor> colors;
    const auto *object = shape->property(gradient).value<QObject *>();
    for (const QVariant &each : object->property("colors").toList())
        colors << each.value<QColor>();
    return colors;
}

} // namespace

class Y2KChromeTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    Y2KChromeTest() : FamilySceneTest(QStringLiteral("y2kchrome"), kBackdrop, kStrip)
    {
        // Probed pixel by pixel: the card's scaled box starts on whole pixels at (60, 50).
        settleOnWholePixelsAt({60, 50, kCardWidth, kCardHeight});
    }

private:
    bool showCard()
    {
        return showCardAndRebuilt("Y2KChromeClipCard", {60, 50}, {380, 50}, {kCardWidth, kCardHeight}, {660, 300});
    }

private slots:
    void initTestCase() { startFamilyWithWork(stripClips(QStringLiteral("Burn a mix CD"))); }

    // Each state's plate and sheen (probed in the body, where nothing else draws), the border's
    // inner half along the left edge, over the body's shade (1 point of the holographic gradient when selected, half a
    // point of the accent at 0.35 → 0.15 otherwise) and the scale, once the motion has settled;
    // selected wins over the pointer; the card is navy in both schemes. The shadow, probed on
    // its own below, is hidden so the plate shows up to its edge.
    void cardLooks_data() { theme::addCardStateRows(1.01, 1.04); }
    void cardLooks()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(QString, scheme);
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        theme::setScheme(scheme);
        const QColor accent = kAccents[0];

        QVERIFY(showCard());
        cardPart("cardShadow")->setVisible(false);
        // An empty text: nothing but the plate shows in the body above the fade.
        showClip(clipWithAccent(0), selected, hovered);
        settle(selected, hovered);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));
        const bool sheen = selected || hovered;
        QCOMPARE(cardPart("cardSheen")->isVisible(), sheen);

        const QColor plate = over(withAlpha(kNavy, 0.85), kBackdrop);
        const auto sheenAt = [&](QPointF at) {
            return sheen ? along({withAlpha(accent, 0.1), withAlpha(accent, 0), withAlpha(accent, 0.06)},
                                 diagonal(at, kCardWidth, kCardHeight))
                         : QColor(0, 0, 0, 0);
        };
        const QColor bodyShade = withAlpha(kNavy, 0.4);

        for (const QPointF point : {QPointF(60, 80), QPointF(200, 130)}) {
            const QPointF at = pixelCentreIn(card(), point);
            QVERIFY2(probe(card(), point, over(bodyShade, over(sheenAt(at), plate)), 4),
                     qPrintable(m_shown->probe().message()));
        }

        const QPointF edge(0.1, 100);
        const QPointF at = pixelCentreIn(card(), edge);
        const qreal t = diagonal(at, kCardWidth, kCardHeight);
        const QColor border =
            selected ? along({withAlpha(kHoloPink, 0.9), withAlpha(kViolet, 0.9), withAlpha(kHoloBlue, 0.9)}, t) : [&] {
                const QColor c = between(withAlpha(accent, 0.35), withAlpha(accent, 0.15), t);
                return withAlpha(c, c.alphaF() * 0.5);
            }();
        QVERIFY2(probe(card(), edge, over(border, over(bodyShade, over(sheenAt(at), plate))), 8),
                 qPrintable(m_shown->probe().message()));
        QCOMPARE(cardPart("cardSelectedBorder")->isVisible(), selected);
        QCOMPARE(cardPart("cardBorder")->isVisible(), !selected);
    }

    // The selected border lies over the header's wash, whatever the card's accent: along the top
    // it is the holographic gradient over what lies under it (the wash once turned a blue or
    // teal card's border lilac there), and it runs from pink at the top-left to blue at the
    // bottom-right.
    void selectedBorderLiesOverTheHeader_data()
    {
        QTest::addColumn<int>("accent");
        for (int accent = 0; accent < int(kAccents.size()); ++accent)
            QTest::addRow("accent %d", accent) << accent;
    }
    void selectedBorderLiesOverTheHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(int, accent);
        QVERIFY(showCard());
        cardPart("cardShadow")->setVisible(false);
        showClip(clipWithAccent(accent), true);
        settle(true, false);
        const QList<QPointF> top = {{20, 0.1}, {kCardWidth / 2, 0.1}, {kCardWidth - 20, 0.1}};
        QList<QColor> shown;
        for (const QPointF point : top)
            shown.append(m_shown->probe().colourAt(card(), point));
        const QColor topLeft = shown.first();
        const QColor bottomRight = m_shown->probe().colourAt(card(), {kCardWidth - 1, 150});

        QQuickItem *border = cardPart("cardSelectedBorder");
        border->setVisible(false);
        QVERIFY(m_shown->probe().grab());
        for (qsizetype i = 0; i < top.size(); ++i) {
            const QColor under = m_shown->probe().colourAt(card(), top[i]);
            const qreal t = diagonal(pixelCentreIn(card(), top[i]), kCardWidth, kCardHeight);
            const QColor expected =
                over(along({withAlpha(kHoloPink, 0.9), withAlpha(kViolet, 0.9), withAlpha(kHoloBlue, 0.9)}, t), under);
            QVERIFY2(theme::closeTo(shown[i], expected, 8),
                     qPrintable(QStringLiteral("at %1: %2, expected %3")
                                    .arg(top[i].x())
                                    .arg(describe(shown[i]), describe(expected))));
        }
        border->setVisible(true);
        QVERIFY2(topLeft.red() > topLeft.blue() && bottomRight.blue() > bottomRight.red() + 40,
                 qPrintable(describe(topLeft) + " / " + describe(bottomRight)));
    }

    // The accent shadow below the card: there when idle, far stronger when selected.
    void shadowDeepensWhenSelected()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        const auto strength = [&] { return theme::shadowStrengthBelow(m_shown->probe(), card(), kViolet, kBackdrop); };
        showClip(clipWithAccent(0, QStringLiteral("shadow")));
        settle(false, false);
        const qreal idle = strength();
        showClip(clipWithAccent(0, QStringLiteral("shadow")), true);
        settle(true, false);
        const qreal chosen = strength();
        QVERIFY2(idle > 0.005, qPrintable(QString::number(idle)));
        QVERIFY2(chosen > idle + 0.08, qPrintable(QStringLiteral("%1 → %2").arg(idle).arg(chosen)));
    }

    // Each of the five accents, once picked for a clip, is the one colour of the card's
    // sparkle, idle border, header wash and shadow, and (lightened where it must be) of its name
    // and badge, which read against the card at 4.5:1; it stays through selection and the
    // pointer, and a card made anew for the clip picks it again.
    void oneAccentPerCard_data()
    {
        QTest::addColumn<int>("accent");
        for (int i = 0; i < kAccents.size(); ++i)
            QTest::addRow("accent %d", i) << i;
    }
    void oneAccentPerCard()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(int, accent);
        const QColor expected = kAccents[accent];
        const QColor type = kAccentTexts[accent];
        QVERIFY(showCard());
        const ClipRecord clip = clipWithAccent(accent, QStringLiteral("accent"));
        showClip(clip);
        settle(false, false);

        const auto checkAccent = [&](qreal shadowOpacity) {
            QVERIFY(closeTo(colorOf(cardPart("cardSourceSparkles")), expected, 1));
            QVERIFY(closeTo(colorOf(cardPart("cardSourceName")), type, 1));
            QVERIFY(closeTo(colorOf(cardPart("cardBadgeText")), type, 1));
            QVERIFY(closeTo(colorOf(cardPart("cardBadgeCapsule"), "fillColor"), withAlpha(expected, 0.12), 1));
            const QList<QColor> border = gradientColors(cardPart("cardBorder"), "strokeGradient");
            QCOMPARE(border.size(), 2);
            QVERIFY(closeTo(border[0], withAlpha(expected, 0.35), 1));
            QVERIFY(closeTo(border[1], withAlpha(expected, 0.15), 1));
            QVERIFY2(closeTo(colorOf(cardPart("cardShadow")), withAlpha(expected, shadowOpacity * 0.85), 1),
                     qPrintable(describe(colorOf(cardPart("cardShadow")))));
            contrast::Probe reader(card()->window());
            const QList<contrast::Reading> readings = reader.read(card());
            QVERIFY(!readings.isEmpty());
            for (const contrast::Reading &reading : readings)
                QVERIFY2(reading.readable(), qPrintable(reading.describe()));
        };
        checkAccent(0.1);

        // The header's wash beside the icon: the accent at 0.18 fading into navy.
        const QPointF inHeader(3, 15);
        const QColor wash =
            between(withAlpha(expected, 0.18), withAlpha(kNavy, 0.6), pixelCentreIn(card(), inHeader).x() / kCardWidth);
        QVERIFY2(probe(card(), inHeader, over(wash, over(withAlpha(kNavy, 0.85), kBackdrop)), 4),
                 qPrintable(m_shown->probe().message()));

        showClip(clip, true, true);
        settle(true, true);
        checkAccent(0.4);

        // A card that showed another clip first.
        QQuickItem *rebuilt = item("rebuilt");
        const int other = (accent + 1) % int(kAccents.size());
        rebuilt->setProperty("clipRecord", QVariant::fromValue(clipWithAccent(other)));
        QVERIFY(closeTo(colorOf(partOf(rebuilt, "cardSourceName")), kAccentTexts[other], 1));
        rebuilt->setProperty("clipRecord", QVariant::fromValue(clip));
        QVERIFY(closeTo(colorOf(partOf(rebuilt, "cardSourceName")), type, 1));
    }

    void cardHeaderNames_data()
    {
        theme::addHeaderRows([](const QString &name) { return name.toUpper(); });
        QTest::newRow("sharp s") << theme::textClip(QStringLiteral("a"), QStringLiteral("straße"))
                                 << QStringLiteral("STRASSE") << false;
    }

    // The name in bold capitals, 10 points, tracked by 1.5, on one line; the source icon 13 × 13
    // at 0.85 when it reads, else the sparkles.
    void cardHeaderNames()
    {
        ONLY_WITHOUT_COMPOSITOR();
        const auto [label, sourceIcon, name, icon] = showHeaderRow([this] { return showCard(); });
        QVERIFY(label);
        QCOMPARE(label->property("maximumLineCount").toInt(), 1);
        const QFont font = label->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 10);
        QCOMPARE(font.weight(), QFont::Bold);
        QCOMPARE(font.letterSpacing(), 1.5);
        QQuickItem *sparkles = cardPart("cardSourceSparkles");
        QCOMPARE(sparkles->isVisible(), !icon);
        QCOMPARE(sparkles->property("symbol").toString(), QStringLiteral("sparkles"));
        if (icon) {
            QTRY_COMPARE(sourceIcon->size(), QSizeF(13, 13));
            QCOMPARE(sourceIcon->opacity(), 0.85);
        }
    }

    void cardBadges_data() { theme::addBadgeRows(); }

    // The badge's words in the accent on its capsule at 0.12; a text shows its first 300
    // characters, pale, at 12 points.
    void cardBadges()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(showCard());
        showClip(clip);
        if (clip.clipType == ClipRecord::kTypeText) {
            QQuickItem *text = cardPart("cardText");
            QCOMPARE(text->property("text").toString(), QString::fromUtf8(clip.content).left(300));
            QVERIFY(closeTo(colorOf(text), withAlpha(kLightText, 0.8), 1));
            QCOMPARE(text->property("font").value<QFont>().pixelSize(), 12);
        }
        // Only the plate and the fade under the capsule: a long text runs on below it.
        cardPart("cardText")->setVisible(false);
        settle(false, false);
        QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), badge);
        QQuickItem *capsule = cardPart("cardBadgeCapsule");
        const QColor fill = colorOf(capsule, "fillColor");
        QVERIFY(qAbs(fill.alphaF() - 0.12) < 0.01);
        const QColor beside = m_shown->probe().colourAt(capsule, {-3, capsule->height() / 2});
        QVERIFY2(probe(capsule, {3.5, capsule->height() / 2}, over(fill, beside), 4),
                 qPrintable(m_shown->probe().message()));
    }

    // "✓" in blue on the accent at 0.25 from a press until 1.5 s after the first of two presses,
    // then "⬡" in silver on the accent at 0.12 again.
    void copyMarkLastsFromTheFirstPress()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        showClip(clipWithAccent(1, QStringLiteral("copy me"), QStringLiteral("A")));
        settle(false, false);
        const QColor accent = kAccents[1];
        QQuickItem *capsule = cardPart("cardCopyCapsule");
        QQuickItem *mark = cardPart("cardCopyMark");
        const QPointF inside(3.5, capsule->height() / 2);
        const QColor header = m_shown->probe().colourAt(capsule, {-3, capsule->height() / 2});
        QCOMPARE(mark->property("text").toString(), QStringLiteral("⬡"));
        QVERIFY(closeTo(colorOf(mark), withAlpha(kSilver, 0.8), 1));
        QVERIFY2(probe(capsule, inside, over(withAlpha(accent, 0.12), header), 4),
                 qPrintable(m_shown->probe().message()));

        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const auto press = [&] { QTest::mouseClick(m_shown->window(), Qt::LeftButton, {}, centre); };
        theme::holdCopyMarks();
        press();
        QCOMPARE(mark->property("text").toString(), QStringLiteral("✓"));
        QVERIFY(closeTo(colorOf(mark), kHoloBlue, 1));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(capsule, inside, over(withAlpha(accent, 0.25), header), 4),
                 qPrintable(m_shown->probe().message()));

        // A second press does not make the mark last longer.
        theme::verifyKitTimerEndsCopyMark(card(), press, true,
                                          [mark] { return mark->property("text").toString() == QStringLiteral("✓"); });
        QTRY_VERIFY(mark->property("text").toString() == QStringLiteral("⬡"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(capsule, inside, over(withAlpha(accent, 0.12), header), 4),
                 qPrintable(m_shown->probe().message()));
    }

    // The card stays navy in the light scheme: its file names keep the dark scheme's light
    // label colour, and they draw light on it.
    void fileNamesStayLightOnTheNavyCard_data() { theme::addSchemeRows(); }
    void fileNamesStayLightOnTheNavyCard()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(QString, scheme);
        theme::setScheme(scheme);
        QVERIFY(showCard());
        showClip(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")}));
        settle(false, false);
        const QList<QQuickItem *> names = theme::visualChildren(card(), QStringLiteral("fileName"));
        QCOMPARE(names.size(), 2);
        const QColor label = SystemColors::color(SystemColors::Name::Label, true);
        for (QQuickItem *name : names) {
            QVERIFY(closeTo(colorOf(name), label, 1));
            int light = 0;
            for (int y = 0; y < name->height(); ++y) {
                for (int x = 0; x < name->width(); ++x)
                    light += theme::luma(m_shown->probe().colourAt(name, QPointF(x + 0.5, y + 0.5))) > 170;
            }
            QVERIFY2(light > 5,
                     qPrintable(name->property("text").toString() + QStringLiteral(": ") + m_shown->probe().save()));
        }
    }

    // An image clip shows a thin violet "◈" until its picture is there, then the picture,
    // rounded by 6; both 10 in from the sides and 8 below the divider, and 10 more inside.
    void imagePlaceholderThenPicture()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QQuickItem *placeholder = showsWhilePictureMissing("cardImagePlaceholder");
        QVERIFY(placeholder);
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("◈"));
        const QFont font = placeholder->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 28);
        QCOMPARE(font.weight(), QFont::Thin);
        QVERIFY(closeTo(colorOf(placeholder), withAlpha(kViolet, 0.5), 1));

        QQuickItem *image = cardPart("cardImage");
        QCOMPARE(image->mapToItem(card(), QPointF(0, 0)), QPointF(10, kBodyTop + 8));
        QCOMPARE(image->width(), kCardWidth - 20);
        QCOMPARE(image->property("padding").toReal(), 10.0);

        showClip(theme::imageClip(QSize(64, 48)));
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = cardPart("cardPicture")) && picture->property("status").toInt() == 1 /* Image.Ready */);
        QQuickItem *rounded = cardPart("cardPicture");
        QCOMPARE(rounded->property("radius").toReal(), 6.0);
        const QPointF topLeft = rounded->mapToItem(card(), QPointF(0, 0));
        QVERIFY2(topLeft.x() >= 20 && topLeft.y() >= kBodyTop + 18,
                 qPrintable(QStringLiteral("%1, %2").arg(topLeft.x()).arg(topLeft.y())));
    }

    // Only "ALL" without folders, selected: white on the pink-to-violet fill. A folder's chip in
    // capitals, pale on navy at 0.5, with its count from one clip on; a dragged clip outlines a
    // folder's chip in full pink, 2 wide, selected or not, never "ALL".
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        const QList<FolderWithCount> before = m_state.folders();
        const auto restore = qScopeGuard([&] {
            m_state.setSelectedFolderId(std::nullopt);
            m_state.setDragTargetFolderId(std::nullopt);
            m_state.setFolders(before);
        });
        QQuickItem *all = showAllPillAlone("Y2KChromeControlBarView { width: 700 }", QSize(700, 48));
        QVERIFY(all);
        const auto textOf = [](QQuickItem *pill) {
            return partOf(pill, "folderPillName")->property("text").toString();
        };
        QCOMPARE(textOf(all), QStringLiteral("ALL"));
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());

        m_state.setFolders({theme::folderWithCount(41, QStringLiteral("Work"), 3),
                            theme::folderWithCount(42, QStringLiteral("Empty"))});
        QList<QQuickItem *> folders;
        QTRY_VERIFY(
            (folders = theme::visualChildren(m_shown->window()->contentItem(), QStringLiteral("folderPill"))).size() ==
            2);
        QQuickItem *work = folders[0];
        QQuickItem *empty = folders[1];
        QVERIFY(m_shown->probe().grab());

        // Inside the plate's left end, left of the name.
        const auto plateAt = [](QQuickItem *pill) { return QPointF(4.5, pill->height() / 2); };
        QVERIFY(closeTo(colorOf(partOf(all, "folderPillName")), Qt::white, 1));
        const QColor allFill = between(withAlpha(kHoloPink, 0.3), withAlpha(kViolet, 0.3), 4.5 / all->width());
        QVERIFY2(probe(all, plateAt(all), over(allFill, kBackdrop), 4), qPrintable(m_shown->probe().message()));

        QCOMPARE(textOf(work), QStringLiteral("WORK"));
        QCOMPARE(work->property("name").toString(), QStringLiteral("Work"));
        QVERIFY(closeTo(colorOf(partOf(work, "folderPillName")), withAlpha(kLightText, 0.6), 1));
        const QFont font = partOf(work, "folderPillName")->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.weight(), QFont::Bold);
        // The font keeps its spacing in 64ths.
        QVERIFY(std::abs(font.letterSpacing() - 0.8) < 1.0 / 64);
        QVERIFY2(probe(work, plateAt(work), over(withAlpha(kNavy, 0.5), kBackdrop), 4),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(partOf(work, "folderPillCount")->isVisible());
        QCOMPARE(partOf(work, "folderPillCount")->property("text").toString(), QStringLiteral("3"));
        QVERIFY(closeTo(colorOf(partOf(work, "folderPillCount")), withAlpha(kLightText, 0.55), 1));
        QVERIFY(!partOf(empty, "folderPillCount")->isVisible());
        for (QQuickItem *pill : {all, work, empty})
            QCOMPARE(pill->property("cursorShape").toInt(), int(Qt::PointingHandCursor));

        // A clip dragged over Work, then over Work chosen: full pink along its edge (the
        // 2-point stroke straddles it); "ALL" keeps its violet outline.
        for (const bool chosen : {false, true}) {
            m_state.setSelectedFolderId(chosen ? std::optional<qint64>(41) : std::nullopt);
            QTRY_COMPARE(work->property("selection").toReal(), chosen ? 1.0 : 0.0);
            m_state.setDragTargetFolderId(41);
            QVERIFY(m_shown->probe().grab());
            QVERIFY2(probe(work, {work->width() / 2, 0.5}, kHoloPink, 12), qPrintable(m_shown->probe().message()));
            QCOMPARE(partOf(work, "folderPillPlate")->property("strokeWidth").toReal(), 2.0);
            QCOMPARE(partOf(all, "folderPillPlate")->property("strokeWidth").toReal(), 1.0);
            m_state.setDragTargetFolderId(std::nullopt);
        }

        // Chosen, Work is white with a light pink count; "ALL" goes back to pale.
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QVERIFY(closeTo(colorOf(partOf(work, "folderPillName")), Qt::white, 1));
        QVERIFY(closeTo(colorOf(partOf(work, "folderPillCount")), QColor(0xFF, 0xAD, 0xD6), 1));
        QVERIFY(closeTo(colorOf(partOf(all, "folderPillName")), withAlpha(kLightText, 0.6), 1));
    }

    // The bar's tiles, each 28 × 28 and never focused: violet sparkles and "+" on violet at
    // 0.12, the silver gear on silver at 0.08.
    void barTiles()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showScene(R"(
Y2KChromeControlBarView { width: 700 }
)",
                          QSize(700, 48)));
        QQuickItem *search = nullptr;
        QTRY_VERIFY((search = item("searchButton")) && search->opacity() == 1.0);
        QVERIFY(m_shown->probe().grab());
        QQuickItem *newFolder = item("newFolderButton");
        QQuickItem *settings = item("settingsButton");
        const QList<std::tuple<QQuickItem *, QString, QColor, qreal, qreal>> tiles = {
            {search, QStringLiteral("sparkles"), kViolet, 1, 0.12},
            {newFolder, QStringLiteral("plus"), kViolet, 1, 0.12},
            {settings, QStringLiteral("gearshape.fill"), kSilver, 0.8, 0.08}};
        for (const auto &[tile, symbol, tint, symbolOpacity, fill] : tiles) {
            QCOMPARE(tile->size(), QSizeF(28, 28));
            QCOMPARE(tile->property("focusPolicy").toInt(), int(Qt::NoFocus));
            QQuickItem *glyph = partOf(tile, "tileSymbol");
            QCOMPARE(glyph->property("symbol").toString(), symbol);
            QVERIFY(closeTo(colorOf(glyph), withAlpha(tint, symbolOpacity), 1));
            QVERIFY2(probe(tile, {14, 3.5}, over(withAlpha(tint, fill), kBackdrop)),
                     qPrintable(m_shown->probe().message()));
        }
        QCOMPARE(partOf(search, "tileSymbol")->property("pointSize").toReal(), 14.0);
        QCOMPARE(partOf(newFolder, "tileSymbol")->property("pointSize").toReal(), 13.0);
    }

    // The tile opens the 290-wide field with the caret in it, also when opened again after "✕"
    // or Escape closed it; "SEARCH..." is white at 0.25 on the navy field in both schemes.
    void searchOpensWithTheCaret_data() { theme::addSchemeRows(); }
    void searchOpensWithTheCaret()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(QString, scheme);
        theme::setScheme(scheme);
        showPanel();
        for (const bool escape : {false, true}) {
            QQuickItem *input = theme::openSearchByClick(m_state);
            QVERIFY(input);
            QCOMPARE(inPanel("searchField")->width(), 290.0);
            QTRY_COMPARE(inPanel("searchGroup")->width(), 290.0);
            QQuickItem *prompt = inPanel("searchPrompt");
            QCOMPARE(prompt->property("text").toString(), QStringLiteral("SEARCH..."));
            QVERIFY(prompt->isVisible());
            QVERIFY(closeTo(colorOf(prompt), withAlpha(Qt::white, 0.55), 1));
            QVERIFY(closeTo(colorOf(input), kLightText, 1));
            QVERIFY(closeTo(colorOf(inPanel("searchClearMark")), kHoloPink, 1));
            theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
        }
    }

    // Rename from the "WORK" chip starts from the stored "Work", and an unchanged confirm keeps it.
    void renameStartsFromTheStoredName()
    {
        ONLY_WITHOUT_COMPOSITOR();
        showPanel();
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = theme::folderPill(theme::controlBar(), m_workId)));
        QCOMPARE(partOf(work, "folderPillName")->property("text").toString(), QStringLiteral("WORK"));
        theme::renameUnchanged(m_state, work, m_workId, QStringLiteral("Work"));
    }

    // The container: 270 high with the Y2K Chrome metrics; the glows centred at (40, 40) and
    // (260, 120) whatever the width; the tint over navy where no glow reaches, the violet glow
    // brightening its corner, the ring's inner half along the top; rounded by 16 with a clear
    // corner where a compositor shows it, square and opaque without one.
    void container_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("600 wide") << 600;
        QTest::newRow("1000 wide") << 1000;
    }
    void container()
    {
        QFETCH(int, width);
        const QByteArray body =
            "Y2KChromeThemeContainer { objectName: \"container\"; width: " + QByteArray::number(width) + " }";
        QVERIFY(showScene(body, QSize(width, 270), true));
        QQuickItem *container = item("container");
        QCOMPARE(container->height(), 270.0);
        const QList<std::tuple<const char *, QPointF, qreal, QColor>> glows = {
            {"containerVioletGlow", {40, 40}, 50, withAlpha(kViolet, 0.25)},
            {"containerPinkGlow", {260, 120}, 40, withAlpha(kHoloPink, 0.2)}};
        for (const auto &[name, centre, blur, color] : glows) {
            QQuickItem *glow = item(name);
            QVERIFY(glow);
            QCOMPARE(glow->mapToItem(container, QPointF(glow->width() / 2, glow->height() / 2)), centre);
            QCOMPARE(glow->property("blurRadius").toReal(), blur);
            QVERIFY(closeTo(colorOf(glow), color, 1));
            QVERIFY(glow->property("cropToParent").toBool());
        }
        QQuickItem *grid = item("containerGrid");
        QCOMPARE(grid->property("columnSpacing").toReal(), 32.0);
        QCOMPARE(grid->property("rowSpacing").toReal(), 32.0);
        QCOMPARE(grid->property("lineWidth").toReal(), 0.5);
        QVERIFY(closeTo(colorOf(grid), withAlpha(kViolet, 0.07), 1));

        const auto tintAt = [&](QPointF at) {
            return over(along({withAlpha(kHoloPink, 0.18), withAlpha(kViolet, 0.22), withAlpha(kHoloBlue, 0.2),
                               withAlpha(kLime, 0.1)},
                              diagonal(at, width, 270)),
                        kNavy);
        };
        // Between grid lines, far from both glows.
        const QPointF plain(width - 60.5, 200.5);
        QVERIFY2(probe(container, plain, tintAt(plain)), qPrintable(m_shown->probe().message()));
        const QColor lit = m_shown->probe().colourAt(container, {40.5, 40.5});
        QVERIFY2(lit.blue() > tintAt({40.5, 40.5}).blue() + 10, qPrintable(describe(lit)));
        const QColor ring = m_shown->probe().colourAt(container, {width / 2.0, 0.5});
        const QColor under = m_shown->probe().colourAt(container, {width / 2.0, 4.5});
        QVERIFY2(ring.blue() > under.blue() + 20 && ring.red() > under.red() + 20,
                 qPrintable(describe(ring) + " / " + describe(under)));

        const QColor corner = m_shown->probe().colourAt(container, {0.5, 0.5});
        QCOMPARE(m_shown->probe().colourAt(container, {width / 2.0, 135}).alpha(), 255);
        if (isCompositing()) {
            QVERIFY2(corner.alphaF() < 0.2, qPrintable(describe(corner)));
        } else {
            QCOMPARE(corner.alpha(), 255);
        }
    }
};

QTEST_MAIN(Y2KChromeTest)
#include "tst_y2kchrome.moc"
