// The Pixel Art family as the screen shows it (Xvfb, OpenGL): the stair outline as numbers, its
// card, bar and container drawn over fixed opaque backdrops and probed pixel by pixel, and the
// family in the pop-up panel, driven by real pointer and key input. Built twice, without and
// with a compositor; with one only what compositing changes runs again (the container and the
// panel's corners).
#include "common/FamilyFixtures.h"
#include "common/FamilySceneTest.h"

#include "core/AppColorIndex.h"
#include "features/LookKit/SystemColors.h"
#include "features/PixelArtTheme/PixelCornerShape.h"
#include "features/ThemeShared/FolderPillBehaviorBase.h"
#include "features/ThemeShared/FolderPillViewModel.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/WindowEffects.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <X11/keysym.h>

#include <memory>

using namespace theme;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey = QColor::fromRgbF(0.9f, 0.9f, 0.9f);
const QColor kGreen = QColor::fromRgbF(0.2f, 0.8f, 0.2f);
const QColor kCream = QColor::fromRgbF(0.95f, 0.95f, 0.9f);
// What the container is drawn over: a mid grey, unlike anything the panel draws.
const QColor kDesktop(96, 96, 96);

const char *const kStrip = "PixelArtClipItem";

// A picture of `size` whose pixels alternate between red and blue, like a chessboard.
QByteArray checkerPng(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::blue) : QColor(Qt::red));
    }
    return pngOf(image);
}

} // namespace

class PixelArtTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    PixelArtTest() : FamilySceneTest(QStringLiteral("pixelart"), kWhite, kStrip) {}

private:
    // The card alone at (60, 50) on white.
    bool showCard()
    {
        return show(R"(PixelArtClipCard { objectName: "card"; x: 60; y: 50; width: 220; height: 198 })", 400, 320);
    }

