// The Cyberpunk family as the screen shows it (Xvfb, OpenGL), light and dark: its card, pills and
// bar controls drawn over a fixed opaque grey and probed pixel by pixel, its container in a clear
// window, and the family in the pop-up panel, driven by real pointer and key input. Built twice,
// without and with a compositor; with one only what compositing changes runs again (the
// container and the panel's corners).
#include "common/Contrast.h"
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QQmlProperty>
#include <QtTest>

#include <X11/keysym.h>

#include <initializer_list>
#include <memory>

using namespace theme;

namespace {

// What the cards, pills and buttons are drawn over: a mid grey, so every neon tint shows.
const QColor kBackdrop(96, 96, 96);
const QColor kCyan = QColor::fromRgbF(0, 1, 1);
const QColor kPink = QColor::fromRgbF(1, 0, 0.8f);
// The lighter pink of the selected "ROOT_DIR", readable on its own tint and glow.
const QColor kSelectedPink(0xFF, 0x4D, 0xDB);
const QColor kYellow = QColor::fromRgbF(1, 1, 0);
const QColor kGreen = QColor::fromRgbF(0, 1, 0);
const QColor kGrey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);

QColor black(qreal alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// `layers`, back to front, each at its own alpha, over the opaque `base`.
QColor stacked(QColor base, std::initializer_list<QColor> layers)
{
    for (const QColor &layer : layers)
        base = over(layer, base);
    return base;
}

// The card's plate over the backdrop: black at 0.6, then the dark scheme's window colour at 0.9,
// in either scheme.
QColor plate()
{
    return stacked(kBackdrop,
                   {black(0.6), withAlpha(SystemColors::color(SystemColors::Name::WindowBackground, true), 0.9)});
}

const char *const kStrip = "CyberpunkClipItem";

} // namespace

class CyberpunkTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    CyberpunkTest() : FamilySceneTest(QStringLiteral("cyberpunk"), kBackdrop, kStrip) {}

private:
    // A card placed so that at `scale` its top-left corner falls on whole pixels (60, 50).
    bool showCard(qreal scale = 1)
    {
        const QByteArray x = QByteArray::number(60 + 125 * (scale - 1));
        const QByteArray y = QByteArray::number(50 + 99 * (scale - 1));
        return showScene("Item { CyberpunkClipCard { objectName: \"card\"; x: " + x + "; y: " + y +
                             "; width: 250; height: 198 } }",
                         QSize(400, 300));
    }

    static QColor colourOf(QQuickItem *item, const char *property = "color")
    {
        return QQmlProperty::read(item, QString::fromLatin1(property)).value<QColor>();
    }

