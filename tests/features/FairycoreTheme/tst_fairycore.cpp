// The Fairycore family as the screen shows it (Xvfb, OpenGL): the per-clip sparkle and star
// tables, its card's looks probed pixel by pixel over a fixed opaque backdrop, its pills, its
// container's layers, and its control bar in the pop-up panel. Built twice: with a compositor
// (rounded, translucent corners) and without one (square and opaque); with one only what
// compositing changes runs again.
#include "common/Contrast.h"
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"
#include "common/SteadyAnimationClock.h"

#include "features/FairycoreTheme/FairycoreSparkles.h"
#include "features/FairycoreTheme/FairycoreStarField.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QQuickView>
#include <QTextLayout>
#include <QtTest>

#include <optional>

#include <limits>
#include <memory>

using namespace theme;

namespace {

// The palette, as the looks name it.
const QColor kMidnightForest = QColor::fromRgbF(0.1f, 0.11f, 0.16f);
const QColor kCardBase = QColor::fromRgbF(0.14f, 0.15f, 0.22f);
const QColor kCardHover = QColor::fromRgbF(0.17f, 0.18f, 0.27f);
const QColor kForestDeep = QColor::fromRgbF(0.18f, 0.2f, 0.3f);
const QColor kPillForestDeep = QColor::fromRgbF(0.21f, 0.22f, 0.34f);
const QColor kSage = QColor::fromRgbF(0.51f, 0.59f, 0.49f);
const QColor kAmber = QColor::fromRgbF(0.78f, 0.59f, 0.35f);
const QColor kRosewater = QColor::fromRgbF(0.94f, 0.83f, 0.8f);
const QColor kHeather = QColor::fromRgbF(0.47f, 0.48f, 0.61f);
// Heather and amber lightened for type on the forest.
const QColor kHeatherText(0xCA, 0xCA, 0xD8);
const QColor kAmberText(0xDD, 0xBF, 0x9B);
const QColor kMoonBlue = QColor::fromRgbF(0.55f, 0.65f, 0.9f);
// What the cards and pills are shown on: a neutral grey, so an amber or midnight tint shows as
// a shift between red and blue.
const QColor kBackdrop = QColor::fromRgbF(0.45f, 0.45f, 0.45f);

const QStringList kMotifs = {QStringLiteral("🍄"), QStringLiteral("🌿"), QStringLiteral("🦋"),
                             QStringLiteral("🌙"), QStringLiteral("✨"), QStringLiteral("🌸")};

const char *const kStrip = "FairycoreClipItem";

int redOverBlue(const QColor &c)
{
    return c.red() - c.blue();
}

int saturation(const QColor &c)
{
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
}

// Where the glyphs of a clip's two sparkles are centred in its card.
QList<QPointF> sparkleCentres(const ClipRecord &clip)
{
    QList<QPointF> centres;
    for (const QPointF &point :
         FairycoreSparkles::positions(ThemeGeometry::hashMagnitude(ThemeGeometry::clipHash(clip.uuid))))
        centres.append(point - QPointF(2.5, 0));
    return centres;
}

// An empty text clip (from `source`) whose sparkles stand 12 points or more from each point.
ClipRecord clipClearOf(const QList<QPointF> &points, std::optional<QString> source = std::nullopt)
{
    for (;;) {
        ClipRecord clip = theme::textClip(QString(), source);
        const QList<QPointF> sparkles = sparkleCentres(clip);
        const bool clear = std::all_of(points.cbegin(), points.cend(), [&](QPointF point) {
            return std::all_of(sparkles.cbegin(), sparkles.cend(),
                               [&](QPointF sparkle) { return QLineF(point, sparkle).length() >= 12; });
        });
        if (clear)
            return clip;
    }
}

} // namespace

class FairycoreTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    FairycoreTest() : FamilySceneTest(QStringLiteral("fairycore"), kBackdrop, kStrip)
    {
        SteadyAnimationClock::stepsOnOpenGL();
    }

private:
    bool showCards() { return showCardAndRebuilt("FairycoreClipCard", {70, 40}, {370, 40}, {215, 198}, {660, 300}); }

    // The largest difference of one channel between two cards' pixels over a box of points
    // (card coordinates, one sample a point).
    int largestDifference(QQuickItem *a, QQuickItem *b, const QRectF &box) const
    {
        int largest = 0;
        for (qreal y = box.top(); y <= box.bottom(); y += 1) {
            for (qreal x = box.left(); x <= box.right(); x += 1) {
                const QColor one = m_shown->probe().colourAt(a, {x, y});
                const QColor other = m_shown->probe().colourAt(b, {x, y});
                largest = std::max({largest, std::abs(one.red() - other.red()), std::abs(one.green() - other.green()),
                                    std::abs(one.blue() - other.blue())});
            }
        }
        return largest;
    }

    // The bar alone, 700 wide, the state holding no folders; its "All" pill, or nullptr.
    QQuickItem *showBarWithoutFolders()
    {
        return showAllPillAlone("FairycoreControlBarView { width: 700 }", QSize(700, 40));
    }

    static void skipWithCompositor()
    {
#ifdef EXPECT_COMPOSITOR
        QSKIP("drawn the same with a compositor; checked in the build without one");
#endif
    }

