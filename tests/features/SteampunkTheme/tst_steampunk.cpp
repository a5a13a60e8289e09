// The Steampunk family as the screen shows it (Xvfb, OpenGL), light and dark: its card, bar and
// container drawn over a fixed grey and probed pixel by pixel, and the family in the pop-up
// panel, driven by real pointer and key input: the search group, the pills, the pointer and the
// panel's corners. Built twice, without and with a compositor; with one only what compositing
// changes runs again (the container's and the panel's corners).
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"

#include "core/AppNotifications.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QQmlProperty>
#include <QtTest>

#include <X11/keysym.h>

using namespace theme;

namespace {

// What the cards, the bar and the container are drawn over: a mid grey, so shadows, cut
// corners and anything drawn past an edge show.
const QColor kBackdrop(96, 96, 96);

const QColor kPaper = QColor::fromRgbF(0.93f, 0.88f, 0.78f);
const QColor kInk = QColor::fromRgbF(0.25f, 0.15f, 0.05f);
const QColor kBrassLight = QColor::fromRgbF(0.85f, 0.7f, 0.4f);
const QColor kBrassDark = QColor::fromRgbF(0.55f, 0.4f, 0.15f);
const QColor kLeatherDark = QColor::fromRgbF(0.2f, 0.15f, 0.1f);
const QColor kCopiedGreen = QColor::fromRgbF(0.1f, 0.5f, 0.2f);
const QColor kBandLight = QColor::fromRgbF(0.85f, 0.65f, 0.35f);
const QColor kBandDark = QColor::fromRgbF(0.45f, 0.35f, 0.15f);
const QColor kRivet = QColor::fromRgbF(0.7f, 0.55f, 0.3f);
const QColor kBlack = Qt::black;

const char *const kStrip = "SteampunkClipItem";

// Where a linear gradient from the top-left to the bottom-right corner of a `size` box stands
// at `point` (0 at the top-left corner, 1 at the bottom-right).
qreal diagonalAt(QSizeF size, QPointF point)
{
    return (point.x() * size.width() + point.y() * size.height()) /
           (size.width() * size.width() + size.height() * size.height());
}

// How strongly a black shadow shows 3 pixels below the middle of `card`'s bottom edge as drawn,
// over the backdrop: 0 for none, 1 for black.
qreal shadowBelow(const theme::PixelProbe &probe, const QQuickItem *card)
{
    const QPointF bottom = card->mapToScene(QPointF(card->width() / 2, card->height()));
    const QColor seen = probe.image().pixelColor(QPoint(int(bottom.x()), int(bottom.y()) + 3));
    return (kBackdrop.redF() - seen.redF()) / kBackdrop.redF();
}

} // namespace

class SteampunkTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    SteampunkTest() : FamilySceneTest(QStringLiteral("steampunk"), kBackdrop, kStrip, {400, 320}) {}

private:
    // The card alone at (60, 50), and a second, idle one beside it to compare with.
    bool showCards()
    {
        return show(R"(
            SteampunkClipCard { objectName: "card"; x: 60; y: 50; width: 230; height: 198 }
            SteampunkClipCard { objectName: "reference"; x: 360; y: 50; width: 230; height: 198 })",
                    660, 320);
    }

    // The card shows `clip`, its idle look come to rest.
    void showIdle(const ClipRecord &clip)
    {
        theme::setCard(card(), clip);
        theme::waitForCardMotion(card(), false, false);
    }

