// The Skeuomorphic family as the screen shows it (Xvfb, OpenGL), light and dark: its card, bar,
// pills and container drawn over fixed opaque backdrops and probed pixel by pixel, the paper's
// rules as the kit's line geometry lays them, and the family in the pop-up panel, driven by real
// pointer and key input. Built twice, without and with a compositor; with one only what
// compositing changes runs again (the container and the panel's corners).
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"

#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/LookKit/ThemeText.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>

using namespace theme;

namespace {

const QColor kWhite(255, 255, 255);
// What the container is drawn over: a mid grey, unlike anything the panel draws.
const QColor kDesktop(96, 96, 96);

QColor rgb(float r, float g, float b, float a = 1)
{
    return QColor::fromRgbF(r, g, b, a);
}

const QColor kPaperTop = rgb(0.98f, 0.96f, 0.9f);
const QColor kPaperBottom = rgb(0.94f, 0.9f, 0.82f);
const QColor kLeatherTop = rgb(0.38f, 0.25f, 0.14f);
const QColor kLeatherBottom = rgb(0.28f, 0.17f, 0.08f);
const QColor kGold = rgb(0.7f, 0.45f, 0.1f);
const QColor kInk = rgb(0.18f, 0.12f, 0.06f);
const QColor kLeatherDark = rgb(0.28f, 0.17f, 0.08f);
const QColor kLeatherMid = rgb(0.42f, 0.27f, 0.14f);
// The leathers darkened for the tabs' type.
const QColor kTabTypeIdle(0x30, 0x1F, 0x10);
const QColor kTabTypeSelected(0x2E, 0x1C, 0x0D);
const QColor kStampGold = rgb(0.85f, 0.68f, 0.3f);
const QColor kPaperTone = rgb(0.95f, 0.91f, 0.83f);
const QColor kPanelLeatherTop = rgb(0.42f, 0.28f, 0.18f);
const QColor kPanelLeatherBottom = rgb(0.32f, 0.2f, 0.12f);
const QColor kOutline = rgb(0.22f, 0.14f, 0.08f);

const char *const kStrip = "SkeuomorphicClipItem";

QFont fontOf(QQuickItem *item)
{
    return item->property("font").value<QFont>();
}

// The card's leather band at `y` (0 … 32): leather darkening downwards, the white sheen over its
// upper half, the shade over its last 4 points.
QColor leatherAt(qreal y)
{
    QColor band = between(kLeatherTop, kLeatherBottom, y / 32);
    if (y < 16)
        band = over(white(0.15 * (1 - y / 16)), band);
    if (y > 28)
        band = over(QColor::fromRgbF(0, 0, 0, float(0.25 * (y - 28) / 4)), band);
    return band;
}

} // namespace

class SkeuomorphicTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    SkeuomorphicTest() : FamilySceneTest(QStringLiteral("skeuomorphic"), kWhite, kStrip, {400, 320}) {}

private:
    // The card alone at (60, 50), 215 × 198, on white.
    bool showCard()
    {
        return show(R"(SkeuomorphicClipCard { objectName: "card"; x: 60; y: 50; width: 215; height: 198 })");
    }