private slots:
    void initTestCase()
    {
        startFamily([] { return stripClips(QStringLiteral("Mushroom soup"), QStringLiteral("Moss and ferns")); });
    }

    // The sparkles' places from the hash's magnitude: each product wraps in 64 bits and is read
    // as signed, and the remainder keeps the sign of the dividend.
    void sparklePositions_data()
    {
        QTest::addColumn<quint64>("h");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<int>("motif");
        QTest::newRow("0") << quint64(0) << QPointF(20, 40) << QPointF(30, 80) << 0;
        QTest::newRow("1") << quint64(1) << QPointF(33, 47) << QPointF(59, 91) << 1;
        QTest::newRow("10^18, wrapping") << quint64(1000000000000000000ULL) << QPointF(-136, 40) << QPointF(-2, 64)
                                         << 4;
        QTest::newRow("2^63, the most negative hash") << (quint64(1) << 63) << QPointF(12, 32) << QPointF(-98, 72) << 2;
    }
    void sparklePositions()
    {
        QFETCH(quint64, h);
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(int, motif);
        QCOMPARE(FairycoreSparkles::positions(h), (QList<QPointF>{first, second}));
        QCOMPARE(int(h % 6), motif);
        if (h == quint64(1) << 63)
            QCOMPARE(ThemeGeometry::pickIndex(std::numeric_limits<qint64>::min(), 6), motif);
    }

    // The dotted rule's opacities: |sin(0.4 i)| × 0.35 + 0.12.
    void dotOpacities()
    {
        QCOMPARE(FairycoreSparkles::dotCount(), 28);
        QCOMPARE(FairycoreSparkles::dotOpacity(0), 0.12);
        QCOMPARE(qRound(FairycoreSparkles::dotOpacity(4) * 100), 47);
        QCOMPARE(qRound(FairycoreSparkles::dotOpacity(8) * 1000),
                 qRound((std::abs(std::sin(3.2)) * 0.35 + 0.12) * 1000));
    }

    // The stars at their fractions of the panel, their sizes fixed, in their four colours.
    void starTable()
    {
        const QList<FairycoreStarField::Star> stars = FairycoreStarField::all(QSizeF(1000, 200));
        QCOMPARE(stars.size(), 20);
        for (int i = 0; i < stars.size(); ++i)
            QCOMPARE(stars[i].id, i);
        QCOMPARE(QPointF(stars[4].x, stars[4].y), QPointF(680, 20));
        QCOMPARE(stars[4].size, 4.0);
        QCOMPARE(QPointF(stars[19].x, stars[19].y), QPointF(950, 130));
        QVERIFY(theme::closeColors(stars[0].color, withAlpha(kRosewater, 0.7)));
        QVERIFY(theme::closeColors(stars[1].color, withAlpha(kAmber, 0.65)));
        QVERIFY(theme::closeColors(stars[2].color, withAlpha(kSage, 0.6)));
        QVERIFY(theme::closeColors(stars[4].color, withAlpha(kMoonBlue, 0.65)));
        const QList<FairycoreStarField::Star> wider = FairycoreStarField::all(QSizeF(2000, 268));
        QCOMPARE(QPointF(wider[4].x, wider[4].y), QPointF(1360, 26.8));
        QCOMPARE(wider[4].size, 4.0);
    }

    // Each state's fill (probed where no glow, text or sparkle lies), header band, corner glow,
    // scale, shadow below the card and outline at its top-leading edge once its spring has
    // settled, with the colours and sizes of its name, badge, shadow and outline; selected wins
    // over the pointer; the scheme changes nothing.
    void cardLooks_data()
    {
        theme::addCardStateRows(
            1.02, 1.04, [] { QTest::addColumn<QColor>("fill"); },
            [](QTestData &row, bool selected, bool hovered) {
                row << (selected ? kForestDeep : hovered ? kCardHover : kCardBase);
            });
    }
    void cardLooks()
    {
        skipWithCompositor();
        QFETCH(QString, scheme);
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(QColor, fill);
        QFETCH(qreal, scale);
        setScheme(scheme);

        QVERIFY(showCards());
        const QPointF inside(30, 120), edge(0.5, 45), band(5.5, 20.5), glowing(200.5, 52.5), badge(14.5, 182);
        showClip(clipClearOf({inside, edge, QPointF(0, 45), band, glowing, badge}), selected, hovered);
        settle(selected, hovered);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));
        QVERIFY2(m_shown->probe().matches(card(), inside, fill, 3), qPrintable(m_shown->probe().message()));
        // The header's band, sage at 0.28 fading out towards the trailing side.
        QVERIFY2(m_shown->probe().matches(card(), band, over(withAlpha(kSage, 0.28 * (1 - band.x() / 215)), fill), 3),
                 qPrintable(m_shown->probe().message()));
        // The glow, amber at 0.18 (moon blue at 0.08) on the top-trailing corner, gone 120 out.
        const qreal fromCorner = QLineF(glowing, QPointF(215, 0)).length();
        const QColor glow = selected ? withAlpha(kAmber, 0.18) : withAlpha(kMoonBlue, 0.08);
        QVERIFY2(m_shown->probe().matches(card(), glowing,
                                          over(withAlpha(glow, glow.alphaF() * (1 - fromCorner / 120)), fill), 3),
                 qPrintable(m_shown->probe().message()));

        // The badge's capsule, sage at 0.18, over the fade into the fill.
        QQuickItem *capsule = cardPart("cardBadgeCapsule");
        QVERIFY2(m_shown->probe().matches(capsule, {3.5, capsule->height() / 2}, over(withAlpha(kSage, 0.18), fill), 3),
                 qPrintable(m_shown->probe().message()));

        // The colours and sizes of the state's looks.
        const struct {
            const char *item;
            const char *property;
            QVariant expected;
        } looks[] = {
            {"cardSourceName", "color", selected ? kAmberText : withAlpha(kRosewater, 0.8)},
            {"cardBadgeText", "color", selected ? kAmberText : withAlpha(kHeatherText, 0.85)},
            {"cardShadow", "color",
             selected  ? withAlpha(kAmber, 0.4)
             : hovered ? withAlpha(kMidnightForest, 0.5)
                       : withAlpha(kMidnightForest, 0.25)},
            {"cardShadow", "blurRadius", selected ? 14.0 : 5.0},
            {"cardShadow", "offsetY", selected ? 6.0 : 2.0},
            {"cardOutline", "strokeWidth", selected ? 2.0 : 1.5},
            {"cardBadgeCapsule", "strokeColor", withAlpha(kSage, 0.4)},
            {"cardBadgeCapsule", "strokeWidth", 0.8},
            {"cardFade", "height", 40.0},
        };
        for (const auto &look : looks) {
            const QVariant seen = QQmlProperty::read(cardPart(look.item), QString::fromLatin1(look.property));
            const bool same = look.expected.typeId() == QMetaType::QColor
                                  ? theme::closeColors(seen.value<QColor>(), look.expected.value<QColor>())
                                  : qFuzzyCompare(seen.toReal(), look.expected.toReal());
            QVERIFY2(same, qPrintable(QStringLiteral("%1.%2: %3")
                                          .arg(QLatin1String(look.item), QLatin1String(look.property),
                                               seen.typeId() == QMetaType::QColor ? describe(seen.value<QColor>())
                                                                                  : seen.toString())));
        }

        // The outline's inner half at the top-leading edge: amber when selected, faint sage
        // otherwise.
        const QColor outline = m_shown->probe().colourAt(card(), edge);
        if (selected)
            QVERIFY2(redOverBlue(outline) > 40 && outline.red() > outline.green(), qPrintable(describe(outline)));
        else
            QVERIFY2(redOverBlue(outline) < 10, qPrintable(describe(outline)));

        // Below the card: the amber shadow of a selected card, else the faint midnight one.
        const QColor below = m_shown->probe().colourAt(card(), {107.5, selected ? 206.0 : 200.5});
        if (selected) {
            QVERIFY2(redOverBlue(below) > 8, qPrintable(describe(below)));
        } else {
            QVERIFY2(redOverBlue(below) <= 1, qPrintable(describe(below)));
            QVERIFY2(below.green() < kBackdrop.green() - 2, qPrintable(describe(below)));
        }
    }

    // The header: the source icon 13 × 13 at 0.85 when it reads, else the clip's motif, an
    // emoji drawn in colour; the name as stored, or the kind upper-cased.
    void cardHeader_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("icon");

        ClipRecord withIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        withIcon.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64)).toBase64());
        ClipRecord badIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        badIcon.sourceIcon = QStringLiteral("not base64!");
        ClipRecord notImage = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
        QTest::newRow("no source, no icon") << theme::textClip(QStringLiteral("a")) << QStringLiteral("TEXT") << false;
        QTest::newRow("a readable icon") << withIcon << QStringLiteral("Terminal") << true;
        QTest::newRow("an icon that is not base64") << badIcon << QStringLiteral("Terminal") << false;
        QTest::newRow("an icon that is no image") << notImage << QStringLiteral("Terminal") << false;
    }
    void cardHeader()
    {
        skipWithCompositor();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, name);
        QFETCH(bool, icon);
        QVERIFY(showCards());
        showClip(clip);
        settle(false, false);
        QQuickItem *label = cardPart("cardSourceName");
        QCOMPARE(label->property("text").toString(), name);
        QVERIFY(theme::closeColors(label->property("color").value<QColor>(), withAlpha(kRosewater, 0.8)));
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.pixelSize")).toInt(), 11);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.weight")).toInt(), int(QFont::DemiBold));
        QQuickItem *sourceIcon = cardPart("cardSourceIcon");
        QQuickItem *motif = cardPart("cardMotif");
        QCOMPARE(sourceIcon->isVisible(), icon);
        QCOMPARE(motif->isVisible(), !icon);
        QCOMPARE(motif->property("text").toString(),
                 kMotifs[ThemeGeometry::pickIndex(ThemeGeometry::clipHash(clip.uuid), 6)]);
        if (icon) {
            QTRY_COMPARE(sourceIcon->size(), QSizeF(13, 13));
            QCOMPARE(sourceIcon->opacity(), 0.85);
            return;
        }
        // The motif comes from the colour emoji font and shows its colours.
        const QFont font = motif->property("font").value<QFont>();
        QCOMPARE(QQmlProperty::read(motif, QStringLiteral("font.pixelSize")).toInt(), 13);
        QVERIFY(!theme::emojiGlyphBoxes(motif->property("text").toString(), font).isEmpty());
        int coloured = 0;
        for (int y = 0; y < motif->height(); ++y) {
            for (int x = 0; x < motif->width(); ++x)
                coloured += saturation(m_shown->probe().colourAt(motif, QPointF(x + 0.5, y + 0.5))) > 80;
        }
        QVERIFY2(coloured >= 8,
                 qPrintable(QString::number(coloured) + QStringLiteral(" pixels; ") + m_shown->probe().save()));
    }

    // The body: the first 300 characters of a long text, in rosewater at 0.88; a picture rounded
    // by 8 inside 9, the mushroom while it is missing; files inside 9; the badge with its suffix.
    void cardBody()
    {
        skipWithCompositor();
        QVERIFY(showCards());
        showClip(longTextClip());
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), QString(300, QLatin1Char('a')));
        QVERIFY(theme::closeColors(shown->property("color").value<QColor>(), withAlpha(kRosewater, 0.88)));
        QCOMPARE(shown->property("font").value<QFont>().pixelSize(), 12);
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(11, 32 + 10 + 6));
        QCOMPARE(shown->width(), 215.0 - 22);
        QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), QStringLiteral("301 chars"));
        QQuickItem *badge = cardPart("cardBadge");
        QCOMPARE(badge->mapToItem(card(), QPointF(0, badge->height())), QPointF(11, 198 - 9));

        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024 + 100);
        QVERIFY(showsPicture(9, 8, image, QStringLiteral("12 KB")));

        QQuickItem *mushroom = showsWhilePictureMissing("cardImagePlaceholder");
        QVERIFY(mushroom);
        QCOMPARE(mushroom->property("text").toString(), QStringLiteral("🍄"));
        QCOMPARE(mushroom->property("font").value<QFont>().pixelSize(), 30);

        QVERIFY(showsFiles(9));
    }

    // The card is night-dark in either scheme, so its file names take the dark scheme's light
    // label colours in both.
    void fileNamesAreLightInEitherScheme_data()
    {
        theme::addSchemeRows();
    }
    void fileNamesAreLightInEitherScheme()
    {
        skipWithCompositor();
        QFETCH(QString, scheme);
        setScheme(scheme);
        QVERIFY(showCards());
        showClip(theme::fileClip({QStringLiteral("notes.txt")}));
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = visualChild(cardPart("cardFiles"), QStringLiteral("fileName"))));
        QVERIFY(theme::closeColors(name->property("color").value<QColor>(),
                                   SystemColors::color(SystemColors::Name::Label, true)));
        QQuickItem *size = visualChild(cardPart("cardFiles"), QStringLiteral("fileSize"));
        QVERIFY(theme::closeColors(size->property("color").value<QColor>(),
                                   SystemColors::color(SystemColors::Name::SecondaryLabel, true)));
    }

    // Sparkles stand where the clip's hash puts them, "✦" in rosewater at 0.35 (amber at 0.6
    // selected); a card made again for the clip, or given another clip and this one back, puts
    // them and the motif in the same places.
    void sparklesAndMotifSurviveRebuilds()
    {
        skipWithCompositor();
        QVERIFY(showCards());
        QQuickItem *rebuilt = item("rebuilt");
        // Clips without a text, their sparkles clear of the name "TEXT" (a sparkle behind a
        // letter steps aside).
        QList<QPointF> alongTheName;
        for (int x = 28; x <= 64; x += 6)
            alongTheName.append(QPointF(x, 16));
        for (int i = 0; i < 20; ++i) {
            const ClipRecord clip = clipClearOf(alongTheName);
            showClip(clip);
            const QList<QPointF> centres = sparkleCentres(clip);
            for (int s = 0; s < 2; ++s) {
                QQuickItem *sparkle = cardPart(s == 0 ? "cardSparkle0" : "cardSparkle1");
                QCOMPARE(sparkle->property("text").toString(), QStringLiteral("✦"));
                QCOMPARE(QPointF(sparkle->x() + sparkle->width() / 2, sparkle->y() + sparkle->height() / 2),
                         centres[s]);
            }
            showClip(theme::textClip(QStringLiteral("another")), false, false, "rebuilt");
            showClip(clip, false, false, "rebuilt");
            for (const char *name : {"cardSparkle0", "cardSparkle1", "cardMotif"}) {
                QQuickItem *here = cardPart(name);
                QQuickItem *there = theme::item(rebuilt, QString::fromLatin1(name));
                QCOMPARE(QPointF(there->x(), there->y()), QPointF(here->x(), here->y()));
            }
            QCOMPARE(theme::item(rebuilt, QStringLiteral("cardMotif"))->property("text"),
                     cardPart("cardMotif")->property("text"));
        }
        QQuickItem *sparkle = cardPart("cardSparkle0");
        QVERIFY(theme::closeColors(sparkle->property("color").value<QColor>(), withAlpha(kRosewater, 0.35)));
        QCOMPARE(QQmlProperty::read(sparkle, QStringLiteral("font.pixelSize")).toInt(), 9);
        QCOMPARE(QQmlProperty::read(sparkle, QStringLiteral("font.weight")).toInt(), int(QFont::Bold));
        card()->setProperty("isSelected", true);
        settle(true, false);
        QVERIFY(theme::closeColors(sparkle->property("color").value<QColor>(), withAlpha(kAmber, 0.6)));
    }

    // A sparkle the clip's hash puts behind a letter (of the name, a file row or the text) steps
    // sideways off it, its height kept; one the texts leave clear stays where the hash puts it.
    void sparklesStepOffTheTexts_data()
    {
        QTest::addColumn<ClipRecord>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("files") << theme::fileClip({QStringLiteral("notes.txt"), QStringLiteral("report.pdf")})
                               << QStringList{QStringLiteral("fileName"), QStringLiteral("fileSize")};
        QTest::newRow("short text") << theme::textClip(QStringLiteral("Meet at noon"))
                                    << QStringList{QStringLiteral("cardText")};
    }
    void sparklesStepOffTheTexts()
    {
        skipWithCompositor();
        QFETCH(ClipRecord, kind);
        QFETCH(QStringList, texts);
        QVERIFY(showCards());
        showClip(kind);
        settle(false, false);
        // The letters' boxes in the card: the name, then each text as drawn. The places a
        // sparkle keeps clear of: the name, the text's line, the file rows whole.
        QList<QRectF> letters;
        QList<QRectF> kept;
        const auto paintedBox = [&](QQuickItem *text) {
            const qreal width = std::min(text->width(), text->property("paintedWidth").toReal());
            const qreal height = text->property("paintedHeight").toReal();
            return text->mapRectToItem(card(), QRectF(0, (text->height() - height) / 2, width, height));
        };
        letters.append(paintedBox(cardPart("cardSourceName")));
        kept.append(letters.first());
        for (const QString &name : texts) {
            if (name == QLatin1String("cardText")) {
                QQuickItem *text = cardPart("cardText");
                QCOMPARE(text->property("shownLineCount").toInt(), 1);
                letters.append(text->mapRectToItem(card(), text->property("lastLineRect").toRectF()));
                kept.append(letters.last());
                continue;
            }
            for (QQuickItem *text : theme::visualChildren(cardPart("cardFiles"), name))
                letters.append(paintedBox(text));
        }
        for (QQuickItem *row : theme::visualChildren(cardPart("cardFiles"), QStringLiteral("fileRow")))
            kept.append(row->mapRectToItem(card(), QRectF(0, 0, row->width(), row->height())));
        QVERIFY(letters.size() >= 2);
        const QSizeF glyph(cardPart("cardSparkle0")->implicitWidth(), cardPart("cardSparkle0")->implicitWidth());
        const auto meets = [&](QPointF centre, const QList<QRectF> &boxes) {
            const QRectF box(centre - QPointF(glyph.width() / 2, glyph.height() / 2), glyph);
            return std::any_of(boxes.cbegin(), boxes.cend(), [&](const QRectF &text) { return box.intersects(text); });
        };
        const auto behindALetter = [&](QPointF centre) { return meets(centre, letters); };
        // Well clear of every text: a few points off each kept place, and off the file rows as
        // one block with the gaps between them, where a sparkle also stands aside.
        QList<QRectF> wellClear;
        QRectF fileRows;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (i == 0 || texts.contains(QLatin1String("cardText")))
                wellClear.append(kept[i]);
            else
                fileRows |= kept[i];
        }
        if (!fileRows.isNull())
            wellClear.append(fileRows);
        constexpr qreal kClearance = 4;
        for (QRectF &box : wellClear)
            box.adjust(-kClearance, -kClearance, kClearance, kClearance);
        // A clip like it whose first sparkle the hash puts behind a letter, the second clear.
        ClipRecord clip;
        for (;;) {
            clip = kind;
            clip.uuid = ClipRecord::makeUuid();
            const QList<QPointF> centres = sparkleCentres(clip);
            if (behindALetter(centres[0]) && !meets(centres[1], wellClear))
                break;
        }
        showClip(clip);
        settle(false, false);
        const QList<QPointF> wanted = sparkleCentres(clip);
        const auto centreOf = [&](const char *name) {
            QQuickItem *sparkle = cardPart(name);
            return QPointF(sparkle->x() + sparkle->width() / 2, sparkle->y() + sparkle->height() / 2);
        };
        const QPointF stepped = centreOf("cardSparkle0");
        QCOMPARE(stepped.y(), wanted[0].y());
        QVERIFY2(!meets(stepped, kept), qPrintable(QStringLiteral("(%1, %2)").arg(stepped.x()).arg(stepped.y())));
        QCOMPARE(centreOf("cardSparkle1"), wanted[1]);
    }

    // A sparkle whose glyph is centred just past the leading edge shows only its part inside the
    // card: beside the edge the backdrop is as beside a card without it, inside its ink shows.
    void sparkleIsCutAtTheEdge()
    {
        skipWithCompositor();
        ClipRecord cut;
        for (;;) {
            cut = theme::textClip(QString());
            const QList<QPointF> centres = sparkleCentres(cut);
            if (centres[0].x() > -2 && centres[0].x() < 0 && centres[0].y() > 40 && centres[0].y() < 70 &&
                QLineF(centres[0], centres[1]).length() > 30)
                break;
        }
        const qreal y = sparkleCentres(cut)[0].y();
        QVERIFY(showCards());
        showClip(cut);
        showClip(clipClearOf({QPointF(0, y - 6), QPointF(0, y), QPointF(0, y + 6)}), false, false, "rebuilt");
        settle(false, false);
        settle(false, false, "rebuilt");
        QQuickItem *plain = item("rebuilt");
        const int outside = largestDifference(card(), plain, QRectF(-7, y - 5, 5.5, 10));
        const int inside = largestDifference(card(), plain, QRectF(0.5, y - 5, 3, 10));
        QVERIFY2(outside <= 4, qPrintable(QString::number(outside) + QStringLiteral("; ") + m_shown->probe().save()));
        QVERIFY2(inside >= 20, qPrintable(QString::number(inside) + QStringLiteral("; ") + m_shown->probe().save()));
    }

    // The dotted rule: 28 dots of sage, 2 points, centred under the header, each at its own
    // opacity (dot 0 at 0.12, dot 4 at 0.47), so dot 4 shows brighter than dot 0.
    void dottedRule()
    {
        skipWithCompositor();
        QVERIFY(showCards());
        // Sparkles clear of the rule.
        QList<QPointF> alongTheRule;
        for (int x = 40; x <= 175; x += 6)
            alongTheRule.append(QPointF(x, 37));
        showClip(clipClearOf(alongTheRule));
        settle(false, false);
        const QList<QQuickItem *> dots = theme::visualChildren(card(), QStringLiteral("ruleDot"));
        QCOMPARE(dots.size(), 28);
        // Centred, on whole pixels so each dot stays crisp.
        const QPointF first = dots.first()->mapToItem(card(), QPointF());
        QVERIFY2(std::abs(first.x() - 52.5) <= 0.5, qPrintable(QString::number(first.x())));
        QCOMPARE(first.y(), 32.0 + 4);
        QCOMPARE(dots.last()->mapToItem(card(), QPointF(2, 2)), first + QPointF(110, 2));
        const auto alpha = [&](int i) { return dots[i]->property("color").value<QColor>().alphaF(); };
        QCOMPARE(qRound(alpha(0) * 100), 12);
        QCOMPARE(qRound(alpha(4) * 100), 47);
        QVERIFY(closeTo(withAlpha(dots[4]->property("color").value<QColor>(), 1), kSage, 1));
        const auto shown = [&](int i) {
            int brightest = 0;
            for (const QPointF offset : {QPointF(0.5, 0.5), QPointF(1.5, 0.5), QPointF(0.5, 1.5), QPointF(1.5, 1.5)})
                brightest = std::max(brightest, m_shown->probe().colourAt(dots[i], offset).green());
            return brightest;
        };
        QVERIFY2(shown(4) > shown(0) + 10, qPrintable(QStringLiteral("%1 / %2").arg(shown(4)).arg(shown(0))));
    }

    // "✓" in amber on a capsule of amber at 0.25 while the copy mark lasts, then "✦" in sage at
    // 0.9 on sage at 0.15 again.
    void copyCapsuleMarksACopy()
    {
        skipWithCompositor();
        theme::holdCopyMarks();
        QVERIFY(showCards());
        // Sparkles clear of the capsule's end and the header beside it.
        showClip(clipClearOf({QPointF(170, 16), QPointF(185, 16)}, QStringLiteral("A")));
        settle(false, false);
        QQuickItem *capsule = cardPart("cardCopyCapsule");
        QQuickItem *mark = cardPart("cardCopyMark");
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        const QPointF inside(2.5, capsule->height() / 2);
        const QColor header = m_shown->probe().colourAt(capsule, {-4, capsule->height() / 2});
        QCOMPARE(mark->property("text").toString(), QStringLiteral("✦"));
        QVERIFY(theme::closeColors(mark->property("color").value<QColor>(), withAlpha(kSage, 0.9)));
        QVERIFY2(m_shown->probe().matches(capsule, inside, over(withAlpha(kSage, 0.15), header), 3),
                 qPrintable(m_shown->probe().message()));

        const auto press = [&] { theme::pressAtCentre(m_shown->window(), button); };
        press();
        QVERIFY(card()->property("copied").toBool());
        QCOMPARE(mark->property("text").toString(), QStringLiteral("✓"));
        QVERIFY(theme::closeColors(mark->property("color").value<QColor>(), kAmber));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(capsule, inside, over(withAlpha(kAmber, 0.25), header), 3),
                 qPrintable(m_shown->probe().message()));

        theme::verifyKitTimerEndsCopyMark(card(), press);
        QTRY_VERIFY(!card()->property("copied").toBool());
        QCOMPARE(mark->property("text").toString(), QStringLiteral("✦"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(capsule, inside, over(withAlpha(kSage, 0.15), header), 3),
                 qPrintable(m_shown->probe().message()));
    }

    // "All" alone and selected without folders (forest at 0.9, rosewater semibold); the others
    // forest at 0.35 in rosewater at 0.8; a count only from 1 clip on; a dragged clip outlines a
    // folder's pill in amber at 1.5, never "All"; the pointing hand over every pill.
    void pills()
    {
        skipWithCompositor();
        const QList<FolderWithCount> before = m_state.folders();
        QQuickItem *all = showBarWithoutFolders();
        QVERIFY(all);
        const auto part = [](QQuickItem *pill, const char *name) {
            return theme::item(pill, QString::fromLatin1(name));
        };
        const auto weight = [&](QQuickItem *pill) {
            return QQmlProperty::read(part(pill, "folderPillName"), QStringLiteral("font.weight")).toInt();
        };
        const auto plateAt = [&](QQuickItem *pill) { return QPointF(2.5, pill->height() / 2); };
        QVERIFY(m_shown->probe().grab());
        QCOMPARE(part(all, "folderPillName")->property("text").toString(), QStringLiteral("All"));
        QVERIFY(closeTo(part(all, "folderPillName")->property("color").value<QColor>(), kRosewater, 1));
        QCOMPARE(weight(all), int(QFont::DemiBold));
        QVERIFY(!part(all, "folderPillCount")->isVisible());
        QVERIFY2(m_shown->probe().matches(all, plateAt(all), over(withAlpha(kPillForestDeep, 0.9), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(all->height() <= 30);

        m_state.setFolders({theme::folderWithCount(41, QStringLiteral("Work")),
                            theme::folderWithCount(42, QStringLiteral("Ideas"), 3)});
        QList<QQuickItem *> pills;
        QTRY_VERIFY(
            (pills = theme::visualChildren(m_shown->window()->contentItem(), QStringLiteral("folderPill"))).size() ==
            2);
        QQuickItem *work = pills[0];
        QQuickItem *ideas = pills[1];
        QVERIFY(m_shown->probe().grab());
        // 6 apart, the label padded 9 and 4, on a plate rounded by 8 outlined in sage at 0.5
        // (selected) or 0.18.
        const auto left = [&](QQuickItem *pill) {
            return pill->mapToItem(m_shown->window()->contentItem(), QPointF()).x();
        };
        QTRY_COMPARE(left(ideas) - (left(work) + work->width()), 6.0);
        QCOMPARE(left(work) - (left(all) + all->width()), 6.0);
        QCOMPARE(work->height(), part(work, "folderPillName")->height() + 8);
        QCOMPARE(part(work, "folderPillName")->mapToItem(work, QPointF()).x(), 9.0);
        QCOMPARE(part(work, "folderPillPlate")->property("radius").toReal(), 8.0);
        QVERIFY(theme::closeColors(part(all, "folderPillPlate")->property("strokeColor").value<QColor>(),
                                   withAlpha(kSage, 0.5)));
        QVERIFY(theme::closeColors(part(work, "folderPillPlate")->property("strokeColor").value<QColor>(),
                                   withAlpha(kSage, 0.18)));
        QVERIFY(theme::closeColors(part(work, "folderPillName")->property("color").value<QColor>(),
                                   withAlpha(kRosewater, 0.8)));
        QCOMPARE(weight(work), int(QFont::Normal));
        QVERIFY2(m_shown->probe().matches(work, plateAt(work), over(withAlpha(kPillForestDeep, 0.35), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(!part(work, "folderPillCount")->isVisible());
        QVERIFY(part(ideas, "folderPillCount")->isVisible());
        QCOMPARE(part(ideas, "folderPillCount")->property("text").toString(), QStringLiteral("3"));
        QVERIFY(theme::closeColors(part(ideas, "folderPillCount")->property("color").value<QColor>(),
                                   withAlpha(kRosewater, 0.7)));
        for (QQuickItem *pill : {all, work, ideas})
            QCOMPARE(pill->property("cursorShape").toInt(), int(Qt::PointingHandCursor));

        // A clip dragged over Work: a 1.5-point amber outline straddling its edge.
        const QColor edgeBefore = m_shown->probe().colourAt(work, {0.5, work->height() / 2});
        m_state.setDragTargetFolderId(41);
        QVERIFY(m_shown->probe().grab());
        const QColor edge = m_shown->probe().colourAt(work, {0.5, work->height() / 2});
        QVERIFY2(redOverBlue(edgeBefore) < 10 && redOverBlue(edge) > 40 && edge.red() > edge.green(),
                 qPrintable(describe(edgeBefore) + " → " + describe(edge)));
        QCOMPARE(part(work, "folderPillPlate")->property("strokeWidth").toReal(), 1.5);
        for (QQuickItem *pill : {all, ideas})
            QCOMPARE(part(pill, "folderPillPlate")->property("strokeWidth").toReal(), 0.8);
        // Dragged over nothing, no pill is outlined in amber, "All" included.
        m_state.setDragTargetFolderId(std::nullopt);
        QVERIFY(m_shown->probe().grab());
        for (QQuickItem *pill : {all, work, ideas}) {
            QCOMPARE(part(pill, "folderPillPlate")->property("strokeWidth").toReal(), 0.8);
            QVERIFY2(redOverBlue(m_shown->probe().colourAt(pill, {0.5, pill->height() / 2})) < 10,
                     qPrintable(describe(edge)));
        }

        // Choosing Ideas runs the spring: a step between the ends is drawn (steps of a
        // steady clock: a busy machine may draw fewer frames than a short animation lasts).
        QList<qreal> steps;
        const QMetaObject::Connection recording = connect(m_shown->window(), &QQuickWindow::afterAnimating, this,
                                                          [&] { steps.append(ideas->property("selection").toReal()); });
        std::optional<SteadyAnimationClock> clock(std::in_place, m_shown->window());
        m_state.setSelectedFolderId(42);
        QTRY_COMPARE(ideas->property("selection").toReal(), 1.0);
        disconnect(recording);
        clock.reset();
        QVERIFY(std::any_of(steps.cbegin(), steps.cend(), [](qreal s) { return s > 0.1 && s < 0.9; }));
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QCOMPARE(weight(all), int(QFont::Normal));
        QVERIFY(theme::closeColors(part(ideas, "folderPillCount")->property("color").value<QColor>(),
                                   withAlpha(kAmberText, 0.8)));
        m_state.setSelectedFolderId(std::nullopt);
        m_state.setFolders(before);
    }

    // A pill made for a folder that is not chosen starts at the unchosen look: not one drawn
    // frame shows it selected.
    void aNewPillNeverFlashesSelected()
    {
        skipWithCompositor();
        const QList<FolderWithCount> before = m_state.folders();
        QVERIFY(showBarWithoutFolders());
        QList<qreal> seen;
        QObject scope; // a check that fails returns early: the recording goes with this scope
        const QMetaObject::Connection recording =
            connect(m_shown->window(), &QQuickWindow::afterAnimating, &scope, [&] {
                for (QQuickItem *pill :
                     theme::visualChildren(m_shown->window()->contentItem(), QStringLiteral("folderPill")))
                    seen.append(pill->property("selection").toReal());
            });
        m_state.setFolders({theme::folderWithCount(51, QStringLiteral("New"), 2)});
        for (int frame = 0; frame < 5; ++frame)
            QVERIFY(theme::waitForFrame(m_shown->window()));
        disconnect(recording);
        QVERIFY(!seen.isEmpty());
        QVERIFY2(std::all_of(seen.cbegin(), seen.cend(), [](qreal s) { return s == 0; }),
                 qPrintable(QString::number(*std::max_element(seen.cbegin(), seen.cend()))));
        m_state.setFolders(before);
    }

    // The round buttons: sage "✦" circles (sage at 0.12, outlined at 0.28) and the heather gear
    // (heather at 0.1, outlined at 0.22), 26 × 26, taking no keyboard, placed with the bar's
    // paddings and spacings.
    void barButtons()
    {
        skipWithCompositor();
        QVERIFY(showScene(R"(
FairycoreControlBarView { width: 700 }
)",
                          QSize(700, 40)));
        QQuickItem *search = nullptr;
        QTRY_VERIFY((search = item("searchButton")));
        QQuickItem *newFolder = item("newFolderButton");
        QQuickItem *settings = item("settingsButton");
        QTRY_COMPARE(search->opacity(), 1.0);
        QVERIFY(m_shown->probe().grab());
        for (QQuickItem *button : {search, newFolder, settings}) {
            QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(26, 26));
            QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        }
        QVERIFY2(m_shown->probe().matches(search, {13, 4.5}, over(withAlpha(kSage, 0.12), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(newFolder, {13, 4.5}, over(withAlpha(kSage, 0.12), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(settings, {13, 4.5}, over(withAlpha(kHeather, 0.1), kBackdrop), 3),
                 qPrintable(m_shown->probe().message()));
        // The outlines: sage at 0.28 round the glyphs, heather at 0.22 round the gear, 1 wide.
        for (const auto &[button, outline] :
             {std::pair{search, withAlpha(kSage, 0.28)}, std::pair{newFolder, withAlpha(kSage, 0.28)},
              std::pair{settings, withAlpha(kHeather, 0.22)}}) {
            QQuickItem *circle = theme::item(button, QStringLiteral("circle"));
            QVERIFY(theme::closeColors(circle->property("strokeColor").value<QColor>(), outline));
            QCOMPARE(circle->property("strokeWidth").toReal(), 1.0);
        }
        // 20 in from the bar's ends; the pills 10 after the "✦", the two buttons 8 apart.
        QQuickItem *bar = m_shown->window()->contentItem()->childItems().constFirst();
        const auto left = [&](QQuickItem *i) { return i->mapToItem(bar, QPointF()).x(); };
        QCOMPARE(left(search), 20.0);
        QCOMPARE(left(item("allFolderPill")), 20.0 + 26 + 10);
        QCOMPARE(left(settings) - (left(newFolder) + 26), 8.0);
        QCOMPARE(left(settings) + 26, bar->width() - 20);

        QQuickItem *gear = theme::item(settings, QStringLiteral("circleSymbol"));
        QCOMPARE(gear->property("symbol").toString(), QStringLiteral("gearshape.fill"));
        QVERIFY(theme::closeColors(gear->property("color").value<QColor>(), withAlpha(kHeather, 0.8)));
        QCOMPARE(theme::item(search, QStringLiteral("circleGlyph"))->property("text").toString(), QStringLiteral("✦"));
        QCOMPARE(
            QQmlProperty::read(theme::item(search, QStringLiteral("circleGlyph")), QStringLiteral("font.pixelSize"))
                .toInt(),
            13);
        QCOMPARE(
            QQmlProperty::read(theme::item(newFolder, QStringLiteral("circleGlyph")), QStringLiteral("font.pixelSize"))
                .toInt(),
            12);
    }

    // The container: 268 high with the Fairycore metrics; with a compositor only its shadow
    // shows past the radius-18 corner, square and opaque without one; its ground, moonlight,
    // outline and shadow; the glows and stars where the panel's size puts them, star 4 a
    // moon-blue point at (0.68 w, 0.1 h).
    void container()
    {
        QVERIFY(showScene(R"(
Item {
    FairycoreThemeContainer { objectName: "container"; x: 40; y: 20; width: 1000 }
}
)",
                          QSize(1080, 320), true));
        QQuickItem *container = item("container");
        QCOMPARE(container->height(), 268.0);
        const qreal w = 1000, h = 268;

        const QColor corner = m_shown->probe().colourAt(container, {0.5, 0.5});
        const QColor ground = m_shown->probe().colourAt(container, {500, 200});
        QCOMPARE(ground.alpha(), 255);
        QCOMPARE(theme::item(container, QStringLiteral("containerShadow"))->isVisible(), isCompositing());
        if (isCompositing()) {
            // Past the rounded corner: nothing but a faint midnight shadow.
            QVERIFY2(corner.alpha() < 64, qPrintable(describe(corner)));
            QVERIFY2(corner.alpha() == 0 || closeTo(withAlpha(corner, 1), kMidnightForest, 12),
                     qPrintable(describe(corner)));
            QCOMPARE(theme::item(container, QStringLiteral("containerGround"))->property("radius").toReal(), 18.0);
            // Beside the panel's side: at most the shadow's faint fringe.
            QVERIFY(m_shown->probe().colourAt(container, {-30, 100}).alpha() < 10);
        } else {
            QCOMPARE(corner.alpha(), 255);
            QCOMPARE(theme::item(container, QStringLiteral("containerGround"))->property("radius").toReal(), 0.0);
        }
        QCOMPARE(theme::item(container, QStringLiteral("containerOutline"))->property("strokeWidth").toReal(), 1.5);
        // The outline's gradient, sage at 0.55, amber at 0.45 and sage at 0.3 from the top-leading
        // corner; the shadow midnight at 0.6, 20 wide and 8 down.
        const QVariantList outline = theme::item(container, QStringLiteral("containerOutline"))
                                         ->property("strokeGradient")
                                         .value<QObject *>()
                                         ->property("colors")
                                         .toList();
        QCOMPARE(outline.size(), 3);
        const QColor stops[] = {withAlpha(kSage, 0.55), withAlpha(kAmber, 0.45), withAlpha(kSage, 0.3)};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(theme::closeColors(outline[i].value<QColor>(), stops[i]), qPrintable(QString::number(i)));
        QQuickItem *shadow = theme::item(container, QStringLiteral("containerShadow"));
        QVERIFY(theme::closeColors(shadow->property("color").value<QColor>(), withAlpha(kMidnightForest, 0.6)));
        QCOMPARE(shadow->property("blurRadius").toReal(), 20.0);
        QCOMPARE(shadow->property("offsetY").toReal(), 8.0);
        // The midnight ground, under moonlight fading from the top-leading corner towards
        // (0.5 w, 0.4 h) and gone past it; both points far from glows and stars.
        QVERIFY2(m_shown->probe().matches(container, {600.5, 60.5}, kMidnightForest, 3),
                 qPrintable(m_shown->probe().message()));
        const QPointF moonlit(200.5, 5.5);
        const qreal towardsEnd = (moonlit.x() * 0.5 * w + moonlit.y() * 0.4 * h) / (0.25 * w * w + 0.16 * h * h);
        QVERIFY2(m_shown->probe().matches(container, moonlit,
                                          over(withAlpha(kMoonBlue, 0.22 * (1 - towardsEnd)), kMidnightForest), 3),
                 qPrintable(m_shown->probe().message()));
        QCOMPARE(theme::item(container, QStringLiteral("containerContent"))->parentItem(), container);

        struct Glow {
            const char *name;
            QPointF at;
            qreal side;
            qreal blur;
        };
        for (const Glow &glow :
             {Glow{"containerGlow1", {w - 80, -30}, 240, 65}, Glow{"containerGlow2", {-50, h * 0.4}, 200, 60},
              Glow{"containerGlow3", {w * 0.3, h - 60}, 180, 55}}) {
            QQuickItem *disc = visualChild(container, QString::fromLatin1(glow.name));
            QVERIFY2(disc, glow.name);
            QCOMPARE(QPointF(disc->x(), disc->y()), glow.at);
            QCOMPARE(disc->width(), glow.side);
            QCOMPARE(disc->property("blurRadius").toReal(), glow.blur);
            QVERIFY(disc->property("cropToParent").toBool());
        }

        QQuickItem *stars = theme::item(container, QStringLiteral("containerStars"));
        QQuickItem *star4 = visualChild(stars, QStringLiteral("star4"));
        QCOMPARE(QPointF(star4->x(), star4->y()), QPointF(0.68 * w, 0.1 * h));
        QCOMPARE(star4->width(), 4.0);
        QCOMPARE(star4->property("blurRadius").toReal(), 0.5);
        // Exactly 3 across stays sharp.
        QCOMPARE(visualChild(stars, QStringLiteral("star6"))->property("blurRadius").toReal(), 0.0);
        QCOMPARE(visualChild(stars, QStringLiteral("star2"))->property("blurRadius").toReal(), 0.5);
        const QColor point = m_shown->probe().colourAt(star4, {2, 2});
        const QColor beside = m_shown->probe().colourAt(star4, {12, 2});
        QVERIFY2(point.blue() > beside.blue() + 40 && point.blue() > point.red(),
                 qPrintable(describe(point) + " / " + describe(beside)));
    }

    // The "✦" circle opens the 270-point field with the caret in it and the prompt "wander..."
    // in white at 0.25 in either scheme, the query in rosewater, on its midnight plate; "✕"
    // closes it; the bar is 30 high.
    void searchOpensWithItsPrompt_data()
    {
        theme::addSchemeRows();
    }
    void searchOpensWithItsPrompt()
    {
        skipWithCompositor();
        QFETCH(QString, scheme);
        setScheme(scheme);
        showPanel();
        QCOMPARE(theme::controlBar()->height(), 30.0);
        click(inPanel("searchButton"));
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QVERIFY(closeTo(input->property("color").value<QColor>(), kRosewater, 1));
        QQuickItem *prompt = inPanel("searchPrompt");
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->property("text").toString(), QStringLiteral("wander..."));
        QVERIFY(theme::closeColors(prompt->property("color").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.55f)));
        QCOMPARE(inPanel("searchField")->width(), 270.0);
        QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
        QVERIFY(inPanel("searchField")->height() <= 30);
        // The sage "✦" at 11 and the heather "✕" at 0.7, 10 medium, on midnight at 0.8 outlined
        // in sage at 0.3: inside the field its plate darkens the ground just beside it.
        QQuickItem *glyph = inPanel("searchGlyph");
        QVERIFY(closeTo(glyph->property("color").value<QColor>(), kSage, 1));
        QCOMPARE(QQmlProperty::read(glyph, QStringLiteral("font.pixelSize")).toInt(), 11);
        QQuickItem *cross = theme::item(inPanel("searchClearButton"), QStringLiteral("searchClearMark"));
        QVERIFY(theme::closeColors(cross->property("color").value<QColor>(), withAlpha(kHeather, 0.7)));
        QCOMPARE(QQmlProperty::read(cross, QStringLiteral("font.pixelSize")).toInt(), 10);
        QCOMPARE(QQmlProperty::read(cross, QStringLiteral("font.weight")).toInt(), int(QFont::Medium));
        QQuickItem *plate = inPanel("searchFieldPlate");
        QVERIFY(theme::closeColors(plate->property("fillColor").value<QColor>(), withAlpha(kMidnightForest, 0.8)));
        QVERIFY(theme::closeColors(plate->property("strokeColor").value<QColor>(), withAlpha(kSage, 0.3)));
        QCOMPARE(plate->property("radius").toReal(), 8.0);
        QCOMPARE(glyph->mapToItem(plate, QPointF()).x(), 10.0);
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        const QColor beside = probe.colourAt(plate, {-3, plate->height() / 2});
        QVERIFY2(probe.matches(plate, {3, plate->height() / 2}, over(withAlpha(kMidnightForest, 0.8), beside), 4),
                 qPrintable(probe.message()));
        theme::closeSearch(m_state, false, "searchClearButton", m_clips.size(), kStrip);
    }

    // On the bar in the panel, over the midnight ground and its moonlight, an unselected pill's
    // name and count read (4.5:1 or better) on its own faint plate; the cards stand 215 × 198.
    void unselectedPillsReadOnTheBar()
    {
        skipWithCompositor();
        const QList<FolderWithCount> before = m_state.folders();
        m_state.setFolders({theme::folderWithCount(61, QStringLiteral("Work"), 1),
                            theme::folderWithCount(62, QStringLiteral("Ideas"), 12)});
        showPanel();
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = theme::cardAt(list(), 0)));
        QCOMPARE(card->size(), QSizeF(215, 198));
        QList<QQuickItem *> pills;
        QTRY_VERIFY((pills = theme::visualChildren(theme::controlBar(), QStringLiteral("folderPill"))).size() == 2);
        for (QQuickItem *pill : pills)
            QTRY_COMPARE(pill->property("selection").toReal(), 0.0);
        QVERIFY(theme::waitForFrame(panel()));
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        for (QQuickItem *pill : pills) {
            // Inside the plate, in the padding before the name.
            const QColor ground = probe.colourAt(pill, {4.5, pill->height() / 2});
            for (const char *name : {"folderPillName", "folderPillCount"}) {
                const QColor ink = theme::item(pill, QString::fromLatin1(name))->property("color").value<QColor>();
                const double ratio = contrast::ratio(ink, ground);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 of %2: %3 on %4 at %5:1")
                                                      .arg(QLatin1String(name), pill->property("name").toString(),
                                                           ink.name(QColor::HexArgb), ground.name())
                                                      .arg(ratio, 0, 'f', 2)));
            }
        }
        m_state.setFolders(before);
    }

    // The panel's own window: with a compositor its corner past the outline lets the desktop
    // through; without one it is opaque to the corner.
    void panelCorner()
    {
        showPanel();
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "FairycoreThemeView", 268);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {1, 1});
        if (isCompositing())
            QVERIFY2(corner.alpha() < 64, qPrintable(describe(corner)));
        else
            QCOMPARE(corner.alpha(), 255);
        QCOMPARE(probe.colourAt(view, {view->width() / 2, 200}).alpha(), 255);
    }
};

QTEST_MAIN(FairycoreTest)
#include "tst_fairycore.moc"