private slots:
    void initTestCase() { startPillFamily("CyberpunkThemeView", QStringLiteral("Terminal")); }

    // Each state once its spring has settled, over the grey: the accent (cyan, pink while
    // selected) in every element that takes it; the frame's 1.5-point stroke (3 selected) of
    // which the card's cut leaves the inner half along the top edge; the glow (none, 4 under
    // the pointer, 8 selected); the scale; the text at 0.7 (full selected); the yellow badge;
    // and the plate, dark in both schemes (the dark window colour at 0.9 over black at 0.6)
    // under black at 0.4, so the texts on it read.
    void cardStates_data()
    {
        theme::addCardStateRows(
            1.02, 1.05, [] { QTest::addColumn<qreal>("glow"); },
            [](QTestData &row, bool selected, bool hovered) {
                row << (selected ? 8.0 : hovered ? 4.0 : 0.0);
            });
    }
    void cardStates()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QFETCH(qreal, glow);
        QVERIFY(showCard(scale));
        QVERIFY(showFromOtherEnd(theme::textClip(QString(), QStringLiteral("Terminal")), selected, hovered));
        settle(selected, hovered);
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));

        const QColor accent = selected ? kPink : kCyan;
        const auto accentAt = [&](qreal alpha) { return withAlpha(accent, alpha); };
        const struct {
            const char *item;
            const char *property;
            QColor expected;
        } accented[] = {
            {"cardGrid", "color", accentAt(0.08)},
            {"cardSourceName", "color", accent},
            {"cardFallbackSymbol", "color", accent},
            {"cardCopyLabel", "color", accentAt(0.9)},
            {"cardCopyBackground", "border.color", accentAt(0.5)},
            {"frameTop", "strokeColor", accent},
            {"frameBottom", "strokeColor", accent},
            {"frameLeftTick", "color", accent},
            {"frameRightTick", "color", accent},
            {"cardText", "color", withAlpha(kCyan, selected ? 1 : 0.7)},
            {"cardBadgeText", "color", kYellow},
            {"cardBadgeBox", "border.color", kYellow},
        };
        for (const auto &element : accented) {
            const QColor seen = colourOf(cardPart(element.item), element.property);
            QVERIFY2(closeColors(seen, element.expected),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(element.item), describe(seen))));
        }
        QCOMPARE(cardPart("frameTop")->property("strokeWidth").toReal(), selected ? 3.0 : 1.5);
        QCOMPARE(cardPart("cardSourceNameGlow")->isVisible(), selected);
        QQuickItem *glowItem = cardPart("cardGlow");
        QCOMPARE(glowItem->isVisible(), glow > 0);
        if (glow > 0) {
            QCOMPARE(glowItem->property("blurRadius").toReal(), glow);
            QVERIFY(closeColors(colourOf(glowItem), accentAt(0.5)));
        }

        // Along the top edge, between grid columns, over the grid's top line and the header's
        // border (which its black does not lie under): the frame's inner half, 0.75 of a pixel
        // idle; selected a whole pixel of pink.
        const QPointF top(110, 0.5);
        const QColor header = stacked(plate(), {accentAt(0.08), accentAt(0.5)});
        const QColor edge = selected ? accent : over(accentAt(0.75), header);
        QVERIFY2(probe(card(), top, edge, 4), qPrintable(m_shown->probe().message()));
        // The left tick, against the edge from half the height down.
        QVERIFY2(probe(card(), {2, 105}, accent), qPrintable(m_shown->probe().message()));
        // The content zone, clear of the grid's lines; the same dark grey in either scheme.
        QVERIFY2(probe(card(), {110, 110}, over(black(0.4), plate())), qPrintable(m_shown->probe().message()));
        // The texts read on their grounds: the clip's text on the zone, the label on the header's
        // black.
        const QColor zone = at(card(), {110, 110});
        const QColor headerGround = at(card(), {190, 16});
        const struct {
            const char *item;
            QColor ground;
        } texts[] = {{"cardText", zone}, {"cardSourceName", headerGround}};
        for (const auto &text : texts) {
            const double ratio = contrast::ratio(colourOf(cardPart(text.item)), text.ground);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                  .arg(QLatin1String(text.item), describe(text.ground))
                                                  .arg(ratio, 0, 'f', 2)));
        }

        // Just past the top edge: the backdrop alone without a glow, else tinted by the accent;
        // only the selected glow reaches 4 out.
        const QColor near = at(card(), {125, -1 / scale});
        const QColor far = at(card(), {125, -4 / scale});
        if (glow == 0) {
            QVERIFY2(closeTo(near, kBackdrop, 1), qPrintable(describe(near)));
        } else if (selected) {
            QVERIFY2(near.red() > near.green() + 20 && near.blue() > near.green() + 10, qPrintable(describe(near)));
            QVERIFY2(far.red() > far.green() + 3, qPrintable(describe(far)));
        } else {
            QVERIFY2(near.green() > near.red() + 10 && near.blue() > near.red() + 10, qPrintable(describe(near)));
            QVERIFY2(closeTo(far, kBackdrop, 2), qPrintable(describe(far)));
        }
    }

    // The header: "SYS." and the name upper-cased (the kind without a source), in JetBrains Mono
    // 11 at its heaviest weight, tracked 2; the icon when it decodes, 14 × 14 and multiplied by
    // the accent, so its white pixels take the accent; else the terminal symbol in the accent.
    void cardHeader_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("icon");

        ClipRecord whiteIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        whiteIcon.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64), Qt::white).toBase64());
        ClipRecord badIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Mail"));
        badIcon.sourceIcon = QStringLiteral("not base64!");
        ClipRecord notImage = theme::textClip(QStringLiteral("a"), QStringLiteral("straße"));
        notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
        for (const char *scheme : {"light", "dark"}) {
            const QString s = QString::fromLatin1(scheme);
            QTest::addRow("%s no source", scheme)
                << s << theme::textClip(QStringLiteral("a")) << false << QStringLiteral("SYS.TEXT") << false;
            QTest::addRow("%s white icon", scheme) << s << whiteIcon << false << QStringLiteral("SYS.TERMINAL") << true;
            QTest::addRow("%s white icon selected", scheme)
                << s << whiteIcon << true << QStringLiteral("SYS.TERMINAL") << true;
            QTest::addRow("%s not base64", scheme) << s << badIcon << false << QStringLiteral("SYS.MAIL") << false;
            QTest::addRow("%s not an image, selected", scheme)
                << s << notImage << true << QStringLiteral("SYS.STRASSE") << false;
        }
    }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(ClipRecord, clip);
        QFETCH(bool, selected);
        QFETCH(QString, label);
        QFETCH(bool, icon);
        QVERIFY(showCard(selected ? 1.05 : 1));
        showClip(clip, selected);
        settle(selected, false);
        const QColor accent = selected ? kPink : kCyan;

        QQuickItem *name = cardPart("cardSourceName");
        QCOMPARE(name->property("text").toString(), label);
        QCOMPARE(QQmlProperty::read(name, QStringLiteral("font.family")).toString(), QStringLiteral("JetBrains Mono"));
        QCOMPARE(QQmlProperty::read(name, QStringLiteral("font.pixelSize")).toInt(), 11);
        QCOMPARE(QQmlProperty::read(name, QStringLiteral("font.weight")).toInt(), int(QFont::ExtraBold));
        QCOMPARE(QQmlProperty::read(name, QStringLiteral("font.letterSpacing")).toReal(), 2.0);
        QCOMPARE(name->property("lineCount").toInt(), 1);

        QQuickItem *sourceIcon = cardPart("cardSourceIcon");
        QQuickItem *symbol = cardPart("cardFallbackSymbol");
        QCOMPARE(sourceIcon->isVisible(), icon);
        QCOMPARE(symbol->isVisible(), !icon);
        QQuickItem *shown = icon ? sourceIcon : symbol;
        QCOMPARE(shown->mapToItem(card(), QPointF()).x(), 8.0);
        QCOMPARE(name->mapToItem(card(), QPointF()).x(), 8.0 + shown->width() + 8);
        if (icon) {
            QCOMPARE(QSizeF(sourceIcon->width(), sourceIcon->height()), QSizeF(14, 14));
            QVERIFY2(probe(sourceIcon, {7, 7}, accent), qPrintable(m_shown->probe().message()));
        } else {
            QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("terminal.fill"));
            QCOMPARE(symbol->property("pointSize").toReal(), 13.0);
            QCOMPARE(colourOf(symbol), accent);
        }
        // The copy button at the trailing edge, taking no keyboard.
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)).x(), 250.0 - 8);
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // The badge reads "DAT_SIZE: " and the size with its suffix; the text is the clip's first
    // 300 characters in JetBrains Mono 13 medium, 12 in from the zone's edges; pictures and files
    // lie 12 further in, and a picture that is not there shows "[IMG_DATA_WAIT]" in pink.
    void cardBody()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        // The preview holds the first 300 characters; the badge counts the whole text.
        ClipRecord longText = theme::textClip(QString(330, QLatin1Char('x')) + QStringLiteral("abcdefghij"));
        longText.characterCount = 340;
        showClip(longText);
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), QString::fromUtf8(longText.content).left(300));
        const QFont font = QQmlProperty::read(shown, QStringLiteral("font")).value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("JetBrains Mono"));
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.weight(), QFont::Medium);
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(12, 32 + 12));
        QCOMPARE(shown->width(), 250.0 - 24);
        // Whole lines only, the last ending in "…" as the text goes on.
        QVERIFY(shown->property("truncated").toBool());
        QVERIFY(shown->property("shownHeight").toReal() <= shown->height());
        QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), QStringLiteral("DAT_SIZE: 340 CHR"));
        QQuickItem *badge = cardPart("cardBadge");
        QCOMPARE(badge->mapToItem(card(), QPointF(0, badge->height())), QPointF(12, 198 - 10));

        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024);
        showClip(image);
        QVERIFY(cardPart("cardImage")->isVisible());
        QVERIFY(!shown->isVisible());
        QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), QStringLiteral("DAT_SIZE: 12 KB"));
        QCOMPARE(cardPart("cardImage")->mapToItem(card(), QPointF()), QPointF(12, 32 + 12));
        QCOMPARE(cardPart("cardImage")->property("padding").toReal(), 12.0);

        QQuickItem *placeholder = showsWhilePictureMissing("cardImagePlaceholder");
        QVERIFY(placeholder);
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("[IMG_DATA_WAIT]"));
        QCOMPARE(colourOf(placeholder), kPink);
        QCOMPARE(QQmlProperty::read(placeholder, QStringLiteral("font.pixelSize")).toInt(), 12);

        QVERIFY(showsFiles(12, QStringLiteral("DAT_SIZE: 3 files")));
    }

    // The plate is dark in either scheme, so file names take the dark scheme's light label
    // colours in both, and read on it.
    void fileNamesReadInEitherScheme_data() { theme::addSchemeRows(); }
    void fileNamesReadInEitherScheme()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        showClip(theme::fileClip({QStringLiteral("notes.txt")}));
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = visualChild(cardPart("cardFiles"), QStringLiteral("fileName"))));
        QVERIFY(closeColors(colourOf(name), SystemColors::color(SystemColors::Name::Label, true)));
        QQuickItem *size = visualChild(cardPart("cardFiles"), QStringLiteral("fileSize"));
        QVERIFY(closeColors(colourOf(size), SystemColors::color(SystemColors::Name::SecondaryLabel, true)));
        QVERIFY(m_shown->probe().grab());
        const QColor zone = at(card(), {110, 110});
        QVERIFY2(contrast::ratio(colourOf(name), zone) >= 4.5, qPrintable(describe(zone)));
    }

    // A press on "CPY" copies the clip: "ACK" in yellow inside a yellow border for 1.5 s,
    // selected or not, then "CPY" in the accent at 0.8 inside the accent at 0.5 again.
    void copyMark_data() { addSelectionRows(); }
    void copyMark()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, selected);
        const QColor accent = selected ? kPink : kCyan;
        QVERIFY(showCard(selected ? 1.05 : 1));
        showClip(theme::textClip(QStringLiteral("copy me")), selected);
        settle(selected, false);
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *label = cardPart("cardCopyLabel");
        QCOMPARE(label->property("text").toString(), QStringLiteral("CPY"));
        // The border's pixel at the middle of the button's top edge, over the header's black.
        const QPointF border(button->width() / 2, 0.5 / card()->scale());
        const QColor idleBorder = at(button, border);

        const auto press = [&] { theme::pressAtCentre(m_shown->window(), button); };
        theme::holdCopyMarks();
        press();
        QVERIFY(card()->property("copied").toBool());
        QCOMPARE(label->property("text").toString(), QStringLiteral("ACK"));
        QCOMPARE(colourOf(label), kYellow);
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(button, border, kYellow, 4), qPrintable(m_shown->probe().message()));

        theme::verifyKitTimerEndsCopyMark(card(), press);
        QTRY_VERIFY(!card()->property("copied").toBool());
        QCOMPARE(label->property("text").toString(), QStringLiteral("CPY"));
        QVERIFY(closeColors(colourOf(label), withAlpha(accent, 0.9)));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(button, border, idleBorder, 2), qPrintable(m_shown->probe().message()));
        QVERIFY2(!closeTo(idleBorder, kYellow, 60), qPrintable(describe(idleBorder)));
    }

    // The 20-point grid in the accent at 0.08, probed in the content zone of an empty text clip:
    // columns at x = 0, 20, …, 240 but none on the right edge, rows down to y = 180 (under the
    // fade) but none at 190.
    void cardGrid_data() { theme::addSchemeRows(); }
    void cardGrid()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        showClip(theme::textClip(QString()));
        settle(false, false);
        const QColor zone = over(black(0.4), plate());
        const QColor line = over(black(0.4), over(withAlpha(kCyan, 0.08), plate()));
        for (const qreal x : {0.5, 20.5, 120.5, 240.5})
            QVERIFY2(probe(card(), {x, 70.5}, line), qPrintable(m_shown->probe().message()));
        for (const qreal x : {10.5, 230.5, 245.5, 249.5})
            QVERIFY2(probe(card(), {x, 70.5}, zone), qPrintable(m_shown->probe().message()));
        // The fade: black from 0 at y = 150 to 0.9 at the bottom, at the pixel's centre.
        const auto faded = [](const QColor &beneath, qreal y) { return over(black(0.9 * (y - 150) / 48), beneath); };
        QVERIFY2(probe(card(), {170.5, 180.5}, faded(line, 180.5)), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {170.5, 190.5}, faded(zone, 190.5)), qPrintable(m_shown->probe().message()));
    }

    // A picture 10 points high gets two scan bands, each darkening from clear at its top to black
    // at 0.25 at its bottom, and a bare strip of 2 points below them.
    void pictureBands()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        // As wide as the picture's area, so it is shown 10 high.
        showClip(theme::imageClip(QSize(202, 10)));
        const QColor colour(Qt::darkCyan);
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = cardPart("cardPicture")) && picture->isVisible() &&
                    picture->property("status").toInt() == 1);
        QCOMPARE(QSizeF(picture->width(), picture->height()), QSizeF(202, 10));
        QVERIFY(m_shown->probe().grab());
        for (int row = 0; row < 10; ++row) {
            const qreal alpha = row < 8 ? 0.25 * ((row % 4) + 0.5) / 4 : 0;
            QVERIFY2(probe(picture, {100.5, row + 0.5}, over(black(alpha), colour)),
                     qPrintable(m_shown->probe().message()));
        }
    }

    // The pills over the grey: "> ROOT_DIR" selected in a lighter pink on pink at 0.2 (over
    // black at 0.6) with a glow, "ROOT_DIR" idle in pink at 0.9, the folders upper-cased in cyan
    // at 0.6 on black at 0.6, the count as "[3]" only from one clip
    // on; a folder selected, "> WORK [3]" in full cyan; a drag over a folder draws its yellow
    // outline, never round "ROOT_DIR".
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showScene(R"(CyberpunkControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80)));
        QQuickItem *bar = item("bar");
        QQuickItem *all = nullptr, *work = nullptr, *empty = nullptr;
        QTRY_VERIFY((all = theme::folderPill(bar, std::nullopt)) && (work = theme::folderPill(bar, m_workId)) &&
                    (empty = theme::folderPill(bar, m_emptyId)));
        const auto name = [](QQuickItem *p) { return theme::item(p, QStringLiteral("folderPillName")); };
        const auto count = [](QQuickItem *p) { return theme::item(p, QStringLiteral("folderPillCount")); };
        const auto outline = [](QQuickItem *p) { return theme::item(p, QStringLiteral("folderPillDropOutline")); };
        const auto settled = [](QQuickItem *p, qreal selection) {
            return QTest::qWaitFor([&] { return p->property("selection").toReal() == selection; },
                                   kQuellboxTryTimeoutMs);
        };
        QVERIFY(settled(all, 1) && settled(work, 0));
        QVERIFY(m_shown->probe().grab());

        QCOMPARE(name(all)->property("text").toString(), QStringLiteral("> ROOT_DIR"));
        QCOMPARE(colourOf(name(all)), kSelectedPink);
        QVERIFY(!count(all)->isVisible());
        QCOMPARE(name(work)->property("text").toString(), QStringLiteral("WORK"));
        QVERIFY(closeColors(colourOf(name(work)), withAlpha(kCyan, 0.6)));
        QVERIFY(count(work)->isVisible());
        QCOMPARE(count(work)->property("text").toString(), QStringLiteral("[3]"));
        QCOMPARE(name(empty)->property("text").toString(), QStringLiteral("EMPTY"));
        QVERIFY(!count(empty)->isVisible());
        for (QQuickItem *p : {name(all), count(work)})
            QCOMPARE(QQmlProperty::read(p, QStringLiteral("font.family")).toString(), QStringLiteral("JetBrains Mono"));
        QCOMPARE(QQmlProperty::read(name(work), QStringLiteral("font.pixelSize")).toInt(), 12);
        QCOMPARE(QQmlProperty::read(count(work), QStringLiteral("font.pixelSize")).toInt(), 10);

        // Inside the border, left of the label: the ground over its own faint shadow (selected:
        // the glow at 0.5 of a ground at 0.2, over the black at 0.6) or the grey; on the border
        // itself the neon (at 0.3 unselected, over the black).
        const QPointF ground(7, all->height() / 2), border(0.5, all->height() / 2);
        QVERIFY2(probe(all, ground, stacked(kBackdrop, {black(0.6), withAlpha(kPink, 0.1), withAlpha(kPink, 0.2)}), 4),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(all, border, over(kPink, kBackdrop)), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(work, ground, over(black(0.6), kBackdrop)), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(work, border, over(withAlpha(kCyan, 0.3), over(black(0.6), kBackdrop))),
                 qPrintable(m_shown->probe().message()));

        m_state.setSelectedFolderId(m_workId);
        QVERIFY(settled(work, 1) && settled(all, 0));
        QVERIFY(m_shown->probe().grab());
        QCOMPARE(name(work)->property("text").toString(), QStringLiteral("> WORK"));
        QCOMPARE(colourOf(name(work)), kCyan);
        QCOMPARE(name(all)->property("text").toString(), QStringLiteral("ROOT_DIR"));
        QVERIFY(closeColors(colourOf(name(all)), withAlpha(kPink, 0.9)));
        QVERIFY2(probe(work, ground, stacked(kBackdrop, {black(0.6), withAlpha(kCyan, 0.1), withAlpha(kCyan, 0.2)}), 4),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(all, ground, over(black(0.6), kBackdrop)), qPrintable(m_shown->probe().message()));

        for (QQuickItem *p : {all, work, empty})
            QVERIFY(!outline(p)->isVisible());
        m_state.setDragTargetFolderId(m_emptyId);
        QTRY_VERIFY(outline(empty)->isVisible());
        QVERIFY(!outline(all)->isVisible() && !outline(work)->isVisible());
        QCOMPARE(outline(empty)->property("strokeWidth").toReal(), 2.0);
        QVERIFY(m_shown->probe().grab());
        // Centred on the edge: a whole pixel of yellow inside it, over the border.
        QVERIFY2(probe(empty, {empty->width() / 2, 0.5}, kYellow), qPrintable(m_shown->probe().message()));
        m_state.setDragTargetFolderId(std::nullopt);
        QTRY_VERIFY(!outline(empty)->isVisible());
    }

    // With no folders the row holds "ROOT_DIR" alone, without a count.
    void onlyRootWithoutFolders()
    {
        ONLY_WITHOUT_COMPOSITOR();
        const QList<FolderWithCount> before = m_state.folders();
        QQuickItem *all =
            showAllPillAlone(R"(CyberpunkControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80));
        QVERIFY(all);
        QVERIFY(!theme::item(all, QStringLiteral("folderPillCount"))->isVisible());
        QCOMPARE(theme::item(all, QStringLiteral("folderPillName"))->property("text").toString(),
                 QStringLiteral("> ROOT_DIR"));
        m_state.setFolders(before);
    }

    // A pill made for a folder that is not selected starts at its own look: on no frame does it
    // pass through the selected one.
    void aNewPillNeverLooksSelected()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showScene(R"(CyberpunkControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80)));
        QQuickItem *bar = item("bar");
        QTRY_VERIFY(theme::folderPill(bar, m_workId));
        qreal highest = 0;
        bool prompt = false;
        const auto record = [&] {
            for (QQuickItem *p : theme::visualChildren(bar, QStringLiteral("folderPill"))) {
                highest = std::max(highest, p->property("selection").toReal());
                prompt = prompt ||
                         theme::item(p, QStringLiteral("folderPillName"))->property("text").toString().startsWith('>');
            }
        };
        const QMetaObject::Connection recording =
            connect(m_shown->window(), &QQuickWindow::afterAnimating, this, record);
        const qint64 newId = 9999;
        QList<FolderWithCount> folders = m_state.folders();
        folders.append(theme::folderWithCount(newId, QStringLiteral("Fresh"), 1));
        m_state.setFolders(folders);
        QTRY_VERIFY(theme::folderPill(bar, newId));
        for (int frame = 0; frame < 10; ++frame)
            QVERIFY(theme::waitForFrame(m_shown->window()));
        disconnect(recording);
        record();
        QCOMPARE(highest, 0.0);
        QVERIFY(!prompt);
        m_state.setFolders(m_state.folders().mid(0, 2));
    }

    // The selected pill's glow shows whole above and below it, past the 36-point bar: as strong
    // there as beside it.
    void selectedPillGlowShowsWhole()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showScene(R"(CyberpunkControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80)));
        QQuickItem *bar = item("bar");
        QQuickItem *all = nullptr;
        QTRY_VERIFY((all = theme::folderPill(bar, std::nullopt)) && all->property("selection").toReal() == 1);
        QVERIFY(m_shown->probe().grab());
        QCOMPARE(bar->height(), 36.0);
        // Half a point past the bar's top and bottom edges.
        const qreal out = all->mapToItem(bar, QPointF()).y() + 0.5;
        QVERIFY2(out < 3, qPrintable(QString::number(out)));
        const QColor beside = at(all, {-out, all->height() / 2});
        QVERIFY2(beside.red() > beside.green() + 2, qPrintable(describe(beside)));
        for (const qreal y : {-out, all->height() + out}) {
            const QColor seen = at(all, {all->width() / 2, y});
            QVERIFY2(closeTo(seen, beside, 2), qPrintable(describe(seen) + " / " + describe(beside)));
        }
    }

    // The bar's boxes over the grey: the magnifier padded 8 on every side, "[+]" in green and the
    // gear in grey 36 × 36; each on black at 0.6 inside a 1-point border of its neon.
    void barControls_data() { theme::addSchemeRows(); }
    void barControls()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showScene(R"(CyberpunkControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 80)));
        QQuickItem *toggle = nullptr;
        QTRY_VERIFY((toggle = item("searchButton")));
        QQuickItem *plus = item("newFolderButton");
        QQuickItem *gear = item("settingsButton");
        QCOMPARE(QSizeF(toggle->width(), toggle->height()), QSizeF(34, 34));
        QCOMPARE(QSizeF(plus->width(), plus->height()), QSizeF(36, 36));
        QCOMPARE(QSizeF(gear->width(), gear->height()), QSizeF(36, 36));
        QCOMPARE(gear->mapToItem(item("bar"), QPointF()).x() - plus->mapToItem(item("bar"), QPointF(36, 0)).x(), 12.0);
        QCOMPARE(theme::item(plus, QStringLiteral("boxButtonGlyph"))->property("text").toString(),
                 QStringLiteral("[+]"));
        QCOMPARE(theme::item(toggle, QStringLiteral("boxButtonSymbol"))->property("symbol").toString(),
                 QStringLiteral("magnifyingglass"));
        QCOMPARE(theme::item(gear, QStringLiteral("boxButtonSymbol"))->property("symbol").toString(),
                 QStringLiteral("gearshape.fill"));
        QVERIFY(m_shown->probe().grab());
        const struct {
            QQuickItem *button;
            QColor neon;
        } boxes[] = {{toggle, kCyan}, {plus, kGreen}, {gear, kGrey}};
        for (const auto &box : boxes) {
            QCOMPARE(box.button->property("focusPolicy").toInt(), int(Qt::NoFocus));
            // The glow shows through the box's black.
            const QColor glowed = over(withAlpha(box.neon, 0.3), kBackdrop);
            QVERIFY2(probe(box.button, {0.5, 17}, box.neon), qPrintable(m_shown->probe().message()));
            QVERIFY2(probe(box.button, {3.5, 3.5}, over(black(0.6), glowed), 4),
                     qPrintable(m_shown->probe().message()));
        }
    }

    // The magnifier opens the 300-point box with the caret in its field, and again after
    // "[ABORT]" closed it.
    void searchBoxOpensWithTheCaret()
    {
        ONLY_WITHOUT_COMPOSITOR();
        theme::showPanel(kStrip);
        for (int opening = 0; opening < 2; ++opening) {
            QTRY_VERIFY(inPanel("searchButton") && inPanel("searchButton")->isEnabled());
            QQuickItem *input = theme::openSearchByClick(m_state);
            QVERIFY(input);
            QCOMPARE(inPanel("searchField")->width(), 300.0);
            QTRY_COMPARE(inPanel("searchGroup")->width(), 300.0);
            QCOMPARE(inPanel("searchLabel")->property("text").toString(), QStringLiteral("SYS.SEARCH_>"));
            QCOMPARE(colourOf(input), kCyan);
            QCOMPARE(QQmlProperty::read(input, QStringLiteral("font.pixelSize")).toInt(), 14);
            FakeInput::key(XK_a);
            QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("a"));
            QTRY_VERIFY(inPanel("searchClearButton")->isEnabled());
            theme::closeSearch(m_state, false, "searchClearButton", 4, kStrip);
        }
    }

    // The container alone in a clear window, 274 high: with a compositor the octagon's corners
    // are clear, the cyan outline runs along the diagonals and the plate is black at 0.85; without
    // one the plate is opaque black to its square corners.
    void container_data() { theme::addSchemeRows(); }
    void container()
    {
        applyScheme();
        QVERIFY(showScene(R"(CyberpunkThemeContainer { objectName: "container"; width: 400 })", QSize(400, 274), true));
        QQuickItem *container = item("container");
        QCOMPARE(container->height(), 274.0);
        const QList<QPointF> corners = {{2, 2}, {397, 2}, {2, 271}, {397, 271}};
        const QList<QPointF> diagonals = {{10, 10}, {389, 10}, {10, 263}, {389, 263}};
        const QColor middle = at(container, {210, 100});
        QVERIFY2(middle.green() < 40, qPrintable(describe(middle)));
        if (isCompositing()) {
            for (const QPointF &corner : corners)
                QVERIFY2(at(container, corner).alpha() == 0, qPrintable(describe(at(container, corner))));
            for (const QPointF &point : diagonals) {
                const QColor seen = at(container, point);
                QVERIFY2(seen.green() > 150 && seen.blue() > 150 && seen.red() < 40, qPrintable(describe(seen)));
            }
            QVERIFY2(middle.alpha() >= 217 && middle.alpha() < 255, qPrintable(describe(middle)));
        } else {
            for (const QPointF &corner : corners)
                QCOMPARE(at(container, corner).alpha(), 255);
            QCOMPARE(middle.alpha(), 255);
        }
        // The outline's inner half along the top edge, the plate 2 below it.
        const QColor top = at(container, {210, 0.5});
        QVERIFY2(top.green() > 150 && top.red() < 40, qPrintable(describe(top)));
    }

    // Scan bands 3 high from the top: a panel 300 high holds 100 of them, one 301 high also 100
    // and a bare row below the last. The outline, which covers the bottom row, is left out here.
    void containerBands_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("300") << 300;
        QTest::newRow("301") << 301;
    }
    void containerBands()
    {
        if (!isCompositing())
            QSKIP("opaque black without a compositor, where the bands do not show; run by the composited build");
        QFETCH(int, height);
        QVERIFY(showSceneOn("CyberpunkThemeContainer { objectName: \"container\"; width: 400; height: " +
                                QByteArray::number(height) + " }",
                            QSize(400, height), Qt::white));
        QQuickItem *container = item("container");
        theme::item(container, QStringLiteral("containerOutline"))->setVisible(false);
        QVERIFY(m_shown->probe().grab());
        // Between the grid's lines; each band darkens from clear to black at 0.15 at its foot.
        const QColor plate = over(black(0.85), Qt::white);
        const auto band = [&](qreal rowInBand) { return over(black(0.15 * (rowInBand + 0.5) / 3), plate); };
        for (int row = 291; row < 300; ++row)
            QVERIFY2(probe(container, {210.5, row + 0.5}, band(row % 3), 2), qPrintable(m_shown->probe().message()));
        if (height == 301)
            QVERIFY2(probe(container, {210.5, 300.5}, plate, 2), qPrintable(m_shown->probe().message()));
    }

    // The panel's own window, 274 high: with a compositor nothing shows beyond the chamfers and
    // the outline runs along them; without one the corners are opaque.
    void panelCorners()
    {
        theme::showPanel(kStrip);
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "CyberpunkThemeView", 274);
        QVERIFY(view);
        const qreal w = view->width(), h = view->height();
        for (const QPointF &corner : {QPointF(2, 2), QPointF(w - 3, 2), QPointF(2, h - 3), QPointF(w - 3, h - 3)}) {
            const QColor seen = probe.colourAt(view, corner);
            QVERIFY2(seen.alpha() == (isCompositing() ? 0 : 255), qPrintable(describe(seen)));
        }
        if (isCompositing()) {
            for (const QPointF &point :
                 {QPointF(10, 10), QPointF(w - 11, 10), QPointF(10, h - 11), QPointF(w - 11, h - 11)}) {
                const QColor seen = probe.colourAt(view, point);
                QVERIFY2(seen.green() > 150 && seen.red() < 40, qPrintable(describe(seen)));
            }
        }
    }
};

QTEST_MAIN(CyberpunkTest)
#include "tst_cyberpunk.moc"