private slots:
    void initTestCase()
    {
        startPillFamily("SkeuomorphicThemeView");
        keepFolders();
    }

    // --- the card ---

    // The rules of a paper area h high: lines at 20 + 18k while below h, as the kit's grid
    // geometry lays them in the band the area gives its pattern: none up to 20, never one at h.
    void ruledLines_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<QList<qreal>>("ys");
        QTest::newRow("0") << 0.0 << QList<qreal>();
        QTest::newRow("12") << 12.0 << QList<qreal>();
        QTest::newRow("20") << 20.0 << QList<qreal>();
        QTest::newRow("21") << 21.0 << QList<qreal>{20};
        QTest::newRow("38: none at 38") << 38.0 << QList<qreal>{20};
        QTest::newRow("60") << 60.0 << QList<qreal>{20, 38, 56};
        QTest::newRow("the card's 166") << 166.0 << QList<qreal>{20, 38, 56, 74, 92, 110, 128, 146, 164};
    }
    void ruledLines()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(qreal, height);
        QFETCH(QList<qreal>, ys);
        QVERIFY(show("SkeuomorphicCardPaper { objectName: \"paper\"; y: 30; width: 215; height: " +
                     QByteArray::number(height) + "; clipRecord: null; content: ThemeClipCardContent {} }"));
        QQuickItem *paper = item("paper");
        QQuickItem *rules = partOf(paper, "cardRules");
        QCOMPARE(rules->property("rowSpacing").toReal(), 18.0);
        QCOMPARE(rules->property("columnSpacing").toReal(), 0.0);
        QCOMPARE(rules->property("lineWidth").toReal(), 0.5);
        QVERIFY(closeColors(colorOf(rules), rgb(0.7f, 0.65f, 0.55f, 0.25f)));
        QCOMPARE(rules->width(), 215.0);
        QList<qreal> drawn;
        for (const QLineF &line : ThemeGeometry::gridLines(QSizeF(rules->width(), rules->height()), 0,
                                                           rules->property("rowSpacing").toReal()))
            drawn.append(rules->mapToItem(paper, line.p1()).y());
        QCOMPARE(drawn, ys);
    }

    // The leather band: lighter near its top under the sheen, darker over its last 4 px under
    // the shade; the paper below it cream at the top, tan lower down, a rule every 18 from 20
    // below the band.
    void leatherAndPaper()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QVERIFY(showSettled(theme::textClip(QString(), QStringLiteral("Notes"))));
        QCOMPARE(cardPart("cardPaperArea")->mapToItem(card(), QPointF()), QPointF(0, 32));
        for (const qreal y : {1.5, 8.5, 20.5, 27.5, 29.5, 31.5})
            QVERIFY2(matches(card(), {120.5, y}, leatherAt(y)), qPrintable(m_shown->probe().message()));
        QVERIFY(luma(at(card(), {120.5, 1.5})) > luma(at(card(), {120.5, 20.5})) + 8);
        QVERIFY(luma(at(card(), {120.5, 31.5})) < luma(at(card(), {120.5, 27.5})) - 8);

        for (const qreal y : {40.5, 140.5})
            QVERIFY2(matches(card(), {150.5, y}, between(kPaperTop, kPaperBottom, y / 198)),
                     qPrintable(m_shown->probe().message()));
        // The rules at 32 + 20 and 32 + 38, half a pixel each at 0.25: darker than the rows
        // around them.
        for (const int rule : {52, 70}) {
            const int on = luma(at(card(), {150.5, rule + 0.5}));
            for (const int off : {rule - 2, rule + 2})
                QVERIFY2(on <= luma(at(card(), {150.5, off + 0.5})) - 4,
                         qPrintable(QStringLiteral("%1 at %2, %3 at %4")
                                        .arg(on)
                                        .arg(rule)
                                        .arg(luma(at(card(), {150.5, off + 0.5})))
                                        .arg(off)));
        }
    }

    // Idle, hovered, selected and both: the scale 1, 1.01, 1.03 (selection wins), the shadow
    // 0.2 / 5 / 3, selected 0.35 / 10 / 6, and one pixel of gold inside the edge only when
    // selected (probed at scale 1, where the edge lies on a pixel's edge).
    void cardStates_data() { theme::addCardStateRows(1.01, 1.03); }
    void cardStates()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QVERIFY(showCard());
        // From the other end, so that every value has to move.
        const ClipRecord clip = theme::textClip(QStringLiteral("Dear diary"), QStringLiteral("Notes"));
        QVERIFY(showSettled(clip, !selected, !hovered));
        card()->setProperty("isSelected", selected);
        card()->setProperty("isHoveringCard", hovered);
        theme::waitForCardMotion(card(), selected, hovered);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));

        QQuickItem *shadow = cardPart("cardShadow");
        QCOMPARE(shadow->property("blurRadius").toReal(), selected ? 10.0 : 5.0);
        QCOMPARE(shadow->property("offsetY").toReal(), selected ? 6.0 : 3.0);
        QCOMPARE(shadow->property("offsetX").toReal(), 0.0);
        QVERIFY(closeColors(colorOf(shadow), QColor::fromRgbF(0, 0, 0, selected ? 0.35f : 0.2f)));
        QVERIFY(m_shown->probe().grab());
        const qreal strength = theme::shadowStrengthBelow(m_shown->probe(), card(), Qt::black, kWhite);
        QVERIFY2(strength > (selected ? 0.12 : 0.04), qPrintable(QString::number(strength)));

        QCOMPARE(cardPart("cardSelectionOutline")->isVisible(), selected);
        card()->setScale(1);
        QVERIFY(m_shown->probe().grab());
        const QColor paper = between(kPaperTop, kPaperBottom, 100.5 / 198);
        for (const QPointF &edge : {QPointF(0.5, 100.5), QPointF(214.5, 100.5)})
            QVERIFY2(matches(card(), edge, selected ? kGold : paper, 8), qPrintable(m_shown->probe().message()));
        QVERIFY2(matches(card(), {2.5, 100.5}, paper, 8), qPrintable(m_shown->probe().message()));
        QVERIFY2(matches(card(), {107.5, 197.5}, selected ? kGold : kPaperBottom, 10),
                 qPrintable(m_shown->probe().message()));
    }

    // The band's row: the icon 14 × 14 only when it decodes, else "doc.text.fill" in pale gold;
    // the name (the kind upper-cased without one) in Inter 11 semibold, one line; the copy
    // button at the trailing end, 10 in, never taking the keyboard.
    void cardHeader_data() { theme::addCardHeaderRows(); }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        const auto [label, sourceIcon, name, icon] = showHeaderRow(
            [this] { return showCard(); }, [this](const ClipRecord &clip) { QVERIFY(showSettled(clip)); });
        QVERIFY(label);
        QQuickItem *symbol = cardPart("cardSourceSymbol");
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(symbol->isVisible(), !icon);
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.text.fill"));
        QCOMPARE(symbol->property("pointSize").toReal(), 11.0);
        QVERIFY(closeColors(colorOf(symbol), rgb(0.9f, 0.78f, 0.55f)));
        if (icon)
            QCOMPARE(QSizeF(sourceIcon->width(), sourceIcon->height()), QSizeF(14, 14));
        const QQuickItem *lead = icon ? sourceIcon : symbol;
        QCOMPARE(lead->mapToItem(card(), QPointF()).x(), 10.0);
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), 10 + lead->width() + 6);

        QVERIFY(closeColors(colorOf(label), rgb(0.93f, 0.83f, 0.62f)));
        QCOMPARE(fontOf(label).family(), QStringLiteral("Inter"));
        QCOMPARE(fontOf(label).pixelSize(), 11);
        QCOMPARE(fontOf(label).weight(), QFont::DemiBold);
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("truncated").toBool(), name.size() > 30);
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)).x(), 215.0 - 10);
        const qreal middle = button->mapToItem(card(), QPointF(0, button->height() / 2)).y();
        QVERIFY2(std::abs(middle - 16) <= 0.5, qPrintable(QString::number(middle)));
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
        // Name and copy label show on the leather in pale gold.
        QVERIFY(theme::pixelsLike(m_shown->probe(), label, rgb(0.93f, 0.83f, 0.62f), 40) > 3);
    }

    // The text: the first 300 characters in Noto Serif at 12.5 px (colour emoji after it) in
    // ink, 4 points between lines beyond the font's own, 10 in from the sides and 8 below the
    // band; a text longer than the paper ends on its last whole line with "…".
    void cardText()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QVERIFY(showSettled(longTextClip()));
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), QString(300, QLatin1Char('a')));
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(10, 32 + 8));
        QCOMPARE(shown->width(), 215.0 - 20);
        QCOMPARE(shown->height(), 198.0 - 32 - 8);
        QCOMPARE(shown->property("lineSpacing").toReal(), 4.0);
        QVERIFY(closeColors(colorOf(shown), kInk));
        const QFont font = fontOf(shown);
        QCOMPARE(font.family(), QStringLiteral("Noto Serif"));
        QCOMPARE(font.families().value(1), QStringLiteral("Noto Color Emoji"));
        QCOMPARE(font.pointSizeF(), ThemeText::pointSize(12.5));
        QVERIFY(theme::pixelsLike(m_shown->probe(), shown, kInk, 60) > 20);

        QString words;
        for (int i = 0; i < 60; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        QVERIFY(showSettled(theme::textClip(words.trimmed())));
        QTRY_VERIFY(shown->property("truncated").toBool());
        QQuickItem *label = partOf(shown, "clipTextLabel");
        QVERIFY(label->property("truncated").toBool());
        QVERIFY(shown->property("shownHeight").toReal() <= shown->height());
        QVERIFY(shown->property("shownLineCount").toInt() >= 6);
    }

    // The stamped badge, 10 in from the left and 8 up from the bottom: Inter 9 bold in deep
    // brown, "N chars" for text (at most 300), "N KB" for a picture, the kit's words for files.
    void badges_data()
    {
        theme::addBadgeRows();
        QTest::newRow("files") << theme::fileClip({QStringLiteral("a.txt"), QStringLiteral("b.txt")})
                               << QStringLiteral("2 files");
        ClipRecord unreadable = theme::textClip(QStringLiteral("x"));
        unreadable.textPreview.reset();
        unreadable.content = QByteArray("\xff\xfe\xfd", 3);
        QTest::newRow("bytes that are no UTF-8: no text, the count") << unreadable << QStringLiteral("3 chars");
    }
    void badges()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(showCard());
        QVERIFY(showSettled(clip));
        QQuickItem *text = cardPart("cardBadgeText");
        QCOMPARE(text->property("text").toString(), badge);
        QCOMPARE(fontOf(text).family(), QStringLiteral("Inter"));
        QCOMPARE(fontOf(text).pixelSize(), 9);
        QCOMPARE(fontOf(text).weight(), QFont::Bold);
        QVERIFY(closeColors(colorOf(text), QColor(0x77, 0x52, 0x30)));
        QQuickItem *box = cardPart("cardBadge");
        QCOMPARE(box->mapToItem(card(), QPointF(0, box->height())), QPointF(10, 198 - 8));
        QCOMPARE(box->width(), text->width() + 12);
        QCOMPARE(box->height(), text->height() + 4);
        QQuickItem *rim = cardPart("cardBadgeRim");
        QCOMPARE(rim->property("radius").toReal(), 2.0);
        QCOMPARE(rim->property("strokeWidth").toReal(), 1.0);
        if (clip.clipType == ClipRecord::kTypeText && !clip.textPreview)
            QCOMPARE(cardPart("cardText")->property("text").toString(), QString());
    }

    // "✓" in green from a press until 1.5 s after the first of two presses, then "Copy" in
    // pale gold again.
    void copyMarkLastsFromTheFirstPress()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QVERIFY(showSettled(theme::textClip(QStringLiteral("copy me"), QStringLiteral("Notes"))));
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *label = cardPart("cardCopyLabel");
        QCOMPARE(label->property("text").toString(), QStringLiteral("Copy"));
        QVERIFY(closeColors(colorOf(label), rgb(0.85f, 0.72f, 0.5f)));
        QCOMPARE(fontOf(label).pixelSize(), 10);
        QCOMPARE(fontOf(label).weight(), QFont::Bold);
        QCOMPARE(button->implicitWidth(), label->implicitWidth() + 14);
        QCOMPARE(button->implicitHeight(), label->implicitHeight() + 6);

        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const auto press = [&] { QTest::mouseClick(m_shown->window(), Qt::LeftButton, {}, centre); };
        theme::holdCopyMarks();
        press();
        QCOMPARE(label->property("text").toString(), QStringLiteral("✓"));
        QVERIFY(closeColors(colorOf(label), rgb(0.3f, 0.7f, 0.3f)));
        QVERIFY(m_shown->probe().grab());
        QVERIFY(theme::pixelsLike(m_shown->probe(), label, rgb(0.3f, 0.7f, 0.3f), 50) > 2);

        // A second press does not make the mark last longer.
        theme::verifyKitTimerEndsCopyMark(
            card(), press, true, [label] { return label->property("text").toString() == QStringLiteral("✓"); });
        QTRY_VERIFY(label->property("text").toString() == QStringLiteral("Copy"));
    }

    // A picture still loading (or missing) shows the spinner inside the 10-point padding; once
    // there, the picture rounded by 4.
    void pictureSpinnerThenPicture()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QVERIFY(showSettled(missingImageClip()));
        QQuickItem *image = cardPart("cardImage");
        QCOMPARE(image->property("padding").toReal(), 10.0);
        QQuickItem *spinner = nullptr;
        QTRY_VERIFY((spinner = cardPart("cardImageSpinner")) && spinner->isVisible());
        QVERIFY(!cardPart("cardText")->isVisible());

        QVERIFY(showSettled(theme::imageClip(QSize(64, 48))));
        QQuickItem *clip = nullptr;
        QTRY_VERIFY((clip = cardPart("cardPicture")) && clip->isVisible());
        QCOMPARE(clip->property("radius").toReal(), 4.0);
        QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), QStringLiteral("1 KB"));
    }

    // The paper stays cream in the dark scheme: the file names keep the light scheme's dark
    // label colour and draw dark on it.
    void fileNamesStayDarkOnThePaper_data() { theme::addSchemeRows(); }
    void fileNamesStayDarkOnThePaper()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        QVERIFY(showSettled(theme::fileClip({QStringLiteral("report.pdf"), QStringLiteral("notes.txt")})));
        QQuickItem *files = cardPart("cardFiles");
        QCOMPARE(files->property("padding").toReal(), 10.0);
        const QList<QQuickItem *> names = theme::visualChildren(files, QStringLiteral("fileName"));
        QCOMPARE(names.size(), 2);
        const QColor label = SystemColors::color(SystemColors::Name::Label, false);
        for (QQuickItem *name : names) {
            QVERIFY(closeColors(colorOf(name), label));
            int dark = 0;
            for (int y = 0; y < name->height(); ++y) {
                for (int x = 0; x < name->width(); ++x)
                    dark += luma(m_shown->probe().colourAt(name, QPointF(x + 0.5, y + 0.5))) < 90;
            }
            QVERIFY2(dark > 5,
                     qPrintable(name->property("text").toString() + QStringLiteral(": ") + m_shown->probe().save()));
        }
    }

    // --- the bar ---

    // The three leather tiles, exactly 30 × 26, leather darkening downwards inside their rim,
    // taking no keyboard; the tile opens the 280-point paper field with the caret, and again
    // once it was closed by Escape; "Search..." in black at 0.25 in either scheme (the paper is
    // light in both), the query in Noto Serif 13.
    void tilesAndField_data() { theme::addSchemeRows(); }
    void tilesAndField()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        theme::showPanel(kStrip);
        // The magnifier tile fades in as a search closes.
        QTRY_COMPARE(inPanel("searchButtonLoader")->opacity(), 1.0);
        QCOMPARE(inPanel("SkeuomorphicControlBarView")->height(), 34.0);
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        const struct {
            const char *name;
            const char *symbol;
            qreal size;
        } tiles[] = {{"searchButton", "magnifyingglass", 14},
                     {"newFolderButton", "plus", 14},
                     {"settingsButton", "gearshape.fill", 13}};
        for (const auto &tile : tiles) {
            QQuickItem *button = inPanel(tile.name);
            QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(30, 26));
            QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
            QQuickItem *symbol = partOf(button, "tileSymbol");
            QCOMPARE(symbol->property("symbol").toString(), QString::fromLatin1(tile.symbol));
            QCOMPARE(symbol->property("pointSize").toReal(), tile.size);
            QVERIFY(closeColors(colorOf(symbol), kStampGold));
            QVERIFY2(probe.matches(button, {3.5, 13.5}, between(kLeatherMid, kLeatherDark, 13.5 / 26), 4),
                     qPrintable(probe.message()));
        }
        QCOMPARE(inPanel("settingsButton")->mapToItem(inPanel("SkeuomorphicControlBarView"), QPointF(30, 0)).x(),
                 inPanel("SkeuomorphicControlBarView")->width() - 24);
        QCOMPARE(inPanel("settingsButton")->mapToScene(QPointF()).x() -
                     inPanel("newFolderButton")->mapToScene(QPointF(30, 0)).x(),
                 10.0);

        for (int opening = 0; opening < 2; ++opening) {
            QQuickItem *input = theme::openSearchByClick(m_state);
            QVERIFY2(input, "the field opens with the caret");
            QTRY_COMPARE(inPanel("searchGroup")->width(), 280.0);
            QQuickItem *prompt = inPanel("searchPrompt");
            QVERIFY(prompt->isVisible());
            QCOMPARE(prompt->property("text").toString(), QStringLiteral("Search..."));
            QVERIFY2(closeColors(colorOf(prompt), QColor::fromRgbF(0, 0, 0, 0.6f)),
                     qPrintable(describe(colorOf(prompt))));
            QCOMPARE(fontOf(input).family(), QStringLiteral("Noto Serif"));
            QCOMPARE(fontOf(input).pixelSize(), 13);
            QVERIFY(closeColors(colorOf(input), kLeatherDark));
            QCOMPARE(partOf(inPanel("searchClearButton"), "searchClearSymbol")->property("symbol").toString(),
                     QStringLiteral("xmark"));
            QTRY_COMPARE(inPanel("searchField")->opacity(), 1.0);
            QVERIFY(probe.grab());
            QQuickItem *field = inPanel("searchField");
            // The paper beside the glass, light in either scheme.
            QVERIFY2(probe.matches(field, {4.5, 4.5},
                                   between(rgb(0.98f, 0.96f, 0.9f), rgb(0.92f, 0.87f, 0.78f), 4.5 / field->height()),
                                   4),
                     qPrintable(probe.message()));
            FakeInput::key(XK_Escape);
            QTRY_VERIFY(!m_state.showSearch());
            QTRY_VERIFY(inPanel("searchButton"));
        }
    }

    // Without folders only "All", selected: gold (0.85 to 0.55) with the darkened dark
    // leather's semibold type. A folder's tab shows its name as stored ("work" stays "work") on paper in
    // darkened leather brown, a count from one clip in its capsule, none at 0.
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QQuickItem *all =
            showAllPillAlone(R"(SkeuomorphicControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80));
        QVERIFY(all);
        QQuickItem *bar = item("bar");
        QTRY_COMPARE(all->property("selection").toReal(), 1.0);
        QVERIFY(m_shown->probe().grab());
        QQuickItem *allName = partOf(all, "folderPillName");
        QCOMPARE(allName->property("text").toString(), QStringLiteral("All"));
        QVERIFY(closeColors(colorOf(allName), kTabTypeSelected));
        QCOMPARE(fontOf(allName).family(), QStringLiteral("Noto Serif"));
        QCOMPARE(fontOf(allName).pixelSize(), 12);
        QCOMPARE(fontOf(allName).weight(), QFont::DemiBold);
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());
        // The fill over the tab's own shadow, which shows through it.
        const auto fillAt = [](QQuickItem *pill, const QColor &colour, qreal top, qreal bottom, qreal y, qreal shadow) {
            return over(withAlpha(colour, top + (bottom - top) * y / pill->height()),
                        over(QColor::fromRgbF(0, 0, 0, float(shadow)), kWhite));
        };
        const qreal middle = std::floor(all->height() / 2) + 0.5;
        QVERIFY2(matches(all, {6.5, middle}, fillAt(all, kStampGold, 0.85, 0.55, middle, 0.2)),
                 qPrintable(m_shown->probe().message()));

        m_state.setFolders({theme::folderWithCount(m_workId, QStringLiteral("work"), 1),
                            theme::folderWithCount(m_emptyId, QStringLiteral("Empty"), 0)});
        QQuickItem *work = nullptr, *empty = nullptr;
        QTRY_VERIFY((work = theme::folderPill(bar, m_workId)) && (empty = theme::folderPill(bar, m_emptyId)));
        QQuickItem *workName = partOf(work, "folderPillName");
        QCOMPARE(workName->property("text").toString(), QStringLiteral("work"));
        QCOMPARE(fontOf(workName).weight(), QFont::Normal);
        QVERIFY(closeColors(colorOf(workName), kTabTypeIdle));
        QVERIFY(partOf(work, "folderPillCount")->isVisible());
        QQuickItem *count = partOf(work, "folderPillCountText");
        QCOMPARE(count->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(fontOf(count).pixelSize(), 10);
        QCOMPARE(fontOf(count).weight(), QFont::Medium);
        QVERIFY(closeColors(colorOf(partOf(work, "folderPillCount")), QColor::fromRgbF(0, 0, 0, 0.1f)));
        QVERIFY(!partOf(empty, "folderPillCount")->isVisible());
        QTRY_COMPARE(work->mapToScene(QPointF()).x() - all->mapToScene(QPointF(all->width(), 0)).x(), 8.0);
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(matches(work, {6.5, middle}, fillAt(work, kPaperTone, 0.7, 0.4, middle, 0.08)),
                 qPrintable(m_shown->probe().message()));
        QCOMPARE(work->property("cursorShape").toInt(), int(Qt::PointingHandCursor));
    }

    // The four rows of the rim and shadow table: a clip dragged over a folder's tab rims it in
    // 2 points of gold, selected or not; otherwise dark leather at 0.5 when selected, leather at
    // 0.3 when not; the shadow 0.2 / 3 selected, 0.08 / 1 not, 1 down. "All" never takes the
    // drag rim.
    void pillStates_data()
    {
        QTest::addColumn<bool>("dragTarget");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("rim");
        QTest::addColumn<qreal>("rimWidth");
        QTest::addColumn<qreal>("shadowOpacity");
        QTest::addColumn<qreal>("shadowRadius");
        QTest::newRow("drag target, selected") << true << true << kStampGold << 2.0 << 0.2 << 3.0;
        QTest::newRow("drag target, not selected") << true << false << kStampGold << 2.0 << 0.08 << 1.0;
        QTest::newRow("selected") << false << true << withAlpha(kLeatherDark, 0.5) << 1.0 << 0.2 << 3.0;
        QTest::newRow("neither") << false << false << withAlpha(kLeatherMid, 0.3) << 1.0 << 0.08 << 1.0;
    }
    void pillStates()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, dragTarget);
        QFETCH(bool, selected);
        QFETCH(QColor, rim);
        QFETCH(qreal, rimWidth);
        QFETCH(qreal, shadowOpacity);
        QFETCH(qreal, shadowRadius);
        QVERIFY(show(R"(SkeuomorphicControlBarView { objectName: "bar"; y: 20; width: 900 })", 900, 80));
        QQuickItem *bar = item("bar");
        QQuickItem *all = nullptr, *work = nullptr;
        QTRY_VERIFY((all = theme::folderPill(bar, std::nullopt)) && (work = theme::folderPill(bar, m_workId)));
        if (selected)
            m_state.setSelectedFolderId(m_workId);
        if (dragTarget)
            m_state.setDragTargetFolderId(m_workId);
        // A drag over "All" too: it never takes the drag rim.
        behaviourOf(all)->setDropTargeted(true);
        QTRY_COMPARE(work->property("selection").toReal(), selected ? 1.0 : 0.0);
        QTRY_COMPARE(all->property("selection").toReal(), selected ? 0.0 : 1.0);

        QQuickItem *workRim = partOf(work, "folderPillRim");
        QVERIFY2(closeColors(colorOf(workRim, "strokeColor"), rim),
                 qPrintable(describe(colorOf(workRim, "strokeColor"))));
        QCOMPARE(workRim->property("strokeWidth").toReal(), rimWidth);
        QCOMPARE(workRim->property("radius").toReal(), 4.0);
        QQuickItem *shadow = partOf(work, "folderPillShadow");
        QVERIFY(closeColors(colorOf(shadow), QColor::fromRgbF(0, 0, 0, float(shadowOpacity))));
        QCOMPARE(shadow->property("blurRadius").toReal(), shadowRadius);
        QCOMPARE(shadow->property("offsetY").toReal(), 1.0);
        QVERIFY(closeColors(colorOf(partOf(work, "folderPillName")), selected ? kTabTypeSelected : kTabTypeIdle));

        QQuickItem *allRim = partOf(all, "folderPillRim");
        QCOMPARE(allRim->property("strokeWidth").toReal(), 1.0);
        QVERIFY(!closeColors(colorOf(allRim, "strokeColor"), kStampGold));

        // The gold rim straddles the edge: a pixel of it on each side.
        QVERIFY(m_shown->probe().grab());
        const QPointF outside(-0.5, std::floor(work->height() / 2) + 0.5);
        if (dragTarget) {
            // A pixel wholly inside the 2-point stroke, wherever the tab's edge falls.
            bool gold = false;
            for (const qreal x : {-0.75, -0.25, 0.25, 0.75})
                gold = gold || theme::closeTo(at(work, {x, outside.y()}), kStampGold, 8);
            QVERIFY2(gold, qPrintable(m_shown->probe().save()));
        } else {
            QVERIFY2(!theme::closeTo(at(work, outside), kStampGold, 30), qPrintable(describe(at(work, outside))));
        }
        QVERIFY2(!theme::closeTo(at(all, {-0.5, outside.y()}), kStampGold, 30),
                 qPrintable(describe(at(all, {-0.5, outside.y()}))));
        behaviourOf(all)->setDropTargeted(false);
    }

    // --- the container ---

    // 272 tall over a grey desktop: leather darkening downwards under the sheen; the dashed
    // stitch along the straight top side repeating every 8 px, half dash, half gap; one pixel of
    // the dark outline inside the edge. With a compositor the rounded corner lets the desktop
    // through and the shadow falls below; without one the panel is square with no shadow.
    void container()
    {
        theme::LookWindow look(kDesktop, QStringLiteral("SkeuomorphicContainer"));
        QVERIFY(
            look.show(R"(SkeuomorphicThemeContainer { objectName: "container"; x: 30; y: 40; width: 800 })", 860, 380));
        QQuickItem *container = look.part("container");
        const auto at = [&look](QQuickItem *item, QPointF point) { return look.at(item, point); };
        const auto matches = [&look](QQuickItem *item, QPointF point, const QColor &expected, int tolerance) {
            return look.probe().matches(item, point, expected, tolerance);
        };
        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        QCOMPARE(container->height(), 272.0);
        QVERIFY(look.probe().grab());

        // Below the sheen and clear of the stitch; the grain darkens by at most 0.04.
        QVERIFY2(matches(container, {400.5, 200.5}, between(kPanelLeatherTop, kPanelLeatherBottom, 200.5 / 272), 6),
                 qPrintable(look.probe().message()));
        const QColor sheened =
            over(white(0.08 * (1 - 30.5 / 136)), between(kPanelLeatherTop, kPanelLeatherBottom, 30.5 / 272));
        QVERIFY2(matches(container, {400.5, 30.5}, sheened, 6), qPrintable(look.probe().message()));

        // The outline's inner pixel, then leather.
        QVERIFY2(matches(container, {400.5, 0.5}, kOutline, 6), qPrintable(look.probe().message()));
        QVERIFY2(matches(container, {0.5, 136.5}, kOutline, 6), qPrintable(look.probe().message()));
        QVERIFY(luma(at(container, {400.5, 1.5})) > luma(at(container, {400.5, 0.5})) + 20);

        // The stitch's top run: 1.5 wide about y = 6, between the corners' arcs (6 + 8 in).
        QList<int> reds;
        for (int x = 40; x < 760; ++x)
            reds.append(at(container, {x + 0.5, 6.5}).red());
        const int least = *std::min_element(reds.begin(), reds.end());
        const int most = *std::max_element(reds.begin(), reds.end());
        QVERIFY2(most - least >= 8, qPrintable(QStringLiteral("%1 … %2").arg(least).arg(most)));
        const int middle = (least + most) / 2;
        for (qsizetype i = 0; i + 8 < reds.size(); ++i)
            QVERIFY2(std::abs(reds[i] - reds[i + 8]) <= 6,
                     qPrintable(QStringLiteral("at %1: %2 / %3").arg(40 + i).arg(reds[i]).arg(reds[i + 8])));
        for (qsizetype start = 0; start + 8 <= reds.size(); start += 8) {
            const auto dashed = std::count_if(reds.begin() + start, reds.begin() + start + 8,
                                              [middle](int red) { return red > middle; });
            QVERIFY2(dashed >= 3 && dashed <= 5, qPrintable(QStringLiteral("%1 at %2").arg(dashed).arg(40 + start)));
        }
        QQuickItem *stitch = partOf(container, "containerStitch");
        QCOMPARE(stitch->mapToItem(container, QPointF()), QPointF(6, 6));
        QCOMPARE(stitch->property("radius").toReal(), 8.0);
        QCOMPARE(stitch->property("inset").toReal(), 0.0);

        // Beyond the outline at the corner: the desktop, or the square's outline.
        const QColor corner = at(container, {0.5, 0.5});
        if (compositing)
            QVERIFY2(theme::closeTo(corner, kDesktop, 12), qPrintable(describe(corner)));
        else
            QVERIFY2(theme::closeTo(corner, kOutline, 6), qPrintable(describe(corner)));
        QCOMPARE(partOf(container, "containerShadow")->isVisible(), compositing);
        const QColor below = at(container, {400.5, 272 + 6.5});
        if (compositing)
            QVERIFY2(luma(below) < luma(kDesktop) - 10, qPrintable(describe(below)));
        else
            QVERIFY2(theme::closeTo(below, kDesktop, 2), qPrintable(describe(below)));
    }

    // The panel's own window: with a compositor its corner lets the desktop through (alpha under
    // 0.2); without one it is square and opaque.
    void panelCorner()
    {
        theme::showPanel(kStrip);
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "SkeuomorphicThemeView", 272);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {0, 0});
        QCOMPARE(probe.colourAt(view, {view->width() / 2, 136}).alpha(), 255);
        if (WindowEffects::shared().isCompositing())
            QVERIFY2(corner.alpha() < 0.2 * 255, qPrintable(describe(corner)));
        else
            QVERIFY2(theme::closeTo(corner, kOutline, 6), qPrintable(describe(corner)));
    }
};

QTEST_MAIN(SkeuomorphicTest)
#include "tst_skeuomorphic.moc"
