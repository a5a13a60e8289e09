// The Linear family as the screen shows it (Xvfb, OpenGL), light and dark: its card, pills and
// container drawn over fixed opaque backdrops and probed pixel by pixel, and the family in the
// pop-up panel, driven by real pointer and key input. Built twice, without and with a
// compositor; with one only what compositing changes runs again (the container and the panel's
// corners).
#include "common/FamilySceneTest.h"
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QQmlProperty>
#include <QQuickWindow>
#include <QtTest>

#include <X11/keysym.h>

#include <memory>

using namespace theme;

namespace {

// The panel's own base colour: what the cards and pills lie on.
const QColor kPanelBase = QColor::fromRgbF(0.08f, 0.08f, 0.09f);
// What the container is drawn over: a mid grey, unlike anything the panel draws.
const QColor kDesktop(96, 96, 96);

const QColor kCardColour = QColor::fromRgbF(0.12f, 0.12f, 0.13f);
const QColor kHoverColour = QColor::fromRgbF(0.15f, 0.15f, 0.16f);
const QColor kAccent = QColor::fromRgbF(0.36f, 0.40f, 0.98f);

const char *const kStrip = "LinearClipItem";

} // namespace

class LinearTest : public theme::FamilySceneTest {
    Q_OBJECT

public:
    LinearTest() : FamilySceneTest(QStringLiteral("linear"), kPanelBase, kStrip) {}

private:
    bool showCard() { return show(R"(LinearClipCard { objectName: "card"; x: 60; y: 50; width: 240; height: 198 })"); }

private slots:
    void initTestCase() { startPillFamily("LinearThemeView"); }

    // Each state's fill, border, glow, drop shadow and lift, over the panel's base, in both
    // schemes (the card is dark in either): the pointer brightens the fill and the fade with it;
    // the selection draws the accent border (1.5, straddling the edge) and the glow; the drop
    // shadow's radius and offset follow the pointer alone, its opacity and the 1.01 lift the
    // pointer over an unselected card only. The hairline divider shows under the header.
    void cardStates_data()
    {
        theme::addCardStateRows(
            1.01, 1.0,
            [] {
                QTest::addColumn<qreal>("shadowOpacity");
                QTest::addColumn<qreal>("shadowRadius");
                QTest::addColumn<qreal>("shadowY");
            },
            [](QTestData &row, bool selected, bool hovered) {
                row << (hovered && !selected ? 0.3 : 0.1) << (hovered ? 8.0 : 4.0) << (hovered ? 4.0 : 2.0);
            });
    }
    void cardStates()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(qreal, scale);
        QFETCH(qreal, shadowOpacity);
        QFETCH(qreal, shadowRadius);
        QFETCH(qreal, shadowY);
        QVERIFY(showCard());
        // From the other end, so that every value has to move.
        QVERIFY(showFromOtherEnd(theme::textClip(QStringLiteral("state"), QStringLiteral("Notes")), selected, hovered,
                                 [&] { waitForLook(!selected, !hovered); }));
        waitForLook(selected, hovered);

        QCOMPARE(card()->width(), 240.0);
        QCOMPARE(card()->scale(), scale);
        QQuickItem *shadow = cardPart("cardShadow");
        QVERIFY(closeColors(colorOf(shadow), QColor::fromRgbF(0, 0, 0, float(shadowOpacity))));
        QCOMPARE(shadow->property("blurRadius").toReal(), shadowRadius);
        QCOMPARE(shadow->property("offsetY").toReal(), shadowY);
        QCOMPARE(shadow->property("offsetX").toReal(), 0.0);

        // The fill, and the fade's lower half (under the badge) in the same colour.
        const QColor fill = hovered ? kHoverColour : kCardColour;
        QVERIFY2(m_shown->probe().matches(card(), {200, 120}, fill, 2), qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(card(), {120, 195}, fill, 2), qPrintable(m_shown->probe().message()));
        const QVariantList fadeColours =
            cardPart("cardFade")->property("fillGradient").value<QObject *>()->property("colors").toList();
        QCOMPARE(fadeColours.size(), 3);
        QVERIFY(closeColors(fadeColours.at(1).value<QColor>(), fill));
        QVERIFY(closeColors(fadeColours.last().value<QColor>(), fill));
        QCOMPARE(fadeColours.first().value<QColor>().alphaF(), 0.0f);
        QVERIFY2(m_shown->probe().matches(card(), {120, 36.5}, over(white(0.1), over(white(0.08), fill)), 2),
                 qPrintable(m_shown->probe().message()));

