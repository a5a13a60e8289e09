/*
 * Checks PanelPlacement's placement arithmetic against fixed screen rectangles, with no window
 * shown. Each data function feeds rows to its test through QtTest columns. The panel rows take
 * their heights from themes through heightOf, so those rows also pin each theme's content height.
 * The remaining tests cover finding the screen under a point, centring the preview, and raising
 * the preview or another window clear of a panel.
 */
#include "core/ThemeManager.h"
#include "windows/PanelPlacement.h"

#include <QtTest>

// Where the pop-up panel and the preview go, as pure functions of the screen rectangles.
class PanelPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void panelFrame_data();
    void panelFrame();
    void screenIndexAt_data();
    void screenIndexAt();
    void centredOrigin();
    void previewOrigin_data();
    void previewOrigin();
    void clearOfPanel();
};

namespace {
// Rounds the theme's content height to whole pixels. The panel rows expect 270 for default, 302
// for pixelart, 248 for classicmac and 262 for linear.
int heightOf(const char *theme)
{
    return qRound(ThemeManager::theme(QString::fromLatin1(theme))->contentHeight());
}
} // namespace

void PanelPlacementTest::panelFrame_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<bool>("alignWithScreenBottom");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("expected");

    const QRect screen(0, 0, 1920, 1080);
    const QRect belowBar(0, 0, 1920, 1040); // a 40-pixel bar along the bottom
    // The panel is inset 8 from the visible sides and ends 8 above the visible bottom: x 8, width
    // 1920-16=1904, y 1040-8-270=762. When aligned with the screen bottom, y is 1080-8-270=802.
    QTest::newRow("default theme above a bottom bar")
        << screen << belowBar << false << heightOf("default") << QRect(8, 762, 1904, 270);
    QTest::newRow("default theme aligned with the screen bottom")
        << screen << belowBar << true << heightOf("default") << QRect(8, 802, 1904, 270);
    QTest::newRow("pixel art height") << screen << belowBar << false << heightOf("pixelart")
                                      << QRect(8, 730, 1904, 302);
    QTest::newRow("pixel art aligned") << screen << belowBar << true << heightOf("pixelart")
                                       << QRect(8, 770, 1904, 302);
    // The same insets hold in global coordinates on a screen offset to x 1920: y is
    // 1400-8-270=1122 and width is 2560-16=2544.
    QTest::newRow("second screen to the right") << QRect(1920, 0, 2560, 1440) << QRect(1920, 0, 2560, 1400) << false
                                                << heightOf("default") << QRect(1928, 1122, 2544, 270);
    QTest::newRow("second screen to the right, aligned") << QRect(1920, 0, 2560, 1440) << QRect(1920, 0, 2560, 1400)
                                                         << true << heightOf("default") << QRect(1928, 1162, 2544, 270);
    // Only the visible rectangle sets the sides: x is 64+8=72 and width is 1856-16=1840. With no
    // bottom bar, y is 1080-8-248=824.
    QTest::newRow("bar on the left narrows the panel")
        << screen << QRect(64, 0, 1856, 1080) << false << heightOf("classicmac") << QRect(72, 824, 1840, 248);
    QTest::newRow("bar on top leaves the bottom alone")
        << screen << QRect(0, 32, 1920, 1048) << false << heightOf("default") << QRect(8, 802, 1904, 270);
    QTest::newRow("no bar: both alignments agree")
        << screen << screen << false << heightOf("linear") << QRect(8, 810, 1904, 262);
}

void PanelPlacementTest::panelFrame()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, visible);
    QFETCH(bool, alignWithScreenBottom);
    QFETCH(int, height);
    QFETCH(QRect, expected);
    QCOMPARE(PanelPlacement::panelFrame(screen, visible, alignWithScreenBottom, height), expected);
}

void PanelPlacementTest::screenIndexAt_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("expected");
    QTest::newRow("first screen") << QPoint(100, 100) << 0;
    QTest::newRow("second screen") << QPoint(2500, 1200) << 1;
    // Screens are half-open: x 1920 lies past the first screen's last column, 1919, and the second
    // screen stops just before 4480.
    QTest::newRow("left edge belongs to the second screen") << QPoint(1920, 0) << 1;
    QTest::newRow("last pixel of the first screen") << QPoint(1919, 1079) << 0;
    QTest::newRow("below the first screen, beside the taller second") << QPoint(100, 1200) << -1;
    QTest::newRow("right of everything") << QPoint(4480, 10) << -1;
    QTest::newRow("above everything") << QPoint(10, -1) << -1;
}

