// The Wabi-sabi family as the screen shows it (Xvfb, OpenGL): the hairline table as numbers, its
// card and container drawn over a fixed opaque backdrop and probed pixel by pixel, and the family
// in the pop-up panel, driven by real pointer and key input: the ring buttons, the search field
// and the folder pills with their ink marks. Built twice, without and with a compositor; with one
// only what compositing changes runs again (the container's and the panel's corners).
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"

#include "core/AppNotifications.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeFonts.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "features/WabiSabiTheme/WabiSabiHairlines.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <X11/keysym.h>

using namespace theme;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kInkDark = QColor::fromRgbF(0.13f, 0.1f, 0.06f);
const QColor kInkMid = QColor::fromRgbF(0.32f, 0.26f, 0.18f);
const QColor kInkLight = QColor::fromRgbF(0.55f, 0.46f, 0.33f);
const QColor kRust = QColor::fromRgbF(0.62f, 0.28f, 0.18f);
const QColor kPaperWarm = QColor::fromRgbF(0.97f, 0.94f, 0.88f);
const QColor kPaperDeep = QColor::fromRgbF(0.91f, 0.87f, 0.79f);
const QColor kBarPaper = QColor::fromRgbF(0.96f, 0.93f, 0.87f);

const char *const kStrip = "WabiSabiClipItem";
constexpr qreal kCardWidth = 210;
constexpr qreal kCardHeight = 196;

// The paper's colour at `point` of the card: its diagonal gradient from the top-left corner to the
// bottom-right one.
QColor paperAt(QPointF point)
{
    const qreal t =
        (point.x() * kCardWidth + point.y() * kCardHeight) / (kCardWidth * kCardWidth + kCardHeight * kCardHeight);
    return between(kPaperWarm, kPaperDeep, t);
}

// The families of the glyphs `text` is drawn from in `font`, with the number of glyphs each.
QMap<QString, int> glyphFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QMap<QString, int> families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families[run.rawFont().familyName()] += int(run.glyphIndexes().size());
    return families;
}

// Counts the pixels of `item`'s box drawn in ink: darker (by luma) than `threshold`.
int inkPixels(const theme::PixelProbe &probe, QQuickItem *item, int threshold = 200)
{
    int count = 0;
    for (int y = 0; y < int(item->height()); ++y) {
        for (int x = 0; x < int(item->width()); ++x)
            count += theme::luma(probe.colourAt(item, QPointF(x + 0.5, y + 0.5))) < threshold ? 1 : 0;
    }
    return count;
}

} // namespace

class WabiSabiTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    WabiSabiTest() : FamilySceneTest(QStringLiteral("wabisabi"), kWhite, kStrip, {400, 320}) {}

private:
    bool showCard()
    {
        return show(R"(WabiSabiClipCard { objectName: "card"; x: 60; y: 50; width: 210; height: 196 })");
    }

    QColor seen(QQuickItem *item, QPointF point) const { return m_shown->probe().colourAt(item, point); }

    QQuickItem *bar() const { return inPanel("WabiSabiControlBarView"); }
    QQuickItem *pillNamed(const QString &name) const { return theme::pillNamed(bar(), name); }