        // The border, centred on the edge: inside and outside the left edge at mid-height.
        QQuickItem *border = cardPart("cardBorder");
        QCOMPARE(border->property("strokeWidth").toReal(), selected ? 1.5 : 1.0);
        QVERIFY(closeColors(colorOf(border, "strokeColor"), selected ? kAccent : white(0.08)));
        const QColor inside = at(card(), {0.5, 100});
        const QColor outside = at(card(), {-0.5, 100});
        if (selected) {
            QVERIFY2(inside.blue() > inside.red() + 60, qPrintable(describe(inside)));
            QVERIFY2(outside.blue() > outside.red() + 60, qPrintable(describe(outside)));
        } else {
            const int insideLift = luma(inside) - luma(at(card(), {4, 100}));
            const int outsideLift = luma(outside) - luma(at(card(), {-4, 100}));
            QVERIFY2(insideLift >= 4 && insideLift <= 16, qPrintable(describe(inside)));
            QVERIFY2(outsideLift >= 3 && outsideLift <= 16, qPrintable(describe(outside)));
            QVERIFY2(std::abs(inside.blue() - inside.red()) <= 4, qPrintable(describe(inside)));
        }

        // The glow, 4 points out beside the card: blue only round the selected card.
        QCOMPARE(cardPart("cardGlow")->isVisible(), selected);
        const QColor beside = at(card(), {-4, 100});
        if (selected)
            QVERIFY2(beside.blue() > beside.red() + 8, qPrintable(describe(beside)));
        else
            QVERIFY2(std::abs(beside.blue() - beside.red()) <= 4, qPrintable(describe(beside)));