void PanelPlacementTest::screenIndexAt()
{
    QFETCH(QPoint, point);
    QFETCH(int, expected);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)};
    QCOMPARE(PanelPlacement::screenIndexAt(screens, point), expected);
    // With no screens, every point gives -1.
    QCOMPARE(PanelPlacement::screenIndexAt({}, point), -1);
}

void PanelPlacementTest::centredOrigin()
{
    const QSize preview(620, 500);
    // The preview is centred in the visible area: (1920-620)/2=650 and (1040-500)/2=270. On the
    // second screen this gives 1920+970=2890. Under a 32-pixel top bar, y is 32+274=306.
    QCOMPARE(PanelPlacement::centredOrigin(QRect(0, 0, 1920, 1040), preview), QPoint(650, 270));
    QCOMPARE(PanelPlacement::centredOrigin(QRect(1920, 0, 2560, 1400), preview), QPoint(2890, 450));
    QCOMPARE(PanelPlacement::centredOrigin(QRect(0, 32, 1920, 1048), preview), QPoint(650, 306));
}

void PanelPlacementTest::previewOrigin_data()
{
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1920, 1080);
    // Centred, the preview runs from 290 to 790.
    QTest::newRow("no panel") << screen << QRect() << QPoint(650, 290);
    QTest::newRow("a low panel clear of it") << screen << QRect(8, 850, 1904, 222) << QPoint(650, 290);
    // The panel's top at 790 equals the preview's exclusive bottom, so they do not overlap and the
    // preview stays centred.
    QTest::newRow("a panel that touches it") << screen << QRect(8, 790, 1904, 282) << QPoint(650, 290);
    // A 302-high panel reaches 20 into the centred preview: raised to end 8 above it.
    QTest::newRow("a panel that would cover its foot") << screen << QRect(8, 770, 1904, 302) << QPoint(650, 262);
    // Raising the preview to 400-8-500=-108 would leave the visible frame, so it stops at the
    // visible top: 0 here, or 32 under the top bar.
    QTest::newRow("a tall panel") << screen << QRect(8, 400, 1904, 672) << QPoint(650, 0);
    QTest::newRow("a tall panel under a top bar")
        << QRect(0, 32, 1920, 1048) << QRect(8, 200, 1904, 872) << QPoint(650, 32);
}

// The preview stands above the pop-up panel that would cover it, on the same screen.
void PanelPlacementTest::previewOrigin()
{
    QFETCH(QRect, visible);
    QFETCH(QRect, panel);
    QFETCH(QPoint, expected);
    QCOMPARE(PanelPlacement::previewOrigin(visible, QSize(620, 500), panel), expected);
}

// A window the panel stands beside keeps its place, but for its height: raised clear of a panel
// that would cover its foot, never above the visible frame.
void PanelPlacementTest::clearOfPanel()
{
    const QRect screen(0, 32, 1920, 1048);
    const QRect panel(8, 770, 1904, 302);
    // A window ending at 700, above the panel's top at 770, keeps its place.
    QCOMPARE(PanelPlacement::clearOfPanel(QRect(100, 200, 700, 500), screen, panel), QPoint(100, 200));
    // A window ending at 900 is raised to 770-8-500=262. The 900-high window would need -138 and
    // stops at the visible top, 32. An empty panel rectangle leaves a window where it is.
    QCOMPARE(PanelPlacement::clearOfPanel(QRect(100, 400, 700, 500), screen, panel), QPoint(100, 262));
    QCOMPARE(PanelPlacement::clearOfPanel(QRect(1500, 600, 700, 900), screen, panel), QPoint(1500, 32));
    QCOMPARE(PanelPlacement::clearOfPanel(QRect(100, 400, 700, 500), screen, QRect()), QPoint(100, 400));
}

// Only a core application is created; the functions under test need no display.
QTEST_GUILESS_MAIN(PanelPlacementTest)
#include "tst_panelplacement.moc"
