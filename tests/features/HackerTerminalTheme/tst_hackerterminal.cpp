// The Hacker Terminal family as the screen shows it (Xvfb, OpenGL), light and dark: its card and
// container drawn over fixed opaque backdrops and probed pixel by pixel, and the family in the
// pop-up panel, driven by real pointer and key input: the prompt-line search, the keys, the
// folder paths and their menus. Built twice, without and with a compositor; with one only what
// compositing changes runs again (the container's and the panel's corners).
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"

#include "core/AppNotifications.h"
#include "features/LookKit/ThemeGeometry.h"
#include "windows/WindowEffects.h"

#include <QPainter>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <X11/keysym.h>

#include <memory>

using namespace theme;

namespace {

// What the cards and the container are drawn over: a mid grey, so glows and cut corners show.
const QColor kBackdrop(96, 96, 96);

const QColor kMatrixGreen = QColor::fromRgbF(0, 1, 0.25f);
const QColor kDimGreen = QColor::fromRgbF(0, 0.65f, 0.15f);
const QColor kBrightWhite = QColor::fromRgbF(0.85f, 1, 0.85f);
const QColor kBlack = Qt::black;

const char *const kStrip = "HackerTerminalClipItem";

// The pill of the folder stored as `name` ("/ALL" for the all-folders pill).
QQuickItem *pillNamed(const QString &name)
{
    return theme::pillNamed(inPanel("HackerTerminalControlBarView"), name);
}

// The pill's selection has come to rest at `selection`.
bool pillAt(QQuickItem *pill, qreal selection)
{
    return QTest::qWaitFor([pill, selection] { return pill->property("selection").toReal() == selection; },
                           kQuellboxTryTimeoutMs);
}

// Counts the pixels of `item`'s box whose luma is above `threshold`.
int pixelsBrighterThan(const theme::PixelProbe &probe, QQuickItem *item, int threshold)
{
    int count = 0;
    for (int y = 0; y < int(item->height()); ++y) {
        for (int x = 0; x < int(item->width()); ++x)
            count += luma(probe.colourAt(item, QPointF(x + 0.5, y + 0.5))) > threshold ? 1 : 0;
    }
    return count;
}

} // namespace

class HackerTerminalTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    HackerTerminalTest() : FamilySceneTest(QStringLiteral("hackerterminal"), kBackdrop, kStrip, {400, 300}) {}

private:
    qint64 m_ideasId = 0;

    bool showCard()
    {
        return show(R"(HackerTerminalClipCard { objectName: "card"; x: 60; y: 50; width: 220; height: 198 })");
    }

    bool matches(QQuickItem *item, QPointF point, const QColor &expected, int tolerance = 6)
    {
        return m_shown->probe().matches(item, point, expected, tolerance);
    }

    // "Work" with 12 clips and "Ideas" with none, made once.
    void ensureFolders()
    {
        if (m_workId != 0)
            return;
        m_workId = theme::storeFolder(QStringLiteral("Work"), 1);
        m_ideasId = theme::storeFolder(QStringLiteral("Ideas"), 2);
        QList<ClipRecord> work;
        for (int i = 0; i < 12; ++i) {
            work.append(theme::textClip(QStringLiteral("work %1").arg(i)));
            work.back().folderId = m_workId;
        }
        m_clips = theme::storeOldestFirst(work) + m_clips;
        AppNotifications::shared().postClipboardDidChange();
        QTRY_COMPARE(m_state.folders().size(), 2);
    }

    // The pill's look has come to rest and the panel shows it.
    static bool pillSettled(QQuickItem *pill, theme::PixelProbe &probe) { return pillAtRest(pill) && probe.grab(); }