private slots:
    void initTestCase()
    {
        // Work holds seven.
        QList<ClipRecord> moreInWork;
        for (int i = 0; i < 4; ++i)
            moreInWork.append(theme::textClip(QStringLiteral("work %1").arg(i), QStringLiteral("Mail")));
        startPillFamily("PixelArtThemeView", QStringLiteral("Notes"), moreInWork);
    }

    // The stair outline: 20 points clockwise from (2p, 0), from the origin whatever the box's
    // own, and as computed for a box too small for its stairs.
    void cornerShapePoints()
    {
        const QList<QPointF> expected{{8, 0},   {92, 0},  {92, 4},  {96, 4},  {96, 8}, {100, 8}, {100, 52},
                                      {96, 52}, {96, 56}, {92, 56}, {92, 60}, {8, 60}, {8, 56},  {4, 56},
                                      {4, 52},  {0, 52},  {0, 8},   {4, 8},   {4, 4},  {8, 4}};
        QCOMPARE(PixelCornerShape::points(100, 60, 4), expected);
        QCOMPARE(PixelCornerShape::points(QRectF(10, 10, 100, 60), 4), expected);
        const QVariantList forQml = PixelCornerShape::outline(100, 60, 4);
        QCOMPARE(forQml.size(), 20);
        QCOMPARE(forQml.first().toPointF(), QPointF(8, 0));
        QCOMPARE(forQml.last().toPointF(), QPointF(8, 4));

        // 10 × 6: the stairs cross, nothing clamped.
        const QList<QPointF> narrow = PixelCornerShape::points(10, 6, 4);
        QCOMPARE(narrow.size(), 20);
        QCOMPARE(narrow.mid(0, 6), (QList<QPointF>{{8, 0}, {2, 0}, {2, 4}, {6, 4}, {6, 8}, {10, 8}}));
        QCOMPARE(narrow.at(6), QPointF(10, -2));
        // A step of 0 is the plain rectangle.
        for (const QPointF &point : PixelCornerShape::points(30, 20, 0))
            QVERIFY((point.x() == 0 || point.x() == 30) && (point.y() == 0 || point.y() == 20));
    }

    // The title strip: the name as stored (the kind without one), shown in white capitals over a
    // black copy one point down and right, on the colour of the name as stored; the icon only
    // when it decodes, with no gap in its place otherwise.
    void cardHeader_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("strip");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QColor>("ink");

        ClipRecord withIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Mail"));
        withIcon.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64)).toBase64());
        ClipRecord badIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Mail"));
        badIcon.sourceIcon = QStringLiteral("not base64!");
        ClipRecord notImage = theme::textClip(QStringLiteral("a"), QStringLiteral("Mail"));
        notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
        ClipRecord other = theme::textClip(QStringLiteral("a"));
        other.clipType = QStringLiteral("Image");

        const QColor mail(184, 0, 230);
        QTest::newRow("Mail") << theme::textClip(QStringLiteral("a"), QStringLiteral("Mail")) << QStringLiteral("MAIL")
                              << mail << false << kWhite;
        QTest::newRow("icon") << withIcon << QStringLiteral("MAIL") << mail << true << kWhite;
        QTest::newRow("not base64") << badIcon << QStringLiteral("MAIL") << mail << false << kWhite;
        QTest::newRow("not an image") << notImage << QStringLiteral("MAIL") << mail << false << kWhite;
        QTest::newRow("no source") << theme::textClip(QStringLiteral("a")) << QStringLiteral("TEXT")
                                   << QColor(0, 0, 230) << false << kWhite;
        QTest::newRow("empty source") << theme::textClip(QStringLiteral("a"), QString()) << QString()
                                      << QColor(230, 0, 0) << false << kWhite;
        QTest::newRow("kind \"Image\" is text")
            << other << QStringLiteral("IMAGE") << Color::appColor(Color::appColorIndex(QStringLiteral("IMAGE")))
            << false << kWhite;
        // White cannot be read on the light colours: the name is black, its shadow white.
        QTest::newRow("files: yellow-green") << theme::fileClip({QStringLiteral("a.txt")}) << QStringLiteral("FILE")
                                             << QColor(184, 230, 0) << false << kBlack;
    }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, name);
        QFETCH(QColor, strip);
        QFETCH(bool, icon);
        QFETCH(QColor, ink);
        QVERIFY(showCard());
        showClip(clip);
        waitForLook(false, false);
        QQuickItem *label = cardPart("cardSourceName");
        QQuickItem *shadow = cardPart("cardSourceNameShadow");
        QCOMPARE(label->property("text").toString(), name);
        QCOMPARE(shadow->property("text").toString(), name);
        QCOMPARE(shadow->mapToItem(label, QPointF()), QPointF(1, 1));
        QCOMPARE(colorOf(label), ink);
        QCOMPARE(colorOf(shadow), ink == kWhite ? kBlack : kWhite);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.family")).toString(), QStringLiteral("JetBrains Mono"));
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.pixelSize")).toInt(), 11);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.weight")).toInt(), int(QFont::Bold));
        QCOMPARE(cardPart("cardSourceIcon")->isVisible(), icon);
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), icon ? 8.0 + 14 + 8 : 8.0);

        QQuickItem *header = cardPart("cardHeader");
        QCOMPARE(header->height(), 32.0);
        // The strip's colour inside its border, clear of the name; the border black.
        QVERIFY2(probe(card(), {150.5, 5.5}, strip), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {150.5, 1.5}, kBlack), qPrintable(m_shown->probe().message()));
        // The strip's border and the box's meet as 6 points of black.
        for (const qreal y : {29.5, 34.5})
            QVERIFY2(probe(card(), {150.5, y}, kBlack), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {150.5, 38.5}, kGrey), qPrintable(m_shown->probe().message()));
        if (!name.isEmpty())
            QVERIFY(theme::pixelsLike(m_shown->probe(), label, kWhite, 40) > 5);
    }

    // Idle, hovered, selected and both: the hard stair shadow 4 away under the pointer; selected
    // the card 2 up and left over a shadow 8 away from it (6 past its resting place) and a
    // 4-point band in its colour; the three outer cells of every corner clear, but where the
    // shadow shows through those of the bottom right.
    void cardStates_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<qreal>("lift");
        QTest::addColumn<qreal>("shadow");
        QTest::newRow("idle") << false << false << 0.0 << 0.0;
        QTest::newRow("hovered") << false << true << 0.0 << 4.0;
        QTest::newRow("selected") << true << false << -2.0 << 8.0;
        QTest::newRow("selected and hovered") << true << true << -2.0 << 8.0;
    }
    void cardStates()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, lift);
        QFETCH(qreal, shadow);
        QVERIFY(showCard());
        // From the other end, so that every value has to move.
        QVERIFY(showFromOtherEnd(theme::textClip(QStringLiteral("state"), QStringLiteral("Notes")), selected, hovered,
                                 [&] { waitForLook(!selected, !hovered); }));
        waitForLook(selected, hovered);
        const QColor notes(92, 0, 230);
        const qreal o = lift;
        // The software renderer blends the card's edges with their neighbours by a few levels
        // where the card lies at a fraction of a pixel; a wrong colour is off by far more.
        const int tolerance = theme::drawsInSoftware() ? 12 : 3;

        // The shadow's far edges, right and below.
        const qreal far = o + shadow;
        for (const QPointF &inside : {QPointF(220 + far - 0.5, 100), QPointF(110, 198 + far - 0.5)})
            QVERIFY2(probe(card(), inside, kBlack, tolerance), qPrintable(m_shown->probe().message()));
        for (const QPointF &outside : {QPointF(220 + far + 0.5, 100), QPointF(110, 198 + far + 0.5)})
            QVERIFY2(probe(card(), outside, kWhite, tolerance), qPrintable(m_shown->probe().message()));
        // Nothing above and left of the card.
        QVERIFY2(probe(card(), {o - 0.5, 100}, kWhite, tolerance), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {110, o - 0.5}, kWhite, tolerance), qPrintable(m_shown->probe().message()));

        // The band over the box's border and 1 point of its grey, or the border and the grey.
        QVERIFY2(probe(card(), {o + 1.5, 100}, selected ? notes : kBlack, tolerance),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {o + 3.5, 100}, selected ? notes : kGrey, tolerance),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {o + 4.5, 100}, kGrey, tolerance), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {110, o + 197.5}, selected ? notes : kBlack, tolerance),
                 qPrintable(m_shown->probe().message()));

        // The corners: three cells of 4 cut, the fourth drawn.
        const QList<QPointF> cells{{2, 2}, {6, 2}, {2, 6}};
        for (const QPointF &cell : cells) {
            const QList<QPointF> corners{
                {o + cell.x(), o + cell.y()}, {o + 220 - cell.x(), o + cell.y()}, {o + cell.x(), o + 198 - cell.y()}};
            for (const QPointF &at : corners)
                QVERIFY2(probe(card(), at, kWhite, tolerance), qPrintable(m_shown->probe().message()));
            const QPointF bottomRight(o + 220 - cell.x(), o + 198 - cell.y());
            QVERIFY2(probe(card(), bottomRight, shadow > 0 ? kBlack : kWhite, tolerance),
                     qPrintable(m_shown->probe().message()));
        }
        QVERIFY2(probe(card(), {o + 6, o + 6}, notes, tolerance), qPrintable(m_shown->probe().message()));
    }

    // The badge: the count and its unit without a space, on white, 8 in from the box's left and
    // bottom edges; the first 300 characters of a long text; "IMG" while a picture is missing.
    void badges_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("badge");

        QTest::newRow("42 characters") << theme::textClip(QString(42, QLatin1Char('x'))) << QStringLiteral("42CHR");
        QTest::newRow("301 characters, counted from the preview")
            << theme::textClip(QString(300, QLatin1Char('y')) + QLatin1Char('z')) << QStringLiteral("300CHR");
        ClipRecord image = theme::imageClip();
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024);
        QTest::newRow("12 KB image") << image << QStringLiteral("12KB");
        QTest::newRow("three files") << theme::fileClip({"a.txt", "b.txt", "c.txt"}) << QStringLiteral("3 files");
    }
    void badges()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, badge);
        QVERIFY(showCard());
        showClip(clip);
        waitForLook(false, false);
        QQuickItem *box = cardPart("cardBadge");
        QCOMPARE(partOf(box, "cardBadgeText")->property("text").toString(), badge);
        QCOMPARE(box->mapToItem(card(), QPointF(0, box->height())), QPointF(8, 198 - 8));
        QVERIFY2(probe(box, {box->width() - 3, box->height() / 2}, kWhite), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(box, {1, box->height() / 2}, kBlack), qPrintable(m_shown->probe().message()));

        QQuickItem *text = cardPart("cardText");
        QCOMPARE(text->isVisible(), clip.clipType == QLatin1String("text"));
        if (text->isVisible()) {
            QCOMPARE(text->property("text").toString(), clip.textPreview->left(300));
            QCOMPARE(QQmlProperty::read(text, QStringLiteral("font.family")).toString(),
                     QStringLiteral("JetBrains Mono"));
            QCOMPARE(QQmlProperty::read(text, QStringLiteral("font.pixelSize")).toInt(), 11);
            QCOMPARE(colorOf(text), kBlack);
            QVERIFY(text->property("shownHeight").toReal() <= text->height());
            QCOMPARE(text->mapToItem(card(), QPointF()), QPointF(8, 32 + 8));
        }
        if (clip.clipType == QLatin1String("image")) {
            ClipRecord missing = clip;
            missing.uuid = ClipRecord::makeUuid();
            missing.content.clear();
            showClip(missing);
            QQuickItem *placeholder = nullptr;
            QTRY_VERIFY((placeholder = cardPart("cardImagePlaceholder")) && placeholder->isVisible());
            QCOMPARE(placeholder->property("text").toString(), QStringLiteral("IMG"));
            QCOMPARE(QQmlProperty::read(placeholder, QStringLiteral("font.pixelSize")).toInt(), 16);
        }
    }

    // The fade over the box's lowest 40 points: the grey at 0.3 for 8, at 0.6 for 8, then whole
    // for 24, over a black picture.
    void steppedFade()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        ClipRecord clip = theme::imageClip(QSize(200, 150));
        clip.content = theme::pngBytes(QSize(200, 150), Qt::black);
        showClip(clip);
        QTRY_VERIFY(cardPart("cardPicture") && cardPart("cardPicture")->property("status").toInt() == 1);
        QVERIFY(m_shown->probe().grab());
        const auto fade = [](qreal alpha) { return theme::over(theme::withAlpha(kGrey, alpha), kBlack); };
        // The picture fills the box from 40 to 190; the bands start at 198 − 40.
        QVERIFY2(probe(card(), {150.5, 198 - 41 + 0.5}, kBlack), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {150.5, 198 - 40 + 4.5}, fade(0.3)), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {150.5, 198 - 32 + 4.5}, fade(0.6)), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(card(), {150.5, 198 - 12.5}, kGrey), qPrintable(m_shown->probe().message()));
    }

    // "OK" on green from a press until 1.5 s after the first of two presses, then "CPY" on white.
    void copyMarkLastsFromTheFirstPress()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        showClip(theme::textClip(QStringLiteral("copy me"), QStringLiteral("Mail")));
        waitForLook(false, false);
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *label = cardPart("cardCopyLabel");
        QQuickItem *text = partOf(label, "cardCopyLabelText");
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const QPointF ground(label->width() - 2.5, label->height() / 2);
        QCOMPARE(text->property("text").toString(), QStringLiteral("CPY"));
        QCOMPARE(QQmlProperty::read(text, QStringLiteral("font.pixelSize")).toInt(), 9);
        QVERIFY2(probe(label, ground, kWhite), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(label, {0.5, label->height() / 2}, kBlack), qPrintable(m_shown->probe().message()));

        const auto press = [&] { QTest::mouseClick(m_shown->window(), Qt::LeftButton, {}, centre); };
        const auto copied = [this] { return card()->property("copied").toBool(); };
        theme::holdCopyMarks();
        press();
        QVERIFY(copied());
        QCOMPARE(text->property("text").toString(), QStringLiteral("OK"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(label, {1.5 + 1, label->height() / 2}, kGreen), qPrintable(m_shown->probe().message()));

        // Two more presses with the kit's duration: the mark goes with the first one's reset.
        theme::verifyKitTimerEndsCopyMark(card(), press, true, copied);
        QVERIFY(!copied());
        QCOMPARE(text->property("text").toString(), QStringLiteral("CPY"));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(label, ground, kWhite), qPrintable(m_shown->probe().message()));
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // A 24 × 16 checker, enlarged into the box, shows only its two colours: every source pixel
    // a sharp cell, nothing blended; the picture is asked for at no more than its fitted size.
    void pictureInSharpCells()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QVERIFY(showCard());
        ClipRecord clip = theme::imageClip(QSize(24, 16));
        clip.content = checkerPng(QSize(24, 16));
        showClip(clip);
        QQuickItem *picture = nullptr;
        QTRY_VERIFY((picture = cardPart("cardPicture")) && picture->property("status").toInt() == 1);
        QCOMPARE(picture->property("smooth").toBool(), false);
        QCOMPARE(picture->property("mipmap").toBool(), false);
        const QSize asked = picture->property("sourceSize").toSize();
        QVERIFY(asked.width() <= std::ceil(picture->width() * m_shown->window()->effectiveDevicePixelRatio()));
        // Fitted into the box's 204 × 150 inside its padding of 8: 204 × 136.
        QCOMPARE(QSizeF(picture->width(), picture->height()), QSizeF(204, 136));
        QVERIFY(m_shown->probe().grab());
        int red = 0, blue = 0;
        // The upper two thirds, clear of the fade and the badge.
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < int(picture->width()); ++x) {
                const QColor seen = m_shown->probe().colourAt(picture, QPointF(x + 0.5, y + 0.5));
                if (theme::closeTo(seen, Qt::red, 2))
                    ++red;
                else if (theme::closeTo(seen, Qt::blue, 2))
                    ++blue;
                else
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(describe(seen))));
            }
        }
        QVERIFY(red > 1000 && blue > 1000);
    }

    // The box is grey in either scheme: a file name is dark on it in the dark scheme as in the
    // light, in the light scheme's label colours.
    void fileNamesDarkOnGrey_data() { theme::addSchemeRows(); }
    void fileNamesDarkOnGrey()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        showClip(theme::fileClip({QStringLiteral("report.txt"), QStringLiteral("notes.txt")}));
        waitForLook(false, false);
        QQuickItem *files = cardPart("cardFiles");
        QVERIFY(files->isVisible());
        QCOMPARE(files->property("padding").toReal(), 8.0);
        QCOMPARE(colorOf(files, "labelColor"), SystemColors::color(SystemColors::Name::Label, false));
        QCOMPARE(colorOf(files, "secondaryLabelColor"), SystemColors::color(SystemColors::Name::SecondaryLabel, false));
        const QList<QQuickItem *> names = theme::visualChildren(files, QStringLiteral("fileName"));
        QCOMPARE(names.size(), 2);
        QTRY_VERIFY(names.first()->width() > 0);
        QVERIFY(m_shown->probe().grab());
        for (QQuickItem *name : names)
            QVERIFY2(theme::pixelsLike(m_shown->probe(), name, kBlack, 80) > 5,
                     qPrintable(name->property("text").toString()));
    }

    // The tiles: the white magnifier padded 8, the green "+" and the grey gear exactly 36 × 36,
    // each under a 3-point black border over a hard black shadow 4 right and 4 down.
    void tiles()
    {
        ONLY_WITHOUT_COMPOSITOR();
        theme::showPanel(kStrip);
        QCOMPARE(inPanel("PixelArtControlBarView")->height(), 56.0);
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        const struct {
            const char *name;
            QColor fill;
            qreal side;
        } tiles[] = {{"searchButton", kWhite, 16 + 2 + 16},
                     {"newFolderButton", kGreen, 36},
                     {"settingsButton", QColor::fromRgbF(0.7f, 0.7f, 0.7f), 36}};
        for (const auto &tile : tiles) {
            QQuickItem *button = inPanel(tile.name);
            QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(tile.side, tile.side));
            QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
            const qreal s = tile.side;
            QVERIFY2(probe.matches(button, {4.5, 4.5}, tile.fill), qPrintable(probe.message()));
            QVERIFY2(probe.matches(button, {2.5, s / 2}, kBlack), qPrintable(probe.message()));
            QVERIFY2(probe.matches(button, {3.5, 3.5}, tile.fill), qPrintable(probe.message()));
            QVERIFY2(probe.matches(button, {s + 3.5, s / 2}, kBlack), qPrintable(probe.message()));
            QVERIFY2(probe.matches(button, {s + 4.5, s / 2}, kCream, 30), qPrintable(probe.message()));
            QVERIFY2(probe.matches(button, {s / 2, s + 3.5}, kBlack), qPrintable(probe.message()));
            QVERIFY2(probe.matches(button, {2.5, s + 2.5}, kCream, 30), qPrintable(probe.message()));
        }
        QCOMPARE(partOf(inPanel("newFolderButton"), "tileGlyph")->property("text").toString(), QStringLiteral("+"));
        QCOMPARE(partOf(inPanel("settingsButton"), "tileSymbol")->property("symbol").toString(),
                 QStringLiteral("gearshape.fill"));
    }

    // The field: 300 wide, white under its border, "SEARCH" in black at 0.25 in either scheme (the
    // field is white in both); the tile opens it with the caret, and again once it was closed.
    void searchField_data() { theme::addSchemeRows(); }
    void searchField()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        theme::showPanel(kStrip);
        for (int opening = 0; opening < 2; ++opening) {
            theme::click(inPanel("searchButton"));
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
            QTRY_VERIFY(input->property("cursorVisible").toBool());
            QTRY_COMPARE(inPanel("searchGroup")->width(), 300.0);
            QQuickItem *prompt = inPanel("searchPrompt");
            QVERIFY(prompt->isVisible());
            QCOMPARE(prompt->property("text").toString(), QStringLiteral("SEARCH"));
            QVERIFY(closeColors(colorOf(prompt), QColor::fromRgbF(0, 0, 0, 0.6f)));
            QCOMPARE(QQmlProperty::read(input, QStringLiteral("font.family")).toString(),
                     QStringLiteral("JetBrains Mono"));
            QCOMPARE(QQmlProperty::read(input, QStringLiteral("font.pixelSize")).toInt(), 14);
            QCOMPARE(partOf(inPanel("searchClearButton"), "searchClearText")->property("text").toString(),
                     QStringLiteral("X"));
            theme::PixelProbe probe(panel());
            QVERIFY(probe.grab());
            QQuickItem *field = inPanel("searchField");
            QVERIFY2(probe.matches(field, {1.5, field->height() / 2}, kBlack), qPrintable(probe.message()));
            QVERIFY2(probe.matches(field, {4.5, 4.5}, kWhite), qPrintable(probe.message()));
            QVERIFY2(probe.matches(field, {303.5, field->height() / 2}, kBlack), qPrintable(probe.message()));
            // Closed; the tile opens it again.
            FakeInput::key(XK_Escape);
            QTRY_VERIFY(!m_state.showSearch());
            QTRY_VERIFY(inPanel("searchButton"));
        }
    }

    // The pills over the panel's cream: without folders only "ALL", selected (grey, white text);
    // with folders the names in capitals, a selected "WORK" on its colour with white text and a
    // white line 2 to 4 points in, "x7" at 0.8 and no count for an empty folder. The shadow's far
    // edge lies 4 right of and below the pill's place idle, hovered and selected. A drag gives a
    // folder's pill the yellow outline across its edge, never "ALL".
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        const QList<FolderWithCount> folders = m_state.folders();
        QQuickItem *all = showAllPillAlone(R"(PixelArtControlBarView { objectName: "bar"; y: 20; width: 900 })",
                                           QSize(900, 100), kCream);
        QVERIFY(all);
        QQuickItem *bar = item("bar");
        QCOMPARE(partOf(all, "folderPillName")->property("text").toString(), QStringLiteral("ALL"));
        QTRY_COMPARE(all->property("selection").toReal(), 1.0);
        QVERIFY(m_shown->probe().grab());
        // Moved 2 right and down: the fill from 2 + 4 in.
        QVERIFY2(probe(all, {2 + 4.5, all->height() / 2}, QColor(115, 115, 115)),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(all, {2 + 3.5, all->height() / 2}, kWhite), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(all, {2 + 1.5, all->height() / 2}, kBlack), qPrintable(m_shown->probe().message()));
        QCOMPARE(colorOf(partOf(all, "folderPillName")), kWhite);
        QVERIFY(!partOf(all, "folderPillCount")->isVisible());

        m_state.setFolders(folders);
        QQuickItem *work = nullptr, *empty = nullptr;
        QTRY_VERIFY((work = theme::folderPill(bar, m_workId)) && (empty = theme::folderPill(bar, m_emptyId)));
        QCOMPARE(partOf(work, "folderPillName")->property("text").toString(), QStringLiteral("WORK"));
        QCOMPARE(work->property("name").toString(), QStringLiteral("Work"));
        QQuickItem *count = partOf(work, "folderPillCount");
        QVERIFY(count->isVisible());
        QCOMPARE(count->property("text").toString(), QStringLiteral("x7"));
        QCOMPARE(count->opacity(), 0.8);
        QVERIFY(!partOf(empty, "folderPillCount")->isVisible());
        QTRY_COMPARE(work->mapToScene(QPointF()).x() - all->mapToScene(QPointF(all->width(), 0)).x(), 12.0);

        m_state.setSelectedFolderId(m_workId);
        QTRY_COMPARE(work->property("selection").toReal(), 1.0);
        QTRY_COMPARE(all->property("selection").toReal(), 0.0);
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(work, {2 + 4.5, work->height() / 2}, QColor(0, 184, 230)),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(all, {4.5, all->height() / 2}, kWhite), qPrintable(m_shown->probe().message()));
        // White cannot be read on Work's cyan: the selected name is black there.
        QCOMPARE(colorOf(partOf(work, "folderPillName")), kBlack);
        QCOMPARE(colorOf(partOf(empty, "folderPillName")), kBlack);

        // The far edge: selected (Work), idle (ALL), hovered (Empty).
        FakeInput::moveTo(screenCentreOf(empty));
        QTRY_VERIFY(empty->property("hovered").toBool());
        QVERIFY(m_shown->probe().grab());
        for (QQuickItem *p : {work, all, empty}) {
            const qreal w = p->width(), h = p->height();
            QVERIFY2(probe(p, {w + 3.5, h / 2}, kBlack), qPrintable(m_shown->probe().message()));
            QVERIFY2(probe(p, {w + 4.5, h / 2}, kCream), qPrintable(m_shown->probe().message()));
            QVERIFY2(probe(p, {w / 2, h + 3.5}, kBlack), qPrintable(m_shown->probe().message()));
            QVERIFY2(probe(p, {w / 2, h + 4.5}, kCream), qPrintable(m_shown->probe().message()));
        }
        // Hovered, lifted 2 up and left.
        QVERIFY2(probe(empty, {-1.5, empty->height() / 2}, kBlack), qPrintable(m_shown->probe().message()));
        QCOMPARE(empty->property("cursorShape").toInt(), int(Qt::PointingHandCursor));
        FakeInput::moveTo(m_shown->window()->mapToGlobal(QPoint(450, 95)));
        QTRY_VERIFY(!empty->property("hovered").toBool());

        const QColor yellow = SystemColors::instance()->yellow();
        m_state.setDragTargetFolderId(m_emptyId);
        behaviourOf(all)->setDropTargeted(true);
        QTRY_VERIFY(partOf(empty, "folderPillDropOutline")->isVisible());
        QVERIFY(!all->findChild<FolderPillViewModel *>()->isDropTarget());
        QVERIFY(!partOf(all, "folderPillDropOutline")->isVisible());
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(probe(empty, {-1.5, empty->height() / 2}, yellow), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(empty, {1.5, empty->height() / 2}, yellow), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(empty, {2.5, empty->height() / 2}, kBlack), qPrintable(m_shown->probe().message()));
        behaviourOf(all)->setDropTargeted(false);
        m_state.setDragTargetFolderId(std::nullopt);
        QTRY_VERIFY(!partOf(empty, "folderPillDropOutline")->isVisible());
    }

    // Rename from the "WORK" pill's menu starts from "Work"; confirming it unchanged keeps
    // "Work" in the store.
    void renameKeepsTheStoredName()
    {
        ONLY_WITHOUT_COMPOSITOR();
        theme::showPanel(kStrip);
        QQuickItem *work = nullptr;
        QTRY_VERIFY((work = theme::folderPill(theme::controlBar(), m_workId)));
        QVERIFY(theme::chooseFromMenu(work, QStringLiteral("Rename")));
        QTRY_VERIFY(m_state.showFolderRename());
        QCOMPARE(m_state.folderToRenameName(), QStringLiteral("Work"));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = panel()->activeFocusItem()) && field->objectName() == QLatin1String("folderNameField"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Work"));
        FakeInput::key(XK_Return);
        QTRY_VERIFY(!m_state.showFolderRename());
        QCOMPARE(theme::storedFolderName(m_workId), QStringLiteral("Work"));
        QTRY_COMPARE(
            partOf(theme::folderPill(theme::controlBar(), m_workId), "folderPillName")->property("text").toString(),
            QStringLiteral("WORK"));
    }

    // 302 tall over a grey desktop; at mid-width the black outline's inner 2 rows, a row of
    // cream, the white line's 2 rows; the dot at (16, 16). With a compositor the stair corners
    // and the hard shadow 8 away (at 0.4, copying the outline's outer half); without one the
    // panel square, and no shadow.
    void container()
    {
        QVERIFY(showSceneOn(R"(PixelArtThemeContainer { objectName: "container"; x: 30; y: 40; width: 800 })",
                            {860, 380}, kDesktop));
        QQuickItem *container = item("container");
        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        QCOMPARE(container->height(), 302.0);
        for (const qreal y : {0.5, 1.5})
            QVERIFY2(probe(container, {400.5, y}, kBlack), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {400.5, 2.5}, kCream), qPrintable(m_shown->probe().message()));
        for (const qreal y : {3.5, 4.5})
            QVERIFY2(probe(container, {400.5, y}, kWhite), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {400.5, 5.5}, kCream), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {16.5, 16.5}, QColor(217, 217, 204)), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {24.5, 16.5}, kCream), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {32.5, 16.5}, kCream), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {32.5, 32.5}, QColor(217, 217, 204)), qPrintable(m_shown->probe().message()));
        // The outline's outer half beside the panel.
        QVERIFY2(probe(container, {-1.5, 150.5}, kBlack), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {-2.5, 150.5}, kDesktop), qPrintable(m_shown->probe().message()));

        const QColor shadow = theme::over(theme::withAlpha(kBlack, 0.4), kDesktop);
        // The miter's corner pixel of the stair, or the square's cream inside its outline.
        QVERIFY2(probe(container, {2.5, 2.5}, compositing ? kBlack : kCream), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {1.5, 1.5}, compositing ? kDesktop : kBlack), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {798.5, 1.5}, compositing ? kDesktop : kBlack),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {1.5, 300.5}, compositing ? kDesktop : kBlack),
                 qPrintable(m_shown->probe().message()));
        // Below and right: 8 past the panel, plus the outline's 2.
        QVERIFY2(probe(container, {400.5, 302 + 9.5}, compositing ? shadow : kDesktop),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {400.5, 302 + 10.5}, kDesktop), qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {800 + 9.5, 150.5}, compositing ? shadow : kDesktop),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(probe(container, {800 + 10.5, 150.5}, kDesktop), qPrintable(m_shown->probe().message()));
        // Nothing above.
        QVERIFY2(probe(container, {400.5, -2.5}, kDesktop), qPrintable(m_shown->probe().message()));
        // The shadow shows through the bottom-right stair.
        QVERIFY2(probe(container, {799.5, 301.5}, compositing ? shadow : kBlack),
                 qPrintable(m_shown->probe().message()));
    }

    // The panel's own window: with a compositor its cut corners let the desktop through and the
    // outline's stair is opaque; without one it is opaque to the corner.
    void panelCorner()
    {
        theme::showPanel(kStrip);
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "PixelArtThemeView", 302);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {1, 1});
        QCOMPARE(probe.colourAt(view, {view->width() / 2, 4}).alpha(), 255);
        if (WindowEffects::shared().isCompositing()) {
            QVERIFY2(corner.alpha() < 40, qPrintable(describe(corner)));
            const QColor stair = probe.colourAt(view, {2, 2});
            QVERIFY2(theme::closeTo(stair, kBlack, 3), qPrintable(describe(stair)));
        } else {
            QVERIFY2(theme::closeTo(corner, kBlack, 3), qPrintable(describe(corner)));
        }
    }
};

QTEST_MAIN(PixelArtTest)
#include "tst_pixelart.moc"
