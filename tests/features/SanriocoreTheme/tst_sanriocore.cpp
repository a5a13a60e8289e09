// The Sanriocore family as the screen shows it (Xvfb, OpenGL): its card's looks probed pixel by
// pixel over a fixed opaque backdrop, its pills and bar, its container's layers, and its search
// in the pop-up panel driven by real keys and clicks. Built twice: with a compositor (rounded,
// translucent corners) and without one (square and opaque); what draws the same either way runs
// only in the build without one.
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QTextLayout>
#include <QtTest>

#include <X11/keysym.h>

#include <cmath>

using namespace theme;

namespace {

// The palette, as the looks name it.
const QColor kRoseAccent = QColor::fromRgbF(1.0f, 0.57f, 0.77f);
const QColor kPetalPink = QColor::fromRgbF(1.0f, 0.87f, 0.95f);
const QColor kLavender = QColor::fromRgbF(0.95f, 0.89f, 1.0f);
const QColor kCardPlum = QColor::fromRgbF(0.35f, 0.2f, 0.35f);
const QColor kBarPlum = QColor::fromRgbF(0.35f, 0.23f, 0.35f);
const QColor kBarPurple = QColor::fromRgbF(0.77f, 0.63f, 0.77f);
const QColor kPillNamePurple = QColor::fromRgbF(0.5f, 0.31f, 0.5f);
const QColor kBadgePlum = QColor::fromRgbF(0.25f, 0.12f, 0.25f);
// What the card and the pills are shown on: a green none of the looks uses.
const QColor kBackdrop = QColor::fromRgbF(0.20f, 0.35f, 0.30f);

const QStringList kMotifs = {QStringLiteral("🌸"), QStringLiteral("⭐"), QStringLiteral("🎀"),
                             QStringLiteral("✨"), QStringLiteral("🍭"), QStringLiteral("💖")};

const qreal kCardWidth = 220;
const qreal kCardHeight = 198;

// One state of the card's look table.
struct CardLook {
    QColor faceStart;
    QColor faceEnd;
    QColor fade;
    bool glow;
    qreal scale;
    qreal motifOpacity;
};

CardLook lookOf(bool selected, bool hovered)
{
    if (selected)
        return {withAlpha(kRoseAccent, 0.45), withAlpha(kLavender, 0.7), withAlpha(kLavender, 0.8), true, 1.04, 1};
    if (hovered)
        return {withAlpha(kPetalPink, 0.9), withAlpha(kLavender, 0.85), withAlpha(kPetalPink, 0.8), false, 1.02, 0.45};
    return {QColor::fromRgbF(1, 1, 1, 0.82f), withAlpha(kPetalPink, 0.65), withAlpha(kPetalPink, 0.8), false, 1, 0.45};
}

const char *const kStrip = "SanriocoreClipItem";

// The clip of a text whose motif is `motif` (an index into kMotifs).
ClipRecord clipWithMotif(int motif)
{
    for (;;) {
        ClipRecord clip = theme::textClip(QString());
        if (ThemeGeometry::pickIndex(ThemeGeometry::clipHash(clip.uuid), int(kMotifs.size())) == motif)
            return clip;
    }
}

} // namespace

class SanriocoreTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    SanriocoreTest() : FamilySceneTest(QStringLiteral("sanriocore"), kBackdrop, kStrip)
    {
        // Probed pixel by pixel: the card's scaled box starts on whole pixels at (60, 50).
        settleOnWholePixelsAt({60, 50, kCardWidth, kCardHeight});
    }

