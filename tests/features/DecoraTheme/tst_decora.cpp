// The Decora family as the screen shows it (Xvfb, OpenGL): its card's one neon accent and its
// looks probed pixel by pixel over a fixed opaque backdrop, its pills' colours by folder id, its
// container's layers, and its control bar in the pop-up panel driven by real keys and clicks.
// Built twice: with a compositor (rounded, translucent corners and a shadow) and without one
// (square and opaque); what a compositor does not change runs in the composited build only.
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"
#include "common/SteadyAnimationClock.h"

#include "features/DecoraTheme/DecoraPillColors.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QQuickView>
#include <QSet>
#include <QtTest>

#include <optional>

#include <X11/keysym.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace theme;

namespace {

// The palette, as the looks name it.
const QColor kHotPink = QColor::fromRgbF(1, 0.41f, 0.71f);
const QColor kElecBlue = QColor::fromRgbF(0, 0.75f, 1);
const QColor kAcidYellow = QColor::fromRgbF(1, 0.9f, 0);
const QColor kLavPurple = QColor::fromRgbF(0.79f, 0.66f, 0.91f);
const QColor kBubblePink = QColor::fromRgbF(1, 0.52f, 0.78f);
const QColor kNeonGreen = QColor::fromRgbF(0.22f, 1, 0.08f);
const QList<QColor> kCardNeons = {kHotPink, kElecBlue, kAcidYellow, kLavPurple, kBubblePink, kNeonGreen};
const QColor kCardBase = QColor::fromRgbF(0.07f, 0.07f, 0.07f);
const QColor kBlack = QColor::fromRgbF(0.04f, 0.04f, 0.04f);
// What the cards and pills are shown on: a grey none of the looks uses.
const QColor kBackdrop(96, 96, 96);

// The card's ground below its header (black at 0.25) and in its header (black at 0.5).
const QColor kZoneGround = over(withAlpha(Qt::black, 0.25), kCardBase);
const QColor kHeaderGround = over(withAlpha(Qt::black, 0.5), kCardBase);

const char *const kStrip = "DecoraClipItem";

QColor accentOf(const ClipRecord &clip)
{
    return kCardNeons[ThemeGeometry::pickIndex(ThemeGeometry::clipHash(clip.uuid), int(kCardNeons.size()))];
}

QColor rgbOf(QColor color)
{
    color.setAlphaF(1);
    return color;
}

bool sameColour(const QColor &a, const QColor &b)
{
    return theme::closeColors(a, b);
}

// How much of the halo's 4-point ring, blurred by σ 8 and shown at 0.5, lies `depth` points in
// from the card's edge.
qreal haloAt(qreal depth)
{
    const auto phi = [](qreal x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    return 0.5 * (phi((2 - depth) / 8) - phi((-2 - depth) / 8));
}

} // namespace

class DecoraTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    DecoraTest() : FamilySceneTest(QStringLiteral("decora"), kBackdrop, kStrip)
    {
        SteadyAnimationClock::stepsOnOpenGL();
    }

private:
    QColor partColour(const char *name, const char *property = "color") const
    {
        return cardPart(name)->property(property).value<QColor>();
    }

    // Two cards side by side. Grown by 1.04 (selected), the first lies on whole pixels, so its
    // drawing meets the screen texel for pixel and thin lines keep their colour.
    bool showCard() { return showCardAndRebuilt("DecoraClipCard", {60.5, 50.96}, {400, 50}, {225, 198}, {700, 320}); }

    // The colour of a screen pixel lying wholly within [left, right] × the row at `y` of `on`:
    // a stroke's colour wherever the item lies on the pixel grid.
    QColor wholePixel(QQuickItem *on, qreal left, qreal right, qreal y) const
    {
        const QPointF from = on->mapToScene(QPointF(left, y));
        const QPointF to = on->mapToScene(QPointF(right, y));
        const int column = int(std::ceil(from.x() - 1e-6));
        if (column + 1 > to.x() + 1e-6)
            return {};
        return m_shown->probe().image().pixelColor(column, int(std::floor(from.y())));
    }

    static void onlyWithCompositor()
    {
#ifndef EXPECT_COMPOSITOR
        QSKIP("drawn the same with or without a compositor; run by the composited build");
#endif
    }

    static void onlyWithoutCompositor()
    {
#ifdef EXPECT_COMPOSITOR
        QSKIP("needs no display; run by the build without a compositor");
#endif
    }

private slots:
    void initTestCase()
    {
        startFamilyWithWork(stripClips(QStringLiteral("Buy glitter")), {1});
    }