private slots:
    void initTestCase()
    {
        startFamily([this] {
            // "Work" holds twelve clips, "Empty" none; two more are in no folder.
            m_workId = theme::storeFolder(QStringLiteral("Work"), 1);
            m_emptyId = theme::storeFolder(QStringLiteral("Empty"), 2);
            QList<ClipRecord> clips{theme::textClip(QStringLiteral("静かな朝"), QStringLiteral("Notes")),
                                    theme::textClip(QStringLiteral("tea at four"))};
            for (int i = 0; i < 12; ++i) {
                clips.append(theme::textClip(QStringLiteral("work %1").arg(i), QStringLiteral("Mail")));
                clips.back().folderId = m_workId;
            }
            return clips;
        });
        QVERIFY(inPanel("WabiSabiThemeView"));
        QTRY_COMPARE(m_state.folders().size(), 2);
    }

    // --- the hairlines ---

    // Twelve strokes, placed as fractions of the panel: on a 1000 × 200 panel stroke 0 stands at
    // (50, 40), 18 long and turned 15°; lengths and angles are the table's whatever the size.
    void hairlineTable()
    {
        const QList<WabiSabiHairlines::Stroke> &strokes = WabiSabiHairlines::strokes();
        QCOMPARE(strokes.size(), 12);
        QCOMPARE(WabiSabiHairlines::centre(strokes[0], QSizeF(1000, 200)), QPointF(50, 40));
        QCOMPARE(WabiSabiHairlines::centre(strokes[11], QSizeF(1000, 200)), QPointF(410, 130));
        QCOMPARE(WabiSabiHairlines::centre(strokes[11], QSizeF(500, 266)), QPointF(205, 0.65 * 266));
        const QList<qreal> lengths{18, 12, 22, 10, 15, 20, 14, 25, 11, 17, 19, 13};
        const QList<qreal> angles{15, -20, 35, -10, 50, -35, 25, -45, 5, -25, 40, -15};
        const QVariantList marks = WabiSabiHairlines::marks();
        QCOMPARE(marks.size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(strokes[i].length, lengths[i]);
            QCOMPARE(strokes[i].angle, angles[i]);
            // As the pattern draws them: a 1-point capsule centred on its point, upright before
            // it is turned.
            const QVariantMap mark = marks[i].toMap();
            QCOMPARE(mark.value(QStringLiteral("x")).toReal(), strokes[i].x);
            QCOMPARE(mark.value(QStringLiteral("y")).toReal(), strokes[i].y);
            QCOMPARE(mark.value(QStringLiteral("width")).toReal(), 1.0);
            QCOMPARE(mark.value(QStringLiteral("height")).toReal(), lengths[i]);
            QCOMPARE(mark.value(QStringLiteral("angle")).toReal(), angles[i]);
            QVERIFY(mark.value(QStringLiteral("centred")).toBool());
        }
    }

    // --- the card ---

    // Each state's look, in both schemes (the paper is the same in either): the paper lighter at
    // the top left than at the bottom right; the edge's inner half in the left column, rust at
    // 0.7 over 0.75 px selected, light ink at 0.3 over 0.375 px otherwise; the shadow (1, 2)
    // away, deeper when selected; the scale 1, 1.005 under the pointer, 1.02 selected (hovered
    // or not).
    void cardLooks_data() { theme::addCardStateRows(1.005, 1.02); }
    void cardLooks()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QVERIFY(showCard());
        // From the other end, so that every value has to move.
        const ClipRecord clip = theme::textClip(QStringLiteral("sabi"), QStringLiteral("Notes"));
        QVERIFY(showSettled(clip, !selected, !hovered));
        card()->setProperty("isSelected", selected);
        card()->setProperty("isHoveringCard", hovered);
        theme::waitForCardMotion(card(), selected, hovered);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));

        QQuickItem *shadow = cardPart("cardShadow");
        QCOMPARE(shadow->property("blurRadius").toReal(), selected ? 8.0 : 4.0);
        QVERIFY(closeColors(colorOf(shadow), QColor::fromRgbF(0, 0, 0, selected ? 0.18f : 0.08f)));
        QCOMPARE(QPointF(shadow->property("offsetX").toReal(), shadow->property("offsetY").toReal()), QPointF(1, 2));

        // At scale 1 the card's edge lies on a pixel's edge.
        card()->setScale(1);
        QVERIFY(m_shown->probe().grab());
        for (const QPointF &point : {QPointF(4.5, 3.5), QPointF(205.5, 160.5), QPointF(100.5, 100.5)})
            QVERIFY2(matches(card(), point, paperAt(point)), qPrintable(m_shown->probe().message()));
        QVERIFY(theme::luma(seen(card(), {4.5, 3.5})) > theme::luma(seen(card(), {205.5, 160.5})) + 6);

        QQuickItem *edge = cardPart("cardEdge");
        QCOMPARE(edge->property("strokeWidth").toReal(), selected ? 1.5 : 0.75);
        const QColor stroke = selected ? withAlpha(kRust, 0.7 * 0.75) : withAlpha(kInkLight, 0.3 * 0.375);
        QVERIFY2(matches(card(), {0.5, 100.5}, over(stroke, paperAt({0.5, 100.5})), 6),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(matches(card(), {2.5, 100.5}, paperAt({2.5, 100.5})), qPrintable(m_shown->probe().message()));
    }

    // The shadow is stronger under the selected card than under an idle or a hovered one, which
    // share theirs.
    void shadowDeepensWhenSelected()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(show(R"(
            WabiSabiClipCard { objectName: "idle"; x: 20; y: 40; width: 210; height: 196 }
            WabiSabiClipCard { objectName: "hovered"; x: 260; y: 40; width: 210; height: 196 }
            WabiSabiClipCard { objectName: "selected"; x: 500; y: 40; width: 210; height: 196 })",
                     740, 300));
        QMap<QString, qreal> strength;
        for (const char *name : {"idle", "hovered", "selected"}) {
            QQuickItem *shown = m_shown->part(name);
            const bool selected = QLatin1String(name) == QLatin1String("selected");
            const bool hovered = QLatin1String(name) == QLatin1String("hovered");
            theme::setCard(shown, theme::textClip(QStringLiteral("a")), selected, hovered);
            QVERIFY(cardAtRest(shown, selected, hovered));
        }
        QVERIFY(m_shown->probe().grab());
        for (const char *name : {"idle", "hovered", "selected"})
            strength[QLatin1String(name)] =
                theme::shadowStrengthBelow(m_shown->probe(), m_shown->part(name), Qt::black, kWhite);
        QVERIFY2(strength["idle"] > 0.005, qPrintable(QString::number(strength["idle"])));
        QVERIFY2(std::abs(strength["hovered"] - strength["idle"]) < 0.01,
                 qPrintable(QString::number(strength["hovered"])));
        QVERIFY2(strength["selected"] > strength["idle"] + 0.02, qPrintable(QString::number(strength["selected"])));
    }

    // The header's rule: light ink along the header's foot (y = 30) from x = 8 to the card's last
    // column, where the card cuts it, and nothing at x = 7.
    void headerRule()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QVERIFY(showSettled(theme::textClip(QStringLiteral("rule"))));
        card()->setScale(1);
        QVERIFY(m_shown->probe().grab());
        QCOMPARE(cardPart("cardRule")->property("strokeWidth").toReal(), 0.75);
        // How much darker the rows either side of the foot are than the paper a few rows up.
        const auto darkening = [this](qreal x) {
            return theme::luma(seen(card(), {x, 25.5})) * 2 - theme::luma(seen(card(), {x, 29.5})) -
                   theme::luma(seen(card(), {x, 30.5}));
        };
        for (const qreal x : {8.5, 100.5, kCardWidth - 0.5})
            QVERIFY2(darkening(x) >= 8, qPrintable(QStringLiteral("%1 at x = %2").arg(darkening(x)).arg(x)));
        // The card's sheet is drawn at 1.02 × and scaled down, which softens the rule's start by
        // a fraction of a pixel: column 7 takes at most half of what a drawn column does, and
        // nothing before it.
        QVERIFY2(darkening(7.5) * 2 <= darkening(9.5), qPrintable(QString::number(darkening(7.5))));
        QVERIFY2(std::abs(darkening(6.5)) <= 2, qPrintable(QString::number(darkening(6.5))));
    }

    // The header: the source icon at 0.75, 13 × 13, or, without a readable one, the 3 × 13 ink
    // stroke of mid ink at 0.5 in its place; then the name ("TEXT" without a source), Noto Serif
    // 11 medium in mid ink, cut on one line; the "写" button, 22 × 22, 10 in from the right edge.
    void cardHeader_data() { theme::addCardHeaderRows(); }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        const auto [label, sourceIcon, name, icon] = showHeaderRow(
            [this] { return showCard(); }, [this](const ClipRecord &clip) { QVERIFY(showSettled(clip)); });
        QVERIFY(label);
        const QFont font = label->property("font").value<QFont>();
        QCOMPARE(font.families().value(0), QStringLiteral("Noto Serif"));
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.weight(), QFont::Medium);
        QVERIFY(closeColors(colorOf(label), kInkMid));
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("truncated").toBool(), name.size() > 30);

        QQuickItem *inkStroke = cardPart("cardInkStroke");
        QCOMPARE(inkStroke->isVisible(), !icon);
        QQuickItem *mark = icon ? sourceIcon : inkStroke;
        QCOMPARE(QSizeF(mark->width(), mark->height()), icon ? QSizeF(13, 13) : QSizeF(3, 13));
        // Centred in the 30-high header, on whole points.
        const QPointF markStart = mark->mapToItem(card(), QPointF(0, mark->height() / 2));
        QCOMPARE(markStart.x(), 10.0);
        QVERIFY2(std::abs(markStart.y() - 15) <= 0.5, qPrintable(QString::number(markStart.y())));
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), 10 + mark->width() + 7);
        const QPointF middle = mark->mapToItem(card(), QPointF(mark->width() / 2, mark->height() / 2));
        const QColor ink = icon ? withAlpha(Qt::red, 0.75) : withAlpha(kInkMid, 0.5);
        QVERIFY2(matches(card(), middle, over(ink, paperAt(middle)), 6), qPrintable(m_shown->probe().message()));

        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(22, 22));
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), button->height() / 2)), QPointF(200, 15));
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // The badge, " 字" after a text's characters and " KB" after an image's kilobytes (the kit's
    // words for files), Noto Serif 9 regular in mid ink, 10 in from the left and 8 up from
    // the bottom, over the 38-high fade; "字" drawn from the Japanese serif, the digits from
    // Noto Serif.
    void badges_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("badge");
        ClipRecord text = theme::textClip(QString(340, QLatin1Char('x')));
        text.characterCount = 340;
        QTest::newRow("340 characters") << text << QStringLiteral("340 字");
        QTest::newRow("1000 characters keep 300")
            << theme::textClip(QString(1000, QLatin1Char('x'))) << QStringLiteral("300 字");
        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024);
        QTest::newRow("12 KB image") << image << QStringLiteral("12 KB");
        QTest::newRow("3 files") << threeFilesClip() << QStringLiteral("3 files");
    }
    void badges()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(showCard());
        QVERIFY(showSettled(clip));
        QQuickItem *shown = cardPart("cardBadge");
        QCOMPARE(shown->property("text").toString(), badge);
        QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(closeColors(colorOf(shown), kInkMid));
        const QFont font = shown->property("font").value<QFont>();
        QCOMPARE(font, ThemeFonts::fontWithFallbacks(QStringLiteral("Noto Serif"),
                                                     {QStringLiteral("Noto Serif CJK JP")}, 9, QFont::Normal));
        QCOMPARE(shown->mapToItem(card(), QPointF(0, shown->height())), QPointF(10, kCardHeight - 8));
        QQuickItem *fade = cardPart("cardFade");
        QCOMPARE(fade->height(), 38.0);
        QCOMPARE(fade->mapToItem(card(), QPointF(0, fade->height())), QPointF(0, kCardHeight));
        if (badge.endsWith(QStringLiteral("字"))) {
            const QMap<QString, int> families = glyphFamilies(badge, font);
            QCOMPARE(families.value(QStringLiteral("Noto Serif CJK JP")), 1);
            QVERIFY2(families.value(QStringLiteral("Noto Serif")) >= 4, qPrintable(families.keys().join(u',')));
        }
        // The ink shows on the fade.
        QVERIFY(inkPixels(m_shown->probe(), shown) > 3);
    }

    // The text: the first 300 characters in Noto Serif light at 12.5 px (the Japanese serif and
    // the colour emoji after it), dark ink at 0.85, 5 between lines, 10 in and 8 below the
    // header; whole lines only. Content that is not UTF-8 shows no text, the badge still there.
    void cardText()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        const QString text = QStringLiteral("古い茶碗 ") + QString(1000, QLatin1Char('a'));
        ClipRecord longText = theme::textClip(text);
        longText.textPreview.reset();
        QVERIFY(showSettled(longText));
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), text.left(300));
        const QFont font = shown->property("font").value<QFont>();
        QCOMPARE(font, ThemeFonts::fontWithFallbacks(QStringLiteral("Noto Serif"),
                                                     {QStringLiteral("Noto Serif CJK JP")}, 12.5, QFont::Light));
        QCOMPARE(font.families(), (QStringList{QStringLiteral("Noto Serif"), QStringLiteral("Noto Serif CJK JP"),
                                               QStringLiteral("Noto Color Emoji")}));
        QVERIFY2(std::abs(QFontInfo(font).pixelSize() - 12.5) <= 0.5, qPrintable(QString::number(font.pointSizeF())));
        QCOMPARE(QFontInfo(font).styleName(), QStringLiteral("Light"));
        QVERIFY(closeColors(colorOf(shown), withAlpha(kInkDark, 0.85)));
        QCOMPARE(shown->property("lineSpacing").toReal(), 5.0);
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(10, 30 + 8));
        QCOMPARE(shown->width(), kCardWidth - 20);
        QVERIFY(shown->property("truncated").toBool());
        QVERIFY(shown->property("shownHeight").toReal() <= shown->height());
        QVERIFY(inkPixels(m_shown->probe(), shown, 120) > 10);

        ClipRecord broken = theme::textClip(QStringLiteral("x"));
        broken.content = QByteArray("\xff\xfe\xfd", 3);
        broken.textPreview.reset();
        QVERIFY(showSettled(broken));
        QCOMPARE(shown->property("text").toString(), QString());
        QCOMPARE(cardPart("cardBadge")->property("text").toString(), QStringLiteral("3 字"));
    }

    // "写" in mid ink; a press shows "✓" in rust until 1.5 s after the first of two presses,
    // then "写" again, at once (no fade).
    void copyMark()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QVERIFY(showSettled(theme::textClip(QStringLiteral("copy me"))));
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *label = cardPart("cardCopyLabel");
        const auto shows = [label](const QString &text, const QColor &colour) {
            return label->property("text").toString() == text && closeColors(colorOf(label), colour);
        };
        QVERIFY(shows(QStringLiteral("写"), kInkMid));
        const QFont font = label->property("font").value<QFont>();
        QCOMPARE(font.families().mid(0, 2),
                 (QStringList{QStringLiteral("Noto Serif"), QStringLiteral("Noto Serif CJK JP")}));
        QCOMPARE(font.pixelSize(), 12);
        QCOMPARE(glyphFamilies(QStringLiteral("写"), font).value(QStringLiteral("Noto Serif CJK JP")), 1);
        QVERIFY(inkPixels(m_shown->probe(), label) > 3);

        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const auto press = [&] { QTest::mouseClick(m_shown->window(), Qt::LeftButton, {}, centre); };
        theme::holdCopyMarks();
        press();
        QVERIFY(shows(QStringLiteral("✓"), kRust));
        QVERIFY(m_shown->probe().grab());
        QVERIFY(inkPixels(m_shown->probe(), label) > 3);
        // A second press does not make the mark last longer.
        theme::verifyKitTimerEndsCopyMark(card(), press, true, [&] { return shows(QStringLiteral("✓"), kRust); });
        QTRY_VERIFY(shows(QStringLiteral("写"), kInkMid));
    }

    // A picture loading (or missing) shows the spinner in light ink; a picture shows inside
    // the padding of 10, rounded by 2, at 0.92 over the paper.
    void picture()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        theme::setCard(card(), missingImageClip());
        QQuickItem *spinner = nullptr;
        QTRY_VERIFY((spinner = cardPart("cardImageSpinner")) && spinner->isVisible());
        QVERIFY(closeColors(colorOf(spinner), kInkLight));

        // 190 × 100 fills the 190 points between the paddings.
        ClipRecord shown = theme::imageClip(QSize(190, 100));
        shown.content = theme::pngBytes(QSize(190, 100), Qt::darkCyan);
        theme::setCard(card(), shown);
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = cardPart("cardPicture")) && picture->property("status").toInt() == 1 /* Image.Ready */);
        QCOMPARE(cardPart("cardImage")->property("padding").toReal(), 10.0);
        QCOMPARE(QSizeF(picture->width(), picture->height()), QSizeF(190, 100));
        QCOMPARE(picture->mapToItem(card(), QPointF()).x(), 10.0);
        QVERIFY(cardAtRest(card(), false, false) && m_shown->probe().grab());
        const QPointF middle = picture->mapToItem(card(), QPointF(95, 50));
        QVERIFY2(matches(card(), middle, over(withAlpha(QColor(Qt::darkCyan), 0.92), paperAt(middle)), 5),
                 qPrintable(m_shown->probe().message()));
        // The corner's radius of 2 cuts the picture's corner pixel.
        QVERIFY2(!theme::closeTo(seen(picture, {0.5, 0.5}), seen(picture, {3.5, 3.5}), 8),
                 qPrintable(describe(seen(picture, {0.5, 0.5}))));
    }

    // The paper is light in both schemes: a file's names take the light scheme's dark label
    // colour and draw dark on it.
    void fileNamesStayDark_data() { theme::addSchemeRows(); }
    void fileNamesStayDark()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        QVERIFY(showSettled(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")})));
        QQuickItem *files = cardPart("cardFiles");
        QVERIFY(files->isVisible());
        QCOMPARE(files->property("padding").toReal(), 10.0);
        const QList<QQuickItem *> names = theme::visualChildren(files, QStringLiteral("fileName"));
        QCOMPARE(names.size(), 2);
        for (QQuickItem *name : names) {
            QVERIFY(closeColors(colorOf(name), SystemColors::color(SystemColors::Name::Label, false)));
            QVERIFY2(theme::pixelsLike(m_shown->probe(), name, QColor(40, 40, 40), 60) > 5,
                     qPrintable(m_shown->probe().save()));
        }
    }

    // --- the container ---

    // Two containers, 640 and 1000 wide, 266 tall: paper with a hairline found by the difference
    // it makes at (0.05 W, 0.2 H), and none beside it; the border's inner half in (0.55, 0.45,
    // 0.32) at 0.4 along the top. With a compositor the corners are rounded by 10 and the shadow
    // shows below; without one the panel is square and casts none.
    void container_data() { theme::addSchemeRows(); }
    void container()
    {
        applyScheme();
        QVERIFY(show(R"(
            WabiSabiThemeContainer { objectName: "narrow"; x: 30; y: 30; width: 640 }
            WabiSabiThemeContainer { objectName: "wide"; x: 30; y: 330; width: 1000 })",
                     1060, 640));
        for (const char *name : {"narrow", "wide"}) {
            QQuickItem *container = m_shown->part(name);
            QCOMPARE(container->height(), 266.0);
            const QPointF centre(container->width() * 0.05, 266 * 0.2);
            // The stroke's darkening across the five pixels about its centre, in blue (where the
            // hairline's brown differs most from the paper), against the paper either side.
            int darkening = 0;
            int beside = 0;
            for (int dx = -2; dx <= 2; ++dx) {
                const QPointF at(std::floor(centre.x()) + dx + 0.5, std::floor(centre.y()) + 0.5);
                const int paper =
                    (seen(container, at - QPointF(6, 0)).blue() + seen(container, at + QPointF(6, 0)).blue()) / 2;
                darkening += paper - seen(container, at).blue();
                const QPointF away = at + QPointF(0, 30);
                beside +=
                    (seen(container, away - QPointF(6, 0)).blue() + seen(container, away + QPointF(6, 0)).blue()) / 2 -
                    seen(container, away).blue();
            }
            QVERIFY2(darkening >= 5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(darkening)));
            QVERIFY2(std::abs(beside) <= 2, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(beside)));
        }

        QQuickItem *narrow = m_shown->part("narrow");
        const QColor paper = seen(narrow, {320.5, 3.5});
        QVERIFY2(matches(narrow, {320.5, 0.5}, over(QColor::fromRgbF(0.55f, 0.45f, 0.32f, 0.2f), paper), 5),
                 qPrintable(m_shown->probe().message()));
        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        for (const char *part : {"containerBackground", "containerBorder"})
            QCOMPARE(partOf(narrow, part)->property("radius").toReal(), compositing ? 10.0 : 0.0);
        QCOMPARE(partOf(narrow, "containerShadow")->isVisible(), compositing);
        // Just inside the corner: the backdrop past the curve with a compositor, the paper
        // under the border without one.
        const QColor corner = seen(narrow, {0.5, 0.5});
        if (compositing)
            QVERIFY2(theme::closeTo(corner, kWhite, 6), qPrintable(describe(corner)));
        else
            QVERIFY2(corner.blue() < paper.blue() - 6, qPrintable(describe(corner)));
        const QColor below = seen(narrow, {320.5, 266 + 3.5});
        if (compositing)
            QVERIFY2(below.red() < 250, qPrintable(describe(below)));
        else
            QVERIFY2(theme::closeTo(below, kWhite, 1), qPrintable(describe(below)));
    }

    // --- the panel ---

    // The search ring (26 across, light ink at 0.5) opens the 270-wide field with the caret in
    // it, also when opened again; "探す..." shows in the light scheme's black at 0.25 in both
    // schemes, drawn dark on the field; "xmark" and Escape close it.
    void searchField_data()
    {
        theme::addSchemeRows();
    }
    void searchField()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        showPanelFromRest();
        QQuickItem *ring = inPanel("searchButton");
        QCOMPARE(QSizeF(ring->width(), ring->height()), QSizeF(26, 26));
        QVERIFY(closeColors(colorOf(partOf(ring, "ring"), "strokeColor"), withAlpha(kInkLight, 0.5)));
        QCOMPARE(partOf(ring, "ringSymbol")->property("symbol").toString(), QStringLiteral("magnifyingglass"));

        for (const bool escape : {false, true}) {
            QQuickItem *input = theme::openSearchByClick(m_state);
            QVERIFY(input);
            QTRY_COMPARE(inPanel("searchGroup")->width(), 270.0);
            QQuickItem *prompt = inPanel("searchPrompt");
            QVERIFY(prompt->isVisible());
            QCOMPARE(prompt->property("text").toString(), QStringLiteral("探す..."));
            QVERIFY(closeColors(colorOf(prompt), QColor::fromRgbF(0, 0, 0, 0.6f)));
            const QFont font = input->property("font").value<QFont>();
            QCOMPARE(font, ThemeFonts::fontWithFallbacks(QStringLiteral("Noto Serif"),
                                                         {QStringLiteral("Noto Serif CJK JP")}, 13, QFont::Light));
            QCOMPARE(glyphFamilies(QStringLiteral("探す"), font).value(QStringLiteral("Noto Serif CJK JP")), 2);
            QVERIFY(closeColors(colorOf(input), kInkDark));
            theme::PixelProbe probe(panel());
            QTRY_VERIFY(inPanel("searchField")->opacity() == 1.0 && probe.grab());
            QVERIFY2(theme::pixelsLike(probe, prompt, QColor(185, 180, 170), 25) > 3, qPrintable(probe.save()));
            QQuickItem *field = inPanel("searchField");
            QVERIFY2(theme::closeTo(probe.colourAt(field, {4.5, field->height() / 2}),
                                    over(withAlpha(kBarPaper, 0.8), probe.colourAt(field, {-4.5, field->height() / 2})),
                                    6),
                     qPrintable(describe(probe.colourAt(field, {4.5, field->height() / 2}))));
            theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
        }
    }

    // With no folder chosen "全て" is selected: the 2 × 12 rust mark at 0.7 before its name in
    // medium dark ink, on warm paper at 0.6 in a hairline of mid ink; folders show their names
    // as stored, light in mid ink, with "·12" five after the name, none for 0 clips.
    // Choosing "Work" eases the look over to it in 200 ms.
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        showPanelFromRest();
        QQuickItem *all = nullptr;
        QQuickItem *work = nullptr;
        QQuickItem *empty = nullptr;
        QTRY_VERIFY((all = pillNamed(QStringLiteral("全て"))) && (work = pillNamed(QStringLiteral("Work"))) &&
                    (empty = pillNamed(QStringLiteral("Empty"))));
        QCOMPARE(pillsOf(bar()).size(), 3);
        QCOMPARE(pillsOf(bar()).first(), all);
        QVERIFY(lookOf(all)->isSelected());
        QVERIFY(pillAtRest(all));
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());

        const auto checkSelected = [&probe](QQuickItem *pill, bool selected) {
            QQuickItem *mark = partOf(pill, "folderPillMark");
            QQuickItem *name = partOf(pill, "folderPillName");
            QCOMPARE(mark->isVisible(), selected);
            const QFont font = name->property("font").value<QFont>();
            QCOMPARE(font.families().value(0), QStringLiteral("Noto Serif"));
            QCOMPARE(font.pixelSize(), 12);
            QCOMPARE(font.weight(), selected ? QFont::Medium : QFont::Light);
            QVERIFY(closeColors(colorOf(name), selected ? kInkDark : kInkMid));
            QQuickItem *paper = partOf(pill, "folderPillPaper");
            QVERIFY(closeColors(colorOf(paper, "fillColor"), withAlpha(kBarPaper, selected ? 0.6 : 0)));
            QVERIFY(closeColors(colorOf(paper, "strokeColor"), withAlpha(kInkMid, selected ? 0.4 : 0)));
            QCOMPARE(paper->property("strokeWidth").toReal(), 0.75);
            QCOMPARE(paper->property("radius").toReal(), 3.0);
            if (selected) {
                QCOMPARE(QSizeF(mark->width(), mark->height()), QSizeF(2, 12));
                QCOMPARE(mark->opacity(), 1.0);
                QVERIFY(closeColors(colorOf(mark, "fillColor"), withAlpha(kRust, 0.7)));
                QCOMPARE(name->mapToItem(pill, QPointF()).x() - mark->mapToItem(pill, QPointF(2, 0)).x(), 5.0);
                const QColor ink = probe.colourAt(mark, {1, 6});
                QVERIFY2(ink.red() > ink.green() + 40, qPrintable(describe(ink)));
                QVERIFY(inkPixels(probe, name, 150) > 3);
            }
        };
        checkSelected(all, true);
        checkSelected(work, false);
        QCOMPARE(partOf(all, "folderPillName")->property("text").toString(), QStringLiteral("全て"));
        QCOMPARE(glyphFamilies(QStringLiteral("全て"), partOf(all, "folderPillName")->property("font").value<QFont>())
                     .value(QStringLiteral("Noto Serif CJK JP")),
                 2);
        QCOMPARE(partOf(work, "folderPillName")->property("text").toString(), QStringLiteral("Work"));
        QQuickItem *count = partOf(work, "folderPillCount");
        QVERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), QStringLiteral("·12"));
        QCOMPARE(count->opacity(), 1.0);
        QCOMPARE(count->mapToItem(work, QPointF()).x() -
                     partOf(work, "folderPillName")
                         ->mapToItem(work, QPointF(partOf(work, "folderPillName")->width(), 0))
                         .x(),
                 5.0);
        QVERIFY(!partOf(empty, "folderPillCount")->isVisible());
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());
        // 10 apart; the pills take no focus and show the pointing hand.
        QCOMPARE(work->mapToScene(QPointF()).x() - all->mapToScene(QPointF(all->width(), 0)).x(), 10.0);

        theme::click(work);
        QTRY_VERIFY(m_state.selectedFolderId() == m_workId);
        QCOMPARE(work->property("selectionDuration").toInt(), 200);
        QVERIFY(pillAtRest(work) && pillAtRest(all));
        QVERIFY(probe.grab());
        checkSelected(work, true);
        checkSelected(all, false);
        QTRY_COMPARE(m_state.clips().size(), 12);
        QCOMPARE(panel()->activeFocusItem(), inPanel(kStrip));
        theme::click(all);
        QTRY_VERIFY(!m_state.selectedFolderId());
    }

    // A clip dragged over a pill outlines it in rust 1.5 wide, selected or not; "全て" never.
    void dropTargetOutline_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("not selected") << false;
        QTest::newRow("selected") << true;
    }
    void dropTargetOutline()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, selected);
        showPanelFromRest();
        QQuickItem *empty = nullptr;
        QTRY_VERIFY((empty = pillNamed(QStringLiteral("Empty"))));
        QQuickItem *all = pillNamed(QStringLiteral("全て"));
        if (selected)
            m_state.setSelectedFolderId(m_emptyId);
        behaviourOf(all)->setDropTargeted(true);
        behaviourOf(empty)->setDropTargeted(true);
        QTRY_VERIFY(lookOf(empty)->isDropTarget());
        QVERIFY(!lookOf(all)->isDropTarget());
        QVERIFY(pillAtRest(empty) && pillAtRest(all));
        QQuickItem *outline = partOf(empty, "folderPillPaper");
        QVERIFY(closeColors(colorOf(outline, "strokeColor"), kRust));
        QCOMPARE(outline->property("strokeWidth").toReal(), 1.5);
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        const QColor edge = probe.colourAt(empty, {0.25, empty->height() / 2});
        QVERIFY2(edge.red() > edge.green() + 40, qPrintable(describe(edge)));
        QQuickItem *allOutline = partOf(all, "folderPillPaper");
        QCOMPARE(allOutline->property("strokeWidth").toReal(), 0.75);
        QVERIFY(closeColors(colorOf(allOutline, "strokeColor"), withAlpha(kInkMid, selected ? 0 : 0.4)));
        behaviourOf(empty)->setDropTargeted(false);
        behaviourOf(all)->setDropTargeted(false);
        QTRY_VERIFY(!lookOf(empty)->isDropTarget());
        QCOMPARE(outline->property("strokeWidth").toReal(), 0.75);
    }

    // The new-folder ring ("plus") and the settings ring ("gearshape", the desktop's
    // emblem-system), light ink at 0.45, 12 apart, 14 after the pill row; no control of the bar
    // takes the keyboard; the pills and the copy button show the pointing hand.
    void ringsAndPointer()
    {
        ONLY_WITHOUT_COMPOSITOR();
        showPanelFromRest();
        QQuickItem *newFolder = inPanel("newFolderButton");
        QQuickItem *settings = inPanel("settingsButton");
        const QList<std::pair<QQuickItem *, const char *>> rings{{newFolder, "plus"}, {settings, "gearshape"}};
        for (const auto &[ring, symbol] : rings) {
            QCOMPARE(QSizeF(ring->width(), ring->height()), QSizeF(26, 26));
            QCOMPARE(partOf(ring, "ringSymbol")->property("symbol").toString(), QLatin1String(symbol));
            QCOMPARE(partOf(ring, "ringSymbol")->property("pointSize").toReal(), 12.0);
            QVERIFY(closeColors(colorOf(partOf(ring, "ringSymbol")), kInkMid));
            QVERIFY(closeColors(colorOf(partOf(ring, "ring"), "strokeColor"), withAlpha(kInkLight, 0.45)));
            QCOMPARE(partOf(ring, "ring")->property("strokeWidth").toReal(), 1.0);
        }
        QCOMPARE(partOf(settings, "ringSymbol")->property("iconName").toString(),
                 QStringLiteral("emblem-system-symbolic"));
        QCOMPARE(settings->mapToScene(QPointF()).x() - newFolder->mapToScene(QPointF(newFolder->width(), 0)).x(), 12.0);
        QCOMPARE(bar()->property("spacing").toReal(), 14.0);
        QCOMPARE(bar()->property("pillSpacing").toReal(), 10.0);
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton", "allFolderPill"})
            QCOMPARE(inPanel(name)->property("focusPolicy").toInt(), int(Qt::NoFocus));

        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = theme::cellAt(inPanel(kStrip), 0)));
        QVERIFY(cursorOver(partOf(cell, "cardCopyButton"), Qt::PointingHandCursor));
        QVERIFY(cursorOver(partOf(cell, "cardText"), Qt::ArrowCursor));
        QVERIFY(cursorOver(pillNamed(QStringLiteral("Work")), Qt::PointingHandCursor));
    }

    // The panel's own window, 266 high: with a compositor its corner beyond the radius-10
    // outline lets the desktop through; without one it is opaque to the corner.
    void panelCorner()
    {
        showPanelFromRest();
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "WabiSabiThemeView", 266);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {0.5, 0.5});
        QCOMPARE(probe.colourAt(view, {view->width() / 2, 133}).alpha(), 255);
        if (WindowEffects::shared().isCompositing())
            QVERIFY2(corner.alpha() < 0.2 * 255, qPrintable(describe(corner)));
        else
            QCOMPARE(corner.alpha(), 255);
    }
};

QTEST_MAIN(WabiSabiTest)
#include "tst_wabisabi.moc"