private:
    QList<QQuickItem *> cardParts(const char *name) const
    {
        return theme::visualChildren(card(), QString::fromLatin1(name));
    }

    bool showCard()
    {
        return showCardAndRebuilt("SanriocoreClipCard", {60, 50}, {360, 50}, {kCardWidth, kCardHeight}, {640, 300});
    }

    // The face with the corner glow over the backdrop at the card's point `at` (the shadow
    // hidden): the diagonal gradient's colour there, and the glow's when selected.
    static QColor faceAt(QPointF at, const CardLook &look)
    {
        const qreal t =
            (at.x() * kCardWidth + at.y() * kCardHeight) / (kCardWidth * kCardWidth + kCardHeight * kCardHeight);
        QColor shown = over(between(look.faceStart, look.faceEnd, t), kBackdrop);
        if (look.glow) {
            const qreal r = std::hypot(at.x(), at.y());
            shown = over(withAlpha(kRoseAccent, 0.18 * std::max(0.0, 1 - r / 120)), shown);
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        // Waits for the root view's first folder load, which the pill tests replace.
        startFamilyWithWork(stripClips(QStringLiteral("Buy ribbons")));
    }

    // Each state's face gradient (from the look table's ends, probed under the header's tint,
    // in the star strip and in the body), the corner glow (rose at 0.18 fading over 120 from
    // the top-left corner, only when selected), the bottom fade, the outline's inner half and
    // the scale, once the springs have settled; selected wins over the pointer. The shadow,
    // probed on its own below, is hidden so the face's own colours show up to its edge.
    void cardLooks_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("idle") << false << false;
        QTest::newRow("pointer over the card") << false << true;
        QTest::newRow("selected") << true << false;
        QTest::newRow("selected under the pointer") << true << true;
    }

    void cardLooks()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        const CardLook look = lookOf(selected, hovered);

        QVERIFY(showCard());
        cardPart("cardShadow")->setVisible(false);
        // An empty text: nothing but the face shows in the body above the fade.
        showClip(theme::textClip(QString()), selected, hovered);
        settle(selected, hovered);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(look.scale * 1000));
        QCOMPARE(cardPart("cardMotif")->opacity(), look.motifOpacity);

        // The body, near the glow's corner and far from it.
        QQuickItem *stars = cardPart("cardStars");
        const qreal bodyTop = stars->y() + stars->height();
        for (const QPointF point : {QPointF(10, bodyTop + 3), QPointF(40, 100), QPointF(200, 140)}) {
            const QPointF at = pixelCentreIn(card(), point);
            QVERIFY2(probe(card(), point, faceAt(at, look)), qPrintable(m_shown->probe().message()));
        }

        // The star strip's band and the header's tint (rose at 0.3 → petal pink at 0.2, left to
        // right) over the face, near the corner, where the glow is strongest.
        const QPointF inStrip(8, stars->y() + stars->height() / 2);
        QVERIFY2(
            probe(card(), inStrip, over(withAlpha(kPetalPink, 0.25), faceAt(pixelCentreIn(card(), inStrip), look))),
            qPrintable(m_shown->probe().message()));
        const QPointF inHeader(8, 20);
        const QPointF headerAt = pixelCentreIn(card(), inHeader);
        const QColor tint = between(withAlpha(kRoseAccent, 0.3), withAlpha(kPetalPink, 0.2), headerAt.x() / kCardWidth);
        QVERIFY2(probe(card(), inHeader, over(tint, faceAt(headerAt, look))), qPrintable(m_shown->probe().message()));

        // The fade: the look's start colour at the bottom, clear 40 above it.
        const QPointF nearBottom(200, kCardHeight - 7);
        const QPointF fadeAt = pixelCentreIn(card(), nearBottom);
        const QColor fade = between(look.fade, withAlpha(look.fade, 0), (kCardHeight - fadeAt.y()) / 40);
        QVERIFY2(probe(card(), nearBottom, over(fade, faceAt(fadeAt, look))), qPrintable(m_shown->probe().message()));

        // The outline's inner half in the card's first pixel column (the box starts on a whole
        // pixel): 1.25 of full rose when selected covers it; otherwise 0.75 of rose at 0.4.
        const QPointF edge(0.1, 100);
        const QPointF inside(2.6, 100);
        const QColor face = m_shown->probe().colourAt(card(), inside);
        const QColor outline = selected ? kRoseAccent : over(withAlpha(kRoseAccent, 0.4 * 0.75), face);
        QVERIFY2(probe(card(), edge, outline, 8), qPrintable(m_shown->probe().message() + " inside " + describe(face)));
        QVERIFY2(probe(card(), inside, faceAt(pixelCentreIn(card(), inside), look)),
                 qPrintable(m_shown->probe().message()));
    }

    // The rose shadow below the card: stronger under a selected card than under an idle one.
    void shadowDeepensWhenSelected()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        const auto alphaBelow = [&] {
            return theme::shadowStrengthBelow(m_shown->probe(), card(), kRoseAccent, kBackdrop);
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

    // The motif is the clip's pick of six emoji, the same on a card made anew for the clip; every
    // one draws from the colour emoji font ("⭐" included, U+2B50 alone): the star is yellow.
    void motifIsTheClipsColourPick()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QQuickItem *motif = cardPart("cardMotif");
        QQuickItem *rebuilt = theme::item(item("rebuilt"), QStringLiteral("cardMotif"));
        for (int i = 0; i < 20; ++i) {
            const ClipRecord clip = theme::textClip(QStringLiteral("motif"));
            showClip(clip);
            const QString expected = kMotifs[ThemeGeometry::pickIndex(ThemeGeometry::clipHash(clip.uuid), 6)];
            QCOMPARE(motif->property("text").toString(), expected);
            item("rebuilt")->setProperty("clipRecord", QVariant::fromValue(theme::textClip(QStringLiteral("other"))));
            item("rebuilt")->setProperty("clipRecord", QVariant::fromValue(clip));
            QCOMPARE(rebuilt->property("text").toString(), expected);
        }
        QCOMPARE(kMotifs[1], QString(QChar(0x2B50)));

        const QFont font = motif->property("font").value<QFont>();
        for (const QString &each : kMotifs) {
            QTextLayout layout(each, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            QCOMPARE(runs.size(), 1);
            QVERIFY2(runs.first().glyphIndexes().value(0) != 0, qPrintable(each));
            QCOMPARE(runs.first().rawFont().familyName(), QStringLiteral("Noto Color Emoji"));
        }

        // The star on a selected card, at full strength: yellow pixels, where a one-colour glyph
        // would be plum.
        showClip(clipWithMotif(1), true);
        settle(true, false);
        QCOMPARE(motif->property("text").toString(), QStringLiteral("⭐"));
        QCOMPARE(motif->opacity(), 1.0);
        int yellow = 0;
        for (int y = 0; y < motif->height(); ++y) {
            for (int x = 0; x < motif->width(); ++x) {
                const QColor seen = m_shown->probe().colourAt(motif, QPointF(x + 0.5, y + 0.5));
                yellow += seen.red() > 200 && seen.green() > 150 && seen.blue() < 110;
            }
        }
        QVERIFY2(yellow >= 20,
                 qPrintable(QString::number(yellow) + QStringLiteral(" pixels; ") + m_shown->probe().save()));
    }

    // The heart copy button ends clear of the motif in the corner, whichever motif the clip
    // picks; the name gives way to both.
    void copyButtonClearsTheMotif()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QQuickItem *glyph = cardPart("cardMotif");
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *label = cardPart("cardSourceName");
        const auto inCard = [this](QQuickItem *part) {
            return part->mapRectToItem(card(), QRectF(0, 0, part->width(), part->height()));
        };
        for (int motif = 0; motif < int(kMotifs.size()); ++motif) {
            showClip(clipWithMotif(motif));
            QVERIFY(m_shown->probe().grab());
            const QRectF motifBox = inCard(glyph);
            const QRectF buttonBox = inCard(button);
            QVERIFY2(buttonBox.right() + 4 <= motifBox.left() + 0.01,
                     qPrintable(QStringLiteral("%1: the button ends at %2, the motif starts at %3")
                                    .arg(kMotifs[motif])
                                    .arg(buttonBox.right())
                                    .arg(motifBox.left())));
            QVERIFY(inCard(label).right() <= buttonBox.left());
        }
    }

    void cardHeaderNames_data() { theme::addHeaderRows(); }

    // The name as stored (the kind upper-cased without a source) in bold plum on one line; the
    // source icon 15 × 15 when it reads, else a rose "star.fill".
    void cardHeaderNames()
    {
        ONLY_WITHOUT_COMPOSITOR();
        const auto [label, sourceIcon, name, icon] = showHeaderRow([this] { return showCard(); });
        QVERIFY(label);
        QCOMPARE(label->property("maximumLineCount").toInt(), 1);
        QVERIFY(closeTo(label->property("color").value<QColor>(), kCardPlum, 1));
        QQuickItem *star = cardPart("cardSourceStar");
        QCOMPARE(star->isVisible(), !icon);
        QCOMPARE(star->property("symbol").toString(), QStringLiteral("star.fill"));
        QVERIFY(closeTo(star->property("color").value<QColor>(), kRoseAccent, 1));
        if (icon)
            QTRY_COMPARE(sourceIcon->size(), QSizeF(15, 15));
    }

    void cardBadges_data() { theme::addBadgeRows(); }

    // The badge's words, deep plum in bold on the rose capsule at 0.75.
    void cardBadges()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(showCard());
        showClip(clip);
        settle(false, false);
        QQuickItem *text = cardPart("cardBadgeText");
        QCOMPARE(text->property("text").toString(), badge);
        QCOMPARE(text->property("color").value<QColor>().rgba(), kBadgePlum.rgba());
        QCOMPARE(QQmlProperty::read(text, QStringLiteral("font.weight")).toInt(), int(QFont::Bold));
        // The capsule's middle, left of the words, over the fade.
        QQuickItem *capsule = cardPart("cardBadgeCapsule");
        const QColor fadeBeside = m_shown->probe().colourAt(capsule, {-3, capsule->height() / 2});
        QVERIFY2(probe(capsule, {3.5, capsule->height() / 2}, over(withAlpha(kRoseAccent, 0.75), fadeBeside), 4),
                 qPrintable(m_shown->probe().message()));
    }

    // "✓" in white on solid rose from a press until 1.5 s after the first of two presses, then
    // "♡" in rose on rose at 0.18 again.
    void copyMarkLastsFromTheFirstPress()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        showClip(theme::textClip(QStringLiteral("copy me"), QStringLiteral("A")));
        settle(false, false);
        QQuickItem *capsule = cardPart("cardCopyCapsule");
        QQuickItem *mark = cardPart("cardCopyMark");
        const QPointF inside(2.5, capsule->height() / 2);
        const QColor header = m_shown->probe().colourAt(capsule, {-3, capsule->height() / 2});
        QCOMPARE(mark->property("text").toString(), QStringLiteral("♡"));
        QVERIFY(closeTo(mark->property("color").value<QColor>(), kRoseAccent, 1));
        QVERIFY2(probe(capsule, inside, over(withAlpha(kRoseAccent, 0.18), header)),
                 qPrintable(m_shown->probe().message()));

        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const auto press = [&] { QTest::mouseClick(m_shown->window(), Qt::LeftButton, {}, centre); };
        theme::holdCopyMarks();
        press();
        QCOMPARE(mark->property("text").toString(), QStringLiteral("✓"));
        QCOMPARE(mark->property("color").value<QColor>(), QColor(Qt::white));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(capsule, inside, kRoseAccent), qPrintable(m_shown->probe().message()));

        // A second press does not make the mark last longer.
        theme::verifyKitTimerEndsCopyMark(card(), press, true,
                                          [mark] { return mark->property("text").toString() == QStringLiteral("✓"); });
        QTRY_VERIFY(mark->property("text").toString() == QStringLiteral("♡"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(capsule, inside, over(withAlpha(kRoseAccent, 0.18), header)),
                 qPrintable(m_shown->probe().message()));
    }

    // The card stays pastel in the dark scheme: its file names keep the light scheme's dark
    // label colour, and they draw dark on it.
    void fileNamesStayDarkOnThePastelCard_data() { theme::addSchemeRows(); }
    void fileNamesStayDarkOnThePastelCard()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(QString, scheme);
        theme::setScheme(scheme);
        QVERIFY(showCard());
        showClip(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")}));
        settle(false, false);
        const QList<QQuickItem *> names = cardParts("fileName");
        QCOMPARE(names.size(), 2);
        const QColor label = SystemColors::color(SystemColors::Name::Label, false);
        for (QQuickItem *name : names) {
            QVERIFY(closeTo(name->property("color").value<QColor>(), label, 1));
            int dark = 0;
            for (int y = 0; y < name->height(); ++y) {
                for (int x = 0; x < name->width(); ++x)
                    dark += theme::luma(m_shown->probe().colourAt(name, QPointF(x + 0.5, y + 0.5))) < 90;
            }
            QVERIFY2(dark > 5,
                     qPrintable(name->property("text").toString() + QStringLiteral(": ") + m_shown->probe().save()));
        }
    }

    // An image clip shows "🌸" until its picture is there, then the picture, rounded by 10.
    void imagePlaceholderThenPicture()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QQuickItem *placeholder = showsWhilePictureMissing("cardImagePlaceholder");
        QVERIFY(placeholder);
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("🌸"));
        QCOMPARE(placeholder->property("font").value<QFont>().families().value(1), QStringLiteral("Noto Color Emoji"));

        showClip(theme::imageClip(QSize(64, 48)));
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = cardPart("cardPicture")) && picture->property("status").toInt() == 1 /* Image.Ready */);
        QCOMPARE(picture->property("radius").toReal(), 10.0);
    }

    // Only "♡ All ♡" without folders, in bold plum on petal pink at 0.85; a folder's pill in soft purple on 0.35; a
    // count from one clip, in its rose capsule; a dragged clip outlines a folder's pill in full rose, 2 wide, never
    // "All ♡".
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        const QList<FolderWithCount> before = m_state.folders();
        QQuickItem *all = showAllPillAlone("SanriocoreControlBarView { width: 700 }", QSize(700, 48));
        QVERIFY(all);
        const auto part = [](QQuickItem *pill, const char *name) {
            return theme::item(pill, QString::fromLatin1(name));
        };
        const auto textOf = [&](QQuickItem *pill) { return part(pill, "folderPillName")->property("text").toString(); };
        QCOMPARE(textOf(all), QStringLiteral("♡ All ♡"));
        QVERIFY(!part(all, "folderPillCount")->isVisible());

        m_state.setFolders({theme::folderWithCount(41, QStringLiteral("Work")),
                            theme::folderWithCount(42, QStringLiteral("Ideas"), 1)});
        QList<QQuickItem *> folders;
        QTRY_VERIFY(
            (folders = theme::visualChildren(m_shown->window()->contentItem(), QStringLiteral("folderPill"))).size() ==
            2);
        QQuickItem *work = folders[0];
        QQuickItem *ideas = folders[1];
        QVERIFY(m_shown->probe().grab());

        // Inside the capsule's left end, left of the name.
        const auto capsuleAt = [](QQuickItem *pill) { return QPointF(4, pill->height() / 2); };
        QVERIFY(closeTo(part(all, "folderPillName")->property("color").value<QColor>(), kBarPlum, 1));
        QCOMPARE(QQmlProperty::read(part(all, "folderPillName"), QStringLiteral("font.weight")).toInt(),
                 int(QFont::Bold));
        QVERIFY2(probe(all, capsuleAt(all), over(withAlpha(kPetalPink, 0.85), kBackdrop)),
                 qPrintable(m_shown->probe().message()));

        QCOMPARE(textOf(work), QStringLiteral("Work"));
        QVERIFY(closeTo(part(work, "folderPillName")->property("color").value<QColor>(), kPillNamePurple, 1));
        QCOMPARE(QQmlProperty::read(part(work, "folderPillName"), QStringLiteral("font.weight")).toInt(),
                 int(QFont::DemiBold));
        QVERIFY2(probe(work, capsuleAt(work), over(withAlpha(kPetalPink, 0.35), kBackdrop)),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(!part(work, "folderPillCount")->isVisible());
        QQuickItem *count = part(ideas, "folderPillCount");
        QVERIFY(count->isVisible());
        QCOMPARE(part(ideas, "folderPillCountText")->property("text").toString(), QStringLiteral("1"));
        const QColor besideCount = m_shown->probe().colourAt(count, {-2, count->height() / 2});
        QVERIFY2(probe(count, {2, count->height() / 2}, over(withAlpha(kRoseAccent, 0.15), besideCount), 4),
                 qPrintable(m_shown->probe().message()));
        for (QQuickItem *pill : {all, work, ideas})
            QCOMPARE(pill->property("cursorShape").toInt(), int(Qt::PointingHandCursor));

        // A clip dragged over Work: full rose along its edge (the 2-point stroke straddles it);
        // over "All ♡" nothing changes.
        m_state.setDragTargetFolderId(41);
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(work, {work->width() / 2, 0.5}, kRoseAccent, 12), qPrintable(m_shown->probe().message()));
        QCOMPARE(part(work, "folderPillCapsule")->property("strokeWidth").toReal(), 2.0);
        QCOMPARE(part(all, "folderPillCapsule")->property("strokeWidth").toReal(), 1.0);
        m_state.setDragTargetFolderId(std::nullopt);

        // Choosing Work: the heart moves to it, on the spring; "All ♡" goes back to purple.
        m_state.setSelectedFolderId(41);
        QTRY_COMPARE(work->property("selection").toReal(), 1.0);
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QCOMPARE(textOf(work), QStringLiteral("♡ Work"));
        QCOMPARE(textOf(all), QStringLiteral("All ♡"));
        QVERIFY(closeTo(part(all, "folderPillName")->property("color").value<QColor>(), kPillNamePurple, 1));
        m_state.setSelectedFolderId(std::nullopt);
        m_state.setFolders(before);
    }

    // The bar's discs: a rose "✦" on petal pink at 0.6 for the search and the new folder, the
    // purple gear on lavender at 0.5, each 28 × 28.
    void barDiscs()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showScene(R"(
SanriocoreControlBarView { width: 700 }
)",
                          QSize(700, 48)));
        QQuickItem *search = nullptr;
        QTRY_VERIFY((search = item("searchButton")) && search->opacity() == 1.0);
        QVERIFY(m_shown->probe().grab());
        QQuickItem *newFolder = item("newFolderButton");
        QQuickItem *settings = item("settingsButton");
        for (QQuickItem *disc : {search, newFolder, settings}) {
            QCOMPARE(disc->size(), QSizeF(28, 28));
            QCOMPARE(disc->property("focusPolicy").toInt(), int(Qt::NoFocus));
        }
        QVERIFY2(probe(search, {14, 3.5}, over(withAlpha(kPetalPink, 0.6), kBackdrop)),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(newFolder, {14, 3.5}, over(withAlpha(kPetalPink, 0.6), kBackdrop)),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(settings, {14, 3.5}, over(withAlpha(kLavender, 0.5), kBackdrop)),
                 qPrintable(m_shown->probe().message()));
        QCOMPARE(theme::item(search, QStringLiteral("discGlyph"))->property("text").toString(), QStringLiteral("✦"));
        QVERIFY(closeTo(theme::item(search, QStringLiteral("discGlyph"))->property("color").value<QColor>(),
                        kRoseAccent, 1));
        QCOMPARE(theme::item(settings, QStringLiteral("discSymbol"))->property("symbol").toString(),
                 QStringLiteral("gearshape.fill"));
        QVERIFY(closeTo(theme::item(settings, QStringLiteral("discSymbol"))->property("color").value<QColor>(),
                        kBarPurple, 1));
    }

    // The disc opens the 280-point capsule with the caret in it, also when opened again after
    // "✕" or Escape closed it; the prompt "Search..." is black at 0.25 on the pastel capsule in
    // both schemes, the query plum.
    void searchOpensWithTheCaret_data() { theme::addSchemeRows(); }
    void searchOpensWithTheCaret()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(QString, scheme);
        theme::setScheme(scheme);
        showPanel();
        for (const bool escape : {false, true}) {
            click(inPanel("searchButton"));
            QTRY_VERIFY(m_state.showSearch());
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
            QVERIFY(input->property("cursorVisible").toBool());
            QCOMPARE(inPanel("searchField")->width(), 280.0);
            QTRY_COMPARE(inPanel("searchGroup")->width(), 280.0);
            QQuickItem *prompt = inPanel("searchPrompt");
            QCOMPARE(prompt->property("text").toString(), QStringLiteral("Search..."));
            QVERIFY(prompt->isVisible());
            QVERIFY(closeTo(prompt->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.6f), 1));
            QVERIFY(closeTo(input->property("color").value<QColor>(), kBarPlum, 1));
            theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
        }
    }

    // Rename from the selected "♡ Work" pill starts from the stored name.
    void renameFromTheSelectedPill()
    {
        ONLY_WITHOUT_COMPOSITOR();
        m_state.setSelectedFolderId(m_workId);
        theme::showPanel(kStrip);
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = theme::folderPill(theme::controlBar(), m_workId)));
        QTRY_COMPARE(theme::item(work, QStringLiteral("folderPillName"))->property("text").toString(),
                     QStringLiteral("♡ Work"));
        QVERIFY(theme::chooseFromMenu(work, QStringLiteral("Rename")));
        QTRY_VERIFY(m_state.showFolderRename());
        QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
        FakeInput::key(XK_Escape);
        QTRY_VERIFY(!m_state.showFolderRename());
        m_state.setSelectedFolderId(std::nullopt);
    }

    // The container: 270 high with the Sanriocore metrics; in a 1000-wide panel the lilac
    // circle's frame starts at 920 and the mint one's at 940; rounded by 22 with a clear corner
    // where a compositor shows it, square and opaque without one; a rose dot at (10, 10); the
    // rose border along the edge.
    void container()
    {
        QVERIFY(showScene(R"(
SanriocoreThemeContainer { objectName: "container"; width: 1000 }
)",
                          QSize(1000, 270), true));
        QQuickItem *container = item("container");
        QCOMPARE(container->height(), 270.0);
        const QList<std::pair<const char *, QRectF>> frames = {{"circle1", {-60, -60, 260, 260}},
                                                               {"circle2", {920, -40, 200, 200}},
                                                               {"circle3", {940, 190, 180, 180}},
                                                               {"circle4", {-30, 200, 140, 140}}};
        for (const auto &[name, frame] : frames) {
            QQuickItem *circle = item(name);
            QVERIFY(circle);
            QCOMPARE(QRectF(circle->position(), circle->size()), frame);
            QVERIFY(circle->property("cropToParent").toBool());
        }
        QCOMPARE(item("circle1")->property("blurRadius").toReal(), 70.0);

        const QColor corner = m_shown->probe().colourAt(container, {0.5, 0.5});
        QCOMPARE(m_shown->probe().colourAt(container, {500, 135}).alpha(), 255);
        if (isCompositing()) {
            QVERIFY2(corner.alphaF() < 0.2, qPrintable(describe(corner)));
        } else {
            QCOMPARE(corner.alpha(), 255);
        }

        // A dot centred on (10, 10) darkens the green of the pastel ground beside it.
        const QColor dot = m_shown->probe().colourAt(container, {10.5, 10.5});
        const QColor beside = m_shown->probe().colourAt(container, {21, 10.5});
        QVERIFY2(dot.green() < beside.green() - 8, qPrintable(describe(dot) + " / " + describe(beside)));

        // The border's inner half along the top edge, rose over the ground.
        const QColor border = m_shown->probe().colourAt(container, {500, 0.5});
        const QColor ground = m_shown->probe().colourAt(container, {500, 4.5});
        QVERIFY2(border.green() < ground.green() - 25, qPrintable(describe(border) + " / " + describe(ground)));
    }
};

QTEST_MAIN(SanriocoreTest)
#include "tst_sanriocore.moc"