private slots:
    void initTestCase()
    {
        startFamily([this] {
            m_workId = theme::storeFolder(QStringLiteral("Work"), 1);
            m_emptyId = theme::storeFolder(QStringLiteral("Empty"), 2);
            QList<ClipRecord> clips{theme::textClip(QStringLiteral("gamma grape")),
                                    theme::textClip(QStringLiteral("beta banana"), QStringLiteral("Mail")),
                                    theme::textClip(QStringLiteral("alpha apple"), QStringLiteral("Notes"))};
            clips[0].folderId = m_workId;
            clips[1].folderId = m_workId;
            return clips;
        });
        QVERIFY(inPanel("SteampunkThemeView"));
        QTRY_COMPARE(m_state.folders().size(), 2);
    }

    // --- the card ---

    // Each state's look: the shadow (black 0.2, radius 4, 2 down idle; 0.4, 6, 3 under the
    // pointer; 0.6, 8, 4 selected, also when hovered too), darker below the card than an idle
    // one's once the card is hovered or selected; the scale 1, 1.01, 1.02; the frame's inner
    // half, 1 pixel idle and hovered, 2 selected, dark brass at the top-left shading to light
    // brass at the bottom-right.
    void cardStates_data() { theme::addCardStateRows(1.01, 1.02); }
    void cardStates()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QVERIFY(showCards());
        QQuickItem *reference = m_shown->part("reference");
        const ClipRecord clip = theme::textClip(QStringLiteral("Gears"), QStringLiteral("Mail"));
        theme::setCard(reference, theme::textClip(QStringLiteral("Gears"), QStringLiteral("Mail")));
        // From the other end, so that every value has to move.
        QVERIFY(
            showFromOtherEnd(clip, selected, hovered, [&] { theme::waitForCardMotion(card(), !selected, !hovered); }));
        theme::waitForCardMotion(card(), selected, hovered);
        theme::waitForCardMotion(reference, false, false);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));

        const bool hoveredOnly = hovered && !selected;
        QQuickItem *shadow = cardPart("cardShadow");
        QCOMPARE(shadow->property("blurRadius").toReal(), selected ? 8.0 : hoveredOnly ? 6.0 : 4.0);
        QCOMPARE(shadow->property("offsetY").toReal(), selected ? 4.0 : hoveredOnly ? 3.0 : 2.0);
        QVERIFY(closeColors(colorOf(shadow), withAlpha(kBlack, selected ? 0.6 : hoveredOnly ? 0.4 : 0.2)));
        QVERIFY(m_shown->probe().grab());
        const qreal strength = shadowBelow(m_shown->probe(), card());
        const qreal idleStrength = shadowBelow(m_shown->probe(), reference);
        QVERIFY2(idleStrength > 0.02, qPrintable(QString::number(idleStrength)));
        if (selected || hovered)
            QVERIFY2(strength > idleStrength + 0.03,
                     qPrintable(QStringLiteral("%1 against %2").arg(strength).arg(idleStrength)));

        // The frame, probed at scale 1 so the edge lies on a pixel's edge.
        QCOMPARE(cardPart("cardFrame")->property("strokeWidth").toReal() * 2, selected ? 4.0 : 2.0);
        card()->setScale(1);
        QVERIFY(m_shown->probe().grab());
        const QSizeF box(230, 198);
        const auto frameAt = [&](QPointF point) { return between(kBrassDark, kBrassLight, diagonalAt(box, point)); };
        const int width = selected ? 2 : 1;
        for (int x = 0; x < width; ++x)
            QVERIFY2(matches(card(), {x + 0.5, 99.5}, frameAt({x + 0.5, 99.5}), 8),
                     qPrintable(m_shown->probe().message()));
        const QColor inside = at(card(), {width + 0.5, 99.5});
        QVERIFY2(closeTo(inside, kPaper, 8), qPrintable(describe(inside)));
        for (int x = 0; x < width; ++x) {
            const QPointF right(229.5 - x, 99.5);
            QVERIFY2(matches(card(), right, frameAt(right), 8), qPrintable(m_shown->probe().message()));
        }
        QVERIFY(luma(at(card(), {0.5, 60.5})) + 20 < luma(at(card(), {229.5, 160.5})));
    }

    // The paper (0.93, 0.88, 0.78) under ink hatch lines at 0.03, 45 degrees down to the right,
    // 15 apart: along a row the hatch shows as a faintly darker pixel or two every 15, on the
    // lines the card's geometry puts there, and plain paper between them.
    void paperAndHatch()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCards());
        QVERIFY(showSettled(theme::textClip(QStringLiteral("a"))));
        QQuickItem *hatch = cardPart("cardHatch");
        QCOMPARE(QSizeF(hatch->width(), hatch->height()), QSizeF(230, 198));
        QCOMPARE(hatch->property("columnSpacing").toReal(), 15.0);
        QVERIFY(closeColors(colorOf(hatch), withAlpha(kInk, 0.03)));

        const qreal y = 120.5;
        int paper = 0;
        for (int period = 1; period < 13; ++period) {
            // The line from (x, 0) to (x + 198, 198), x = -198 + 15 k, crosses the row at
            // x + y: 2.5 past each multiple of 15.
            const qreal lineX = 15 * period + std::fmod(y - 198 + 15 * 14, 15.0);
            int darkest = -1;
            int darkestRed = 255;
            for (int dx = -7; dx <= 7; ++dx) {
                const QColor seen = at(card(), {std::floor(lineX) + dx + 0.5, y});
                if (seen.red() < darkestRed) {
                    darkestRed = seen.red();
                    darkest = dx;
                }
                if (closeTo(seen, kPaper, 1))
                    ++paper;
            }
            QVERIFY2(std::abs(darkest) <= 1, qPrintable(QStringLiteral("line %1 at %2").arg(period).arg(darkest)));
            QVERIFY2(darkestRed <= kPaper.red() - 2 && darkestRed >= kPaper.red() - 7,
                     qPrintable(QString::number(darkestRed)));
        }
        QVERIFY2(paper > 12 * 10, qPrintable(QString::number(paper)));
    }

    // The header band, 36 high: brass, light at its top and dark at its foot, where a black
    // line at 0.5 runs across its last row; the paper right below it.
    void headerBand()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCards());
        QVERIFY(showSettled(theme::textClip(QStringLiteral("a"))));
        QCOMPARE(cardPart("cardHeader")->height(), 36.0);
        for (const qreal y : {2.5, 18.5, 33.5})
            QVERIFY2(matches(card(), {150.5, y}, between(kBrassLight, kBrassDark, y / 36)),
                     qPrintable(m_shown->probe().message()));
        QVERIFY2(
            matches(card(), {150.5, 35.5}, over(withAlpha(kBlack, 0.5), between(kBrassLight, kBrassDark, 35.5 / 36))),
            qPrintable(m_shown->probe().message()));
        QVERIFY2(closeTo(at(card(), {150.5, 36.5}), kPaper, 7), qPrintable(describe(at(card(), {150.5, 36.5}))));
    }

    // The name: the source application as stored, else the kind capitalized ("Text"), in bold
    // Noto Serif 14, black at 0.8; 10 in from the left, or after a 14-point icon and 8 more when
    // the clip has a readable icon (none for text that is no base64 or no image). The copy
    // button ends 10 in from the right. A kind neither image nor file is drawn as text.
    void cardHeader_data()
    {
        // The shared cases, the kind capitalized here.
        theme::addHeaderRows(
            [](const QString &name) { return name == QLatin1String("TEXT") ? QStringLiteral("Text") : name; });
        ClipRecord link = theme::textClip(QStringLiteral("https://example.org"));
        link.clipType = QStringLiteral("link");
        QTest::newRow("lower-case source")
            << theme::textClip(QStringLiteral("a"), QStringLiteral("mail")) << QStringLiteral("mail") << false;
        QTest::newRow("image") << theme::imageClip() << QStringLiteral("Image") << false;
        QTest::newRow("file") << theme::fileClip({QStringLiteral("a.txt")}) << QStringLiteral("File") << false;
        QTest::newRow("other kind") << link << QStringLiteral("Link") << false;
    }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, name);
        QFETCH(bool, icon);
        QVERIFY(showCards());
        showIdle(clip);
        QQuickItem *label = cardPart("cardSourceName");
        QCOMPARE(label->property("text").toString(), name);
        const QFont font = label->property("font").value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("Noto Serif"));
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(closeColors(colorOf(label), withAlpha(kBlack, 0.8)));
        QCOMPARE(label->property("maximumLineCount").toInt(), 1);
        QQuickItem *sourceIcon = cardPart("cardSourceIcon");
        QCOMPARE(sourceIcon->isVisible(), icon);
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), icon ? 10.0 + 14 + 8 : 10.0);
        if (icon) {
            QCOMPARE(QSizeF(sourceIcon->width(), sourceIcon->height()), QSizeF(14, 14));
            QCOMPARE(sourceIcon->mapToItem(card(), QPointF(0, 7)), QPointF(10, 18));
        }
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), button->height() / 2)), QPointF(230 - 10, 18));
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        const bool drawnAsText = clip.clipType != ClipRecord::kTypeImage && clip.clipType != ClipRecord::kTypeFile;
        QCOMPARE(cardPart("cardText")->isVisible(), drawnAsText);
    }

    // The text: the first 300 characters in medium Noto Serif 13 (colour emoji after it) in ink,
    // 10 in from the content area's edges, lines 2 points further apart than the font's own,
    // whole lines only, the last ending in "…"; the fade turns the foot to plain paper.
    void cardText()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCards());
        QString text;
        for (int i = 0; text.size() < 300; ++i)
            text += QStringLiteral("cog%1 ").arg(i);
        text = text.left(300) + QLatin1Char('Z');
        const ClipRecord clip = theme::textClip(text);
        showIdle(clip);
        QQuickItem *shown = cardPart("cardText");
        QCOMPARE(shown->property("text").toString(), text.left(300));
        const QFont font = shown->property("font").value<QFont>();
        QCOMPARE(font.families(), (QStringList{QStringLiteral("Noto Serif"), QStringLiteral("Noto Color Emoji")}));
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.weight(), QFont::Medium);
        QCOMPARE(shown->property("lineSpacing").toReal(), 2.0);
        QVERIFY(closeColors(colorOf(shown), kInk));
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(10, 36 + 10));
        QCOMPARE(QSizeF(shown->width(), shown->height()), QSizeF(230 - 20, 198 - 36 - 20));
        QVERIFY(shown->property("truncated").toBool());
        QVERIFY(shown->property("shownHeight").toReal() <= shown->height());
        QVERIFY(m_shown->probe().grab());
        QVERIFY(pixelsLike(m_shown->probe(), shown, kInk, 40) > 50);

        QQuickItem *fade = cardPart("cardFade");
        QCOMPARE(fade->height(), 40.0);
        QCOMPARE(fade->width(), 230.0);
        QCOMPARE(fade->mapToItem(card(), QPointF(0, fade->height())).y(), 198.0);
        // Text reaches into the fade and ends above the badge, which stands in the fade at full
        // strength; at the very foot only paper shows.
        const qreal textFoot = shown->property("shownHeight").toReal() + 46;
        QVERIFY2(textFoot > 198 - 40, qPrintable(QString::number(textFoot)));
        for (qreal x = 80.5; x < 220; x += 1) {
            const QColor seen = at(card(), {x, 196.5});
            QVERIFY2(closeTo(seen, kPaper, 8),
                     qPrintable(describe(seen) + QStringLiteral(" at ") + QString::number(x)));
        }
    }

    // The badge: "L:" and the count without a space, the count and " KB" for an image, the
    // kit's words for files; bold Noto Serif 11, ink at 0.6, 12 in from the left and 8 up from
    // the foot.
    void badges_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("badge");

        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 50 * 1000 + 10);
        QTest::newRow("42 characters") << theme::textClip(QString(42, QLatin1Char('x'))) << QStringLiteral("L:42");
        QTest::newRow("301 characters") << theme::textClip(QString(301, QLatin1Char('y'))) << QStringLiteral("L:300");
        QTest::newRow("50 KB image") << image << QStringLiteral("50 KB");
        QTest::newRow("3 files") << threeFilesClip() << QStringLiteral("3 files");
    }
    void badges()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(showCards());
        showIdle(clip);
        QQuickItem *shown = cardPart("cardBadge");
        QCOMPARE(shown->property("text").toString(), badge);
        const QFont font = shown->property("font").value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("Noto Serif"));
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(closeColors(colorOf(shown), withAlpha(kInk, 0.75)));
        QCOMPARE(shown->mapToItem(card(), QPointF(0, shown->height())), QPointF(12, 198 - 8));
        QVERIFY(m_shown->probe().grab());
        QVERIFY(pixelsLike(m_shown->probe(), shown, over(withAlpha(kInk, 0.75), kPaper), 30) > 5);
    }

    // A picture is multiplied by the sepia tint, its alpha kept: white shows (255, 242, 204), a
    // clear pixel lets the paper through. While there is no picture, "photo.artframe" 24 in ink
    // at 0.5 is centred in the space 18 in from the content area's edges.
    void pictureInSepia()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCards());
        theme::setCard(card(), missingImageClip());
        QQuickItem *placeholder = nullptr;
        QTRY_VERIFY((placeholder = cardPart("cardImagePlaceholder")) && placeholder->isVisible());
        QCOMPARE(placeholder->mapToItem(card(), QPointF()), QPointF(18, 36 + 18));
        QCOMPARE(QSizeF(placeholder->width(), placeholder->height()), QSizeF(230 - 36, 198 - 36 - 36));
        QQuickItem *symbol = partOf(placeholder, "cardImagePlaceholderSymbol");
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("photo.artframe"));
        QCOMPARE(symbol->property("pointSize").toReal(), 24.0);
        QVERIFY(closeColors(colorOf(symbol), withAlpha(kInk, 0.5)));
        QCOMPARE(symbol->mapToItem(placeholder, QPointF(symbol->width() / 2, symbol->height() / 2)),
                 QPointF(placeholder->width() / 2, placeholder->height() / 2));
        QVERIFY(m_shown->probe().grab());
        QVERIFY(pixelsLike(m_shown->probe(), symbol, over(withAlpha(kInk, 0.5), kPaper), 25) > 10);

        ClipRecord picture = theme::imageClip(QSize(200, 100));
        picture.content = halfWhitePng(QSize(200, 100), Qt::transparent);
        theme::setCard(card(), picture);
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = cardPart("cardPicture")) && shown->property("status").toInt() == 1 /* Image.Ready */);
        QCOMPARE(cardPart("cardImage")->property("padding").toReal(), 8.0);
        // 200 × 100 fitted into the 194 points between the paddings.
        QCOMPARE(shown->width(), 194.0);
        QCOMPARE(shown->mapToItem(card(), QPointF()).x(), 18.0);
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(matches(shown, {shown->width() / 4, shown->height() / 2}, QColor(255, 242, 204), 3),
                 qPrintable(m_shown->probe().message()));
        const QColor clear = at(shown, {shown->width() * 3 / 4, shown->height() / 2});
        QVERIFY2(closeTo(clear, kPaper, 7), qPrintable(describe(clear)));
    }

    // The copy button: "doc.on.clipboard.fill" in ink on a brass disc; a press copies and
    // shows "checkmark.circle.fill" in green until 1.5 s after the first of two presses.
    void copyMarkLastsFromTheFirstPress()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCards());
        showIdle(theme::textClip(QStringLiteral("copy me"), QStringLiteral("Mail")));
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *symbol = cardPart("cardCopySymbol");
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        QCOMPARE(symbol->property("pointSize").toReal(), 12.0);
        QCOMPARE(button->width(), symbol->width() + 8);
        const auto looksIdle = [&] {
            return symbol->property("symbol").toString() == QLatin1String("doc.on.clipboard.fill") &&
                   closeColors(colorOf(symbol), kInk) && m_shown->probe().grab() &&
                   pixelsLike(m_shown->probe(), symbol, kInk, 40) > 5 &&
                   pixelsLike(m_shown->probe(), symbol, kCopiedGreen, 30) == 0;
        };
        QVERIFY2(looksIdle(), qPrintable(m_shown->probe().save()));
        // The disc: light brass at its top-left, dark at its bottom-right.
        QVERIFY(luma(at(button, {2.5, 8.5})) > luma(at(button, {19.5, 13.5})) + 20);

        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const auto press = [&] { QTest::mouseClick(m_shown->window(), Qt::LeftButton, {}, centre); };
        const auto copied = [this] { return card()->property("copied").toBool(); };
        theme::holdCopyMarks();
        press();
        QVERIFY(copied());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("checkmark.circle.fill"));
        QVERIFY(closeColors(colorOf(symbol), kCopiedGreen));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(pixelsLike(m_shown->probe(), symbol, kCopiedGreen, 30) > 20, qPrintable(m_shown->probe().save()));

        // Two more presses with the kit's duration: the mark goes with the first one's reset.
        theme::verifyKitTimerEndsCopyMark(card(), press, true, copied);
        QVERIFY(!copied());
        QVERIFY2(looksIdle(), qPrintable(m_shown->probe().save()));
    }

    // The paper is light in either scheme, so file names keep the light scheme's dark label
    // colour in both.
    void fileNamesDarkInEitherScheme_data() { theme::addSchemeRows(); }
    void fileNamesDarkInEitherScheme()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCards());
        showIdle(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")}));
        QQuickItem *files = cardPart("cardFiles");
        QVERIFY(files->isVisible());
        QCOMPARE(files->property("padding").toReal(), 8.0);
        QCOMPARE(files->mapToItem(card(), QPointF()), QPointF(10, 36 + 10));
        QVERIFY(m_shown->probe().grab());
        const QList<QQuickItem *> names = theme::visualChildren(files, QStringLiteral("fileName"));
        QCOMPARE(names.size(), 2);
        for (QQuickItem *name : names) {
            QVERIFY(closeColors(colorOf(name), withAlpha(kBlack, 0.85)));
            int dark = 0;
            for (int y = 0; y < int(name->height()); ++y) {
                for (int x = 0; x < int(name->width()); ++x)
                    dark += luma(at(name, {x + 0.5, y + 0.5})) < 100 ? 1 : 0;
            }
            QVERIFY2(dark > 5, qPrintable(m_shown->probe().save()));
        }
    }

    // --- the bar ---

    // The pills on the bar, 30 high: without folders only "Master Ledger", selected: polished
    // brass (light at its top, dark at its foot) with bold Noto Serif 13 in black at 0.9, and
    // no count. The pill stands about 34 high, past the bar, and shows whole, top and bottom.
    // With folders: their names as stored, the count from one clip on ("1234" in full) as the name,
    // none at 0; unselected dark leather to black with brass type and a dark brass outline.
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        const QList<FolderWithCount> folders = m_state.folders();
        QQuickItem *all =
            showAllPillAlone(R"(SteampunkControlBarView { objectName: "bar"; y: 30; width: 900 })", QSize(900, 100));
        QVERIFY(all);
        QQuickItem *bar = m_shown->part("bar");
        QCOMPARE(bar->height(), 30.0);
        QCOMPARE(theme::pillsOf(bar).size(), 1);
        QQuickItem *name = partOf(all, "folderPillName");
        QCOMPARE(name->property("text").toString(), QStringLiteral("Master Ledger"));
        const QFont font = name->property("font").value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("Noto Serif"));
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());
        QTRY_COMPARE(all->property("selection").toReal(), 1.0);
        QVERIFY(closeColors(colorOf(name), withAlpha(kBlack, 0.9)));
        const qreal h = all->height();
        QVERIFY2(h > 32 && h < 37, qPrintable(QString::number(h)));
        QCOMPARE(all->mapToItem(bar, QPointF(0, h / 2)).y(), 15.0);
        QVERIFY(m_shown->probe().grab());
        for (const qreal y : {1.5, h / 2, h - 1.5})
            QVERIFY2(matches(all, {4.5, y}, between(kBrassLight, kBrassDark, y / h), 5),
                     qPrintable(m_shown->probe().message()));
        // Its top and bottom rows, above and below the bar, are brass, not the grey behind.
        for (const qreal y : {0.5, h - 0.5}) {
            const QColor edge = at(all, {all->width() / 2, y});
            QVERIFY2(edge.red() - edge.blue() > 30, qPrintable(describe(edge)));
        }

        m_state.setFolders({theme::folderWithCount(m_workId, QStringLiteral("work ledger"), 1234),
                            theme::folderWithCount(m_emptyId, QStringLiteral("Empty"), 0)});
        QQuickItem *work = nullptr;
        QQuickItem *empty = nullptr;
        QTRY_VERIFY((work = theme::folderPill(bar, m_workId)) && (empty = theme::folderPill(bar, m_emptyId)));
        QCOMPARE(partOf(work, "folderPillName")->property("text").toString(), QStringLiteral("work ledger"));
        QQuickItem *count = partOf(work, "folderPillCount");
        QVERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), QStringLiteral("1234"));
        QCOMPARE(count->opacity(), 1.0);
        QCOMPARE(count->property("font").value<QFont>().pixelSize(), 11);
        QVERIFY(!partOf(empty, "folderPillCount")->isVisible());
        QTRY_COMPARE(work->mapToScene(QPointF()).x() - all->mapToScene(QPointF(all->width(), 0)).x(), 12.0);
        QTRY_COMPARE(all->mapToItem(bar, QPointF()).x(), 24 + 30 + 16 + 4.0);
        QVERIFY(closeColors(colorOf(partOf(work, "folderPillName")), kBrassLight));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(matches(work, {4.5, 2.5}, between(kLeatherDark, kBlack, 2.5 / h), 5),
                 qPrintable(m_shown->probe().message()));
        QVERIFY(closeColors(colorOf(partOf(work, "folderPillOutline"), "strokeColor"), kBrassDark));
        QVERIFY(closeColors(colorOf(partOf(all, "folderPillOutline"), "strokeColor"), withAlpha(kBlack, 0.5)));

        // Selecting a folder moves the brass to its pill.
        m_state.setSelectedFolderId(m_workId);
        QTRY_COMPARE(work->property("selection").toReal(), 1.0);
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(matches(work, {4.5, h / 2}, between(kBrassLight, kBrassDark, 0.5), 5),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(matches(all, {4.5, h / 2}, between(kLeatherDark, kBlack, 0.5), 5),
                 qPrintable(m_shown->probe().message()));
        m_state.setFolders(folders);
    }

    // Under the pointer an unselected pill grows by 2 % and its shadow deepens (radius 4, 2
    // down); the selected one only deepens its shadow. A clip dragged over a folder's pill
    // widens its outline to 2; "Master Ledger" keeps 1.
    void pillHoverAndDrop()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(show(R"(SteampunkControlBarView { objectName: "bar"; y: 30; width: 900 })", 900, 100));
        QQuickItem *bar = m_shown->part("bar");
        QQuickItem *all = nullptr;
        QQuickItem *work = nullptr;
        QTRY_VERIFY((all = theme::folderPill(bar, std::nullopt)) && (work = theme::folderPill(bar, m_workId)));
        QQuickItem *workShadow = partOf(work, "folderPillShadow");
        QQuickItem *allShadow = partOf(all, "folderPillShadow");
        for (QQuickItem *shadow : {workShadow, allShadow}) {
            QCOMPARE(shadow->property("blurRadius").toReal(), 2.0);
            QCOMPARE(shadow->property("offsetY").toReal(), 1.0);
            QVERIFY(closeColors(colorOf(shadow), withAlpha(kBlack, 0.6)));
        }
        QVERIFY(m_shown->probe().grab());
        const QColor belowIdle = at(work, {work->width() / 2, work->height() + 2.5});

        FakeInput::moveTo(theme::screenCentreOf(work));
        QTRY_VERIFY(work->property("hovered").toBool());
        QCOMPARE(work->scale(), 1.02);
        QCOMPARE(workShadow->property("blurRadius").toReal(), 4.0);
        QCOMPARE(workShadow->property("offsetY").toReal(), 2.0);
        QVERIFY(m_shown->probe().grab());
        const QColor belowHovered = at(work, {work->width() / 2, work->height() + 2.5});
        QVERIFY2(luma(belowHovered) + 8 < luma(belowIdle), qPrintable(describe(belowHovered) + describe(belowIdle)));

        FakeInput::moveTo(theme::screenCentreOf(all));
        QTRY_VERIFY(all->property("hovered").toBool());
        QTRY_VERIFY(!work->property("hovered").toBool());
        QCOMPARE(work->scale(), 1.0);
        QCOMPARE(all->scale(), 1.0);
        QCOMPARE(allShadow->property("blurRadius").toReal(), 4.0);
        QCOMPARE(allShadow->property("offsetY").toReal(), 2.0);
        QCOMPARE(all->property("cursorShape").toInt(), int(Qt::PointingHandCursor));
        FakeInput::moveTo(m_shown->window()->mapToGlobal(QPoint(450, 95)));
        QTRY_VERIFY(!all->property("hovered").toBool());

        QVERIFY(m_shown->probe().grab());
        const QColor besideIdle = at(work, {-1.5, work->height() / 2});
        QVERIFY2(std::abs(besideIdle.red() - besideIdle.blue()) < 8, qPrintable(describe(besideIdle)));
        behaviourOf(all)->setDropTargeted(true);
        behaviourOf(work)->setDropTargeted(true);
        QTRY_VERIFY(lookOf(work)->isDropTarget());
        QVERIFY(!lookOf(all)->isDropTarget());
        QCOMPARE(partOf(work, "folderPillOutline")->property("strokeWidth").toReal(), 2.0);
        QCOMPARE(partOf(all, "folderPillOutline")->property("strokeWidth").toReal(), 1.0);
        QVERIFY(m_shown->probe().grab());
        // The 2-point outline reaches a whole point past the pill: brass where the grey was.
        const QColor besideTarget = at(work, {-0.5, work->height() / 2});
        QVERIFY2(besideTarget.red() - besideTarget.blue() > 20, qPrintable(describe(besideTarget)));
        behaviourOf(all)->setDropTargeted(false);
        behaviourOf(work)->setDropTargeted(false);
        QTRY_VERIFY(!lookOf(work)->isDropTarget());
    }

    // The brass disc opens the 300-point search group with the caret in its field, and again
    // once it was closed; "Search Archive..." shows in white at 0.25 in either scheme (the
    // group is dark in both); the field's type is brass Noto Serif 14.
    void searchOpens_data() { theme::addSchemeRows(); }
    void searchOpens()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        showPanelFromRest();
        QQuickItem *disc = inPanel("searchButton");
        QCOMPARE(QSizeF(disc->width(), disc->height()), QSizeF(30, 30));
        QCOMPARE(partOf(disc, "brassDiscSymbol")->property("symbol").toString(), QStringLiteral("magnifyingglass"));
        for (int opening = 0; opening < 2; ++opening) {
            QQuickItem *input = theme::openSearchByClick(m_state);
            QVERIFY2(input, "the search opens with the caret in its field");
            QTRY_COMPARE(inPanel("searchGroup")->width(), 300.0);
            QQuickItem *prompt = inPanel("searchPrompt");
            QVERIFY(prompt->isVisible());
            QCOMPARE(prompt->property("text").toString(), QStringLiteral("Search Archive..."));
            QVERIFY(closeColors(colorOf(prompt), theme::white(0.55)));
            QVERIFY(closeColors(colorOf(input), kBrassLight));
            const QFont font = input->property("font").value<QFont>();
            QCOMPARE(font.family(), QStringLiteral("Noto Serif"));
            QCOMPARE(font.pixelSize(), 14);
            QCOMPARE(font.weight(), QFont::Medium);
            QTRY_COMPARE(inPanel("searchFieldLoader")->opacity(), 1.0);
            theme::PixelProbe probe(panel());
            QVERIFY(probe.grab());
            // Light prompt type over the dark group.
            int light = 0;
            for (int y = 0; y < int(prompt->height()); ++y) {
                for (int x = 0; x < int(prompt->width()); ++x)
                    light += luma(probe.colourAt(prompt, {x + 0.5, y + 0.5})) > 60 ? 1 : 0;
            }
            QVERIFY2(light > 10, qPrintable(probe.save()));
            FakeInput::key(XK_Escape);
            QTRY_VERIFY(!m_state.showSearch());
            QTRY_VERIFY(inPanel("searchButton"));
        }
    }

    // The close symbol and Escape each close the group and empty the query, also when it was
    // already empty; the disc comes back.
    void searchCloses_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("typed");
        QTest::newRow("Escape after typing") << true << true;
        QTest::newRow("Escape, empty") << true << false;
        QTest::newRow("close symbol after typing") << false << true;
        QTest::newRow("close symbol, empty") << false << false;
    }
    void searchCloses()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, escape);
        QFETCH(bool, typed);
        showPanelFromRest();
        QVERIFY(theme::openSearchByClick(m_state));
        QCOMPARE(partOf(inPanel("searchClearButton"), "searchClearSymbol")->property("symbol").toString(),
                 QStringLiteral("xmark.circle.fill"));
        if (typed) {
            FakeInput::key(XK_g);
            FakeInput::key(XK_r);
            QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("gr"));
            QTRY_COMPARE(m_state.clips().size(), 1);
        }
        theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
    }

    // The discs and pills never take the keyboard; the copy button and the pills show the
    // pointing hand, the card itself the arrow.
    void focusAndPointer()
    {
        ONLY_WITHOUT_COMPOSITOR();
        showPanelFromRest();
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton"}) {
            QQuickItem *disc = inPanel(name);
            QCOMPARE(disc->property("focusPolicy").toInt(), int(Qt::NoFocus));
            QCOMPARE(QSizeF(disc->width(), disc->height()), QSizeF(30, 30));
        }
        QCOMPARE(partOf(inPanel("newFolderButton"), "brassDiscSymbol")->property("symbol").toString(),
                 QStringLiteral("plus"));
        QCOMPARE(partOf(inPanel("settingsButton"), "brassDiscSymbol")->property("symbol").toString(),
                 QStringLiteral("gearshape.fill"));
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = theme::cellAt(list(), 0)));
        QVERIFY(theme::cursorOver(partOf(cell, "cardCopyButton"), Qt::PointingHandCursor));
        QVERIFY(theme::cursorOver(partOf(cell, "cardBody"), Qt::ArrowCursor));
        QVERIFY(theme::cursorOver(theme::folderPill(theme::controlBar(), m_workId), Qt::PointingHandCursor));
        QCOMPARE(panel()->activeFocusItem(), list());
    }

    // --- the container ---

    // 268 tall (the panel's height), the band's inner 2 rows inside the top edge, shading from
    // light brass at the left to dark at the right, then the groove; a rivet centred 8 in from
    // both edges in each corner, its hard shadow down and to the right, also after the panel
    // widens. No shadow beside the panel. With a compositor the rounded corner leaves the
    // backdrop at (1, 1); without one the panel is square, its band to the corner.
    void container()
    {
        QVERIFY(show(R"(SteampunkThemeContainer { objectName: "container"; x: 30; y: 30; width: 640 })", 720, 340));
        QQuickItem *container = m_shown->part("container");
        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        QCOMPARE(container->height(), 268.0);
        const QSizeF box(640, 268);
        const auto bandAt = [&](QPointF point) { return between(kBandLight, kBandDark, diagonalAt(box, point)); };
        for (const qreal x : {40.5, 320.5, 600.5}) {
            for (const qreal y : {0.5, 1.5})
                QVERIFY2(matches(container, {x, y}, bandAt({x, y}), 6), qPrintable(m_shown->probe().message()));
            QVERIFY(luma(at(container, {x, 2.5})) + 40 < luma(bandAt({x, 2.5})));
        }
        QVERIFY(luma(at(container, {40.5, 0.5})) > luma(at(container, {600.5, 0.5})) + 10);
        // Left and right edges and the foot too.
        for (const QPointF point : {QPointF(0.5, 134.5), QPointF(639.5, 134.5), QPointF(320.5, 267.5)})
            QVERIFY2(matches(container, point, bandAt(point), 6), qPrintable(m_shown->probe().message()));
        // The groove: black at 0.5 on the line 3 in.
        QQuickItem *groove = partOf(container, "containerGroove");
        QCOMPARE(groove->mapToItem(container, QPointF()), QPointF(3, 3));
        QCOMPARE(QSizeF(groove->width(), groove->height()), QSizeF(640 - 6, 268 - 6));
        QCOMPARE(groove->property("radius").toReal(), compositing ? 10.0 : 0.0);

        for (const int width : {640, 660}) {
            container->setWidth(width);
            QVERIFY(m_shown->probe().grab());
            const QList<QPointF> centres{{8, 8}, {width - 8.0, 8}, {8, 260}, {width - 8.0, 260}};
            for (int i = 0; i < 4; ++i) {
                QQuickItem *rivet = theme::visualChild(container, QStringLiteral("rivet%1").arg(i + 1));
                QVERIFY(rivet);
                QCOMPARE(QSizeF(rivet->width(), rivet->height()), QSizeF(6, 6));
                QCOMPARE(rivet->mapToItem(container, QPointF(3, 3)), centres[i]);
                QVERIFY2(matches(container, centres[i], kRivet, 6), qPrintable(m_shown->probe().message()));
            }
            // The shadow below and right of the first rivet, against the leather above it.
            QVERIFY(luma(at(container, {9.5, 11.5})) + 10 < luma(at(container, {9.5, 4.5})));
        }

        const QColor beside = at(container, {350, 268 + 3.5});
        QVERIFY2(closeTo(beside, kBackdrop, 1), qPrintable(describe(beside)));
        QVERIFY2(closeTo(at(container, {-3.5, 134}), kBackdrop, 1), qPrintable(describe(at(container, {-3.5, 134}))));
        const QColor corner = at(container, {1.5, 1.5});
        if (compositing)
            QVERIFY2(closeTo(corner, kBackdrop, 2), qPrintable(describe(corner)));
        else
            QVERIFY2(closeTo(corner, bandAt({1.5, 1.5}), 6), qPrintable(describe(corner)));
    }

    // The panel's own window: with a compositor its corner beyond the radius-12 outline lets
    // the desktop through, fully; without one it is opaque to the corner.
    void panelCorner()
    {
        showPanelFromRest();
        QQuickItem *view = inPanel("SteampunkThemeView");
        QCOMPARE(view->height(), 268.0);
        QCOMPARE(theme::controlBar()->height(), 30.0);
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        const QColor corner = probe.colourAt(view, {1.5, 1.5});
        QCOMPARE(probe.colourAt(view, {view->width() / 2, 134}).alpha(), 255);
        if (WindowEffects::shared().isCompositing())
            QVERIFY2(corner.alpha() == 0, qPrintable(describe(corner)));
        else
            QCOMPARE(corner.alpha(), 255);
    }
};

QTEST_MAIN(SteampunkTest)
#include "tst_steampunk.moc"