        // The corner beyond the radius-8 outline shows what lies under the card (and the glow),
        // never its fill.
        const QColor corner = at(card(), {1, 1});
        if (selected)
            QVERIFY2(corner.blue() > corner.red() + 8, qPrintable(describe(corner)));
        else
            QVERIFY2(luma(corner) <= luma(kPanelBase) + 2, qPrintable(describe(corner)));
    }

    // The header: the source icon (14 × 14) when it decodes, else the kind's symbol in white at
    // 0.6; the name (or the kind capitalized) in white at 0.85, 12 medium, one line.
    void cardHeader_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");

        ClipRecord withIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        withIcon.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64)).toBase64());
        ClipRecord badIcon = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        badIcon.sourceIcon = QStringLiteral("not base64!");
        ClipRecord notImage = theme::textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
        notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
        ClipRecord other = theme::textClip(QStringLiteral("a"));
        other.clipType = QStringLiteral("other");
        ClipRecord image = theme::imageClip();
        ClipRecord files = theme::fileClip({QStringLiteral("a.txt")});
        const ClipRecord longName =
            theme::textClip(QStringLiteral("a"), QStringLiteral("An Application With A Very Long Name Indeed"));

        QTest::newRow("icon") << withIcon << QStringLiteral("Terminal") << QString();
        QTest::newRow("not base64") << badIcon << QStringLiteral("Terminal") << QStringLiteral("doc.text");
        QTest::newRow("not an image") << notImage << QStringLiteral("Terminal") << QStringLiteral("doc.text");
        QTest::newRow("text without source")
            << theme::textClip(QStringLiteral("a")) << QStringLiteral("Text") << QStringLiteral("doc.text");
        QTest::newRow("empty source") << theme::textClip(QStringLiteral("a"), QString()) << QString()
                                      << QStringLiteral("doc.text");
        QTest::newRow("other kind") << other << QStringLiteral("Other") << QStringLiteral("doc.text");
        QTest::newRow("image") << image << QStringLiteral("Image") << QStringLiteral("photo");
        QTest::newRow("file") << files << QStringLiteral("File") << QStringLiteral("folder");
        QTest::newRow("long name") << longName << longName.sourceApp.value() << QStringLiteral("doc.text");
    }
    void cardHeader()
    {
        ONLY_WITHOUT_COMPOSITOR();
        QFETCH(ClipRecord, clip);
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        QVERIFY(showCard());
        showClip(clip);
        QQuickItem *label = cardPart("cardSourceName");
        QQuickItem *icon = cardPart("cardSourceIcon");
        QQuickItem *kind = cardPart("cardKindSymbol");
        QQuickItem *button = cardPart("cardCopyButton");
        QCOMPARE(label->property("text").toString(), name);
        QCOMPARE(icon->isVisible(), symbol.isEmpty());
        QCOMPARE(kind->isVisible(), !symbol.isEmpty());
        QCOMPARE(QSizeF(icon->width(), icon->height()), QSizeF(14, 14));
        if (!symbol.isEmpty()) {
            QCOMPARE(kind->property("symbol").toString(), symbol);
            QVERIFY(!kind->property("iconName").toString().isEmpty());
            QCOMPARE(kind->property("pointSize").toReal(), 12.0);
            QVERIFY(closeColors(colorOf(kind), white(0.6)));
        }
        QTRY_COMPARE(label->mapToItem(card(), QPointF()).x(), 12.0 + 14 + 8);
        QVERIFY(closeColors(colorOf(label), white(0.85)));
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.pixelSize")).toInt(), 12);
        QCOMPARE(QQmlProperty::read(label, QStringLiteral("font.weight")).toInt(), int(QFont::Medium));
        QVERIFY(label->property("lineCount").toInt() <= 1);
        QCOMPARE(label->property("truncated").toBool(), name.size() > 30);
        QVERIFY(label->mapToItem(card(), QPointF(label->width(), 0)).x() <= button->mapToItem(card(), QPointF()).x());
        // The 36-high row: the 24-point button at its trailing edge, centred.
        QCOMPARE(QSizeF(button->width(), button->height()), QSizeF(24, 24));
        QCOMPARE(button->mapToItem(card(), QPointF(button->width(), 0)), QPointF(240 - 12, 6));
        QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::NoFocus));
    }

    // The body: up to 400 characters of text in white at 0.65, 12 regular, 4 more between lines;
    // pictures and files inset by 12 (a small spinner while a picture is missing, file names in
    // the dark scheme's label colours); the badge 12 in and 10 up, white at 0.55.
    void cardBody_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }
    void cardBody()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        QVERIFY(showCard());
        QQuickItem *shown = cardPart("cardText");
        QQuickItem *badge = cardPart("cardBadgeText");
        for (const int length : {401, 400}) {
            const QString text = QString(length - 1, QLatin1Char('a')) + QLatin1Char('b');
            ClipRecord clip = theme::textClip(text);
            clip.textPreview = text;
            showClip(clip);
            QCOMPARE(shown->property("text").toString(), text.left(400));
            QCOMPARE(badge->property("text").toString(), QStringLiteral("%1 chars").arg(length));
        }
        // 400 characters run past the box: whole lines, the last ending in "…", inside it.
        QVERIFY(shown->isVisible());
        QVERIFY(shown->property("truncated").toBool());
        QVERIFY(shown->property("shownHeight").toReal() <= shown->height());
        QVERIFY(closeColors(colorOf(shown), white(0.65)));
        QCOMPARE(QQmlProperty::read(shown, QStringLiteral("font.pixelSize")).toInt(), 12);
        QCOMPARE(QQmlProperty::read(shown, QStringLiteral("font.weight")).toInt(), int(QFont::Normal));
        QCOMPARE(shown->property("lineSpacing").toReal(), 4.0);
        QCOMPARE(shown->mapToItem(card(), QPointF()), QPointF(12, 36 + 1 + 12));
        QCOMPARE(QSizeF(shown->width(), shown->height()), QSizeF(240 - 24, 198 - 36 - 1 - 24));
        QVERIFY(closeColors(colorOf(badge), white(0.55)));
        QCOMPARE(QQmlProperty::read(badge, QStringLiteral("font.pixelSize")).toInt(), 10);
        QCOMPARE(badge->mapToItem(card(), QPointF(0, badge->height())), QPointF(12, 198 - 10));

        // A present but empty preview is the text, whatever the content holds.
        ClipRecord emptyPreview = theme::textClip(QStringLiteral("hidden"));
        emptyPreview.textPreview = QString();
        showClip(emptyPreview);
        QCOMPARE(shown->property("text").toString(), QString());
        ClipRecord notUtf8 = theme::textClip(QStringLiteral("x"));
        notUtf8.textPreview.reset();
        notUtf8.content = QByteArray("\xff\xfe\xfd", 3);
        showClip(notUtf8);
        QCOMPARE(shown->property("text").toString(), QString());
        QVERIFY(cardPart("cardBadgeText")->isVisible());

        showClip(theme::imageClip());
        QVERIFY(cardPart("cardImage")->isVisible());
        QVERIFY(!shown->isVisible());
        QCOMPARE(cardPart("cardImage")->property("padding").toReal(), 12.0);
        QCOMPARE(badge->property("text").toString(), QStringLiteral("1 KB"));
        QQuickItem *spinner = showsWhilePictureMissing();
        QVERIFY(spinner);
        QCOMPARE(QSizeF(spinner->width(), spinner->height()), QSizeF(16, 16));

        showClip(threeFilesClip());
        QQuickItem *files = cardPart("cardFiles");
        QVERIFY(files->isVisible());
        QCOMPARE(files->property("padding").toReal(), 12.0);
        QVERIFY(closeColors(colorOf(files, "labelColor"), white(0.85)));
        QVERIFY(closeColors(colorOf(files, "secondaryLabelColor"), white(0.55)));
        QCOMPARE(badge->property("text").toString(), QStringLiteral("3 files"));
    }

    // The copy glyph is white at 0.4 on nothing; under the pointer white at 0.9 on white at 0.1;
    // while the clip is marked copied a green checkmark, with the pointer over it or not.
    void copyButton_data() { theme::addSchemeRows(); }
    void copyButton()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        theme::holdCopyMarks();
        QVERIFY(showCard());
        showClip(theme::textClip(QStringLiteral("copy me")));
        waitForLook(false, false);
        QQuickItem *button = cardPart("cardCopyButton");
        QQuickItem *symbol = cardPart("cardCopySymbol");
        const QPointF beside(2, 12); // on the button's ground, clear of the glyph
        const QColor green = SystemColors::color(SystemColors::Name::Green, dark());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QCOMPARE(symbol->property("pointSize").toReal(), 11.0);
        QVERIFY(closeColors(colorOf(symbol), white(0.4)));
        QVERIFY2(m_shown->probe().matches(button, beside, kCardColour, 2), qPrintable(m_shown->probe().message()));

        FakeInput::moveTo(screenCentreOf(button));
        QTRY_VERIFY(closeColors(colorOf(symbol), white(0.9)));
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(button, beside, over(white(0.1), kCardColour), 2),
                 qPrintable(m_shown->probe().message()));

        FakeInput::click(screenCentreOf(button));
        QTRY_VERIFY(card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("checkmark"));
        QCOMPARE(colorOf(symbol), green);
        FakeInput::moveTo(QPoint(960, 100));
        QTRY_COMPARE(colorOf(cardPart("cardCopyBackground")).alpha(), 0);
        QVERIFY(card()->property("copied").toBool());
        QCOMPARE(colorOf(symbol), green);

        // Pressed again in the window itself, so that the press has reached the card when it
        // returns; the pointer then leaves the button as it did above.
        theme::verifyKitTimerEndsCopyMark(card(), [&] {
            theme::pressAtCentre(m_shown->window(), button);
            QTest::mouseMove(m_shown->window(), QPoint(1, 1));
        });
        QTRY_VERIFY(!card()->property("copied").toBool());
        QCOMPARE(symbol->property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QTRY_VERIFY(closeColors(colorOf(symbol), white(0.4)));
    }

    // The pills over the panel's base, without folders and with them: "All issues" with the
    // tray, selected (white 0.12, white text, white 0.15 hairline); the others with a folder,
    // white at 0.65, a count from 1 clip on. The pointer gives an unselected pill white 0.06 and
    // the selected one nothing new; a drag outlines the folder it is over in white 0.4 unless it
    // is selected, never "All issues".
    void pills_data() { theme::addSchemeRows(); }
    void pills()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        const QList<FolderWithCount> folders = m_state.folders();
        QQuickItem *all =
            showAllPillAlone(R"(LinearControlBarView { objectName: "bar"; y: 20; width: 900 })", QSize(900, 360));
        QVERIFY(all);
        QQuickItem *bar = item("bar");
        const auto named = [](QQuickItem *p, const char *name) { return theme::item(p, QString::fromLatin1(name)); };
        QCOMPARE(named(all, "folderPillName")->property("text").toString(), QStringLiteral("All issues"));
        QCOMPARE(named(all, "folderPillSymbol")->property("symbol").toString(), QStringLiteral("tray"));
        QVERIFY(!named(all, "folderPillCount")->isVisible());

        m_state.setFolders(folders);
        QQuickItem *work = nullptr, *empty = nullptr;
        QTRY_VERIFY((work = theme::folderPill(bar, m_workId)) && (empty = theme::folderPill(bar, m_emptyId)));
        QVERIFY(m_shown->probe().grab());
        const auto outline = [&named](QQuickItem *p) {
            return colorOf(named(p, "folderPillTab"), "strokeColor").alphaF();
        };
        const QPointF ground(3, all->height() / 2);

        QVERIFY2(m_shown->probe().matches(all, ground, over(white(0.12), kPanelBase), 2),
                 qPrintable(m_shown->probe().message()));
        QCOMPARE(colorOf(named(all, "folderPillName")), QColor(Qt::white));
        QVERIFY(closeColors(colorOf(named(all, "folderPillSymbol")), white(0.9)));
        QVERIFY(qAbs(outline(all) - 0.15) < 0.01);
        QVERIFY2(m_shown->probe().matches(work, ground, kPanelBase, 2), qPrintable(m_shown->probe().message()));
        QVERIFY(closeColors(colorOf(named(work, "folderPillName")), white(0.65)));
        QCOMPARE(named(work, "folderPillSymbol")->property("symbol").toString(), QStringLiteral("folder"));
        QVERIFY(closeColors(colorOf(named(work, "folderPillSymbol")), white(0.4)));
        QCOMPARE(outline(work), 0.0f);
        QVERIFY(named(work, "folderPillCount")->isVisible());
        QCOMPARE(named(work, "folderPillCount")->property("text").toString(), QStringLiteral("3"));
        QVERIFY(closeColors(colorOf(named(work, "folderPillCount")), white(0.55)));
        QVERIFY(!named(empty, "folderPillCount")->isVisible());
        QVERIFY(all->height() <= 28 && work->height() <= 28);

        FakeInput::moveTo(screenCentreOf(work));
        QTRY_VERIFY(work->property("hovered").toBool());
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(work, ground, over(white(0.06), kPanelBase), 2),
                 qPrintable(m_shown->probe().message()));
        QCOMPARE(work->property("cursorShape").toInt(), int(Qt::PointingHandCursor));
        FakeInput::moveTo(screenCentreOf(all));
        QTRY_VERIFY(all->property("hovered").toBool());
        QVERIFY(m_shown->probe().grab());
        QVERIFY2(m_shown->probe().matches(all, ground, over(white(0.12), kPanelBase), 2),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(work, ground, kPanelBase, 2), qPrintable(m_shown->probe().message()));
        FakeInput::moveTo(QPoint(960, 300));

        m_state.setDragTargetFolderId(m_workId);
        QTRY_VERIFY(qAbs(outline(work) - 0.4) < 0.01);
        QCOMPARE(outline(empty), 0.0f);
        QVERIFY(qAbs(outline(all) - 0.15) < 0.01);
        QVERIFY(m_shown->probe().grab());
        const int edgeLift = luma(at(work, {0.5, work->height() / 2})) - luma(kPanelBase);
        QVERIFY2(edgeLift > 20, qPrintable(QString::number(edgeLift)));
        m_state.setSelectedFolderId(m_workId);
        QTRY_VERIFY(qAbs(outline(work) - 0.15) < 0.01);
        QTRY_COMPARE(outline(all), 0.0f);
        m_state.setDragTargetFolderId(std::nullopt);
        QCOMPARE(colorOf(named(work, "folderPillName")), QColor(Qt::white));
        QVERIFY(closeColors(colorOf(named(all, "folderPillName")), white(0.65)));
    }

    // 262 tall over a grey desktop; the base near-black; the highlight brighter on the top row
    // than two points down. With a compositor the corner beyond the radius-12 outline shows the
    // desktop; without one the panel is square and its base reaches the corner.
    void container()
    {
        QVERIFY(showSceneOn(R"(LinearThemeContainer { objectName: "container"; x: 30; y: 40; width: 800 })", {860, 360},
                            kDesktop));
        QQuickItem *container = item("container");
        const bool compositing = WindowEffects::shared().isCompositing();
#ifdef EXPECT_COMPOSITOR
        QVERIFY(compositing);
#else
        QVERIFY(!compositing);
#endif
        QCOMPARE(container->height(), 262.0);
        QVERIFY2(m_shown->probe().matches(container, {400, 150}, kPanelBase, 1),
                 qPrintable(m_shown->probe().message()));
        const QColor top = at(container, {400, 0.5});
        const QColor below = at(container, {400, 2.5});
        QVERIFY2(luma(top) > luma(below) + 8, qPrintable(describe(top) + QLatin1Char(' ') + describe(below)));
        QVERIFY2(m_shown->probe().matches(container, {400, 2.5}, kPanelBase, 1),
                 qPrintable(m_shown->probe().message()));
        QVERIFY2(m_shown->probe().matches(container, {1.5, 1.5}, compositing ? kDesktop : kPanelBase, 2),
                 qPrintable(m_shown->probe().message()));
        const qreal radius = compositing ? 12 : 0;
        for (const char *name : {"containerBase", "containerHighlightShape", "containerBorder"})
            QCOMPARE(theme::item(container, QString::fromLatin1(name))->property("radius").toReal(), radius);
        QQuickItem *border = theme::item(container, QStringLiteral("containerBorder"));
        QVERIFY(closeColors(colorOf(border, "strokeColor"), white(0.06)));
        QCOMPARE(border->property("strokeWidth").toReal(), 1.0);
        // Nothing is drawn beside the panel: no shadow.
        QVERIFY2(m_shown->probe().matches(container, {400, 266}, kDesktop, 1), qPrintable(m_shown->probe().message()));
    }

    // The open field: 300 wide, "Search clips..." behind the empty query in white at 0.25 in
    // either scheme (the field is dark in both), the query in white at 0.9, the close mark
    // framed 20 × 20. Opening, typing and closing are the kit's, tried for every family.
    void searchFieldLooks_data()
    {
        theme::addSchemeRows();
    }
    void searchFieldLooks()
    {
        ONLY_WITHOUT_COMPOSITOR();
        applyScheme();
        theme::showPanel(kStrip);
        m_state.setShowSearch(true);
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QQuickItem *prompt = inPanel("searchPrompt");
        QVERIFY(prompt->isVisible());
        QCOMPARE(prompt->property("text").toString(), QStringLiteral("Search clips..."));
        QVERIFY(closeColors(colorOf(prompt), white(0.55)));
        QVERIFY(closeColors(colorOf(input), white(0.9)));
        QCOMPARE(QQmlProperty::read(input, QStringLiteral("font.pixelSize")).toInt(), 13);
        QTRY_COMPARE(inPanel("searchGroup")->width(), 300.0);
        QCOMPARE(inPanel("searchClearButton")->width(), 20.0);
        QVERIFY(closeColors(colorOf(inPanel("searchClearSymbol")), white(0.4)));
        m_state.setSearchQuery(QStringLiteral("a"));
        QTRY_VERIFY(!prompt->isVisible());
    }

    // The bar is 28 high with 28-point square icon buttons (the gear is "gearshape"); Tab never
    // lands on a card's copy button, which takes no focus like the bar's buttons: it goes
    // between the list and the pill row only.
    void barAndTab()
    {
        ONLY_WITHOUT_COMPOSITOR();
        theme::showPanel(kStrip);
        QCOMPARE(inPanel("LinearControlBarView")->height(), 28.0);
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton"}) {
            QQuickItem *control = inPanel(name);
            QCOMPARE(QSizeF(control->width(), control->height()), QSizeF(28, 28));
            QCOMPARE(control->property("focusPolicy").toInt(), int(Qt::NoFocus));
        }
        QQuickItem *gear = inPanel("settingsButton")->findChild<QQuickItem *>(QStringLiteral("iconButtonSymbol"));
        QCOMPARE(gear->property("symbol").toString(), QStringLiteral("gearshape"));

        QQuickItem *copy = nullptr;
        QTRY_VERIFY((copy = visualChild(theme::cardAt(list(), 0), QStringLiteral("cardCopyButton"))));
        QVERIFY(!copy->activeFocusOnTab());
        for (int i = 0; i < 4; ++i) {
            QVERIFY(FakeInput::typeInto(panel(), XK_Tab));
            QQuickItem *focused = panel()->activeFocusItem();
            QVERIFY2(focused == (i % 2 == 0 ? inPanel("folderRow") : list()),
                     qPrintable(focused ? focused->objectName() : QString()));
        }
    }

    // The panel's own window: with a compositor its corner beyond the outline lets the desktop
    // through; without one it is opaque to the corner. The middle is opaque either way.
    void panelCorner()
    {
        theme::showPanel(kStrip);
        theme::PixelProbe probe(panel());
        QQuickItem *view = grabbedPanelView(probe, "LinearThemeView", 262);
        QVERIFY(view);
        const QColor corner = probe.colourAt(view, {1, 1});
        const QColor middle = probe.colourAt(view, {view->width() / 2, 4});
        QCOMPARE(middle.alpha(), 255);
        if (WindowEffects::shared().isCompositing())
            QVERIFY2(corner.alpha() < 40, qPrintable(describe(corner)));
        else
            QCOMPARE(corner.alpha(), 255);
    }
};

QTEST_MAIN(LinearTest)
#include "tst_linear.moc"