private slots:
    void initTestCase()
    {
        startFamily([] {
            return QList<ClipRecord>{theme::textClip(QStringLiteral("gamma grape")),
                                     theme::textClip(QStringLiteral("beta banana"), QStringLiteral("Mail")),
                                     theme::textClip(QStringLiteral("alpha apple"), QStringLiteral("Terminal"))};
        });
        QVERIFY(inPanel("HackerTerminalThemeView"));
    }

    // --- the card ---

    // Each state's look: the title row's ground (and at rest its crisp rule); the marker (and so the title) in the
    // accent, matrix green idle, near-white selected; the text dim green idle, matrix green selected; the frame's inner
    // half (0.5 px of dim green at 0.5 idle, 0.75 px of matrix green selected); the glow only round the selected card;
    // the scale 1, 1.01 under the pointer, 1.04 selected (also when hovered too).
    void cardLooks_data() { theme::addCardStateRows(1.01, 1.04); }
    void cardLooks()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QVERIFY(showCard());
        // From the other end, so that every value has to move.
        const ClipRecord clip = theme::textClip(QStringLiteral("ls -la ~ && echo done"), QStringLiteral("Terminal"));
        QVERIFY(showSettled(clip, !selected, !hovered));
        card()->setProperty("isSelected", selected);
        card()->setProperty("isHoveringCard", hovered);
        QVERIFY(cardAtRest(card(), selected, hovered));
        QCOMPARE(qRound(card()->scale() * 1000), qRound(scale * 1000));
        QVERIFY(m_shown->probe().grab());

        QQuickItem *row = cardPart("cardTitleRow");
        QCOMPARE(row->height(), 28.0);
        QVERIFY2(matches(row, {150, 4}, QColor::fromRgbF(0, 0.08f, 0)), qPrintable(m_shown->probe().message()));
        // At rest the rule under the title is one crisp row of dim green at 0.5 on the row's
        // ground, between the ground and the black below: a card drawn larger and shrunk back
        // to its size would smear it over two.
        if (!selected && !hovered) {
            const QColor ground = QColor::fromRgbF(0, 0.08f, 0);
            QVERIFY2(matches(row, {150, 26.5}, ground), qPrintable(m_shown->probe().message()));
            QVERIFY2(matches(row, {150, 27.5}, over(withAlpha(kDimGreen, 0.5), ground)),
                     qPrintable(m_shown->probe().message()));
            QVERIFY2(matches(row, {150, 28.5}, kBlack, 4), qPrintable(m_shown->probe().message()));
        }
        const QColor accent = selected ? kBrightWhite : kMatrixGreen;
        QQuickItem *marker = cardPart("cardMarker");
        QCOMPARE(QSizeF(marker->width(), marker->height()), QSizeF(6, 12));
        QVERIFY2(matches(marker, {3, 6}, accent), qPrintable(m_shown->probe().message()));
        QQuickItem *title = cardPart("cardTitle");
        QVERIFY(closeColors(title->property("color").value<QColor>(), accent));
        QVERIFY(pixelsLike(m_shown->probe(), title, accent, 30) > 3);
        if (!selected)
            QCOMPARE(pixelsLike(m_shown->probe(), title, kBrightWhite, 60), 0);

        QQuickItem *text = cardPart("cardText");
        const QColor textColour = selected ? kMatrixGreen : kDimGreen;
        QVERIFY(closeColors(text->property("color").value<QColor>(), textColour));
        QVERIFY(pixelsLike(m_shown->probe(), text, textColour, 30) > 5);
        if (!selected)
            QCOMPARE(pixelsLike(m_shown->probe(), text, kMatrixGreen, 30), 0);

        QCOMPARE(cardPart("cardGlow")->isVisible(), selected);
        const QColor beside = m_shown->probe().colourAt(card(), {-3, 100});
        if (selected)
            QVERIFY2(beside.green() > kBackdrop.green() + 15 && beside.red() <= kBackdrop.red(),
                     qPrintable(describe(beside)));
        else
            QVERIFY2(theme::closeTo(beside, kBackdrop, 2), qPrintable(describe(beside)));

        // The frame's inner half on the card's left edge, probed at scale 1 so the edge lies on a
        // pixel's edge: the width it shows, summed over the pixels inside the edge, is half the
        // stroke's, 0.5 px of dim green at 0.5 idle, 0.75 px of matrix green selected.
        QQuickItem *frame = cardPart("cardFrame");
        QCOMPARE(frame->property("strokeWidth").toReal(), selected ? 1.5 : 1.0);
        card()->setScale(1);
        QVERIFY(m_shown->probe().grab());
        const QColor stroke = selected ? kMatrixGreen : withAlpha(kDimGreen, 0.5);
        qreal shownWidth = 0;
        for (int x = 0; x < 3; ++x)
            shownWidth +=
                m_shown->probe().colourAt(card(), {x + 0.5, 100}).green() / (stroke.green() * stroke.alphaF());
        QVERIFY2(std::abs(shownWidth - (selected ? 0.75 : 0.5)) < 0.12, qPrintable(QString::number(shownWidth)));
        QVERIFY2(matches(card(), {2.5, 100}, kBlack, 4), qPrintable(m_shown->probe().message()));
    }

    // The title: the accent's "> " and the source name upper-cased ("TEXT" without a source),
    // JetBrains Mono 11 bold with tracking 1.5, one line; the icon only when it decodes, nothing
    // in its slot otherwise; the copy key keeps its place at the trailing end.
    void cardTitle_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("icon");

        ClipRecord withIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("terminal"));
        withIcon.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64), Qt::white).toBase64());
        ClipRecord badIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        badIcon.sourceIcon = QStringLiteral("not base64!");
        ClipRecord notImage = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
        QTest::newRow("no source") << theme::textClip(QStringLiteral("a")) << QStringLiteral("> TEXT") << false;
        QTest::newRow("lower-case source, icon") << withIcon << QStringLiteral("> TERMINAL") << true;
        QTest::newRow("not base64") << badIcon << QStringLiteral("> TERMINAL") << false;
        QTest::newRow("not an image") << notImage << QStringLiteral("> TERMINAL") << false;
        QTest::newRow("sharp s") << theme::textClip(QStringLiteral("a"), QStringLiteral("straße"))
                                 << QStringLiteral("> STRASSE") << false;
        QTest::newRow("long name") << theme::textClip(QStringLiteral("a"),
                                                      QStringLiteral("An Application With A Long Name"))
                                   << QStringLiteral("> AN APPLICATION WITH A LONG NAME") << false;
    }
    void cardTitle()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, title);
        QFETCH(bool, icon);
        QVERIFY(showCard());
        QVERIFY(showSettled(clip));
        QQuickItem *label = cardPart("cardTitle");
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(label->property("text").toString(), title);
        const QFont font = label->property("font").value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("JetBrains Mono"));
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.weight(), QFont::Bold);
        QCOMPARE(font.letterSpacing(), 1.5);
        QCOMPARE(label->property("lineCount").toInt(), 1);
        QCOMPARE(label->property("truncated").toBool(), title.size() > 20);
        QCOMPARE(cardPart("cardSourceIcon")->isVisible(), icon);
        // Marker 6 wide from 8, then 6 apart.
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), icon ? 8.0 + 6 + 6 + 13 + 6 : 8.0 + 6 + 6);
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)).x(), 220.0 - 8);
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // The icon is multiplied by the accent: its white turns matrix green (near-white on the
    // selected card), its black stays black.
    void iconIsMultipliedByTheAccent_data() { addSelectionRows(); }
    void iconIsMultipliedByTheAccent()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, selected);
        QVERIFY(showCard());
        ClipRecord clip = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        clip.sourceIcon = QString::fromLatin1(halfWhitePng(QSize(64, 64), Qt::black).toBase64());
        QVERIFY(showSettled(clip, selected));
        card()->setScale(1);
        QVERIFY(m_shown->probe().grab());
        QQuickItem *icon = cardPart("cardSourceIcon");
        QCOMPARE(QSizeF(icon->width(), icon->height()), QSizeF(13, 13));
        QVERIFY2(matches(icon, {2.5, 6.5}, selected ? kBrightWhite : kMatrixGreen, 10),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(matches(icon, {10.5, 6.5}, kBlack, 10), qPrintable(m_shown->probe().message()));
    }

    // The text: the first 300 characters in JetBrains Mono 12 (colour emoji after it), inset 10;
    // no line cut through under the fade.
    void cardText()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QVERIFY(showSettled(longTextClip()));
        QQuickItem *shown = cardPart("cardText");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->property("text").toString(), QString(300, QLatin1Char('a')));
        const QFont font = shown->property("font").value<QFont>();
        QCOMPARE(font.families(), (QStringList{QStringLiteral("JetBrains Mono"), QStringLiteral("Noto Color Emoji")}));
        QCOMPARE(font.pixelSize(), 12);
        QCOMPARE(font.weight(), QFont::Normal);
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(10, 28 + 10));
        QCOMPARE(shown->width(), 220.0 - 20);
        QCOMPARE(shown->mapToItem(card(), QPointF(0, shown->height())).y(), 198.0 - 10);
        // Whole lines only, the last ending in "…" as the text goes on.
        QVERIFY(shown->property("truncated").toBool());
        QVERIFY(shown->property("shownHeight").toReal() <= shown->height());

        // Content that is not UTF-8, with no preview: no text, the badge and fade still there.
        ClipRecord broken = theme::textClip(QStringLiteral("x"));
        broken.content = QByteArray("\xff\xfe\xfd", 3);
        broken.textPreview.reset();
        QVERIFY(showSettled(broken));
        QCOMPARE(shown->property("text").toString(), QString());
        QVERIFY(cardPart("cardBadge")->isVisible());
        QVERIFY(cardPart("cardFade")->isVisible());
    }

    // The badge, "[" and the count with its suffix and "]", 9 bold dim green, 8 in from the
    // bottom-leading corner, over the fade.
    void badges_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("badge");

        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024);
        QTest::newRow("12 KB image") << image << QStringLiteral("[12KB]");
        ClipRecord text = theme::textClip(QString(340, QLatin1Char('x')));
        text.characterCount = 340;
        QTest::newRow("340 characters") << text << QStringLiteral("[340B]");
        QTest::newRow("3 files") << threeFilesClip() << QStringLiteral("[3 files]");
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
        QVERIFY(closeColors(shown->property("color").value<QColor>(), kDimGreen));
        const QFont font = shown->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 9);
        QCOMPARE(font.weight(), QFont::Bold);
        QCOMPARE(shown->mapToItem(card(), QPointF(0, shown->height())), QPointF(8, 198 - 8));
        QQuickItem *fade = cardPart("cardFade");
        QCOMPARE(fade->height(), 44.0);
        QCOMPARE(fade->mapToItem(card(), QPointF(0, fade->height())).y(), 198.0);
        // Under the fade the black body stays black at the foot.
        QVERIFY2(matches(card(), {110, 196.5}, kBlack), qPrintable(m_shown->probe().message()));
    }

    // A picture: multiplied by (0.7, 1, 0.7), so white shows pale green, under dark bands 4
    // high, 25 on a 100-high picture, darkest at each band's top; "[BINARY_STREAM]" while there
    // is none.
    void pictureIsTintedUnderScanLines()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        showClip(missingImageClip());
        QQuickItem *placeholder = nullptr;
        QTRY_VERIFY((placeholder = cardPart("cardImagePlaceholder")) && placeholder->isVisible());
        QCOMPARE(placeholder->property("text").toString(), QStringLiteral("[BINARY_STREAM]"));
        QVERIFY(closeColors(placeholder->property("color").value<QColor>(), kDimGreen));
        QCOMPARE(QQmlProperty::read(placeholder, QStringLiteral("font.weight")).toInt(), int(QFont::Medium));

        // 200 × 100 fills the 200 points between the paddings.
        ClipRecord white = theme::imageClip(QSize(200, 100));
        white.content = theme::pngBytes(QSize(200, 100), Qt::white);
        showClip(white);
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = cardPart("cardPicture")) && picture->property("status").toInt() == 1 /* Image.Ready */);
        QCOMPARE(cardPart("cardImage")->property("padding").toReal(), 10.0);
        QQuickItem *bands = cardPart("cardPictureScanLines");
        QCOMPARE(QSizeF(bands->width(), bands->height()), QSizeF(200, 100));
        QCOMPARE(bands->property("rowSpacing").toReal(), 4.0);
        QCOMPARE(ThemeGeometry::bandCount(bands->height(), bands->property("rowSpacing").toReal()), 25);
        QVERIFY(m_shown->probe().grab());
        // Down two bands: the brightest row nearly the pale green the white becomes (black over
        // it keeps the channels' ratio), the darkest under black at nearly 0.2.
        QColor brightest(Qt::black), darkest(Qt::white);
        for (int y = 8; y < 16; ++y) {
            const QColor seen = m_shown->probe().colourAt(bands, {100, y + 0.5});
            brightest = seen.green() > brightest.green() ? seen : brightest;
            darkest = seen.green() < darkest.green() ? seen : darkest;
        }
        QVERIFY2(brightest.green() >= 235, qPrintable(describe(brightest)));
        QVERIFY2(std::abs(brightest.red() - qRound(0.7 * brightest.green())) <= 4 &&
                     brightest.blue() == brightest.red(),
                 qPrintable(describe(brightest)));
        QVERIFY2(darkest.green() < brightest.green() - 25 && darkest.green() > 255 * 0.8 - 12,
                 qPrintable(describe(darkest)));
    }

    // "OK" in matrix green while the clip is marked copied, then "CP" in dim green, text and
    // frame alike.
    void copyMark()
    {
        ONLY_WITHOUT_COMPOSITOR();
        theme::holdCopyMarks();
        QVERIFY(showCard());
        QVERIFY(showSettled(theme::textClip(QStringLiteral("copy me"))));
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *label = cardPart("cardCopyLabel");
        QQuickItem *frame = cardPart("cardCopyFrame");
        // The label and the frame in one colour; black inside the frame beside the label.
        const auto looksLike = [&](const QString &text, const QColor &colour) {
            return label->property("text").toString() == text &&
                   closeColors(label->property("color").value<QColor>(), colour) &&
                   closeColors(frame->property("strokeColor").value<QColor>(), colour) && m_shown->probe().grab() &&
                   pixelsLike(m_shown->probe(), label, colour, 30) > 3 &&
                   matches(button, {2, button->height() / 2}, kBlack, 8);
        };
        QVERIFY2(looksLike(QStringLiteral("CP"), kDimGreen), qPrintable(m_shown->probe().message()));
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 10);

        const auto press = [&] { theme::pressAtCentre(m_shown->window(), button); };
        press();
        QVERIFY(card()->property("copied").toBool());
        QVERIFY2(looksLike(QStringLiteral("OK"), kMatrixGreen), qPrintable(m_shown->probe().message()));
        theme::verifyKitTimerEndsCopyMark(card(), press);
        QTRY_VERIFY(!card()->property("copied").toBool());
        QVERIFY2(looksLike(QStringLiteral("CP"), kDimGreen), qPrintable(m_shown->probe().message()));
    }

    // The card is black in either scheme, so file names take the dark scheme's light label
    // colours in both.
    void filesAreLightInEitherScheme_data() { theme::addSchemeRows(); }
    void filesAreLightInEitherScheme()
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
            QVERIFY(closeColors(name->property("color").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.85f)));
            // Light type (its edges coloured by the subpixel antialiasing).
            QVERIFY2(pixelsBrighterThan(m_shown->probe(), name, 150) > 5, qPrintable(m_shown->probe().save()));
        }
    }

    // Scan-line bands 3 high behind the whole card: 66 at its height of 198.
    void cardScanLines()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        QQuickItem *bands = cardPart("cardScanLines");
        QCOMPARE(QSizeF(bands->width(), bands->height()), QSizeF(220, 198));
        QCOMPARE(bands->property("rowSpacing").toReal(), 3.0);
        QVERIFY(closeColors(bands->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.12f)));
        QCOMPARE(ThemeGeometry::bandCount(bands->height(), 3), 66);
        // Behind the title row and the content.
        QQuickItem *row = cardPart("cardTitleRow");
        QVERIFY(bands->parentItem() == row->parentItem() && bands->z() <= row->z());
        const QList<QQuickItem *> order = bands->parentItem()->childItems();
        QVERIFY(order.indexOf(bands) < order.indexOf(row));
    }

    // --- the container ---

    // Two containers, 640 and 641 wide: 268 tall with 89 scan-line bands; raster lines every 4,
    // 160 and 161 of them; the glow brighter at the bottom centre than at a bottom corner. With
    // a compositor only the green halo shows beyond the radius-8 corner; without one the panel
    // is square and casts none.
    void container_data() { theme::addSchemeRows(); }
    void container()
    {
        applyScheme();
        QVERIFY(show(R"(
            HackerTerminalThemeContainer { objectName: "narrow"; x: 30; y: 40; width: 640 }
            HackerTerminalThemeContainer { objectName: "wide"; x: 30; y: 360; width: 641 })",
                     700, 680));
        QQuickItem *narrow = theme::item(m_shown->window(), QStringLiteral("narrow"));
        QQuickItem *wide = theme::item(m_shown->window(), QStringLiteral("wide"));
        QCOMPARE(narrow->height(), 268.0);
        QQuickItem *bands = partOf(narrow, "containerScanLines");
        QCOMPARE(bands->height(), 268.0);
        QCOMPARE(bands->property("rowSpacing").toReal(), 3.0);
        QCOMPARE(ThemeGeometry::bandCount(bands->height(), 3), 89);
        for (QQuickItem *container : {narrow, wide}) {
            QQuickItem *raster = partOf(container, "containerRaster");
            QCOMPARE(raster->property("lineWidth").toReal(), 0.5);
            QCOMPARE(raster->property("rowSpacing").toReal(), 0.0);
            QVERIFY(closeColors(raster->property("color").value<QColor>(), withAlpha(kMatrixGreen, 0.025)));
            const QList<QLineF> lines = ThemeGeometry::gridLines(QSizeF(raster->width(), raster->height()),
                                                                 raster->property("columnSpacing").toReal(), 0);
            QCOMPARE(lines.size(), container == narrow ? 160 : 161);
            QCOMPARE(lines.back(), QLineF(container == narrow ? 636 : 640, 0, container == narrow ? 636 : 640, 268));
        }

        // Same row, same place in its band: the middle of the foot against near a corner.
        const QColor centre = m_shown->probe().colourAt(narrow, {320.5, 262.5});
        const QColor side = m_shown->probe().colourAt(narrow, {40.5, 262.5});
        QVERIFY2(centre.green() > side.green() + 8, qPrintable(describe(centre) + QLatin1Char(' ') + describe(side)));
        QVERIFY2(centre.red() < 4 && centre.green() > 12, qPrintable(describe(centre)));
        // Far from the foot the screen is black.
        QVERIFY2(luma(m_shown->probe().colourAt(narrow, {40.5, 20.5})) < 4,
                 qPrintable(describe(m_shown->probe().colourAt(narrow, {40.5, 20.5}))));

        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        QCOMPARE(partOf(narrow, "containerShadow")->isVisible(), compositing);
        for (const char *name : {"containerScreen", "containerRim"})
            QCOMPARE(partOf(narrow, name)->property("radius").toReal(), compositing ? 8.0 : 0.0);
        // Just inside the corner: past the curve the backdrop and the halo; without a
        // compositor the black screen under the rim.
        const QColor corner = m_shown->probe().colourAt(narrow, {1.5, 1.5});
        if (compositing)
            QVERIFY2(corner.green() > corner.red() + 4 && corner.red() > 40, qPrintable(describe(corner)));
        else
            QVERIFY2(corner.red() < 4 && corner.blue() < 8, qPrintable(describe(corner)));
        // Beside the panel: the halo with a compositor, the bare backdrop without.
        const QColor beside = m_shown->probe().colourAt(narrow, {320, -4});
        if (compositing)
            QVERIFY2(beside.green() > kBackdrop.green() + 8, qPrintable(describe(beside)));
        else
            QVERIFY2(theme::closeTo(beside, kBackdrop, 2), qPrintable(describe(beside)));
        // The rim straddles the edge: green at 0.5 over the screen just inside it.
        const QColor rim = m_shown->probe().colourAt(narrow, {320.5, 0.5});
        QVERIFY2(rim.green() > 80 && rim.red() < 10, qPrintable(describe(rim)));
    }

    // --- the panel ---

    // The bar is 30 high; "$_" opens the 280-point prompt row with the caret in its field and no
    // prompt text; typing filters; "^C" or Escape close it, empty the query, and "$_" returns.
    void promptRowOpensAndCloses_data()
    {
        addSearchCloseRows("^C");
    }
    void promptRowOpensAndCloses()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, escape);
        showPanelFromRest();
        QQuickItem *bar = inPanel("HackerTerminalControlBarView");
        QCOMPARE(bar->height(), 30.0);
        QQuickItem *key = inPanel("searchButton");
        QCOMPARE(partOf(key, "searchButtonLabel")->property("text").toString(), QStringLiteral("$_"));
        QVERIFY(key->height() <= 30);
        click(key);
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QCOMPARE(input->property("text").toString(), QString());
        QVERIFY(closeColors(input->property("color").value<QColor>(), kMatrixGreen));
        QCOMPARE(inPanel("searchPromptSign")->property("text").toString(), QStringLiteral("$"));
        QCOMPARE(inPanel("searchClearLabel")->property("text").toString(), QStringLiteral("^C"));
        QVERIFY(closeColors(inPanel("searchClearLabel")->property("color").value<QColor>(),
                            QColor::fromRgbF(1, 0.25f, 0.25f)));
        QCOMPARE(inPanel("searchField")->width(), 280.0);
        QVERIFY(inPanel("searchField")->height() <= 30);
        QTRY_COMPARE(inPanel("searchGroup")->width(), 280.0);

        FakeInput::key(XK_g);
        FakeInput::key(XK_r);
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("gr"));
        QTRY_COMPARE(m_state.clips().size(), 1);
        theme::closeSearch(m_state, escape, "searchClearButton", m_clips.size(), kStrip);
        QTRY_COMPARE(inPanel("searchGroup")->width(), inPanel("searchButton")->width());
    }

    // With no folders the row holds only "/ALL", selected: the ">" mark, matrix green on the
    // dark green ground.
    void withoutFoldersOnlyAll()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(m_state.folders().isEmpty());
        showPanelFromRest();
        QQuickItem *all = nullptr;
        QTRY_VERIFY((all = pillNamed(QStringLiteral("/ALL"))));
        QCOMPARE(pillsOf(inPanel("HackerTerminalControlBarView")).size(), 1);
        QCOMPARE(partOf(all, "folderPillName")->property("text").toString(), QStringLiteral("/ALL"));
        QVERIFY(lookOf(all)->isSelected());
        QVERIFY(partOf(all, "folderPillMark")->isVisible());
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());
        theme::PixelProbe probe(panel());
        QVERIFY(pillSettled(all, probe));
        QVERIFY(closeColors(partOf(all, "folderPillName")->property("color").value<QColor>(), kMatrixGreen));
        QVERIFY2(probe.matches(all, {3, all->height() / 2}, QColor::fromRgbF(0, 0.12f, 0), 6),
                 qPrintable(probe.message()));
        QVERIFY(pixelsLike(probe, partOf(all, "folderPillMark"), kMatrixGreen, 40) > 2);
    }

    // Folders show as "/" and the name upper-cased, the count "(n)" only from one clip
    // on, in dim green until chosen; a press selects with the 150 ms ease and leaves the
    // keyboard with the strip. The pills are 8 apart and fit the bar, glow included.
    void pillsShowPathsAndCounts()
    {
        ONLY_WITHOUT_COMPOSITOR();
        ensureFolders();
        showPanelFromRest();
        QQuickItem *work = nullptr;
        QQuickItem *ideas = nullptr;
        QTRY_VERIFY((work = pillNamed(QStringLiteral("Work"))) && (ideas = pillNamed(QStringLiteral("Ideas"))));
        QQuickItem *all = pillNamed(QStringLiteral("/ALL"));
        QCOMPARE(partOf(work, "folderPillName")->property("text").toString(), QStringLiteral("/WORK"));
        QCOMPARE(partOf(ideas, "folderPillName")->property("text").toString(), QStringLiteral("/IDEAS"));
        QQuickItem *count = partOf(work, "folderPillCount");
        QVERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), QStringLiteral("(12)"));
        QCOMPARE(count->opacity(), 1.0);
        QVERIFY(!partOf(ideas, "folderPillCount")->isVisible());
        QVERIFY(!partOf(work, "folderPillMark")->isVisible());
        QVERIFY(closeColors(partOf(work, "folderPillName")->property("color").value<QColor>(), kDimGreen));
        QCOMPARE(work->mapToScene(QPointF()).x() - all->mapToScene(QPointF(all->width(), 0)).x(), 8.0);
        QQuickItem *bar = inPanel("HackerTerminalControlBarView");
        // The glow reaches 3 past the pill (blur 4 less the shadow's inset).
        for (QQuickItem *pill : {all, work, ideas})
            QVERIFY2(pill->height() + 2 * 3 <= bar->height(), qPrintable(QString::number(pill->height())));

        click(work);
        QTRY_VERIFY(m_state.selectedFolderId() == m_workId);
        QCOMPARE(work->property("selectionDuration").toInt(), 150);
        theme::PixelProbe probe(panel());
        QVERIFY(pillSettled(work, probe));
        QVERIFY(pillAt(all, 0));
        QCOMPARE(panel()->activeFocusItem(), list());
        QVERIFY(partOf(work, "folderPillMark")->isVisible());
        QVERIFY(!partOf(all, "folderPillMark")->isVisible());
        QVERIFY(closeColors(partOf(work, "folderPillName")->property("color").value<QColor>(), kMatrixGreen));
        QTRY_COMPARE(m_state.clips().size(), 12);
        click(all);
        QTRY_VERIFY(!m_state.selectedFolderId());
        QCOMPARE(panel()->activeFocusItem(), list());
    }

    // The frame by selection × drop target: dim green at 0.35 (1), matrix green at 0.8 when
    // selected (2 under a drag), full matrix green 2 wide under a drag; "/ALL" is never the
    // target. Only the selected pill has the ground and the glow.
    void pillStrokes_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("target");
        QTest::addColumn<QColor>("stroke");
        QTest::addColumn<qreal>("width");
        QTest::newRow("idle") << false << false << withAlpha(kDimGreen, 0.35) << 1.0;
        QTest::newRow("selected") << true << false << withAlpha(kMatrixGreen, 0.8) << 1.0;
        QTest::newRow("selected target") << true << true << withAlpha(kMatrixGreen, 0.8) << 2.0;
        QTest::newRow("target") << false << true << kMatrixGreen << 2.0;
    }
    void pillStrokes()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, selected);
        QFETCH(bool, target);
        QFETCH(QColor, stroke);
        QFETCH(qreal, width);
        ensureFolders();
        showPanelFromRest();
        QQuickItem *ideas = nullptr;
        QTRY_VERIFY((ideas = pillNamed(QStringLiteral("Ideas"))));
        QQuickItem *all = pillNamed(QStringLiteral("/ALL"));
        if (selected)
            m_state.setSelectedFolderId(m_ideasId);
        behaviourOf(all)->setDropTargeted(target);
        behaviourOf(ideas)->setDropTargeted(target);
        QTRY_COMPARE(lookOf(ideas)->isDropTarget(), target);
        QVERIFY(!lookOf(all)->isDropTarget());
        theme::PixelProbe probe(panel());
        QVERIFY(pillSettled(ideas, probe));
        QVERIFY(pillAt(all, selected ? 0 : 1));

        QQuickItem *frame = partOf(ideas, "folderPillFrameStroke");
        QVERIFY2(closeColors(frame->property("strokeColor").value<QColor>(), stroke),
                 qPrintable(describe(frame->property("strokeColor").value<QColor>())));
        QCOMPARE(frame->property("strokeWidth").toReal(), width);
        QCOMPARE(frame->property("radius").toReal(), 2.0);
        // "/ALL" keeps its own look: hairline, selected only while no folder is.
        QQuickItem *allFrame = partOf(all, "folderPillFrameStroke");
        QCOMPARE(allFrame->property("strokeWidth").toReal(), 1.0);
        QVERIFY(closeColors(allFrame->property("strokeColor").value<QColor>(),
                            selected ? withAlpha(kDimGreen, 0.35) : withAlpha(kMatrixGreen, 0.8)));

        QCOMPARE(partOf(ideas, "folderPillGlow")->isVisible(), selected);
        const QColor ground = probe.colourAt(ideas, {4, ideas->height() / 2});
        if (selected)
            QVERIFY2(theme::closeTo(ground, QColor::fromRgbF(0, 0.12f, 0), 6), qPrintable(describe(ground)));
        else
            QVERIFY2(ground.green() < 20, qPrintable(describe(ground)));
        behaviourOf(ideas)->setDropTargeted(false);
        behaviourOf(all)->setDropTargeted(false);
    }

    // Rename from the "/WORK" pill's menu starts from the stored "Work", and confirming it
    // unchanged keeps "Work"; Delete names "Work".
    void menusUseTheStoredName()
    {
        ONLY_WITHOUT_COMPOSITOR();
        ensureFolders();
        showPanelFromRest();
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = pillNamed(QStringLiteral("Work"))));
        theme::renameUnchanged(m_state, work, m_workId, QStringLiteral("Work"));
        QTRY_COMPARE(partOf(pillNamed(QStringLiteral("Work")), "folderPillName")->property("text").toString(),
                     QStringLiteral("/WORK"));

        QTRY_VERIFY((work = pillNamed(QStringLiteral("Work"))));
        QVERIFY(theme::chooseFromMenu(work, QStringLiteral("Delete")));
        QTRY_VERIFY(m_state.showFolderDelete());
        QCOMPARE(m_state.folderToDeleteName(), QStringLiteral("Work"));
        QCOMPARE(m_state.folderToDeleteId(), std::optional<qint64>(m_workId));
        FakeInput::key(XK_Escape);
        QTRY_VERIFY(!m_state.showFolderDelete());
        QCOMPARE(storedFolderName(m_workId), QStringLiteral("Work"));
    }

    // The keys "[+]" and "[CFG]"; keys and pills take no focus and show the pointing hand, as
    // does the card's copy key (what the keys do is the conformance test's).
    void keysAndPointer()
    {
        ONLY_WITHOUT_COMPOSITOR();
        ensureFolders();
        showPanelFromRest();
        QCOMPARE(partOf(inPanel("newFolderButton"), "newFolderButtonLabel")->property("text").toString(),
                 QStringLiteral("[+]"));
        QCOMPARE(partOf(inPanel("settingsButton"), "settingsButtonLabel")->property("text").toString(),
                 QStringLiteral("[CFG]"));
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton", "allFolderPill"})
            QCOMPARE(inPanel(name)->property("focusPolicy").toInt(), int(Qt::NoFocus));
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = theme::cellAt(list(), 0)));
        QVERIFY(cursorOver(partOf(cell, "cardCopyButton"), Qt::PointingHandCursor));
        QVERIFY(cursorOver(partOf(cell, "cardBody"), Qt::ArrowCursor));
        QVERIFY(cursorOver(pillNamed(QStringLiteral("Work")), Qt::PointingHandCursor));
        QVERIFY(cursorOver(inPanel("settingsButton"), Qt::PointingHandCursor));
        QVERIFY(cursorOver(inPanel("searchButton"), Qt::PointingHandCursor));
        QVERIFY(cursorOver(inPanel("newFolderButton"), Qt::PointingHandCursor));
    }

    // The panel's own window: with a compositor its corner beyond the radius-8 outline lets the
    // desktop through (only the faint halo is there); without one it is opaque to the corner.
    void panelCorner()
    {
        showPanelFromRest();
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "HackerTerminalThemeView", 268);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {0.5, 0.5});
        const QColor middle = probe.colourAt(view, {view->width() / 2, 134});
        QCOMPARE(middle.alpha(), 255);
        if (WindowEffects::shared().isCompositing())
            QVERIFY2(corner.alpha() < 80, qPrintable(describe(corner)));
        else
            QCOMPARE(corner.alpha(), 255);
    }
};

QTEST_MAIN(HackerTerminalTest)
#include "tst_hackerterminal.moc"
