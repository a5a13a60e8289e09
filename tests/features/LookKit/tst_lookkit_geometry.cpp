// The look kit's geometry as numbers: the lines, bands, lattice, dots and hatch the styled
// families draw, the octagon and inset outlines, the blurred disc's profile against a numeric
// convolution, the clip pick and the display text forms, and how a card's state looks blend.
#include "core/AppColorIndex.h"
#include "features/LookKit/ThemeAnimation.h"
#include "features/LookKit/ThemeBlur.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/LookKit/ThemeMix.h"
#include "features/LookKit/ThemePattern.h"
#include "features/LookKit/ThemeText.h"
#include "features/ThemeShared/ThemeClipCardContent.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

namespace {

QList<qreal> xs(const QList<QLineF> &lines, bool vertical)
{
    QList<qreal> values;
    for (const QLineF &line : lines) {
        if (vertical && line.dx() == 0)
            values.append(line.x1());
        if (!vertical && line.dy() == 0)
            values.append(line.y1());
    }
    return values;
}

QList<qreal> range(qreal first, qreal step, int count)
{
    QList<qreal> values;
    for (int k = 0; k < count; ++k)
        values.append(first + k * step);
    return values;
}

bool fuzzyEqual(const QList<qreal> &a, const QList<qreal> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > 1e-9)
            return false;
    }
    return true;
}

// The opacity at distance r from the centre of a uniform disc of radius R blurred by sigma,
// summed over a fine grid of the disc's area: the test's own, independent convolution.
double convolvedDisc(double r, double radius, double sigma)
{
    const double cell = radius / 300;
    const double norm = 1 / (2 * M_PI * sigma * sigma);
    double sum = 0;
    for (double x = -radius + cell / 2; x < radius; x += cell) {
        for (double y = -radius + cell / 2; y < radius; y += cell) {
            if (x * x + y * y > radius * radius)
                continue;
            const double dx = x - r;
            sum += norm * std::exp(-(dx * dx + y * y) / (2 * sigma * sigma)) * cell * cell;
        }
    }
    return sum;
}

// Three state looks of one type and the blend of one of their properties, as a card holds them;
// hover is null where the card passes no hovered state, and a look of another type can be swapped in.
const char kLooks[] = R"(
import QtQuick
import Quellbox

QtObject {
    component Look: QtObject {
        property real width
        property color tint
        property string label
    }
    component OtherLook: QtObject {
        property real width
    }

    property bool withHover: true
    property real hoverAmount
    property real selectionAmount
    property string name: "width"
    property QtObject idle: Look { width: 1; tint: Qt.rgba(1, 0, 0, 1) }
    property QtObject hover: Look { width: 3; tint: Qt.rgba(0, 0, 1, 1) }
    property QtObject selected: Look { width: 5; tint: Qt.rgba(0, 1, 0, 0.5) }
    property OtherLook other: OtherLook { width: 9 }
    readonly property var shown: ThemeMix.look(idle, withHover ? hover : null, selected, hoverAmount,
                                               selectionAmount, name)
}
)";

std::unique_ptr<QObject> makeLooks(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData(kLooks, QUrl(QStringLiteral("qrc:/LookBlend.qml")));
    std::unique_ptr<QObject> looks(component.create());
    if (!looks)
        qWarning().noquote() << component.errorString();
    return looks;
}

bool sameColor(const QColor &a, const QColor &b)
{
    const auto near = [](float x, float y) { return std::abs(x - y) < 1e-3f; };
    return near(a.redF(), b.redF()) && near(a.greenF(), b.greenF()) && near(a.blueF(), b.blueF()) &&
           near(a.alphaF(), b.alphaF());
}

} // namespace

class LookKitGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // Grid lines: the card's 20-point grid, the panels' 40, 48 and 32-point grids, the raster
    // and the stripes, with nothing drawn on the right or bottom edge.
    void gridLines_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("columns");
        QTest::addColumn<qreal>("rows");
        QTest::addColumn<QList<qreal>>("xs");
        QTest::addColumn<QList<qreal>>("ys");
        QTest::newRow("card 250 x 198 by 20")
            << QSizeF(250, 198) << 20.0 << 20.0 << range(0, 20, 13) << range(0, 20, 10);
        QTest::newRow("panel 250 wide by 40") << QSizeF(250, 80) << 40.0 << 40.0 << range(0, 40, 7) << range(0, 40, 2);
        QTest::newRow("48 n + 1 wide: n + 1 lines")
            << QSizeF(48 * 5 + 1, 10) << 48.0 << 0.0 << range(0, 48, 6) << QList<qreal>();
        QTest::newRow("48 n wide: n lines") << QSizeF(48 * 5, 10) << 48.0 << 0.0 << range(0, 48, 5) << QList<qreal>();
        QTest::newRow("100 x 70 by 32") << QSizeF(100, 70) << 32.0 << 32.0 << range(0, 32, 4) << range(0, 32, 3);
        QTest::newRow("stripes 11 tall") << QSizeF(40, 11) << 0.0 << 2.0 << QList<qreal>() << range(0, 2, 6);
        QTest::newRow("stripes 10 tall") << QSizeF(40, 10) << 0.0 << 2.0 << QList<qreal>() << range(0, 2, 5);
        QTest::newRow("raster by 4") << QSizeF(9, 5) << 4.0 << 0.0 << range(0, 4, 3) << QList<qreal>();
        QTest::newRow("no width: no lines") << QSizeF(0, 70) << 32.0 << 32.0 << QList<qreal>() << QList<qreal>();
        QTest::newRow("negative height") << QSizeF(100, -5) << 32.0 << 32.0 << QList<qreal>() << QList<qreal>();
        QTest::newRow("spacing 0 draws nothing") << QSizeF(100, 70) << 0.0 << -1.0 << QList<qreal>() << QList<qreal>();
    }
    void gridLines()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, columns);
        QFETCH(qreal, rows);
        QFETCH(QList<qreal>, xs);
        QFETCH(QList<qreal>, ys);
        const QList<QLineF> lines = ThemeGeometry::gridLines(size, columns, rows);
        QVERIFY2(fuzzyEqual(::xs(lines, true), xs), qPrintable(QString::number(::xs(lines, true).size())));
        QVERIFY(fuzzyEqual(::xs(lines, false), ys));
        // Vertical lines first, each from edge to edge.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool vertical = i < xs.size();
            QCOMPARE(lines[i].length(), vertical ? size.height() : size.width());
        }
    }

    // Bands and scan rows: the whole number that fits, a remainder left bare.
    void bandCount_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("band");
        QTest::addColumn<int>("count");
        QTest::newRow("300 / 3") << 300.0 << 3.0 << 100;
        QTest::newRow("301 / 3") << 301.0 << 3.0 << 100;
        QTest::newRow("302 / 3") << 302.0 << 3.0 << 100;
        QTest::newRow("268 / 3") << 268.0 << 3.0 << 89;
        QTest::newRow("198 / 3") << 198.0 << 3.0 << 66;
        QTest::newRow("10 / 4") << 10.0 << 4.0 << 2;
        QTest::newRow("3.9 / 4") << 3.9 << 4.0 << 0;
        QTest::newRow("100 / 4") << 100.0 << 4.0 << 25;
        QTest::newRow("no height") << 0.0 << 4.0 << 0;
        QTest::newRow("no band") << 100.0 << 0.0 << 0;
    }
    void bandCount()
    {
        QFETCH(qreal, height);
        QFETCH(qreal, band);
        QFETCH(int, count);
        QCOMPARE(ThemeGeometry::bandCount(height, band), count);
    }

    // The diamond lattice: rows 14 apart, 28.2 along a row, odd rows from 20, running 20 points
    // past the right and bottom edges.
    void lattice()
    {
        const QList<QPointF> centres = ThemeGeometry::latticeCentres(QSizeF(100, 30), 14, 28.2, 20, 20);
        QList<qreal> row0, row1;
        QSet<qreal> rows;
        for (const QPointF &c : centres) {
            rows.insert(c.y());
            if (c.y() == 0)
                row0.append(c.x());
            if (c.y() == 14)
                row1.append(c.x());
        }
        QVERIFY(fuzzyEqual(row0, {0, 28.2, 56.4, 84.6, 112.8}));
        QVERIFY(fuzzyEqual(row1, {20, 48.2, 76.4, 104.6}));
        QCOMPARE(rows, (QSet<qreal>{0, 14, 28, 42})); // 42 < 30 + 20
        QVERIFY(ThemeGeometry::latticeCentres(QSizeF(0, 30), 14, 28.2, 20, 20).isEmpty());
        QVERIFY(ThemeGeometry::latticeCentres(QSizeF(100, 30), 0, 28.2, 20, 20).isEmpty());
    }

    // Dots: the 16-point checker of 2-point squares, and the grid of round dots from 10 by 22.
    void dots_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<qreal>("first");
        QTest::addColumn<bool>("checker");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("checker 40 x 40") << QSizeF(40, 40) << 16.0 << 0.0 << true
                                         << QList<QPointF>{{0, 0}, {0, 32}, {16, 16}, {32, 0}, {32, 32}};
        QTest::newRow("checker 16 wide: column 0 only")
            << QSizeF(16, 40) << 16.0 << 0.0 << true << QList<QPointF>{{0, 0}, {0, 32}};
        QTest::newRow("checker no width") << QSizeF(0, 40) << 16.0 << 0.0 << true << QList<QPointF>();
        QTest::newRow("checker negative width") << QSizeF(-16, 40) << 16.0 << 0.0 << true << QList<QPointF>();
        QTest::newRow("checker no height") << QSizeF(40, 0) << 16.0 << 0.0 << true << QList<QPointF>();
        QTest::newRow("grid 54 x 32") << QSizeF(54, 32) << 22.0 << 10.0 << false << QList<QPointF>{{10, 10}, {32, 10}};
        QTest::newRow("grid 10 wide: none") << QSizeF(10, 100) << 22.0 << 10.0 << false << QList<QPointF>();
        QTest::newRow("grid 10 high: none") << QSizeF(100, 10) << 22.0 << 10.0 << false << QList<QPointF>();
    }
    void dots()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, spacing);
        QFETCH(qreal, first);
        QFETCH(bool, checker);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(ThemeGeometry::dotPoints(size, spacing, first, checker), points);
    }

    // The hatch covers the whole box, 45 degrees down to the right, `spacing` apart, from
    // x = −h while x < w: the lines starting at w or beyond would draw nothing inside it.
    void hatch_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<QList<qreal>>("starts");
        QTest::newRow("100 x 40 by 15") << QSizeF(100, 40) << 15.0 << range(-40, 15, 10);
        QTest::newRow("leather grain 12 x 6 by 6") << QSizeF(12, 6) << 6.0 << QList<qreal>{-6, 0, 6};
        // A short box: the leftmost line starts its height to the left, so the lower-left corner
        // is covered, and none starts at or past the right edge.
        QTest::newRow("short box 30 x 20 by 15") << QSizeF(30, 20) << 15.0 << QList<qreal>{-20, -5, 10, 25};
    }
    void hatch()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, spacing);
        QFETCH(QList<qreal>, starts);
        const qreal h = size.height();
        const QList<QLineF> lines = ThemeGeometry::hatchLines(size, spacing);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.first(), QLineF(-h, 0, 0, h));
        QList<qreal> x1s;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            QCOMPARE(lines[k].x1(), -h + spacing * k);
            QCOMPARE(lines[k].dx(), h);
            QCOMPARE(lines[k].dy(), h);
            x1s.append(lines[k].x1());
        }
        QVERIFY(fuzzyEqual(x1s, starts));
        QVERIFY(lines.last().x1() < size.width());
        QVERIFY(lines.last().x1() + spacing >= size.width());
        QVERIFY(ThemeGeometry::hatchLines(QSizeF(size.width(), 0), spacing).isEmpty());
    }

    // The octagon through its eight points, in order; inset, its chamfer shrinks so its edges
    // stay parallel; a chamfer past half the shorter side is clamped.
    void octagon()
    {
        const QPolygonF octagon = ThemeGeometry::octagon(QRectF(0, 0, 300, 100), 20);
        QCOMPARE(octagon,
                 QPolygonF({{0, 20}, {20, 0}, {280, 0}, {300, 20}, {300, 80}, {280, 100}, {20, 100}, {0, 80}}));
        QCOMPARE(ThemeGeometry::octagon(QRectF(0, 0, 30, 30), 20).first(), QPointF(0, 15));

        const qreal d = 2;
        const QPainterPath inset =
            ThemeGeometry::shapePath(ThemeGeometry::ShapeKind::Octagon, QRectF(0, 0, 300, 100), {}, 20, d);
        // Every point of the inset outline lies d from the original edges: the diagonal too.
        const QPointF corner = inset.elementAt(0);
        QCOMPARE(corner.x(), d);
        const qreal distanceToDiagonal = (corner.x() + corner.y() - 20) / std::sqrt(2.0);
        QVERIFY(std::abs(distanceToDiagonal - d) < 1e-9);
    }

    // Rounded outlines: per-corner radii (top-only), radii shrinking with the inset and clamped to
    // half the shorter side; no area, no outline.
    void roundedOutlines()
    {
        using ThemeGeometry::ShapeKind;
        const QRectF box(0, 0, 100, 40);
        const QPainterPath topOnly = ThemeGeometry::shapePath(ShapeKind::Rectangle, box, {12, 12, 0, 0}, 0);
        QVERIFY(topOnly.contains(QPointF(0.5, 39.5))); // square bottom corners
        QVERIFY(topOnly.contains(QPointF(99.5, 39.5)));
        QVERIFY(!topOnly.contains(QPointF(1, 1))); // rounded top corners
        QVERIFY(!topOnly.contains(QPointF(99, 1)));

        const QPainterPath inset = ThemeGeometry::shapePath(ShapeKind::Rectangle, box, {12, 12, 12, 12}, 0, 4);
        QCOMPARE(inset.boundingRect(), QRectF(4, 4, 92, 32));
        QVERIFY(inset.contains(QPointF(4 + 8 - 8 * std::sqrt(0.5) + 0.3, 4 + 8 - 8 * std::sqrt(0.5) + 0.3)));

        const QPainterPath huge = ThemeGeometry::shapePath(ShapeKind::Rectangle, box, {500, 500, 500, 500}, 0);
        const QPainterPath capsule = ThemeGeometry::shapePath(ShapeKind::Capsule, box, {}, 0);
        QVERIFY(std::abs(huge.length() - capsule.length()) < 0.01);
        QVERIFY(ThemeGeometry::shapePath(ShapeKind::Ellipse, box, {}, 0, 20).isEmpty());
        QVERIFY(ThemeGeometry::shapePath(ShapeKind::Rectangle, QRectF(0, 0, 0, 10), {}, 0).isEmpty());
    }

    // The blurred disc's stops agree with a numeric convolution within 1 % of full opacity.
    void blurredDiscProfile_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("sigma");
        QTest::newRow("wide glow 120 / 65") << 120.0 << 65.0;
        QTest::newRow("small sharp 20 / 2") << 20.0 << 2.0;
        QTest::newRow("blur larger than disc 10 / 30") << 10.0 << 30.0;
    }
    void blurredDiscProfile()
    {
        QFETCH(qreal, radius);
        QFETCH(qreal, sigma);
        const QList<QPointF> stops = ThemeGeometry::blurredDiscProfile(radius, sigma, 12);
        QCOMPARE(stops.size(), 12);
        const qreal extent = ThemeGeometry::blurredDiscExtent(radius, sigma);
        QCOMPARE(extent, radius + 3 * sigma);
        for (const QPointF &stop : stops) {
            const double expected = convolvedDisc(stop.x() * extent, radius, sigma);
            QVERIFY2(std::abs(stop.y() - expected) < 0.01,
                     qPrintable(QStringLiteral("at %1: %2, convolution %3").arg(stop.x()).arg(stop.y()).arg(expected)));
        }
        QCOMPARE(stops.first().x(), 0.0);
        QCOMPARE(stops.last().x(), 1.0);
        QVERIFY(stops.last().y() < 0.02);
        QCOMPARE(ThemeGeometry::blurredDiscProfile(20, 0, 8), (QList<QPointF>{{0, 1}, {1, 1}}));
        QCOMPARE(ThemeGeometry::blurredDiscProfile(0, 5, 8), (QList<QPointF>{{0, 0}, {1, 0}}));
    }

    // A mark behind a text steps sideways by the least that clears every text, its height kept;
    // one clear of them stays where it is. Mark 8 × 8, gap 1.
    void sidestep_data()
    {
        QTest::addColumn<QPointF>("wanted");
        QTest::addColumn<QList<QRectF>>("texts");
        QTest::addColumn<QPointF>("placed");
        const QRectF line(20, 40, 100, 14);
        QTest::newRow("clear above") << QPointF(50, 30) << QList<QRectF>{line} << QPointF(50, 30);
        QTest::newRow("clear beside") << QPointF(125, 47) << QList<QRectF>{line} << QPointF(125, 47);
        QTest::newRow("near the start") << QPointF(30, 47) << QList<QRectF>{line} << QPointF(15, 47);
        QTest::newRow("near the end") << QPointF(110, 47) << QList<QRectF>{line} << QPointF(125, 47);
        QTest::newRow("grazing the top") << QPointF(60, 36) << QList<QRectF>{line} << QPointF(15, 36);
        QTest::newRow("midway, leading wins") << QPointF(70, 47) << QList<QRectF>{line} << QPointF(15, 47);
        // Past the first text's end lies a second one: the mark hops past both.
        QTest::newRow("past two") << QPointF(110, 47) << QList<QRectF>{line, QRectF(121, 44, 30, 10)}
                                  << QPointF(156, 47);
        // A line below and the last line, shorter, above it: beside the short one is nearer.
        QTest::newRow("short last line") << QPointF(40, 60)
                                         << QList<QRectF>{QRectF(20, 40, 160, 14), QRectF(20, 54, 30, 14)}
                                         << QPointF(55, 60);
        QTest::newRow("empty box") << QPointF(50, 47) << QList<QRectF>{QRectF(20, 40, 0, 14)} << QPointF(50, 47);
    }
    void sidestep()
    {
        QFETCH(QPointF, wanted);
        QFETCH(QList<QRectF>, texts);
        QFETCH(QPointF, placed);
        QCOMPARE(ThemeGeometry::sidestep(wanted, QSizeF(8, 8), texts), placed);
    }

    // The pick: the hash's magnitude modulo n, the most negative hash included.
    void pickIndex_data()
    {
        QTest::addColumn<qint64>("hash");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("index");
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("min, 5") << min << 5 << 3;
        QTest::newRow("min, 6") << min << 6 << 2;
        QTest::newRow("max, 6") << std::numeric_limits<qint64>::max() << 6 << 1;
        QTest::newRow("-7, 6") << qint64(-7) << 6 << 1;
        QTest::newRow("7, 6") << qint64(7) << 6 << 1;
        QTest::newRow("0, 5") << qint64(0) << 5 << 0;
        QTest::newRow("n 0") << qint64(9) << 0 << 0;
    }
    void pickIndex()
    {
        QFETCH(qint64, hash);
        QFETCH(int, n);
        QFETCH(int, index);
        QCOMPARE(ThemeGeometry::pickIndex(hash, n), index);
    }

    // The magnitude the picks start from: defined for every hash, the most negative too.
    void hashMagnitude()
    {
        QCOMPARE(ThemeGeometry::hashMagnitude(0), quint64(0));
        QCOMPARE(ThemeGeometry::hashMagnitude(-7), quint64(7));
        QCOMPARE(ThemeGeometry::hashMagnitude(std::numeric_limits<qint64>::max()),
                 quint64(std::numeric_limits<qint64>::max()));
        QCOMPARE(ThemeGeometry::hashMagnitude(std::numeric_limits<qint64>::min()), quint64(1) << 63);
    }

    // A clip keeps its hash for the run; clips differ.
    void clipHash()
    {
        const QString a = QStringLiteral("6F1C2A0E-1D2B-4C3D-9E4F-5A6B7C8D9E0F");
        QCOMPARE(ThemeGeometry::clipHash(a), ThemeGeometry::clipHash(QString(a)));
        QVERIFY(ThemeGeometry::clipHash(a) != ThemeGeometry::clipHash(a.toLower()));
    }

    // A card's name: the source as stored (an empty one included), else the kind in the
    // family's case; its colour follows the shown name.
    void cardName_data()
    {
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("capitalized");
        QTest::newRow("text") << std::optional<QString>() << QStringLiteral("text") << QStringLiteral("TEXT")
                              << QStringLiteral("Text");
        QTest::newRow("image") << std::optional<QString>() << QStringLiteral("image") << QStringLiteral("IMAGE")
                               << QStringLiteral("Image");
        QTest::newRow("file") << std::optional<QString>() << QStringLiteral("file") << QStringLiteral("FILE")
                              << QStringLiteral("File");
        QTest::newRow("source kept") << std::optional<QString>(QStringLiteral("safari")) << QStringLiteral("text")
                                     << QStringLiteral("safari") << QStringLiteral("safari");
        QTest::newRow("empty source") << std::optional<QString>(QString()) << QStringLiteral("text") << QString()
                                      << QString();
    }
    void cardName()
    {
        QFETCH(std::optional<QString>, source);
        QFETCH(QString, kind);
        QFETCH(QString, upper);
        QFETCH(QString, capitalized);
        ClipRecord clip;
        clip.uuid = QStringLiteral("6F1C2A0E-1D2B-4C3D-9E4F-5A6B7C8D9E0F");
        clip.clipType = kind;
        clip.sourceApp = source;

        ThemeClipCardContent content;
        content.setClip(clip);
        QCOMPARE(content.sourceName(), upper);
        QSignalSpy nameChanges(&content, &ThemeClipCardContent::sourceNameChanged);
        content.setNameFallbackCase(ThemeClipCardContent::NameCase::Capitalized);
        QCOMPARE(content.sourceName(), capitalized);
        QCOMPARE(nameChanges.count(), 1);
        QCOMPARE(content.accentIndex(), Color::appColorIndex(capitalized));
    }

    // A card's pick is the clip's pick for the run, whatever card shows it.
    void cardPick()
    {
        ClipRecord clip;
        clip.uuid = QStringLiteral("6F1C2A0E-1D2B-4C3D-9E4F-5A6B7C8D9E0F");
        clip.clipType = QStringLiteral("text");
        ThemeClipCardContent first;
        ThemeClipCardContent second;
        first.setClip(clip);
        second.setClip(clip);
        for (int n : {1, 5, 6, 97}) {
            QCOMPARE(first.pick(n), ThemeGeometry::pickIndex(ThemeGeometry::clipHash(clip.uuid), n));
            QCOMPARE(second.pick(n), first.pick(n));
        }
        QCOMPARE(first.pick(0), 0);
    }

    // The family's words around the badge's number: before it and after it for a text's
    // characters and an image's kilobytes; a file list's badge takes neither.
    void cardBadgeAffixes_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("withPrefixes");
        ClipRecord text;
        text.clipType = QStringLiteral("text");
        text.content = QByteArray(42, 'x');
        text.textPreview = QString(42, QLatin1Char('x'));
        text.characterCount = 42;
        QTest::newRow("text") << text << QStringLiteral("42 chars") << QStringLiteral("L:42");
        ClipRecord image;
        image.clipType = QStringLiteral("image");
        image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024);
        QTest::newRow("image") << image << QStringLiteral("12 KB") << QStringLiteral("P:12 KB");
        ClipRecord files;
        files.clipType = QStringLiteral("file");
        const QStringList paths = {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt"),
                                   QStringLiteral("/tmp/c.txt")};
        files.content = ClipRecord::fileListContent(paths);
        files.metadata =
            ClipRecord::fileListMetadata({{paths[0], QStringLiteral("a.txt"), 10, QStringLiteral("text/plain")},
                                          {paths[1], QStringLiteral("b.txt"), 10, QStringLiteral("text/plain")},
                                          {paths[2], QStringLiteral("c.txt"), 10, QStringLiteral("text/plain")}});
        QTest::newRow("three files") << files << QStringLiteral("3 files") << QStringLiteral("3 files");
    }
    void cardBadgeAffixes()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, plain);
        QFETCH(QString, withPrefixes);
        clip.uuid = QStringLiteral("6F1C2A0E-1D2B-4C3D-9E4F-5A6B7C8D9E0F");
        ThemeClipCardContent content;
        content.setClip(clip);
        QCOMPARE(content.badgeText(), plain);
        QSignalSpy badgeChanges(&content, &ThemeClipCardContent::badgeTextChanged);
        content.setTextBadgePrefix(QStringLiteral("L:"));
        content.setTextBadgeSuffix(QString());
        content.setImageBadgePrefix(QStringLiteral("P:"));
        QCOMPARE(content.badgeText(), withPrefixes);
        QCOMPARE(badgeChanges.isEmpty(), plain == withPrefixes);
    }

    // Whether a card's text goes on past what it shows: only a text whose rest, in its
    // preview, its content or its count, holds more than white space.
    void cardBodyContinues_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("continues");
        const auto text = [](const QString &whole) {
            ClipRecord clip;
            clip.clipType = QStringLiteral("text");
            clip.content = whole.toUtf8();
            clip.textPreview = ClipRecord::previewOfText(whole);
            clip.characterCount = whole.size();
            return clip;
        };
        QTest::newRow("short") << text(QStringLiteral("Meeting at 3")) << 300 << false;
        QTest::newRow("a final line break") << text(QStringLiteral("print(1)\n")) << 300 << false;
        QString prose;
        while (prose.size() < 1220)
            prose += QStringLiteral("Lorem ipsum dolor sit amet. ");
        prose.truncate(1220);
        QTest::newRow("1,220 characters") << text(prose) << 300 << true;
        QTest::newRow("white space past the preview")
            << text(QString(300, QLatin1Char('w')) + QStringLiteral("\n \n")) << 300 << false;
        QTest::newRow("a family's shorter cut") << text(QStringLiteral("Meeting at 3")) << 7 << true;
        QTest::newRow("cut before white space only") << text(QStringLiteral("Meeting   ")) << 8 << false;
        ClipRecord partial = text(prose);
        partial.content.truncate(16);
        partial.isContentPartial = true;
        QTest::newRow("content in part, counted") << partial << 300 << true;
        partial.characterCount.reset();
        QTest::newRow("content in part, not counted") << partial << 300 << true;
        ClipRecord noPreview = text(prose);
        noPreview.textPreview.reset();
        QTest::newRow("no preview") << noPreview << 300 << true;
        ClipRecord image;
        image.clipType = QStringLiteral("image");
        image.textPreview = ClipRecord::kImagePreview;
        QTest::newRow("image") << image << 300 << false;
    }
    void cardBodyContinues()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(int, limit);
        QFETCH(bool, continues);
        clip.uuid = QStringLiteral("6F1C2A0E-1D2B-4C3D-9E4F-5A6B7C8D9E0F");
        QCOMPARE(ThemeClipCardContent::bodyTextContinues(clip, limit), continues);
        ThemeClipCardContent content;
        content.setCharacterLimit(limit);
        content.setClip(clip);
        QCOMPARE(content.bodyTextContinues(), continues);
    }

    // Hairlines of an odd number of device pixels move half a device pixel onto whole rows.
    void pixelAlignment_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("shift");
        QTest::newRow("1 at 1") << 1.0 << 1.0 << 0.5;
        QTest::newRow("1 at 2") << 1.0 << 2.0 << 0.0;
        QTest::newRow("0.5 at 2") << 0.5 << 2.0 << 0.25;
        QTest::newRow("2 at 1") << 2.0 << 1.0 << 0.0;
        QTest::newRow("3 at 1") << 3.0 << 1.0 << 0.5;
        QTest::newRow("1.5 at 2") << 1.5 << 2.0 << 0.25;
    }
    void pixelAlignment()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, ratio);
        QFETCH(qreal, shift);
        QCOMPARE(ThemePattern::pixelAlignment(width, ratio), shift);
    }

    // Lines laid below their coordinate move by half their width at every scale, so a 1-point
    // stripe covers the same whole point at 1 and at 2; centred ones only align to pixels.
    void lineShift_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("below");
        QTest::addColumn<qreal>("shift");
        QTest::newRow("1 at 1 below") << 1.0 << 1.0 << true << 0.5;
        QTest::newRow("1 at 2 below") << 1.0 << 2.0 << true << 0.5;
        QTest::newRow("2 at 1 below") << 2.0 << 1.0 << true << 1.0;
        QTest::newRow("1 at 2 centred") << 1.0 << 2.0 << false << 0.0;
        QTest::newRow("1 at 1 centred") << 1.0 << 1.0 << false << 0.5;
    }
    void lineShift()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, ratio);
        QFETCH(bool, below);
        QFETCH(qreal, shift);
        QCOMPARE(ThemePattern::lineShift(width, ratio, below), shift);
    }

    // Display forms of text: full Unicode upper case, words capitalised between white space,
    // and the first user-perceived character.
    void displayText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("capitalized");
        QTest::addColumn<QString>("first");
        QTest::newRow("sharp s") << QStringLiteral("straße") << QStringLiteral("STRASSE") << QStringLiteral("Straße")
                                 << QStringLiteral("s");
        QTest::newRow("words") << QStringLiteral("hello wORLD-wide\tweb") << QStringLiteral("HELLO WORLD-WIDE\tWEB")
                               << QStringLiteral("Hello World-wide\tWeb") << QStringLiteral("h");
        QTest::newRow("greek final sigma") << QStringLiteral("ὀδυσσεύς") << QStringLiteral("ὈΔΥΣΣΕΎΣ")
                                           << QStringLiteral("Ὀδυσσεύς") << QStringLiteral("ὀ");
        QTest::newRow("outside the basic plane")
            << QStringLiteral("𐐨𐐨 x") << QStringLiteral("𐐀𐐀 X") << QStringLiteral("𐐀𐐨 X") << QStringLiteral("𐐨");
        QTest::newRow("combining mark") << QStringLiteral("e\u0301clair") << QStringLiteral("E\u0301CLAIR")
                                        << QStringLiteral("E\u0301clair") << QStringLiteral("e\u0301");
        QTest::newRow("emoji with skin tone") << QStringLiteral("👍🏽 ok") << QStringLiteral("👍🏽 OK")
                                              << QStringLiteral("👍🏽 Ok") << QStringLiteral("👍🏽");
        QTest::newRow("empty") << QString() << QString() << QString() << QString();
    }
    void displayText()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QFETCH(QString, capitalized);
        QFETCH(QString, first);
        QCOMPARE(ThemeText::upperCased(text), upper);
        QCOMPARE(ThemeText::capitalized(text), capitalized);
        QCOMPARE(ThemeText::firstCharacter(text), first);
    }

    // Folder and application names as drawn: one line, no control that reorders what follows;
    // in a sentence, isolated. The stored name is untouched.
    void displayNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("Work") << QStringLiteral("Work");
        QTest::newRow("line breaks") << QStringLiteral("a\nb\r\nc\u2028d\u0085e") << QStringLiteral("a b c d e");
        QTest::newRow("tabs and escapes") << QStringLiteral("a\t\x1b[31mb") << QStringLiteral("a [31mb");
        QTest::newRow("right-to-left override") << QStringLiteral("\u202Egpj.exe") << QStringLiteral("gpj.exe");
        QTest::newRow("every embedding and isolate")
            << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069") << QStringLiteral("abcdefg");
        QTest::newRow("right-to-left letters and marks kept")
            << QStringLiteral("\u05E9\u05DC\u05D5\u05DD\u200F 1") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD\u200F 1");
        QTest::newRow("emoji") << QStringLiteral("📁 Inbox") << QStringLiteral("📁 Inbox");
        QTest::newRow("empty") << QString() << QString();
    }
    void displayNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(ThemeText::singleLine(name), shown);
        QCOMPARE(ThemeText::isolated(name), QStringLiteral("\u2068") + shown + QStringLiteral("\u2069"));

        // A card draws the name as one line; its colour stays that of the stored name.
        ClipRecord clip;
        clip.uuid = QStringLiteral("6F1C2A0E-1D2B-4C3D-9E4F-5A6B7C8D9E0F");
        clip.clipType = QStringLiteral("text");
        clip.sourceApp = name;
        ThemeClipCardContent content;
        content.setClip(clip);
        QCOMPARE(content.sourceName(), shown);
        QCOMPARE(content.accentIndex(), Color::appColorIndex(name));
    }

    // The linear curve is the identity: its control points lie on the diagonal.
    void linearCurve()
    {
        const QVariantList curve = ThemeAnimation::create(nullptr, nullptr)->linear();
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment(QPointF(curve[0].toReal(), curve[1].toReal()),
                                     QPointF(curve[2].toReal(), curve[3].toReal()), QPointF(1, 1));
        for (qreal t : {0.1, 0.25, 0.5, 0.9})
            QVERIFY2(std::abs(easing.valueForProgress(t) - t) < 1e-3, qPrintable(QString::number(t)));
    }

    // A spring overshoots 0 … 1: a size follows it past the end, a colour stops at either end.
    // Alpha mixes with the rest, so a translucent idle look turns into an opaque selected one.
    void mixing_data()
    {
        QTest::addColumn<qreal>("amount");
        QTest::addColumn<qreal>("number");
        QTest::addColumn<QColor>("color");
        const QColor from = QColor::fromRgbF(0.2f, 0.4f, 1.0f, 0.5f);
        const QColor to = QColor::fromRgbF(1.0f, 0.0f, 0.6f, 1.0f);
        QTest::newRow("idle") << 0.0 << 2.0 << from;
        QTest::newRow("halfway") << 0.5 << 2.5 << QColor::fromRgbF(0.6f, 0.2f, 0.8f, 0.75f);
        QTest::newRow("selected") << 1.0 << 3.0 << to;
        QTest::newRow("overshoot") << 1.2 << 3.2 << to;
        QTest::newRow("undershoot") << -0.1 << 1.9 << from;
    }
    void mixing()
    {
        QFETCH(qreal, amount);
        QFETCH(qreal, number);
        QFETCH(QColor, color);
        QVERIFY(qFuzzyCompare(ThemeMix::number(2, 3, amount), number));
        const QColor mixed =
            ThemeMix::color(QColor::fromRgbF(0.2f, 0.4f, 1.0f, 0.5f), QColor::fromRgbF(1.0f, 0.0f, 0.6f, 1.0f), amount);
        QCOMPARE(mixed.rgba(), color.rgba());
    }

    // A card's typed looks blend by name: idle towards hover, that towards selected, a number as
    // a number and a colour as a colour. Without a hovered look the idle one goes straight to the
    // selected one.
    void lookBlend_data()
    {
        QTest::addColumn<bool>("withHover");
        QTest::addColumn<qreal>("hover");
        QTest::addColumn<qreal>("selection");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("idle") << true << 0.0 << 0.0 << 1.0 << QColor::fromRgbF(1, 0, 0, 1);
        QTest::newRow("half hovered") << true << 0.5 << 0.0 << 2.0 << QColor::fromRgbF(0.5f, 0, 0.5f, 1);
        QTest::newRow("hovered") << true << 1.0 << 0.0 << 3.0 << QColor::fromRgbF(0, 0, 1, 1);
        QTest::newRow("half hovered, half selected")
            << true << 0.5 << 0.5 << 3.5 << QColor::fromRgbF(0.25f, 0.5f, 0.25f, 0.75f);
        QTest::newRow("hovered, half selected") << true << 1.0 << 0.5 << 4.0 << QColor::fromRgbF(0, 0.5f, 0.5f, 0.75f);
        QTest::newRow("selected wins") << true << 1.0 << 1.0 << 5.0 << QColor::fromRgbF(0, 1, 0, 0.5f);
        QTest::newRow("selected, not hovered") << true << 0.0 << 1.0 << 5.0 << QColor::fromRgbF(0, 1, 0, 0.5f);
        // A spring's overshoot carries a size past the selected look; a colour stops there.
        QTest::newRow("overshoot") << true << 0.0 << 1.2 << 5.8 << QColor::fromRgbF(0, 1, 0, 0.5f);
        QTest::newRow("no hover look, hovered") << false << 1.0 << 0.0 << 1.0 << QColor::fromRgbF(1, 0, 0, 1);
        QTest::newRow("no hover look, half selected")
            << false << 1.0 << 0.5 << 3.0 << QColor::fromRgbF(0.5f, 0.5f, 0, 0.75f);
    }
    void lookBlend()
    {
        QFETCH(bool, withHover);
        QFETCH(qreal, hover);
        QFETCH(qreal, selection);
        QFETCH(qreal, width);
        QFETCH(QColor, tint);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QQmlEngine engine;
        const std::unique_ptr<QObject> looks = makeLooks(engine);
        QVERIFY(looks);
        looks->setProperty("withHover", withHover);
        looks->setProperty("hoverAmount", hover);
        looks->setProperty("selectionAmount", selection);

        const QVariant shownWidth = looks->property("shown");
        QCOMPARE(shownWidth.metaType(), QMetaType::fromType<double>());
        QVERIFY2(qFuzzyCompare(shownWidth.toDouble(), width), qPrintable(shownWidth.toString()));

        looks->setProperty("name", QStringLiteral("tint"));
        const QVariant shownTint = looks->property("shown");
        QCOMPARE(shownTint.metaType(), QMetaType::fromType<QColor>());
        QVERIFY2(sameColor(shownTint.value<QColor>(), tint),
                 qPrintable(shownTint.value<QColor>().name(QColor::HexArgb)));
    }

    // The blend follows the looks' own values, not only the amounts: a palette colour that
    // changes (a scheme turning dark) reaches what is drawn.
    void lookBlendFollowsItsLooks()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QQmlEngine engine;
        const std::unique_ptr<QObject> looks = makeLooks(engine);
        QVERIFY(looks);
        looks->setProperty("selectionAmount", 1.0);
        QCOMPARE(looks->property("shown").toDouble(), 5.0);
        auto *selected = looks->property("selected").value<QObject *>();
        QVERIFY(selected);
        selected->setProperty("width", 7.0);
        QCOMPARE(looks->property("shown").toDouble(), 7.0);
        looks->setProperty("name", QStringLiteral("tint"));
        selected->setProperty("tint", QColor(Qt::white));
        QVERIFY(sameColor(looks->property("shown").value<QColor>(), Qt::white));
    }

    // A name the looks' type lacks, a look of another type, or a property that is neither a
    // number nor a colour is an error the engine reports, never an undefined that draws wrong.
    void lookBlendRejects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("swapIn");
        QTest::addColumn<QString>("error");
        QTest::newRow("misspelt") << QStringLiteral("widht") << QString() << QStringLiteral("idle look has no such");
        QTest::newRow("another type's look")
            << QStringLiteral("tint") << QStringLiteral("selected") << QStringLiteral("selected look has no such");
        QTest::newRow("hover of another type")
            << QStringLiteral("tint") << QStringLiteral("hover") << QStringLiteral("hover look has no such");
        QTest::newRow("a text") << QStringLiteral("label") << QString()
                                << QStringLiteral("neither numbers nor colours");
    }
    void lookBlendRejects()
    {
        QFETCH(QString, name);
        QFETCH(QString, swapIn);
        QFETCH(QString, error);
        QQmlEngine engine;
        const std::unique_ptr<QObject> looks = makeLooks(engine);
        QVERIFY(looks);
        if (!swapIn.isEmpty())
            looks->setProperty(qPrintable(swapIn), looks->property("other"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("TypeError: ThemeMix.look\\(\"%1\"\\): .*%2")
                                                    .arg(QRegularExpression::escape(name), error)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        looks->setProperty("name", name);
    }

    // A palette colour laid on at a look's own opacity keeps its hue whatever colour model it was named
    // in, and an opacity past either end (a spring's overshoot) stops there.
    void withAlpha_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("alpha");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("opaque to half") << QColor::fromRgbF(0.42f, 0.12f, 0.16f) << 0.5
                                        << QColor::fromRgbF(0.42f, 0.12f, 0.16f, 0.5f);
        QTest::newRow("translucent replaced, not multiplied")
            << QColor::fromRgbF(0.2f, 0.4f, 1.0f, 0.5f) << 0.8 << QColor::fromRgbF(0.2f, 0.4f, 1.0f, 0.8f);
        QTest::newRow("named in hsv") << QColor::fromHsv(120, 255, 255) << 0.25 << QColor::fromRgbF(0, 1, 0, 0.25f);
        QTest::newRow("clear") << QColor(Qt::white) << 0.0 << QColor::fromRgbF(1, 1, 1, 0);
        QTest::newRow("above one") << QColor(Qt::white) << 1.3 << QColor(Qt::white);
        QTest::newRow("below zero") << QColor(Qt::white) << -0.2 << QColor::fromRgbF(1, 1, 1, 0);
    }
    void withAlpha()
    {
        QFETCH(QColor, color);
        QFETCH(qreal, alpha);
        QFETCH(QColor, expected);
        const QColor shown = ThemeMix::withAlpha(color, alpha);
        // Given as red, green and blue, as Qt.rgba gives it, whatever model the colour came in.
        QCOMPARE(shown, shown.toRgb());
        QCOMPARE(shown.rgba64(), expected.rgba64());
    }

    // The software forms of the effects blur as Qt's GaussianBlur samples: DropShadow's radius 1
    // over 3 samples is a deviation of 0.6, weighting its taps 1 : 4 : 1.
    void blurKernelsAsQtSamples()
    {
        const ThemeBlur::Kernel small = ThemeBlur::dropShadowKernel(1, 3);
        QCOMPARE(small.weights.size(), 3);
        QVERIFY(std::abs(small.weights[0] - 0.1664) < 0.001);
        QVERIFY(std::abs(small.weights[1] - 0.6672) < 0.001);
        QCOMPARE(small.weights[2], small.weights[0]);
        // Decora's halo: deviation 8 over 49 samples of radius 24, a tap a pixel apart.
        const ThemeBlur::Kernel halo = ThemeBlur::gaussianKernel(24, 49, 8);
        QCOMPARE(halo.reach(), 24);
        QCOMPARE(halo.spacing, 1.0);
        qreal total = 0;
        for (const qreal weight : halo.weights)
            total += weight;
        QVERIFY(std::abs(total - 1) < 1e-9);
    }

    // With a transparent border the blur spreads past the image (grown by the kernel's reach);
    // without, the edge pixels repeat outwards and the size stays. A shadow is the opacity
    // blurred, in the shadow's colour.
    void blurAndShadowOfAnImage()
    {
        QImage dot(5, 5, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        dot.setPixel(2, 2, qRgba(0, 0, 255, 255));
        const ThemeBlur::Kernel kernel = ThemeBlur::dropShadowKernel(1, 3);
        const QImage grown = ThemeBlur::blurred(dot, kernel, true);
        QCOMPARE(grown.size(), QSize(7, 7));
        QVERIFY(std::abs(qAlpha(grown.pixel(3, 3)) - 255 * 0.6672 * 0.6672) <= 1);
        QCOMPARE(qAlpha(grown.pixel(0, 0)), 0);

        QImage full(4, 4, QImage::Format_ARGB32_Premultiplied);
        full.fill(qRgba(255, 0, 0, 255));
        const QImage kept = ThemeBlur::blurred(full, kernel, false);
        QCOMPARE(kept.size(), QSize(4, 4));
        QCOMPARE(kept.pixel(0, 0), qRgba(255, 0, 0, 255));

        const QImage shadow = ThemeBlur::shadowOf(dot, kernel, QColor(0, 255, 0, 128), true);
        const QRgb middle = shadow.pixel(3, 3);
        QCOMPARE(qRed(middle), 0);
        QCOMPARE(qBlue(middle), 0);
        QVERIFY(std::abs(qAlpha(middle) - 128 * 0.6672 * 0.6672) <= 1);
        QCOMPARE(qGreen(middle), qAlpha(middle));
    }
};

QTEST_GUILESS_MAIN(LookKitGeometryTest)
#include "tst_lookkit_geometry.moc"