    // The pill's colour index: the first neon for "All" (no id), else the id modulo 5 in 0 … 4,
    // also for ids a folder row never has.
    void pillColourIndex_data()
    {
        QTest::addColumn<QVariant>("folderId");
        QTest::addColumn<int>("index");
        QTest::newRow("All") << QVariant::fromValue(nullptr) << 0;
        QTest::newRow("0") << QVariant::fromValue(qint64(0)) << 0;
        const int byId[] = {1, 2, 3, 4, 0, 1};
        for (int id = 1; id <= 6; ++id)
            QTest::addRow("%d", id) << QVariant::fromValue(qint64(id)) << byId[id - 1];
        QTest::newRow("-1") << QVariant::fromValue(qint64(-1)) << 4;
        QTest::newRow("-5") << QVariant::fromValue(qint64(-5)) << 0;
        QTest::newRow("most negative") << QVariant::fromValue(std::numeric_limits<qint64>::min()) << 2;
        QTest::newRow("largest") << QVariant::fromValue(std::numeric_limits<qint64>::max()) << 2;
        // As QML hands a folder id over: a number.
        QTest::newRow("7 as a QML number") << QVariant(7.0) << 2;
        QTest::newRow("not a folder id") << QVariant(QStringLiteral("Work")) << 0;
    }
    void pillColourIndex()
    {
        onlyWithoutCompositor();
        QFETCH(QVariant, folderId);
        QFETCH(int, index);
        // A value that is no folder id is refused with the typed conversion's warning.
        if (folderId.typeId() == QMetaType::QString)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("folderId; a folder id is an integer")));
        QCOMPARE(DecoraPillColors::indexFor(folderId), index);
        if (folderId.typeId() == QMetaType::LongLong)
            QCOMPARE(DecoraPillColors::colorIndex(folderId.toLongLong()), index);
    }

    // Every accent of one card (outline, halo, shadow, header rule, tag, name, copy button,
    // badge) is the clip's one neon, kept through selection, hovering and a card made anew; over
    // many clips each of the six shows.
    void oneCardOneColour()
    {
        onlyWithCompositor();
        QVERIFY(showCard());
        const ClipRecord clip = theme::textClip(QString(), QStringLiteral("Notes"));
        const QColor accent = accentOf(clip);
        showClip(clip, true);
        settle(true, false);

        const auto sameAccent = [&](const QColor &colour, const char *what) {
            QVERIFY2(sameColour(rgbOf(colour), accent),
                     qPrintable(QString::fromLatin1(what) + ": " + describe(colour)));
        };
        sameAccent(card()->property("accent").value<QColor>(), "accent");
        sameAccent(partColour("cardBase", "strokeColor"), "outline");
        sameAccent(partColour("cardHaloBlur", "strokeColor"), "halo");
        sameAccent(partColour("cardShadow"), "shadow");
        sameAccent(partColour("cardHeaderRule"), "header rule");
        sameAccent(partColour("cardTagFill", "fillColor"), "tag");
        sameAccent(partColour("cardSourceName"), "name");
        sameAccent(partColour("cardCopyPlate", "strokeColor"), "copy outline");
        sameAccent(partColour("cardCopyLabel"), "copy label");
        sameAccent(partColour("cardBadgePlate", "strokeColor"), "badge outline");
        sameAccent(partColour("cardBadgeText"), "badge");

        // As drawn: the tag's fill, the rule along the header's foot, and the outline's inner
        // edge under the zone's black at 0.25.
        QQuickItem *tag = cardPart("cardTag");
        QVERIFY2(probe(tag, {2.5, tag->height() / 2}, accent, 3), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {112.5, 31.25}, accent, 3), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {0.4, 100}, over(withAlpha(Qt::black, 0.25), accent), 6),
                 qPrintable(m_shown->probe().message()));

        for (const auto &[selected, hovered] :
             {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}}) {
            showClip(clip, selected, hovered);
            settle(selected, hovered);
            sameAccent(card()->property("accent").value<QColor>(), "after a change of state");
            sameAccent(partColour("cardSourceName"), "name after a change of state");
        }
        QQuickItem *rebuilt = item("rebuilt");
        rebuilt->setProperty("clipRecord", QVariant::fromValue(theme::textClip(QStringLiteral("other"))));
        rebuilt->setProperty("clipRecord", QVariant::fromValue(clip));
        sameAccent(rebuilt->property("accent").value<QColor>(), "a card made anew");

        QSet<int> seen;
        for (int i = 0; i < 200 && seen.size() < kCardNeons.size(); ++i) {
            const ClipRecord other = theme::textClip(QStringLiteral("neon"));
            rebuilt->setProperty("clipRecord", QVariant::fromValue(other));
            QVERIFY(sameColour(rebuilt->property("accent").value<QColor>(), accentOf(other)));
            seen.insert(int(kCardNeons.indexOf(accentOf(other))));
        }
        QCOMPARE(seen.size(), kCardNeons.size());
        // The one hash without a signed magnitude still picks a neon.
        QCOMPARE(kCardNeons[ThemeGeometry::pickIndex(std::numeric_limits<qint64>::min(), 6)], kAcidYellow);
    }

    // Each state once its spring or ease has settled: the outline, the halo, the accent shadow
    // and the scale; selected wins over the pointer.
    void cardLooks_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<qreal>("outline");
        QTest::addColumn<qreal>("shadowOpacity");
        QTest::addColumn<qreal>("shadowRadius");
        QTest::addColumn<qreal>("shadowY");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("idle") << false << false << 1.5 << 0.1 << 4.0 << 2.0 << 1.0;
        QTest::newRow("pointer over the card") << false << true << 1.5 << 0.25 << 4.0 << 2.0 << 1.02;
        QTest::newRow("selected") << true << false << 2.5 << 0.5 << 12.0 << 4.0 << 1.04;
        QTest::newRow("selected under the pointer") << true << true << 2.5 << 0.5 << 12.0 << 4.0 << 1.04;
    }
    void cardLooks()
    {
        onlyWithCompositor();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, outline);
        QFETCH(qreal, shadowOpacity);
        QFETCH(qreal, shadowRadius);
        QFETCH(qreal, shadowY);
        QFETCH(qreal, scale);
        QVERIFY(showCard());
        // An empty text, so only the ground shows inside the card; from the other state, so
        // that every value has to move.
        const ClipRecord clip = theme::textClip(QString());
        const QColor accent = accentOf(clip);
        QVERIFY(showFromOtherEnd(clip, selected, hovered, [&] { settle(!selected, !hovered); }));
        settle(selected, hovered);

        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));
        QCOMPARE(cardPart("cardBase")->property("strokeWidth").toReal(), outline);
        QQuickItem *shadow = cardPart("cardShadow");
        QVERIFY(sameColour(shadow->property("color").value<QColor>(), withAlpha(accent, shadowOpacity)));
        QCOMPARE(shadow->property("blurRadius").toReal(), shadowRadius);
        QCOMPARE(shadow->property("offsetY").toReal(), shadowY);
        QCOMPARE(shadow->property("offsetX").toReal(), 0.0);
        QQuickItem *halo = cardPart("cardHalo");
        QCOMPARE(halo->isVisible(), selected);
        // The blur keeps its radius whatever the state.
        QCOMPARE(cardPart("cardHaloBlur")->property("blur").toReal(), 8.0);

        const QColor farInside = m_shown->probe().colourAt(card(), {60, 100});
        QVERIFY2(closeTo(farInside, kZoneGround, 3), qPrintable(describe(farInside)));
        if (!selected)
            return;
        QCOMPARE(halo->opacity(), 0.5);
        // On whole pixels: the outline's inner 1.25 points fill the first pixel; the halo lights
        // the next ones less and less, inside the card only.
        QVERIFY2(probe(card(), {0.4, 100}, over(withAlpha(Qt::black, 0.25), accent), 6),
                 qPrintable(m_shown->probe().message()));
        for (const qreal depth : {4.0, 8.0, 14.0}) {
            const QPoint pixel = m_shown->probe().pixelOf(card(), {depth, 100});
            const qreal centre = card()->mapFromScene(QPointF(pixel) + QPointF(0.5, 0.5)).x();
            const QColor lit = over(withAlpha(Qt::black, 0.25), over(withAlpha(accent, haloAt(centre)), kCardBase));
            QVERIFY2(probe(card(), {depth, 100}, lit, 5), qPrintable(m_shown->probe().message()));
        }
        // Below the card only the shadow: the accent at 0.5, fading, 4 points down.
        const QColor below = m_shown->probe().colourAt(card(), {112.5, 198 + 2});
        const QColor beside = m_shown->probe().colourAt(card(), {112.5, 198 + 30});
        QVERIFY2(closeTo(beside, kBackdrop, 3), qPrintable(describe(beside)));
        const auto towardsAccent = [&](const QColor &seen) {
            return (seen.redF() - kBackdrop.redF()) * (accent.redF() - kBackdrop.redF()) +
                   (seen.greenF() - kBackdrop.greenF()) * (accent.greenF() - kBackdrop.greenF()) +
                   (seen.blueF() - kBackdrop.blueF()) * (accent.blueF() - kBackdrop.blueF());
        };
        QVERIFY2(towardsAccent(below) > 0.01, qPrintable(describe(below)));
    }

    // The header: the tag by kind ("TXT" and "IMG" with their "★" and "✦" for the exact kinds,
    // else the kind upper-cased), the icon 13 × 13 at 0.85 only when it reads (no gap otherwise), the name in
    // one line, the copy button at the trailing edge; a kind that is not exactly "image" or
    // "file" is drawn as text.
    void cardHeader_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("icon");

        const QString png = QString::fromLatin1(theme::pngBytes(QSize(64, 64)).toBase64());
        ClipRecord withIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        withIcon.sourceIcon = png;
        ClipRecord badIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        badIcon.sourceIcon = QStringLiteral("not base64!");
        ClipRecord notImage = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
        ClipRecord otherCase = theme::textClip(QStringLiteral("drawn as text"));
        otherCase.clipType = QStringLiteral("Image");
        const ClipRecord longName =
            theme::textClip(QStringLiteral("a"), QStringLiteral("An Application With A Very Long Name Indeed"));

        QTest::newRow("text without a source") << theme::textClip(QStringLiteral("a")) << QStringLiteral("TXT")
                                               << QStringLiteral("★") << QStringLiteral("TEXT") << false;
        QTest::newRow("image") << theme::imageClip() << QStringLiteral("IMG") << QStringLiteral("✦")
                               << QStringLiteral("IMAGE") << false;
        QTest::newRow("file") << theme::fileClip({QStringLiteral("a.txt")}) << QStringLiteral("FILE") << QString()
                              << QStringLiteral("FILE") << false;
        QTest::newRow("kind Image") << otherCase << QStringLiteral("IMAGE") << QString() << QStringLiteral("IMAGE")
                                    << false;
        QTest::newRow("a readable icon") << withIcon << QStringLiteral("TXT") << QStringLiteral("★")
                                         << QStringLiteral("Terminal") << true;
        QTest::newRow("an icon that is not base64")
            << badIcon << QStringLiteral("TXT") << QStringLiteral("★") << QStringLiteral("Terminal") << false;
        QTest::newRow("an icon that is not an image")
            << notImage << QStringLiteral("TXT") << QStringLiteral("★") << QStringLiteral("Terminal") << false;
        QTest::newRow("a long name") << longName << QStringLiteral("TXT") << QStringLiteral("★")
                                     << longName.sourceApp.value() << false;
    }
    void cardHeader()
    {
        onlyWithCompositor();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, tag);
        QFETCH(QString, glyph);
        QFETCH(QString, name);
        QFETCH(bool, icon);
        QVERIFY(showCard());
        showClip(clip);
        // Laid out anew once drawn.
        QVERIFY(m_shown->probe().grab());
        QQuickItem *tagText = cardPart("cardTagText");
        QQuickItem *label = cardPart("cardSourceName");
        QQuickItem *sourceIcon = cardPart("cardSourceIcon");
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(tagText->property("text").toString(), tag);
        QCOMPARE(tagText->property("color").value<QColor>(), QColor(Qt::black));
        QCOMPARE(QQmlProperty::read(tagText, QStringLiteral("font.pixelSize")).toInt(), 8);
        QCOMPARE(QQmlProperty::read(tagText, QStringLiteral("font.weight")).toInt(), int(QFont::Black));
        QQuickItem *tagGlyph = cardPart("cardTagGlyph");
        QCOMPARE(tagGlyph->isVisible(), !glyph.isEmpty());
        QCOMPARE(tagGlyph->property("text").toString(), glyph);
        if (glyph == QLatin1String("✦")) {
            // The sparkle reads as a four-pointed star, not a "+": drawn at least 7 pixels across
            // and high, black on the accent.
            const QRectF box = m_shown->probe().inkBox(tagGlyph, Qt::black);
            QVERIFY2(box.width() >= 7 && box.height() >= 7,
                     qPrintable(QStringLiteral("%1 × %2").arg(box.width()).arg(box.height())));
        }
        QCOMPARE(label->property("text").toString(), name);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.pixelSize")).toInt(), 11);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.weight")).toInt(), int(QFont::Bold));
        QCOMPARE(sourceIcon->isVisible(), icon);

        // Left to right, 7 apart, from 10 in; the button ends 10 from the trailing edge.
        QQuickItem *tagBox = cardPart("cardTag");
        QCOMPARE(tagBox->mapToItem(card(), QPointF()).x(), 10.0);
        const qreal afterTag = tagBox->mapToItem(card(), QPointF(tagBox->width(), 0)).x() + 7;
        if (icon) {
            QCOMPARE(sourceIcon->size(), QSizeF(13, 13));
            QCOMPARE(sourceIcon->opacity(), 0.85);
            QCOMPARE(sourceIcon->mapToItem(card(), QPointF()).x(), afterTag);
            QCOMPARE(label->mapToItem(card(), QPointF()).x(), afterTag + 13 + 7);
        } else {
            QCOMPARE(label->mapToItem(card(), QPointF()).x(), afterTag);
        }
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("truncated").toBool(), name.size() > 30);
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)).x(), 225.0 - 10);
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        // Each header item is centred in the 32-point header (on whole points, as the row lays it).
        for (QQuickItem *part : {tagBox, label, button}) {
            const qreal centre = part->mapToItem(card(), QPointF(0, part->height() / 2)).y();
            QVERIFY2(std::abs(centre - 16) <= 0.51,
                     qPrintable(part->objectName() + QLatin1Char(' ') + QString::number(centre)));
        }

        const bool drawnAsText = clip.clipType != QLatin1String("image") && clip.clipType != QLatin1String("file");
        QCOMPARE(cardPart("cardText")->isVisible(), drawnAsText);
        if (clip.clipType == QLatin1String("Image"))
            QCOMPARE(cardPart("cardText")->property("text").toString(), QStringLiteral("drawn as text"));
    }

    // "CPY" in the accent on a faint accent plate; "OK!" in black on the solid accent for 1.5 s
    // after a press, then "CPY" again.
    void copyButtonMarksACopy()
    {
        onlyWithCompositor();
        QVERIFY(showCard());
        const ClipRecord clip = theme::textClip(QStringLiteral("copy me"), QStringLiteral("A"));
        const QColor accent = accentOf(clip);
        showClip(clip);
        settle(false, false);
        QQuickItem *plate = cardPart("cardCopyPlate");
        QQuickItem *label = cardPart("cardCopyLabel");
        const QPointF inside(2.5, plate->height() / 2);
        const QColor idle = over(withAlpha(accent, 0.15), kHeaderGround);
        QCOMPARE(label->property("text").toString(), QStringLiteral("CPY"));
        QVERIFY(sameColour(label->property("color").value<QColor>(), accent));
        QVERIFY2(probe(plate, inside, idle, 4), qPrintable(m_shown->probe().message()));

        QQuickItem *button = cardPart("cardCopyButton");
        const auto press = [&] { theme::pressAtCentre(m_shown->window(), button); };
        theme::holdCopyMarks();
        press();
        QCOMPARE(label->property("text").toString(), QStringLiteral("OK!"));
        QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::black));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(plate, inside, accent, 4), qPrintable(m_shown->probe().message()));

        theme::verifyKitTimerEndsCopyMark(card(), press);
        QTRY_VERIFY(label->property("text").toString() == QStringLiteral("CPY"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(plate, inside, idle, 4), qPrintable(m_shown->probe().message()));
    }

    // The badge with its suffix; the text in white at 0.85, size 12; a text that is not UTF-8
    // and has no preview shows nothing, over the fade, with its badge.
    void cardBodyAndBadge_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("text");

        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024 + 100);
        QTest::newRow("an image of 12 KB") << image << QStringLiteral("12 KB") << QString();
        const QString long340(340, QLatin1Char('x'));
        ClipRecord text = theme::textClip(long340);
        text.textPreview = long340;
        QTest::newRow("a text of 340 characters") << text << QStringLiteral("340 chars") << long340.left(300);
        ClipRecord broken = theme::textClip(QString());
        broken.content = QByteArray("\xff\xfe\x80 not UTF-8", 13);
        broken.textPreview.reset();
        QTest::newRow("not UTF-8, no preview") << broken << QString() << QString();
    }
    void cardBodyAndBadge()
    {
        onlyWithCompositor();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QFETCH(QString, text);
        QVERIFY(showCard());
        showClip(clip);
        const QColor accent = accentOf(clip);
        QQuickItem *badgeText = cardPart("cardBadgeText");
        QVERIFY(cardPart("cardBadge")->isVisible());
        if (!badge.isEmpty())
            QCOMPARE(badgeText->property("text").toString(), badge);
        else
            QVERIFY(badgeText->property("text").toString().endsWith(QLatin1String(" chars")));
        QCOMPARE(QQmlProperty::read(badgeText, QStringLiteral("font.pixelSize")).toInt(), 9);
        QVERIFY(sameColour(partColour("cardBadgePlate", "fillColor"), withAlpha(accent, 0.12)));
        QVERIFY(sameColour(partColour("cardBadgePlate", "strokeColor"), withAlpha(accent, 0.5)));
        QQuickItem *badgeBox = cardPart("cardBadge");
        QCOMPARE(badgeBox->mapToItem(card(), QPointF(0, badgeBox->height())), QPointF(10, 198 - 8));
        QQuickItem *fade = cardPart("cardFade");
        QVERIFY(fade->isVisible());
        QCOMPARE(fade->height(), 36.0);
        QCOMPARE(fade->mapToItem(card(), QPointF(0, fade->height())).y(), 198.0);

        QQuickItem *shown = cardPart("cardText");
        if (clip.clipType == ClipRecord::kTypeImage) {
            QVERIFY(!shown->isVisible());
            QCOMPARE(cardPart("cardImage")->property("padding").toReal(), 10.0);
            return;
        }
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), text);
        QVERIFY(sameColour(shown->property("color").value<QColor>(), withAlpha(Qt::white, 0.85)));
        QCOMPARE(QQmlProperty::read(shown, QStringLiteral("font.pixelSize")).toInt(), 12);
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(10, 32 + 8));
        QCOMPARE(shown->width(), 225.0 - 20);
    }

    // A missing picture shows the "✦" in the accent at 0.6; a picture shows rounded by 4.
    void imageClips()
    {
        onlyWithCompositor();
        QVERIFY(showCard());
        const ClipRecord missing = missingImageClip();
        QQuickItem *placeholder = showsWhilePictureMissing("cardImagePlaceholder", missing);
        QVERIFY(placeholder);
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("✦"));
        QVERIFY(sameColour(placeholder->property("color").value<QColor>(), withAlpha(accentOf(missing), 0.6)));
        QCOMPARE(QQmlProperty::read(placeholder, QStringLiteral("font.pixelSize")).toInt(), 28);

        showClip(theme::imageClip());
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = cardPart("cardPicture")) && picture->isVisible());
        QCOMPARE(cardPart("cardPicture")->property("radius").toReal(), 4.0);
    }

    // The card is near-black in either scheme: its file names are light in both.
    void fileNamesAreLight_data()
    {
        theme::addSchemeRows();
    }
    void fileNamesAreLight()
    {
        onlyWithCompositor();
        QFETCH(QString, scheme);
        setScheme(scheme);
        QVERIFY(showCard());
        showClip(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")}));
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = visualChild(card(), QStringLiteral("fileName"))));
        QCOMPARE(name->property("text").toString(), QStringLiteral("report.pdf"));
        QVERIFY(sameColour(name->property("color").value<QColor>(), withAlpha(Qt::white, 0.85)));
        QVERIFY(sameColour(visualChild(card(), QStringLiteral("fileSize"))->property("color").value<QColor>(),
                           withAlpha(Qt::white, 0.55)));
        QCOMPARE(cardPart("cardFiles")->property("padding").toReal(), 10.0);
    }

    // "ALL ★" in pink, selected (filled, black letters) while no folder is and never outlined in
    // white; folder pills upper-cased in the neon of their id; counts from 1, ungrouped; a
    // selected pill fills with its neon, and a dragged clip over it adds a 2-point white
    // outline; Rename starts from the stored name.
    void pills()
    {
        onlyWithCompositor();
        const QList<FolderWithCount> before = m_state.folders();
        m_state.setFolders(
            {theme::folderWithCount(1, QStringLiteral("Work")), theme::folderWithCount(2, QStringLiteral("Ideas"), 1),
             theme::folderWithCount(3, QStringLiteral("Big"), 1234), theme::folderWithCount(4, QStringLiteral("d")),
             theme::folderWithCount(5, QStringLiteral("e")), theme::folderWithCount(6, QStringLiteral("f"))});
        QVERIFY(showScene(R"(
DecoraControlBarView { width: 900; y: 10 }
)",
                          QSize(900, 54)));
        QList<QQuickItem *> pills;
        QTRY_VERIFY(
            (pills = theme::visualChildren(m_shown->window()->contentItem(), QStringLiteral("folderPill"))).size() ==
            6);
        QQuickItem *all = item("allFolderPill");
        QVERIFY(all);
        const auto part = [](QQuickItem *pill, const char *name) {
            return theme::item(pill, QString::fromLatin1(name));
        };
        const auto colour = [&](QQuickItem *pill, const char *name, const char *property = "color") {
            return part(pill, name)->property(property).value<QColor>();
        };
        const auto fill = [&](QQuickItem *pill) { return wholePixel(pill, 1, 4, pill->height() / 2); };
        QVERIFY(m_shown->probe().grab());

        QCOMPARE(part(all, "folderPillName")->property("text").toString(), QStringLiteral("ALL ★"));
        QVERIFY(!part(all, "folderPillCount")->isVisible());
        QVERIFY(sameColour(colour(all, "folderPillPlate", "strokeColor"), kHotPink));
        QCOMPARE(colour(all, "folderPillName"), QColor(Qt::black));
        QVERIFY2(closeTo(fill(all), kHotPink, 3), qPrintable(describe(fill(all))));

        const QList<QColor> pillNeons = {kHotPink, kElecBlue, kAcidYellow, kLavPurple, kBubblePink};
        const int byId[] = {1, 2, 3, 4, 0, 1};
        for (int i = 0; i < 6; ++i) {
            QQuickItem *pill = pills[i];
            QCOMPARE(pill->property("folderId").toLongLong(), qint64(i + 1));
            QVERIFY2(sameColour(colour(pill, "folderPillPlate", "strokeColor"), pillNeons[byId[i]]),
                     qPrintable(QString::number(i)));
            QVERIFY(sameColour(colour(pill, "folderPillName"), pillNeons[byId[i]]));
            QCOMPARE(part(pill, "folderPillPlate")->property("strokeWidth").toReal(), 1.5);
            QVERIFY2(closeTo(fill(pill), over(withAlpha(kBlack, 0.7), kBackdrop), 3), qPrintable(describe(fill(pill))));
            QCOMPARE(pill->property("cursorShape").toInt(), int(Qt::PointingHandCursor));
        }
        QQuickItem *work = pills[0];
        QQuickItem *ideas = pills[1];
        QQuickItem *big = pills[2];
        QCOMPARE(part(work, "folderPillName")->property("text").toString(), QStringLiteral("WORK"));
        QCOMPARE(QQmlProperty::read(part(work, "folderPillName"), QStringLiteral("font.weight")).toInt(),
                 int(QFont::Black));
        QVERIFY(!part(work, "folderPillCount")->isVisible());
        QCOMPARE(part(ideas, "folderPillCount")->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(part(big, "folderPillCount")->property("text").toString(), QStringLiteral("1234"));
        QVERIFY(sameColour(colour(ideas, "folderPillCount"), withAlpha(kAcidYellow, 0.7)));

        // Choosing Ideas eases its look in over 150 ms: a step between the ends is drawn (steps of a
        // steady clock: a busy machine may draw fewer frames than a short animation lasts).
        QList<qreal> steps;
        const QMetaObject::Connection recording = connect(m_shown->window(), &QQuickWindow::afterAnimating, this,
                                                          [&] { steps.append(ideas->property("selection").toReal()); });
        std::optional<SteadyAnimationClock> clock(std::in_place, m_shown->window());
        m_state.setSelectedFolderId(2);
        QTRY_COMPARE(ideas->property("selection").toReal(), 1.0);
        disconnect(recording);
        clock.reset();
        QVERIFY(std::any_of(steps.cbegin(), steps.cend(), [](qreal s) { return s > 0.05 && s < 0.95; }));
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QVERIFY(m_shown->probe().grab());
        QCOMPARE(colour(ideas, "folderPillName"), QColor(Qt::black));
        QVERIFY(sameColour(colour(ideas, "folderPillCount"), withAlpha(Qt::black, 0.7)));
        QVERIFY2(closeTo(fill(ideas), kAcidYellow, 3), qPrintable(describe(fill(ideas))));
        QVERIFY2(closeTo(fill(all), over(withAlpha(kBlack, 0.7), kBackdrop), 3), qPrintable(describe(fill(all))));
        QVERIFY(sameColour(colour(all, "folderPillName"), kHotPink));

        // A clip dragged over the selected Ideas: still filled, outlined in white 2 points wide,
        // whose inner point covers a whole pixel; "All" keeps its pink outline.
        m_state.setDragTargetFolderId(2);
        QTRY_COMPARE(part(ideas, "folderPillPlate")->property("strokeWidth").toReal(), 2.0);
        QVERIFY(m_shown->probe().grab());
        QCOMPARE(colour(ideas, "folderPillPlate", "strokeColor"), QColor(Qt::white));
        const QColor edge = wholePixel(ideas, -1, 1, ideas->height() / 2);
        QVERIFY2(closeTo(edge, Qt::white, 3), qPrintable(describe(edge)));
        QVERIFY2(closeTo(fill(ideas), kAcidYellow, 3), qPrintable(describe(fill(ideas))));
        QVERIFY(sameColour(colour(all, "folderPillPlate", "strokeColor"), kHotPink));
        m_state.setSelectedFolderId(std::nullopt);
        QTRY_COMPARE(all->property("selection").toReal(), 1.0);
        QVERIFY(sameColour(colour(all, "folderPillPlate", "strokeColor"), kHotPink));
        QCOMPARE(part(all, "folderPillPlate")->property("strokeWidth").toReal(), 1.5);
        m_state.setDragTargetFolderId(std::nullopt);

        // Rename from the pill starts from the stored name, not the shown one.
        QObject *behavior = nullptr;
        for (QQuickItem *child : work->childItems()) {
            if (child->inherits("FolderPillBehaviorBase"))
                behavior = child;
        }
        QVERIFY(behavior);
        QMetaObject::invokeMethod(behavior, "rename");
        QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
        QVERIFY(m_state.showFolderRename());
        m_state.setShowFolderRename(false);
        m_state.setFolderToRenameName(QString());
        m_state.setFolderToRenameId(std::nullopt);
        m_state.setFolders(before);
    }

    // The square buttons: 28 × 28 on black at 0.7, outlined in their neon (the gear's at 0.7).
    void barButtons()
    {
        onlyWithCompositor();
        QVERIFY(showScene(R"(
DecoraControlBarView { width: 900; y: 10 }
)",
                          QSize(900, 54)));
        QQuickItem *star = nullptr;
        QTRY_VERIFY((star = item("searchButton")));
        QVERIFY(m_shown->probe().grab());
        struct Button {
            const char *name;
            QColor neon;
            qreal outline;
        };
        for (const Button &button : {Button{"searchButton", kHotPink, 1}, Button{"newFolderButton", kElecBlue, 1},
                                     Button{"settingsButton", kLavPurple, 0.7}}) {
            QQuickItem *control = item(button.name);
            QVERIFY2(control, button.name);
            QCOMPARE(control->size(), QSizeF(28, 28));
            QCOMPARE(control->property("focusPolicy").toInt(), int(Qt::NoFocus));
            QQuickItem *plate = theme::item(control, QStringLiteral("squarePlate"));
            QCOMPARE(plate->property("radius").toReal(), 5.0);
            QCOMPARE(plate->property("strokeWidth").toReal(), 1.5);
            QVERIFY(sameColour(plate->property("strokeColor").value<QColor>(), withAlpha(button.neon, button.outline)));
            QVERIFY2(probe(control, {3.5, 14}, over(withAlpha(kBlack, 0.7), kBackdrop), 3),
                     qPrintable(m_shown->probe().message()));
        }
        QCOMPARE(theme::item(item("searchButton"), QStringLiteral("squareGlyph"))->property("text").toString(),
                 QStringLiteral("★"));
        QCOMPARE(theme::item(item("newFolderButton"), QStringLiteral("squareGlyph"))->property("text").toString(),
                 QStringLiteral("+"));
        QCOMPARE(theme::item(item("settingsButton"), QStringLiteral("squareSymbol"))->property("symbol").toString(),
                 QStringLiteral("gearshape.fill"));
        // The trailing two are 7 apart and end the bar 20 in.
        QQuickItem *newFolder = item("newFolderButton");
        QQuickItem *settings = item("settingsButton");
        QCOMPARE(settings->mapToScene(QPointF()).x() - newFolder->mapToScene(QPointF(28, 0)).x(), 7.0);
        QCOMPARE(settings->mapToScene(QPointF(28, 0)).x(), 900.0 - 20);
    }

    // The panel 272 high: a near-black plate lit by its glows where the table puts them, the
    // five-neon strip 3 points high along the top, the pink hairline at the edge; rounded and
    // clear beyond the corner with a compositor, square and opaque without one.
    void container()
    {
        QVERIFY(showScene(R"(
DecoraThemeContainer { objectName: "container"; width: 800 }
)",
                          QSize(800, 272), true));
        QQuickItem *container = item("container");
        QCOMPARE(container->height(), 272.0);
        const qreal radius = isCompositing() ? 12 : 0;
        QCOMPARE(item("containerPlate")->property("radius").toReal(), radius);
        QCOMPARE(item("containerBorder")->property("radius").toReal(), radius);
        QCOMPARE(item("containerShadow")->isVisible(), isCompositing());

        struct Glow {
            const char *name;
            QRectF square;
            QColor color;
            qreal blur;
        };
        for (const Glow &glow : {Glow{"pinkGlow", {-20, -20, 180, 180}, withAlpha(kHotPink, 0.08), 60},
                                 Glow{"blueGlow", {700, 81.6, 150, 150}, withAlpha(kElecBlue, 0.07), 50},
                                 Glow{"yellowGlow", {320, 192, 120, 120}, withAlpha(kAcidYellow, 0.06), 45}}) {
            QQuickItem *disc = item(glow.name);
            QVERIFY2(disc, glow.name);
            QCOMPARE(QRectF(disc->mapToItem(container, QPointF()), disc->size()), glow.square);
            QVERIFY(sameColour(disc->property("color").value<QColor>(), glow.color));
            QCOMPARE(disc->property("blurRadius").toReal(), glow.blur);
            QVERIFY(disc->property("cropToParent").toBool());
        }

        const QColor corner = m_shown->probe().colourAt(container, {0.5, 0.5});
        if (isCompositing())
            QVERIFY2(corner.alpha() < 40, qPrintable(describe(corner)));
        else
            QCOMPARE(corner.alpha(), 255);

        // The strip: rows 1 and 2 at the top centre are the middle neon, row 3 is the plate.
        QVERIFY2(probe(container, {400, 1.5}, kAcidYellow, 3), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {400, 2.5}, kAcidYellow, 3), qPrintable(m_shown->probe().message()));
        const QColor plate = m_shown->probe().colourAt(container, {400, 3.5});
        QVERIFY2(plate.alpha() == 255 && plate.red() < 30 && plate.green() < 30, qPrintable(describe(plate)));
        QQuickItem *strip = item("containerStrip");
        QCOMPARE(strip->height(), 3.0);
        QVERIFY(strip->clip());

        // The glows tint the plate: pink near the top-leading corner, blue near the trailing edge.
        const QColor pinkLit = m_shown->probe().colourAt(container, {40, 60});
        QVERIFY2(pinkLit.red() > pinkLit.green() + 3, qPrintable(describe(pinkLit)));
        const QColor blueLit = m_shown->probe().colourAt(container, {770, 150});
        QVERIFY2(blueLit.blue() > blueLit.red() + 3, qPrintable(describe(blueLit)));
        // The hairline's inner half along the left edge, pinker than the plate beside it.
        const QColor edge = m_shown->probe().colourAt(container, {0.5, 136});
        const QColor inside = m_shown->probe().colourAt(container, {4.5, 136});
        QVERIFY2(edge.red() > inside.red() + 20, qPrintable(describe(edge) + " / " + describe(inside)));
    }

    // The panel's own window: with a compositor its corner lets the desktop through; without one
    // it is opaque to the corner.
    void panelCorner()
    {
        showPanel();
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "DecoraThemeView", 272);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {0, 0});
        if (isCompositing())
            QVERIFY2(corner.alpha() < 40, qPrintable(describe(corner)));
        else
            QCOMPARE(corner.alpha(), 255);
    }

    // The star opens the 270-point field with the caret in it and "FIND!!" in white at 0.25 in
    // either scheme; Escape or "✕" brings the star back and empties the query, typed or not.
    void searchOpensAndCloses_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("typed");
        for (const char *scheme : {"light", "dark"}) {
            QTest::addRow("%s, typed, Escape", scheme) << QString::fromLatin1(scheme) << true << true;
            QTest::addRow("%s, typed, ✕", scheme) << QString::fromLatin1(scheme) << false << true;
            QTest::addRow("%s, empty, Escape", scheme) << QString::fromLatin1(scheme) << true << false;
            QTest::addRow("%s, empty, ✕", scheme) << QString::fromLatin1(scheme) << false << false;
        }
    }
    void searchOpensAndCloses()
    {
        onlyWithCompositor();
        QFETCH(QString, scheme);
        QFETCH(bool, escape);
        QFETCH(bool, typed);
        setScheme(scheme);
        showPanel();
        click(inPanel("searchButton"));
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QCOMPARE(inPanel("searchField")->width(), 270.0);
        QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
        QQuickItem *prompt = inPanel("searchPrompt");
        QCOMPARE(prompt->property("text").toString(), QStringLiteral("FIND!!"));
        QVERIFY(prompt->isVisible());
        QVERIFY(sameColour(prompt->property("color").value<QColor>(), withAlpha(Qt::white, 0.55)));
        QCOMPARE(QQmlProperty::read(input, QStringLiteral("font.weight")).toInt(), int(QFont::Bold));
        QCOMPARE(input->property("color").value<QColor>(), QColor(Qt::white));

        if (typed) {
            for (const xcb_keysym_t key : {XK_p, XK_r, XK_i})
                FakeInput::key(key);
            QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("pri"));
            QTRY_COMPARE(m_state.clips().size(), 1);
            QVERIFY(!prompt->isVisible());
        }
        theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
    }

    // With the field open, a press on a pill or on a card's copy button leaves the keyboard in
    // it; the pointing hand shows over pills and the copy button.
    void pressesLeaveTheKeyboardInTheField()
    {
        onlyWithCompositor();
        showPanel();
        m_state.setShowSearch(true);
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        // The pills move aside for the field first.
        QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
        QQuickItem *work = visualChild(theme::controlBar(), QStringLiteral("folderPill"));
        QVERIFY(work);
        click(work);
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(m_workId));
        QTRY_COMPARE(m_state.clips().size(), 1);
        QCOMPARE(panel()->activeFocusItem(), input);
        QTRY_COMPARE(panel()->cursor().shape(), Qt::PointingHandCursor);

        // The strip shows the folder's one clip (its cell may have shown another clip before).
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = theme::cardAt(list(), 0)) &&
                    card->property("clipRecord").value<ClipRecord>().uuid == m_clips[1].uuid);
        QVERIFY(theme::waitForFrame(panel()));
        QQuickItem *copy = theme::item(card, QStringLiteral("cardCopyButton"));
        click(copy);
        QTRY_VERIFY(card->property("copied").toBool());
        QCOMPARE(panel()->activeFocusItem(), input);
        QTRY_COMPARE(panel()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(m_state.showSearch());
    }

    // "+" asks for a new folder and the gear opens the settings.
    void newFolderAndSettingsButtons()
    {
        onlyWithCompositor();
        showPanel();
        click(inPanel("newFolderButton"));
        QTRY_VERIFY(m_state.showFolderCreation());
        m_state.setShowFolderCreation(false);
        QTRY_COMPARE(panel()->activeFocusItem(), list());
        theme::openSettingsFromTheBar();
    }
};

QTEST_MAIN(DecoraTest)
#include "tst_decora.moc"
