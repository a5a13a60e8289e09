// The look kit's items as the screen shows them (Xvfb, OpenGL): each piece drawn alone on a
// white window and probed pixel by pixel, plus the symbols and fonts the styled families name.
#include "common/Contrast.h"
#include "common/PixelProbe.h"
#include "common/ThemeFixtures.h"

#include "core/AppColorIndex.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeBlurBehind.h"
#include "features/LookKit/ThemeFonts.h"
#include "features/LookKit/ThemeGeometry.h"
#include "features/LookKit/ThemeInk.h"
#include "features/LookKit/ThemePaintedItem.h"
#include "features/LookKit/ThemeRectangularGlow.h"
#include "features/LookKit/ThemeRenderer.h"
#include "platform/SystemSymbols.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QProcess>
#include <QQmlProperty>
#include <QQuickView>
#include <QQuickWindow>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuellboxPlugin)

namespace {

// Every symbol the styled families, the preview and the settings name.
const char *const kSymbols[] = {
    "magnifyingglass",
    "gearshape",
    "gearshape.fill",
    "plus",
    "plus.circle",
    "checkmark",
    "checkmark.circle.fill",
    "xmark",
    "xmark.circle.fill",
    "sparkles",
    "doc",
    "doc.on.doc",
    "doc.on.doc.fill",
    "doc.on.clipboard.fill",
    "doc.text",
    "doc.text.fill",
    "doc.badge.questionmark",
    "folder",
    "tray",
    "trash",
    "terminal.fill",
    "star.fill",
    "eye",
    "eye.slash",
    "photo",
    "photo.artframe",
    "photo.badge.exclamationmark",
    "app",
    "app.dashed",
    "arrow.triangle.2.circlepath",
    "line.3.horizontal",
    "text.quote",
    "text.alignleft",
    "swatchpalette",
    "info.circle",
    "globe",
    "pencil.line",
    "exclamationmark.triangle.fill",
    "chevron.right",
    "chevron.left.forwardslash.chevron.right",
    "character.cursor.ibeam",
    "aspectratio",
};

QByteArray scene(const QByteArray &body)
{
    return "import QtQuick\nimport QtQuick.Window\nimport Quellbox\n"
           "Window { width: 400; height: 300; visible: true; color: \"white\"\n" +
           body + "\n}\n";
}

using theme::setScheme;

using theme::TimerEventCounter;

bool between(const QColor &c, int low, int high)
{
    return c.red() > low && c.red() < high && c.green() > low && c.green() < high && c.blue() > low && c.blue() < high;
}

} // namespace

class LookKitTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<theme::PixelProbe> m_probe;

    bool show(const QByteArray &body)
    {
        m_probe.reset();
        m_window.reset(qobject_cast<QQuickWindow *>(theme::load(*m_engine, scene(body), QStringLiteral("LookKit"))));
        if (!m_window || !QTest::qWaitForWindowExposed(m_window.get(), 60000))
            return false;
        m_probe = std::make_unique<theme::PixelProbe>(m_window.get());
        return m_probe->grab();
    }

    QQuickItem *item(const char *name) const { return theme::item(m_window.get(), QString::fromLatin1(name)); }

    bool probe(const char *name, QPointF point, const QColor &expected, int tolerance = 3)
    {
        return m_probe->matches(item(name), point, expected, tolerance);
    }

    QColor at(const char *name, QPointF point) const { return m_probe->colourAt(item(name), point); }

private slots:
    void initTestCase()
    {
        theme::failOnAnyWarning();
        QVERIFY2(theme::onPinnedBackend(), "the pixels are pinned on the backend this run names");
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void init() { theme::failOnAnyWarning(); }

    void cleanup()
    {
        m_probe.reset();
        m_window.reset();
        setScheme(QStringLiteral("light"));
    }

    // The octagon's chamfer is antialiased: a pixel the diagonal halves is half grey; the
    // corner beyond it stays clear and the inside is solid.
    void octagonDiagonalAntialiased()
    {
        QVERIFY(show(R"(ThemeShape { objectName: "shape"; x: 20; y: 20; width: 200; height: 100
                        shape: ThemeShape.Octagon; chamfer: 20; fillColor: "black" })"));
        QVERIFY2(probe("shape", {3, 3}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("shape", {20, 20}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("shape", {199, 50}, Qt::black), qPrintable(m_probe->message()));
        // Pixel (9, 10) has its centre on x + y = 20.
        const QColor edge = at("shape", {9, 10});
        QVERIFY2(between(edge, 80, 175), qPrintable(edge.name()));
        const QColor farEdge = at("shape", {190, 10}); // the top-right diagonal: x − y = 180
        QVERIFY2(between(farEdge, 80, 175), qPrintable(farEdge.name()));
    }

    // A gradient stroke takes its colours from the stops along the gradient; it is centred on the
    // outline, so its outer half lies past the box, and an outside stroke wholly so.
    void ringColoursByStops()
    {
        QVERIFY(show(R"(
            ThemeShape { objectName: "ring"; x: 50; y: 50; width: 100; height: 100
                shape: ThemeShape.Ellipse; strokeWidth: 10
                strokeGradient: ThemeGradient { start: Qt.point(0, 0.5); end: Qt.point(1, 0.5); colors: ["red", "blue"] } }
            ThemeShape { objectName: "outside"; x: 250; y: 50; width: 100; height: 100
                shape: ThemeShape.Capsule; strokeWidth: 8; strokeAlignment: ThemeShape.Outside; strokeColor: "black"
                fillColor: "#00ff00" })"));
        QVERIFY2(probe("ring", {2, 50}, QColor(249, 0, 6)), qPrintable(m_probe->message()));
        QVERIFY2(probe("ring", {97, 50}, QColor(6, 0, 249)), qPrintable(m_probe->message()));
        QVERIFY2(probe("ring", {-4, 50}, QColor(255, 0, 0)), qPrintable(m_probe->message()));
        QVERIFY2(probe("ring", {50, 2}, QColor(128, 0, 127), 4), qPrintable(m_probe->message()));
        QVERIFY2(probe("ring", {50, 50}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("outside", {-4, 50}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("outside", {1, 50}, QColor(0, 255, 0)), qPrintable(m_probe->message()));
        QVERIFY2(probe("outside", {-10, 50}, Qt::white), qPrintable(m_probe->message()));
    }

    // A dashed stroke leaves gaps of the given length.
    void dashedStroke()
    {
        QVERIFY(show(R"(ThemeShape { objectName: "line"; x: 20; y: 20; width: 200; height: 20
                        shape: ThemeShape.Polyline; points: [Qt.point(0, 10), Qt.point(200, 10)]
                        strokeWidth: 4; strokeColor: "black"; dashPattern: [10, 10] })"));
        QVERIFY2(probe("line", {5, 10}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("line", {15, 10}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("line", {25, 10}, Qt::black), qPrintable(m_probe->message()));
    }

    // Clipped content keeps clear corners and a solid inside when the clip is shown larger.
    void clipCornerClearWhenScaled()
    {
        QVERIFY(show(R"(ThemeClip { objectName: "clip"; x: 100; y: 60; width: 200; height: 150
                        radius: 24; scale: 1.04; layerScale: 1.04
                        Rectangle { anchors.fill: parent; color: "red" } })"));
        QVERIFY2(probe("clip", {1, 1}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {198, 148}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {100, 75}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {1, 75}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {10, 10}, Qt::red), qPrintable(m_probe->message()));
    }

    // A clip shows its content upright, and what changes inside it once drawn.
    void clipShowsChangesInside()
    {
        QVERIFY(show(R"(ThemeClip { objectName: "clip"; x: 40; y: 40; width: 120; height: 80; radius: 10
                        Rectangle { objectName: "top"; width: parent.width; height: 40; color: "red" }
                        Rectangle { y: 40; width: parent.width; height: 40; color: "blue" } })"));
        QVERIFY2(probe("clip", {60, 20}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {60, 60}, Qt::blue), qPrintable(m_probe->message()));
        for (const QColor &next : {QColor(Qt::green), QColor(Qt::black), QColor(Qt::red)}) {
            item("top")->setProperty("color", next);
            QTRY_VERIFY2(m_probe->grab() && probe("clip", {60, 20}, next), qPrintable(m_probe->message()));
            QVERIFY2(probe("clip", {60, 60}, Qt::blue), qPrintable(m_probe->message()));
        }
    }

    // Top-only radii cut only the top corners.
    void topOnlyRadii()
    {
        QVERIFY(show(R"(ThemeClip { objectName: "clip"; x: 40; y: 40; width: 100; height: 60
                        radius: 0; topLeftRadius: 12; topRightRadius: 12
                        Rectangle { anchors.fill: parent; color: "black" } })"));
        QVERIFY2(probe("clip", {1, 1}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {98, 1}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {0, 59}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {99, 59}, Qt::black), qPrintable(m_probe->message()));
    }

    // Shapes that draw alike hold one texture between them, however many there are; one that
    // changes its look gets its own, and gives it back when it looks like the others again.
    // Each still shows its own look.
    void shapesThatDrawAlikeShareATexture()
    {
        QVERIFY(show(R"(
            Repeater {
                model: 8
                ThemeShape { required property int index; objectName: "plate" + index
                    x: 10 + 48 * index; y: 20; width: 40; height: 60; radius: 8
                    fillColor: "#3366cc"; strokeColor: "black"; strokeWidth: 2 }
            }
            ThemeShape { objectName: "odd"; x: 10; y: 120; width: 40; height: 60; radius: 8; fillColor: "red" })"));
        // A repeater's items are found through the visual tree.
        const auto plate = [this](int index) {
            return theme::visualChild(m_window->contentItem(), QStringLiteral("plate%1").arg(index));
        };
        QCOMPARE(ThemePaintedItem::textureCount(m_window.get()), 2);
        QVERIFY2(m_probe->matches(plate(7), {20, 30}, QColor(0x33, 0x66, 0xcc)), qPrintable(m_probe->message()));
        QVERIFY2(probe("odd", {20, 30}, Qt::red), qPrintable(m_probe->message()));

        plate(3)->setProperty("fillColor", QColor(Qt::green));
        QVERIFY(m_probe->grab());
        QCOMPARE(ThemePaintedItem::textureCount(m_window.get()), 3);
        QVERIFY2(m_probe->matches(plate(3), {20, 30}, Qt::green), qPrintable(m_probe->message()));
        QVERIFY2(m_probe->matches(plate(4), {20, 30}, QColor(0x33, 0x66, 0xcc)), qPrintable(m_probe->message()));

        plate(3)->setProperty("fillColor", QColor(0x33, 0x66, 0xcc));
        QVERIFY(m_probe->grab());
        QCOMPARE(ThemePaintedItem::textureCount(m_window.get()), 2);
        QVERIFY2(m_probe->matches(plate(3), {20, 30}, QColor(0x33, 0x66, 0xcc)), qPrintable(m_probe->message()));
    }

    // A painting whose middle repeats (a plate with its frame, a gradient running one way) keeps
    // a few of its lines in the texture and is stretched back; whatever it holds, it shows
    // exactly as painted, past its box too, and one that changes both ways keeps all its lines.
    void repeatedLinesAreStretchedBack_data()
    {
        QTest::addColumn<QByteArray>("look");
        QTest::addColumn<bool>("stretched");
        QTest::newRow("framed plate") << QByteArray(R"(radius: 16; fillColor: "steelblue"
                                                      strokeColor: "darkred"; strokeWidth: 3)")
                                      << true;
        QTest::newRow("gradient down") << QByteArray(R"(fillGradient: ThemeGradient {
                                                         colors: ["orange", Qt.rgba(0.1, 0, 1, 0.3)] })")
                                       << true;
        QTest::newRow("gradient across, rounded")
            << QByteArray(R"(radius: 8; fillGradient: ThemeGradient { start: Qt.point(0, 0.5)
                             end: Qt.point(1, 0.5); colors: ["green", "black"] })")
            << true;
        QTest::newRow("dashed frame") << QByteArray(R"(radius: 8; strokeColor: "black"; strokeWidth: 2
                                                      dashPattern: [5, 3])")
                                      << false;
        QTest::newRow("radial") << QByteArray(R"(fillGradient: ThemeGradient { type: ThemeGradient.Radial
                                                    endRadius: 200; colors: ["red", "blue"] })")
                                << false;
    }

    void repeatedLinesAreStretchedBack()
    {
        QFETCH(QByteArray, look);
        QFETCH(bool, stretched);
        QVERIFY(show(R"(ThemeShape { objectName: "shape"; x: 21; y: 30; width: 357; height: 241
                       )" +
                     look + " }"));
        auto *shape = qobject_cast<ThemePaintedItem *>(item("shape"));
        QVERIFY(shape);

        // The painting as the item paints it, laid over the window's white.
        const QRectF canvas = shape->canvasRect();
        QImage painting(canvas.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        painting.fill(Qt::transparent);
        {
            QPainter painter(&painting);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.translate(-canvas.topLeft());
            shape->paintContent(&painter);
        }
        QImage expected(m_probe->image().size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(shape->position() + canvas.topLeft(), painting);

        const QImage seen = m_probe->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width(); ++x) {
                if (!theme::closeTo(seen.pixelColor(x, y), expected.pixelColor(x, y), 1)) {
                    m_probe->save();
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) shows %3, painted %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(seen.pixelColor(x, y).name(QColor::HexArgb),
                                              expected.pixelColor(x, y).name(QColor::HexArgb))));
                }
            }
        }
        const qint64 area = qint64(canvas.width()) * qint64(canvas.height());
        const qint64 held = ThemePaintedItem::texturePixels(m_window.get());
        if (stretched)
            QVERIFY2(held * 10 < area, qPrintable(QStringLiteral("%1 of %2 pixels").arg(held).arg(area)));
        else
            QCOMPARE(held, area);
    }

    // A shown shape whose look turns from one painted whole into one stretched from pieces, and
    // back, shows each look.
    void shapeTurningIntoStretchedPieces()
    {
        QVERIFY(show(R"(ThemeShape { objectName: "shape"; x: 20; y: 20; width: 300; height: 200
                        fillGradient: ThemeGradient { type: ThemeGradient.Radial; endRadius: 150
                                                      colors: ["red", "blue"] } })"));
        QQuickItem *shape = item("shape");
        QVERIFY2(probe("shape", {150, 100}, Qt::red, 6), qPrintable(m_probe->message()));
        // One colour throughout: a plate of equal rows and columns.
        auto *gradient = qvariant_cast<QObject *>(shape->property("fillGradient"));
        QVERIFY(gradient);
        gradient->setProperty("colors", QVariantList{QStringLiteral("green"), QStringLiteral("green")});
        shape->setProperty("radius", 12);
        QVERIFY(m_probe->grab());
        QVERIFY2(probe("shape", {150, 100}, QColor(0, 128, 0)), qPrintable(m_probe->message()));
        QVERIFY2(probe("shape", {1, 1}, Qt::white), qPrintable(m_probe->message()));
        gradient->setProperty("colors", QVariantList{QStringLiteral("blue"), QStringLiteral("red")});
        QVERIFY(m_probe->grab());
        QVERIFY2(probe("shape", {150, 100}, Qt::blue, 6), qPrintable(m_probe->message()));
    }

    // A clip to the plain box cuts what reaches past it square, as one with corners does round.
    void squareClipCutsAtTheBox()
    {
        QVERIFY(show(R"(ThemeClip { objectName: "clip"; x: 40; y: 40; width: 100; height: 60
                        Rectangle { x: -20; y: -20; width: 140; height: 100; color: "red" } })"));
        QVERIFY(item("clip")->property("square").toBool());
        QVERIFY2(probe("clip", {0.5, 0.5}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {99.5, 59.5}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {-2, 30}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("clip", {50, 62}, Qt::white), qPrintable(m_probe->message()));
    }

    // A polyline clip with stair corners (three cells of 4 cut at each corner of a 100 × 60 box)
    // leaves the cut cells clear and keeps the cells beside them.
    void clipWithStairCorners()
    {
        QVERIFY(show(R"(ThemeClip { objectName: "clip"; x: 40; y: 40; width: 100; height: 60
                        shape: ThemeShape.Polyline
                        points: [Qt.point(0, 8), Qt.point(4, 8), Qt.point(4, 4), Qt.point(8, 4), Qt.point(8, 0),
                                 Qt.point(92, 0), Qt.point(92, 4), Qt.point(96, 4), Qt.point(96, 8), Qt.point(100, 8),
                                 Qt.point(100, 52), Qt.point(96, 52), Qt.point(96, 56), Qt.point(92, 56), Qt.point(92, 60),
                                 Qt.point(8, 60), Qt.point(8, 56), Qt.point(4, 56), Qt.point(4, 52), Qt.point(0, 52)]
                        Rectangle { anchors.fill: parent; color: "black" } })"));
        QCOMPARE(item("clip")->property("points").toList().size(), 20);
        // Cell centres of each corner, seen from that corner: the three cut, the fourth kept.
        const QList<QPointF> cut = {{2, 2}, {6, 2}, {2, 6}};
        const QPointF kept(6, 6);
        for (const bool right : {false, true}) {
            for (const bool bottom : {false, true}) {
                const auto at = [&](QPointF cell) {
                    return QPointF(right ? 100 - cell.x() : cell.x(), bottom ? 60 - cell.y() : cell.y());
                };
                for (const QPointF cell : cut)
                    QVERIFY2(probe("clip", at(cell), Qt::white), qPrintable(m_probe->message()));
                QVERIFY2(probe("clip", at(kept), Qt::black), qPrintable(m_probe->message()));
                QVERIFY2(probe("clip", at({10, 2}), Qt::black), qPrintable(m_probe->message()));
                QVERIFY2(probe("clip", at({2, 10}), Qt::black), qPrintable(m_probe->message()));
            }
        }
    }

    // The shadow's blur follows its radius while that animates; nothing spreads with no blur.
    void shadowFollowsAnimatedRadius()
    {
        QVERIFY(show(R"(ThemeShadow { objectName: "shadow"; x: 100; y: 100; width: 150; height: 100
                        radius: 12; color: "black"
                        NumberAnimation on blurRadius { id: grow; objectName: "grow"; running: false
                                                        from: 0; to: 20; duration: 250 } })"));
        // The default card's recipe: with no blur the edge still fades over the corner radius.
        QVERIFY2(probe("shadow", {-12, 50}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("shadow", {75, 50}, Qt::black, 12), qPrintable(m_probe->message()));
        auto *grow = m_window->findChild<QObject *>(QStringLiteral("grow"));
        QVERIFY(grow);
        QMetaObject::invokeMethod(grow, "start");
        QTRY_VERIFY(!grow->property("running").toBool());
        QVERIFY(m_probe->grab());
        const QColor fringe = at("shadow", {-12, 50});
        QVERIFY2(fringe.red() < 245, qPrintable(fringe.name()));
        QVERIFY2(probe("shadow", {-60, 50}, Qt::white), qPrintable(m_probe->message()));
    }

    // The glow draws RectangularGlow's profile, (s(x) · s(y))² over its box grown by the glow and
    // corner radii, s a smooth step over glow + 2 × corner radius: in the stretched middle of an
    // edge, across a corner, inside, and for a glow too small for a flat middle.
    void rectangularGlowProfile()
    {
        QVERIFY(show(R"(
            ThemeRectangularGlow { objectName: "glow"; x: 80; y: 70; width: 140; height: 90
                glowRadius: 16; cornerRadius: 24; color: "black" }
            ThemeRectangularGlow { objectName: "small"; x: 320; y: 70; width: 10; height: 10
                glowRadius: 12; cornerRadius: 4; color: "black" })"));
        const auto expected = [](QSizeF size, qreal glow, qreal corner, QPointF point) {
            const ThemeRectangularGlow::Extent extent = ThemeRectangularGlow::extent(size, glow, corner);
            const qreal across = std::min(point.x() - extent.box.left(), extent.box.right() - point.x());
            const qreal down = std::min(point.y() - extent.box.top(), extent.box.bottom() - point.y());
            const qreal factor = ThemeRectangularGlow::edgeFactor(across, extent.falloff) *
                                 ThemeRectangularGlow::edgeFactor(down, extent.falloff);
            const int shade = qRound(255 * (1 - factor * factor));
            return QColor(shade, shade, shade);
        };
        for (const QPointF point :
             {QPointF(70.5, 45.5), QPointF(-10.5, 45.5), QPointF(-30.5, 45.5), QPointF(-50.5, 45.5),
              QPointF(70.5, -20.5), QPointF(-20.5, -20.5), QPointF(150.5, 100.5), QPointF(-5.5, 95.5)}) {
            QVERIFY2(probe("glow", point, expected(QSizeF(140, 90), 16, 24, point), 4), qPrintable(m_probe->message()));
        }
        for (const QPointF point : {QPointF(5.5, 5.5), QPointF(-8.5, 5.5), QPointF(-14.5, -14.5)})
            QVERIFY2(probe("small", point, expected(QSizeF(10, 10), 12, 4, point), 4), qPrintable(m_probe->message()));
        // A row of glows alike holds one texture between them.
        QCOMPARE(ThemePaintedItem::textureCount(m_window.get()), 2);
    }

    // A drop shadow of what a group draws, as Qt's DropShadow casts it: the square's own pixels
    // on top, under them its opacity blurred (radius 8: a Gaussian of deviation 2.7), at half
    // opacity, 10 points down; nothing above or far below.
    void dropShadowOfAGroup()
    {
        QVERIFY(show(R"(ThemeDropShadow { objectName: "group"; x: 100; y: 60; width: 40; height: 40
                        radius: 8; samples: 17; verticalOffset: 10; color: Qt.rgba(0, 0, 0, 0.5)
                        Rectangle { anchors.fill: parent; color: "blue" } })"));
        QVERIFY2(probe("group", {20, 20}, Qt::blue), qPrintable(m_probe->message()));
        QVERIFY2(probe("group", {20, 43}, QColor(128, 128, 128), 6), qPrintable(m_probe->message()));
        // Just past the shadow's lower edge, 10 below the square's (the pixel's centre half a point
        // out): a little less than half of its half opacity.
        const int edge = qRound(255 * (1 - 0.25 * std::erfc(0.5 / (2.7 * std::sqrt(2.0)))));
        QVERIFY2(probe("group", {20, 50}, QColor(edge, edge, edge), 6), qPrintable(m_probe->message()));
        QVERIFY2(probe("group", {20, 60}, Qt::white, 3), qPrintable(m_probe->message()));
        QVERIFY2(probe("group", {20, -3}, Qt::white, 3), qPrintable(m_probe->message()));
    }

    // A text's shadow lies under its glyphs, blurred and moved down; the glyphs stay crisp on it.
    void textShadowUnderTheGlyphs()
    {
        QVERIFY(show(R"(Text { objectName: "text"; x: 40; y: 40; text: "HH"; color: "black"
                        font.family: "Inter"; font.pixelSize: 40; font.weight: Font.Bold
                        ThemeTextShadow { anchors.fill: parent; z: -1; color: "red"; radius: 3; samples: 7
                                          verticalOffset: 8 } })"));
        QQuickItem *text = item("text");
        const auto reddish = [this, text](qreal top, qreal bottom) {
            int count = 0;
            for (qreal y = top; y < bottom; y += 1) {
                for (qreal x = 0; x < text->width(); x += 1) {
                    const QColor seen = m_probe->colourAt(text, {x + 0.5, y + 0.5});
                    count += seen.red() - seen.green() > 60 ? 1 : 0;
                }
            }
            return count;
        };
        const qreal baseline = text->property("baselineOffset").toReal();
        QVERIFY2(reddish(baseline, baseline + 8) > 40, qPrintable(QString::number(reddish(baseline, baseline + 8))));
        QCOMPARE(reddish(-30, -10), 0);
        QCOMPARE(reddish(baseline + 20, baseline + 40), 0);
        // Inside a stem the glyph itself, black.
        int black = 0;
        for (qreal x = 0; x < text->width(); x += 1)
            black += m_probe->colourAt(text, {x + 0.5, baseline - 10}).red() < 40 ? 1 : 0;
        QVERIFY2(black > 8, qPrintable(QString::number(black)));
    }

    // A shape blurred by a Gaussian of deviation 4: half its colour at its edge, none 3
    // deviations out, all of it well inside.
    void blurredShape()
    {
        QVERIFY(show(R"(ThemeShape { objectName: "shape"; x: 100; y: 60; width: 80; height: 80
                        fillColor: "black"; blur: 4 })"));
        QVERIFY2(probe("shape", {40, 40}, Qt::black, 3), qPrintable(m_probe->message()));
        // The pixel at the edge has its centre half a point inside.
        const int edge = qRound(255 * (1 - 0.5 * std::erfc(-0.5 / (4 * std::sqrt(2.0)))));
        QVERIFY2(probe("shape", {0, 40}, QColor(edge, edge, edge), 4), qPrintable(m_probe->message()));
        QVERIFY2(probe("shape", {-12.5, 40}, Qt::white, 3), qPrintable(m_probe->message()));
    }

    // One-pixel stripes every 2 points alternate black and white rows, the first row black.
    void stripesAlternateRows()
    {
        QVERIFY(show(R"(ThemePattern { objectName: "stripes"; x: 20; y: 20; width: 60; height: 11
                        kind: ThemePattern.Lines; rowSpacing: 2; lineWidth: 1; color: "black" })"));
        for (int row = 0; row < 11; ++row) {
            QVERIFY2(probe("stripes", {30, row + 0.5}, row % 2 ? Qt::white : Qt::black),
                     qPrintable(m_probe->message()));
        }
        QVERIFY2(probe("stripes", {30, 11.5}, Qt::white), qPrintable(m_probe->message()));
    }

    // The other textures land where their geometry says.
    void patternKinds()
    {
        QVERIFY(show(R"(
            ThemePattern { objectName: "dots"; x: 10; y: 10; width: 40; height: 40
                kind: ThemePattern.Dots; columnSpacing: 16; markWidth: 2; checker: true; color: "black" }
            ThemePattern { objectName: "round"; x: 60; y: 10; width: 54; height: 32
                kind: ThemePattern.Dots; columnSpacing: 22; first: 10; markWidth: 3; roundDots: true; color: "black" }
            ThemePattern { objectName: "lattice"; x: 130; y: 10; width: 100; height: 40
                kind: ThemePattern.Lattice; rowSpacing: 14; columnSpacing: 28.2; rowShift: 20; overrun: 20
                markWidth: 8; markHeight: 10; color: "black" }
            ThemePattern { objectName: "bands"; x: 10; y: 100; width: 100; height: 10
                kind: ThemePattern.Bands; rowSpacing: 4; color: "white"; endColor: "black" }
            ThemePattern { objectName: "hatch"; x: 130; y: 100; width: 100; height: 40
                kind: ThemePattern.Hatch; columnSpacing: 15; lineWidth: 2; color: "black" }
            ThemePattern { objectName: "marks"; x: 250; y: 100; width: 100; height: 100
                kind: ThemePattern.Marks; color: "black"
                marks: [{ x: 0.5, y: 0.5, width: 4, height: 30, angle: 90, centred: true },
                        { x: 0.1, y: 0.1, width: 6, height: 6, color: "red" }] })"));
        QVERIFY2(probe("dots", {1, 1}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("dots", {17, 1}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("dots", {17, 17}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("dots", {33, 33}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("round", {10, 10}, Qt::black, 60), qPrintable(m_probe->message()));
        QVERIFY2(probe("round", {32, 10}, Qt::black, 60), qPrintable(m_probe->message()));
        QVERIFY2(probe("round", {10, 32}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("lattice", {48.2, 14}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("lattice", {28.2, 14}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("lattice", {0.5, 0.5}, Qt::black, 60), qPrintable(m_probe->message()));
        QVERIFY(at("bands", {50, 0.5}).red() > at("bands", {50, 3.5}).red() + 100);
        QVERIFY2(probe("bands", {50, 8.5}, Qt::white, 40), qPrintable(m_probe->message())); // the bare remainder
        QVERIFY2(probe("hatch", {25, 20}, Qt::black, 40), qPrintable(m_probe->message()));  // on x − y = 5
        QVERIFY2(probe("hatch", {32, 20}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("marks", {40, 50}, Qt::black), qPrintable(m_probe->message())); // turned across
        QVERIFY2(probe("marks", {50, 40}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("marks", {13, 13}, Qt::red), qPrintable(m_probe->message()));
    }

    // The blurred disc's centre and fringe follow the profile; the fringe reaches past the box.
    void blurredDisc()
    {
        QVERIFY(show(R"(ThemeBlurredDisc { objectName: "disc"; x: 150; y: 100; width: 60; height: 60
                        color: "black"; blurRadius: 12 })"));
        const QList<QPointF> profile = ThemeGeometry::blurredDiscProfile(30, 12, 32);
        const int centre = qRound(255 * (1 - profile.first().y()));
        QVERIFY2(probe("disc", {30, 30}, QColor(centre, centre, centre)), qPrintable(m_probe->message()));
        const QColor fringe = at("disc", {-8, 30});
        QVERIFY2(between(fringe, 150, 252), qPrintable(fringe.name()));
        QVERIFY2(probe("disc", {-40, 30}, Qt::white), qPrintable(m_probe->message()));
    }

    // A wide blur is painted into a few pixels a blur radius and drawn enlarged: it still
    // follows the blurred disc's profile from its centre out past its edge, and holds a small
    // share of the pixels it covers.
    void wideBlurredDiscFollowsItsProfile()
    {
        QVERIFY(show(R"(ThemeBlurredDisc { objectName: "disc"; x: 150; y: 100; width: 100; height: 100
                        color: "black"; blurRadius: 40 })"));
        const qreal extent = ThemeGeometry::blurredDiscExtent(50, 40);
        const QList<QPointF> profile = ThemeGeometry::blurredDiscProfile(50, 40, 64);
        // The profile's opacity at `distance` from the centre, between its stops.
        const auto opacity = [&](qreal distance) {
            const qreal position = distance / extent;
            for (int i = 1; i < profile.size(); ++i) {
                if (profile[i].x() >= position) {
                    const qreal t = (position - profile[i - 1].x()) / (profile[i].x() - profile[i - 1].x());
                    return profile[i - 1].y() + t * (profile[i].y() - profile[i - 1].y());
                }
            }
            return qreal(0);
        };
        for (const qreal distance : {0.0, 20.0, 45.0, 60.0, 90.0, 140.0}) {
            const int shade = qRound(255 * (1 - opacity(distance)));
            QVERIFY2(probe("disc", {50 + distance + 0.5, 50.5}, QColor(shade, shade, shade), 3),
                     qPrintable(m_probe->message()));
        }
        const qint64 covered = qint64(2 * extent) * qint64(2 * extent);
        const qint64 held = ThemePaintedItem::texturePixels(m_window.get());
        QVERIFY2(held * 10 < covered, qPrintable(QStringLiteral("%1 of %2 pixels").arg(held).arg(covered)));
    }

    // A disc far larger than its parent, cropped to the parent: inside the parent it draws as
    // the whole disc does, outside it nothing, and its texture is no larger than the parent.
    void croppedToParent()
    {
        const QByteArray disc = R"(
            Item { x: 20; y: 40; width: 150; height: 60
                ThemeBlurredDisc { objectName: "disc"; x: -100.4; y: -200; width: 400; height: 400
                    color: "black"; blurRadius: 30; cropToParent: %1 } })";
        const QList<QPointF> points{{100.4, 200}, {240.4, 258}, {120, 205}, {250, 230}, {200, 265}};
        QVERIFY(show(QByteArray(disc).replace("%1", "false")));
        QList<QColor> whole;
        for (const QPointF point : points)
            whole.append(at("disc", point));
        // Past the parent's foot the whole disc still paints; the cropped one does not.
        QVERIFY(whole.last().red() < 200);
        whole.last() = Qt::white;

        QVERIFY(show(QByteArray(disc).replace("%1", "true")));
        for (int i = 0; i < points.size(); ++i)
            QVERIFY2(probe("disc", points[i], whole[i], 1), qPrintable(m_probe->message()));

        auto *cropped = qobject_cast<ThemePaintedItem *>(item("disc"));
        QVERIFY(cropped);
        const QRectF canvas = cropped->canvasRect();
        QVERIFY2(canvas.width() <= 151 && canvas.height() <= 61,
                 qPrintable(QStringLiteral("%1 × %2").arg(canvas.width()).arg(canvas.height())));
        QCOMPARE(canvas.topLeft(), QPointF(100, 200));

        // The crop follows the parent's size and the item's place.
        cropped->parentItem()->setHeight(120);
        cropped->setX(-50.4);
        QVERIFY(m_probe->grab());
        QCOMPARE(cropped->canvasRect(), QRectF(50, 200, 151, 120));
        QVERIFY(at("disc", {200, 265}).red() < 200);
        cropped->setProperty("cropToParent", false);
        QVERIFY(cropped->canvasRect().width() > 400);
    }

    // Multiply, saturation and contrast, clamped, alpha kept.
    void colourFilter()
    {
        QVERIFY(show(R"(
            ThemeColorFilter { x: 10; y: 10; width: 50; height: 50; multiplyColor: Qt.rgba(0, 1, 1, 1)
                Rectangle { objectName: "cyan"; anchors.fill: parent; color: "white" } }
            ThemeColorFilter { x: 70; y: 10; width: 50; height: 50; saturation: 0; contrast: 1.5
                Rectangle { objectName: "grey"; anchors.fill: parent; color: "red" } }
            ThemeColorFilter { x: 130; y: 10; width: 50; height: 50; multiplyColor: Qt.rgba(0, 1, 1, 1)
                Rectangle { objectName: "half"; anchors.fill: parent; color: Qt.rgba(1, 0, 0, 0.5) } }
            ThemeColorFilter { x: 190; y: 10; width: 50; height: 50; saturation: 4; contrast: 3
                Rectangle { objectName: "vivid"; anchors.fill: parent; color: Qt.rgba(0.6, 0.4, 0.4, 1) } })"));
        QVERIFY2(probe("cyan", {25, 25}, QColor(0, 255, 255)), qPrintable(m_probe->message()));
        const int grey = qRound(255 * ((0.2126 - 0.5) * 1.5 + 0.5));
        QVERIFY2(probe("grey", {25, 25}, QColor(grey, grey, grey)), qPrintable(m_probe->message()));
        QVERIFY2(probe("half", {25, 25}, QColor(128, 128, 128)), qPrintable(m_probe->message()));
        QVERIFY2(probe("vivid", {25, 25}, QColor(255, 0, 0)), qPrintable(m_probe->message())); // clamped
    }

    // A picture that arrives after the effect around it first drew (as a card's does) shows.
    void effectsOfAPictureThatArrivesLater_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<QColor>("shown");
        const QByteArray picture = R"(Image { objectName: "picture"; anchors.fill: parent; asynchronous: false })";
        const QByteArray filter =
            "ThemeColorFilter { anchors.fill: parent; multiplyColor: Qt.rgba(0.7, 1, 0.7, 1); " + picture + " }";
        const QByteArray cut = "ThemeClip { anchors.fill: parent; radius: 2; " + picture + " }";
        QTest::newRow("filtered") << filter << QColor(179, 255, 179);
        QTest::newRow("cut") << cut << QColor(Qt::white);
        // A card's picture lies inside the card's own cut or shadow.
        const QByteArray cardPicture =
            R"(ThemeClipPicture { objectName: "picture"; anchors.fill: parent; radius: 4;
                                 multiplyColor: Qt.rgba(0.7, 1, 0.7, 1) })";
        QTest::newRow("card picture in a cut")
            << "ThemeClip { anchors.fill: parent; radius: 8; " + cardPicture + " }" << QColor(179, 255, 179);
        QTest::newRow("card picture in a shadow")
            << "ThemeDropShadow { anchors.fill: parent; radius: 1; samples: 3; horizontalOffset: 1; "
               "verticalOffset: 1; " +
                   cardPicture + " }"
            << QColor(179, 255, 179);
    }
    void effectsOfAPictureThatArrivesLater()
    {
        QFETCH(QByteArray, scene);
        QFETCH(QColor, shown);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("white.png"));
        QImage white(40, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(file));
        QVERIFY(show(R"(Rectangle { x: 0; y: 0; width: 100; height: 100; color: "black" }
                        Item { x: 10; y: 10; width: 50; height: 50; )" +
                     scene + " }"));
        QVERIFY2(probe("picture", {25, 25}, Qt::black), qPrintable(m_probe->message()));
        item("picture")->setProperty("source", QUrl::fromLocalFile(file));
        QTRY_VERIFY2(m_probe->grab() && probe("picture", {25, 25}, shown), qPrintable(m_probe->message()));
    }

    // A window made in C++, as the panel is, whose layers are drawn anew (a card's picture
    // arrived) stays the program's: the script engine neither collects it nor fails on it.
    void layersDrawnAnewInAWindowMadeInCpp()
    {
        auto view = std::make_unique<QQuickView>(m_engine.get(), nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setWidth(200);
        view->setHeight(200);
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("scene.qml"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "import QtQuick\nimport Quellbox\n"
            "Rectangle {\n"
            "    color: 'white'\n"
            "    function redraw() { ThemeRenderer.redrawLayers() }\n"
            "    ThemeClip { x: 10; y: 10; width: 80; height: 80; radius: 8\n"
            "        Rectangle { anchors.fill: parent; color: Qt.rgba(0x20 / 255, 0x60 / 255, 0xc0 / 255, 1) } }\n"
            "    ThemeColorFilter { x: 100; y: 10; width: 80; height: 80; multiplyColor: Qt.rgba(1, 0.5, 0.5, 1)\n"
            "        Rectangle { anchors.fill: parent; color: 'white' } }\n"
            "}\n");
        file.close();
        view->setSource(QUrl::fromLocalFile(source));
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(QDebug::toString(view->errors())));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get(), 60000));
        QPointer<QQuickView> watched = view.get();
        for (int round = 0; round < 3; ++round) {
            QSignalSpy frames(view.get(), &QQuickWindow::frameSwapped);
            QVERIFY(QMetaObject::invokeMethod(view->rootObject(), "redraw"));
            view->update();
            QVERIFY(frames.wait(kQuellboxTryTimeoutMs));
            m_engine->collectGarbage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!watched) {
                (void)view.release(); // already deleted
                QFAIL("the window was collected by the script engine");
            }
        }
        const QImage shown = view->grabWindow();
        const auto near = [](const QColor &seen, const QColor &wanted) {
            return qAbs(seen.red() - wanted.red()) <= 2 && qAbs(seen.green() - wanted.green()) <= 2 &&
                   qAbs(seen.blue() - wanted.blue()) <= 2;
        };
        QVERIFY2(near(shown.pixelColor(50, 50), QColor(0x20, 0x60, 0xc0)), qPrintable(shown.pixelColor(50, 50).name()));
        QVERIFY2(near(shown.pixelColor(140, 50), QColor(255, 128, 128)), qPrintable(shown.pixelColor(140, 50).name()));
    }

    // A card's picture: stretched over its box, cut to its corners, recoloured; a source with no
    // picture behind it is an error, as an Image's.
    void clipPicture()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("red.png"));
        QImage red(80, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(file));
        const QByteArray source = "\"" + QUrl::fromLocalFile(file).toEncoded() + "\"";
        QVERIFY(show(R"(Rectangle { x: 0; y: 0; width: 300; height: 100; color: "black" }
            ThemeClipPicture { objectName: "plain"; x: 10; y: 10; width: 60; height: 60; source: )" +
                     source + R"( }
            ThemeClipPicture { objectName: "rounded"; x: 80; y: 10; width: 60; height: 60; radius: 20; source: )" +
                     source + R"( }
            ThemeClipPicture { objectName: "grey"; x: 150; y: 10; width: 60; height: 60; saturation: 0; contrast: 1.5
                               source: )" +
                     source + R"( }
            ThemeClipPicture { objectName: "missing"; x: 220; y: 10; width: 60; height: 60
                               source: "no-such-picture.png" })"));
        QCOMPARE(item("plain")->property("status").toInt(), 1);
        QCOMPARE(item("missing")->property("status").toInt(), 3);
        // Stretched: the 80 × 20 picture covers the whole square box.
        QVERIFY2(probe("plain", {1, 1}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("plain", {58, 58}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("rounded", {30, 30}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("rounded", {2, 2}, Qt::black), qPrintable(m_probe->message()));
        QVERIFY2(probe("rounded", {57, 57}, Qt::black), qPrintable(m_probe->message()));
        const int grey = qRound(255 * ((0.2126 - 0.5) * 1.5 + 0.5));
        QVERIFY2(probe("grey", {30, 30}, QColor(grey, grey, grey)), qPrintable(m_probe->message()));
        QVERIFY2(probe("missing", {30, 30}, Qt::black), qPrintable(m_probe->message()));
    }

    // The material is the scheme's translucent fill; as the backdrop it asks the compositor for
    // blur behind its shape, and withdraws the ask when it stops.
    void material()
    {
        QVERIFY(show(R"(
            Rectangle { x: 0; y: 0; width: 400; height: 300; color: "black" }
            ThemeMaterial { objectName: "thin"; x: 20; y: 20; width: 100; height: 80; radius: 12; blursBehind: true }
            ThemeMaterial { objectName: "ultra"; x: 140; y: 20; width: 100; height: 80
                material: ThemeMaterial.UltraThin })"));
        const auto channel = [](qreal alpha) { return qRound(255 * alpha); };
        QVERIFY2(probe("thin", {50, 40}, QColor(channel(0.62), channel(0.62), channel(0.62))),
                 qPrintable(m_probe->message()));
        QVERIFY2(probe("ultra", {50, 40}, QColor(channel(0.36), channel(0.36), channel(0.36))),
                 qPrintable(m_probe->message()));
        setScheme(QStringLiteral("dark"));
        QVERIFY(SystemColors::instance()->effectiveDark());
        QVERIFY(m_probe->grab());
        QVERIFY2(probe("thin", {50, 40}, QColor(channel(0.16 * 0.62), channel(0.16 * 0.62), channel(0.17 * 0.62))),
                 qPrintable(m_probe->message()));

        const auto property = [this] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(m_window->winId()),
                                                  QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION")});
            xprop.waitForFinished(5000);
            return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
        };
        auto *blur = item("thin")->findChild<ThemeBlurBehind *>();
        QVERIFY(blur);
        QTRY_VERIFY2(property().contains(QLatin1String("CARDINAL")),
                     qPrintable(property() + QStringLiteral(" / ") + QString::number(blur->region().rectCount())));
        const QRect bounds = blur->region().boundingRect();
        QCOMPARE(bounds, QRect(20, 20, 100, 80));
        QVERIFY(!blur->region().contains(QPoint(20, 20))); // the rounded corner stays out
        QStringList numbers;
        for (const QRect &rect : blur->region()) {
            for (const int n : {rect.x(), rect.y(), rect.width(), rect.height()})
                numbers.append(QString::number(n));
        }
        QVERIFY2(property().endsWith(QStringLiteral("= ") + numbers.join(QStringLiteral(", "))),
                 qPrintable(property()));
        item("thin")->setProperty("blursBehind", false);
        QTRY_VERIFY(property().contains(QLatin1String("not found")));
    }

    // The spinner draws its spokes and turns.
    void spinner()
    {
        QVERIFY(show(R"(ThemeSpinner { objectName: "spinner"; x: 40; y: 40; width: 40; height: 40; color: "black" })"));
        const QRect box(40, 40, 40, 40);
        const QImage first = m_probe->image().copy(box);
        int dark = 0;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x)
                dark += first.pixelColor(x, y).red() < 128;
        }
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
        QTRY_VERIFY(m_probe->grab() && m_probe->image().copy(box) != first);

        // In a hidden window it stops: no timer keeps the program waking up for it.
        QQuickItem *spinner = item("spinner");
        QVERIFY(spinner->property("turning").toBool());
        m_window->hide();
        QTRY_VERIFY(!spinner->property("turning").toBool());
        TimerEventCounter counter;
        qApp->installEventFilter(&counter);
        // Half a second to count in: a timer left running would tick some 30 times in it.
        QTest::qWait(500);
        qApp->removeEventFilter(&counter);
        QVERIFY2(counter.count <= 2, qPrintable(QString::number(counter.count)));
        // Shown again, it turns again.
        const int step = spinner->property("step").toInt();
        m_window->show();
        QTRY_VERIFY(spinner->property("turning").toBool());
        QTRY_VERIFY(spinner->property("step").toInt() != step);
    }

    // A timer started as the program's own fade of a window ends (the panel hides after a paste,
    // and its view then makes cards) fires, and Qt's animation clock is left without its warning
    // "stopAnimationDriver: driver is not running", which a Qt Quick Timer (a pause on that
    // clock) gets here within a few rounds.
    void timerStartedAsAFadeEnds()
    {
        QVERIFY(show(R"(ThemeTimer { objectName: "timer"; interval: 10 })"));
        QObject *timer = m_window->findChild<QObject *>(QStringLiteral("timer"));
        QVERIFY(timer);
        QSignalSpy fired(timer, SIGNAL(triggered()));
        QVariantAnimation fade;
        fade.setDuration(20);
        fade.setStartValue(0.0);
        fade.setEndValue(1.0);
        connect(&fade, &QAbstractAnimation::finished, timer, [timer] { QMetaObject::invokeMethod(timer, "start"); });
        for (int round = 0; round < 10; ++round) {
            fade.start();
            QVERIFY2(fired.wait(kQuellboxTryTimeoutMs), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // A spinner in a card cut to its corners, or in a layer, draws its spokes outside the
    // texture it lies in (a step redraws the spokes, not the card), yet they show where the
    // spinner stands, follow it when the card moves, and hide with it. Where no texture lies
    // round it, the spokes stay in the spinner. On OpenGL, which draws the whole window for any
    // change, the rest of the window is held in one texture while the spokes turn, and they are
    // drawn outside it; stopped, the spinner lets the window go.
    void spinnerDrawsOutsideTextures_data()
    {
        QTest::addColumn<QByteArray>("around");
        QTest::addColumn<QByteArray>("host");
        const QByteArray content = R"(Rectangle { anchors.fill: parent; color: "#dddddd" }
            Item { x: 20; y: 20; width: 120; height: 80
                ThemeSpinner { objectName: "spinner"; anchors.centerIn: parent; width: 40; height: 40; color: "black" } })";
        QTest::newRow("cut to its corners")
            << R"(ThemeClip { objectName: "box"; x: 20; y: 40; width: 160; height: 120; radius: 16
                  )" +
                   content + "}"
            << QByteArray("box");
        QTest::newRow("in a layer") << R"(Item { objectName: "box"; x: 20; y: 40; width: 160; height: 120
                  Item { anchors.fill: parent; layer.enabled: true
                  )" + content + "} }"
                                    << QByteArray("box");
        QTest::newRow("plain") << R"(Item { objectName: "box"; x: 20; y: 40; width: 160; height: 120
                  )" + content + "}"
                               << QByteArray("spinner");
    }
    void spinnerDrawsOutsideTextures()
    {
        QFETCH(QByteArray, around);
        QFETCH(QByteArray, host);
        QVERIFY(show(around));
        QQuickItem *spinner = item("spinner");
        auto *face = spinner->findChild<QQuickItem *>(QStringLiteral("spinnerFace"));
        QVERIFY(face);
        const bool software = theme::drawsInSoftware();
        QTRY_COMPARE(face->parentItem(), software ? item(host.constData()) : m_window->contentItem());
        const auto heldStill = [this] {
            return QQmlProperty::read(item("box"), QStringLiteral("layer.enabled")).toBool();
        };
        QCOMPARE(heldStill(), !software);

        const auto darkIn = [this](const QRect &box) {
            const QImage shown = m_probe->image().copy(box);
            int dark = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x)
                    dark += shown.pixelColor(x, y).red() < 100;
            }
            return dark;
        };
        const auto shownBox = [spinner] { return spinner->mapRectToScene(spinner->boundingRect()).toRect(); };
        const QRect before = shownBox();
        QCOMPARE(before, QRect(80, 80, 40, 40));
        QVERIFY2(darkIn(before) > 20, qPrintable(QString::number(darkIn(before))));
        const QImage first = m_probe->image().copy(before);
        QTRY_VERIFY(m_probe->grab() && m_probe->image().copy(before) != first);

        item("box")->setX(220);
        QVERIFY(m_probe->grab());
        const QRect after = shownBox();
        QCOMPARE(after, QRect(280, 80, 40, 40));
        QVERIFY2(darkIn(after) > 20, qPrintable(QString::number(darkIn(after))));
        QCOMPARE(darkIn(before), 0);

        spinner->setVisible(false);
        QVERIFY(m_probe->grab());
        QCOMPARE(darkIn(after), 0);
        QTRY_VERIFY(!heldStill());
    }

    // A spinner half out of an item that cuts what it holds (a strip at its end) shows nothing
    // outside it, drawn outside the textures round it or not.
    void spinnerStaysInsideWhatCutsIt()
    {
        QVERIFY(show(R"(Item { objectName: "strip"; x: 20; y: 40; width: 200; height: 120; clip: true
                  ThemeClip { x: 150; y: 20; width: 100; height: 80; radius: 16
                      Rectangle { anchors.fill: parent; color: "#dddddd" }
                      ThemeSpinner { objectName: "spinner"; anchors.centerIn: parent; width: 40; height: 40; color: "black" } } })"));
        QQuickItem *spinner = item("spinner");
        QTRY_VERIFY(spinner->property("turning").toBool());
        QVERIFY(m_probe->grab());
        const QRect box = spinner->mapRectToScene(spinner->boundingRect()).toRect();
        QCOMPARE(box, QRect(200, 80, 40, 40));
        // The strip ends at x = 220: right of it lies the window's white.
        const QImage outside = m_probe->image().copy(QRect(221, 80, 19, 40));
        for (int y = 0; y < outside.height(); ++y) {
            for (int x = 0; x < outside.width(); ++x)
                QVERIFY2(outside.pixelColor(x, y) == QColor(Qt::white), qPrintable(m_probe->save()));
        }
    }

    // Selection and hover progress animate on the given curves; a card reused for another clip
    // takes its new state's values at once.
    // A source icon drawn without smoothing keeps each icon pixel a hard square; smoothed, the
    // edge between two pixels blends.
    void sourceIconSmoothing()
    {
        QImage checker(2, 1, QImage::Format_RGB32);
        checker.setPixel(0, 0, qRgb(0, 0, 0));
        checker.setPixel(1, 0, qRgb(255, 255, 255));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(checker.save(&buffer, "PNG"));
        const QByteArray base64 = png.toBase64();
        QVERIFY(show("ThemeSourceIcon { objectName: \"sharp\"; x: 10; y: 10; width: 40; height: 20; smooth: false; "
                     "base64: \"" +
                     base64 +
                     "\" }\n"
                     "ThemeSourceIcon { objectName: \"soft\"; x: 10; y: 50; width: 40; height: 20; "
                     "base64: \"" +
                     base64 + "\" }"));
        QVERIFY(probe("sharp", {19.5, 10}, Qt::black));
        QVERIFY(probe("sharp", {20.5, 10}, Qt::white));
        QVERIFY2(between(at("soft", {19.5, 10}), 10, 245), "a smoothed icon blends its pixels");
    }

    // An icon multiplied by a tint, its corners rounded off, and its shadow cast under it.
    void sourceIconTintCornersAndShadow()
    {
        QImage square(8, 8, QImage::Format_RGB32);
        square.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(square.save(&buffer, "PNG"));
        const QByteArray base64 = png.toBase64();
        QVERIFY(show("Rectangle { x: 0; y: 0; width: 400; height: 300; color: \"#808080\" }\n"
                     "ThemeSourceIcon { objectName: \"tinted\"; x: 40; y: 40; width: 40; height: 40; "
                     "tint: \"red\"; cornerRadius: 12; base64: \"" +
                     base64 +
                     "\" }\n"
                     "ThemeSourceIcon { objectName: \"shadowed\"; x: 140; y: 40; width: 40; height: 40; "
                     "shadowColor: \"black\"; shadowRadius: 2; shadowSamples: 5; shadowVerticalOffset: 6; "
                     "base64: \"" +
                     base64 + "\" }"));
        QVERIFY2(probe("tinted", {20, 20}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("tinted", {1, 1}, QColor(128, 128, 128), 4), qPrintable(m_probe->message()));
        QVERIFY2(probe("tinted", {20, 1}, Qt::red), qPrintable(m_probe->message()));
        QVERIFY2(probe("shadowed", {20, 20}, Qt::white), qPrintable(m_probe->message()));
        QVERIFY2(probe("shadowed", {20, 43}, Qt::black, 6), qPrintable(m_probe->message()));
        QVERIFY2(probe("shadowed", {20, 60}, QColor(128, 128, 128), 3), qPrintable(m_probe->message()));
    }

    void cardMotion()
    {
        QVERIFY(show(R"(ThemeCardMotion { objectName: "motion"; identity: "A"
                        selectionDuration: 400; selectionCurve: ThemeAnimation.easeInOut; hoverDuration: 400 })"));
        QObject *motion = m_window->findChild<QObject *>(QStringLiteral("motion"));
        QVERIFY(motion);
        QCOMPARE(motion->property("selection").toReal(), 0.0);
        QList<qreal> seen;
        // Sampled on the thread the animations run on, whether or not the window draws frames
        // meanwhile (the software renderer draws none while nothing it shows changes).
        QTimer sampler;
        sampler.setInterval(5);
        connect(&sampler, &QTimer::timeout, this, [&] { seen.append(motion->property("selection").toReal()); });
        sampler.start();
        motion->setProperty("isSelected", true);
        QTRY_COMPARE(motion->property("selection").toReal(), 1.0);
        sampler.stop();
        QVERIFY2(std::any_of(seen.cbegin(), seen.cend(), [](qreal value) { return value > 0 && value < 1; }),
                 "the selection animates through values between 0 and 1");
        motion->setProperty("isHovering", true);
        QTRY_COMPARE(motion->property("hover").toReal(), 1.0);

        // Reused for clip B, which is neither selected nor hovered: no animation back.
        motion->setProperty("isSelected", false);
        motion->setProperty("isHovering", false);
        seen.clear();
        sampler.start();
        motion->setProperty("identity", QStringLiteral("B"));
        QTRY_COMPARE(motion->property("selection").toReal(), 0.0);
        QCOMPARE(motion->property("hover").toReal(), 0.0);
        // The while after the change in which an animation back would show.
        QTest::qWait(150);
        sampler.stop();
        QVERIFY2(std::none_of(seen.cbegin(), seen.cend(), [](qreal value) { return value > 0 && value < 0.9; }),
                 "a reused card does not animate to its new state");
    }

    // Every symbol the families name has an icon (Adwaita's or our own) that draws.
    void everySymbolDraws()
    {
        QByteArray grid = "Grid { columns: 8; spacing: 4; x: 4; y: 4\n";
        for (const char *symbol : kSymbols) {
            grid += "SystemSymbolIcon { objectName: \"" + QByteArray(symbol) + "\"; symbol: \"" + symbol +
                    "\"; color: \"black\"; pointSize: 20 }\n";
        }
        QVERIFY(show(grid + "}"));
        for (const char *symbol : kSymbols) {
            QQuickItem *icon = item(symbol);
            QVERIFY(icon);
            QVERIFY2(!icon->property("iconName").toString().isEmpty(), symbol);
            const QRect box(m_probe->pixelOf(icon, {0, 0}), m_probe->pixelOf(icon, {icon->width(), icon->height()}));
            const QImage drawn = m_probe->image().copy(box);
            int inked = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x)
                    inked += drawn.pixelColor(x, y).red() < 128;
            }
            QVERIFY2(inked > 6, qPrintable(QStringLiteral("%1 draws %2 pixels; %3")
                                               .arg(QString::fromLatin1(symbol))
                                               .arg(inked)
                                               .arg(m_probe->save())));
        }
        QCOMPARE(platform::SystemSymbols::glyph(QStringLiteral("sparkles")), QStringLiteral("\u2726"));
    }

    // The fonts the looks name, in every weight they ask for.
    void fontsResolve_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("style");
        const QStringList interStyles = {
            QStringLiteral("Thin"),    QStringLiteral("Extra Light"), QStringLiteral("Light"),
            QStringLiteral("Regular"), QStringLiteral("Medium"),      QStringLiteral("Semi Bold"),
            QStringLiteral("Bold"),    QStringLiteral("Extra Bold"),  QStringLiteral("Black")};
        const int weights[] = {QFont::Thin,     QFont::ExtraLight, QFont::Light,     QFont::Normal, QFont::Medium,
                               QFont::DemiBold, QFont::Bold,       QFont::ExtraBold, QFont::Black};
        for (int i = 0; i < 9; ++i)
            QTest::addRow("Inter %d", weights[i]) << QStringLiteral("Inter") << weights[i] << interStyles[i];
        QTest::newRow("JetBrains Mono black is its extra bold")
            << QStringLiteral("JetBrains Mono") << int(QFont::Black) << QStringLiteral("ExtraBold");
        QTest::newRow("JetBrains Mono regular")
            << QStringLiteral("JetBrains Mono") << int(QFont::Normal) << QStringLiteral("Regular");
        QTest::newRow("Noto Serif light")
            << QStringLiteral("Noto Serif") << int(QFont::Light) << QStringLiteral("Light");
        QTest::newRow("Noto Serif medium")
            << QStringLiteral("Noto Serif") << int(QFont::Medium) << QStringLiteral("Medium");
        QTest::newRow("Noto Serif semibold")
            << QStringLiteral("Noto Serif") << int(QFont::DemiBold) << QStringLiteral("SemiBold");
        QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans") << int(QFont::Normal) << QStringLiteral("Book");
        QTest::newRow("Noto Sans Symbols2")
            << QStringLiteral("Noto Sans Symbols2") << int(QFont::Normal) << QStringLiteral("Regular");
        QTest::newRow("Noto Serif CJK JP light shows regular")
            << QStringLiteral("Noto Serif CJK JP") << int(QFont::Light) << QStringLiteral("Regular");
        QTest::newRow("Noto Color Emoji")
            << QStringLiteral("Noto Color Emoji") << int(QFont::Normal) << QStringLiteral("Regular");
    }
    void fontsResolve()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(QString, style);
        QFont font(family);
        font.setPixelSize(14);
        font.setWeight(QFont::Weight(weight));
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.styleName(), style);
    }

    // The named colours of one scheme, whatever the scheme in force, for grounds that keep one
    // colour; the plain names follow the scheme.
    void colorsOfOneScheme_data()
    {
        QTest::addColumn<QString>("inForce");
        QTest::newRow("light in force") << QStringLiteral("light");
        QTest::newRow("dark in force") << QStringLiteral("dark");
    }
    void colorsOfOneScheme()
    {
        QFETCH(QString, inForce);
        setScheme(inForce);
        QVERIFY(show(R"(Item {
            objectName: "colors"
            property color darkPlaceholder: SystemColors.inScheme(true).placeholder
            property color lightPlaceholder: SystemColors.inScheme(false).placeholder
            property color darkLabel: SystemColors.inScheme(true).label
            property color lightLabel: SystemColors.inScheme(false).label
            property color darkSecondary: SystemColors.inScheme(true).secondaryLabel
            property color lightSecondary: SystemColors.inScheme(false).secondaryLabel
            property color darkSeparator: SystemColors.inScheme(true).separator
            property color lightSeparator: SystemColors.inScheme(false).separator
            property color followed: SystemColors.placeholder })"));
        QObject *colors = item("colors");
        const auto colour = [colors](const char *name) { return colors->property(name).value<QColor>(); };
        QCOMPARE(colour("darkPlaceholder"), QColor::fromRgbF(1, 1, 1, 0.55f));
        QCOMPARE(colour("lightPlaceholder"), QColor::fromRgbF(0, 0, 0, 0.6f));
        using Name = SystemColors::Name;
        const struct {
            const char *property;
            Name name;
            bool dark;
        } table[] = {{"darkLabel", Name::Label, true},
                     {"lightLabel", Name::Label, false},
                     {"darkSecondary", Name::SecondaryLabel, true},
                     {"lightSecondary", Name::SecondaryLabel, false},
                     {"darkSeparator", Name::Separator, true},
                     {"lightSeparator", Name::Separator, false}};
        for (const auto &row : table)
            QCOMPARE(colour(row.property), SystemColors::color(row.name, row.dark));
        const bool dark = inForce == QLatin1String("dark");
        QCOMPARE(colour("followed"), SystemColors::color(Name::Placeholder, dark));

        // A change of scheme leaves the fixed ones as they are and moves the followed one.
        setScheme(dark ? QStringLiteral("light") : QStringLiteral("dark"));
        QTRY_COMPARE(colour("followed"), SystemColors::color(Name::Placeholder, !dark));
        QCOMPARE(colour("darkPlaceholder"), QColor::fromRgbF(1, 1, 1, 0.55f));
        QCOMPARE(colour("lightPlaceholder"), QColor::fromRgbF(0, 0, 0, 0.6f));
    }

    // Text on a palette colour takes white or the dark ink, whichever stands out more: on each
    // of the fifteen colours it reads at 4.5:1 (white on neither the yellows nor the greens, black
    // on neither the blues nor the violets). A look's own inks come back as given, from QML too.
    void inkOnPaletteColours()
    {
        QStringList inks;
        for (int index = 0; index < Color::kAppPaletteSize; ++index) {
            const QColor ground = Color::appColor(index);
            const QColor ink = ThemeInk::on(ground);
            inks.append(ink == QColor(Qt::white)   ? QStringLiteral("W")
                        : ink == QColor(Qt::black) ? QStringLiteral("B")
                                                   : ink.name());
            QVERIFY2(
                contrast::ratio(ink, ground) >= 4.5,
                qPrintable(
                    QStringLiteral("%1 on %2: %3:1").arg(ink.name(), ground.name()).arg(contrast::ratio(ink, ground))));
        }
        QCOMPARE(inks.join(QString()), QStringLiteral("WBBBBBBBBWWWWBW"));

        QVERIFY(show(R"(Item {
            objectName: "inks"
            property color whiteOnBlue: ThemeInk.on("#0000E6")
            property color ownDarkOnYellow: ThemeInk.on("#E6B800", "#FFF8E0", "#202020")
            property color ownLightOnRed: ThemeInk.on("#E60000", "#FFF8E0", "#202020") })"));
        QObject *colors = item("inks");
        QCOMPARE(colors->property("whiteOnBlue").value<QColor>(), QColor(Qt::white));
        QCOMPARE(colors->property("ownDarkOnYellow").value<QColor>(), QColor(0x20, 0x20, 0x20));
        QCOMPARE(colors->property("ownLightOnRed").value<QColor>(), QColor(0xFF, 0xF8, 0xE0));
    }

    // A look's own fallbacks come before fontconfig's pick: "字" in a serif text takes the
    // Japanese serif, the digits the serif itself, an emoji still the colour font.
    void fontWithFallbacks()
    {
        QVERIFY(show(R"(Text { objectName: "text"; text: "340 字 🌸"
                        font: ThemeFonts.withFallbacks("Noto Serif", ["Noto Serif CJK JP"], 9, Font.Light) })"));
        const QFont font = item("text")->property("font").value<QFont>();
        QCOMPARE(font.families(), QStringList({QStringLiteral("Noto Serif"), QStringLiteral("Noto Serif CJK JP"),
                                               QStringLiteral("Noto Color Emoji")}));
        QCOMPARE(font.pixelSize(), 9);
        QCOMPARE(font.weight(), QFont::Light);
        QCOMPARE(ThemeFonts::fontWithFallbacks(QStringLiteral("Noto Serif"), {QStringLiteral("Noto Serif CJK JP")}, 9,
                                               QFont::Light),
                 font);

        QTextLayout layout(QStringLiteral("340 字 🌸"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QMap<QString, int> glyphsByFamily;
        for (const QGlyphRun &run : layout.glyphRuns())
            glyphsByFamily[run.rawFont().familyName()] += run.glyphIndexes().size();
        QCOMPARE(glyphsByFamily.value(QStringLiteral("Noto Serif CJK JP")), 1);
        QCOMPARE(glyphsByFamily.value(QStringLiteral("Noto Color Emoji")), 1);
        QVERIFY2(glyphsByFamily.value(QStringLiteral("Noto Serif")) >= 3, qPrintable(glyphsByFamily.keys().join(u',')));
        // The content font, unchanged, names only the family and the emoji.
        QCOMPARE(ThemeFonts::contentFont(QStringLiteral("Inter"), 12).families(),
                 QStringList({QStringLiteral("Inter"), QStringLiteral("Noto Color Emoji")}));
    }

    // The looks' special glyphs draw from a font that has them, by fallback from Inter.
    void glyphsResolve()
    {
        for (const QString &text :
             {QStringLiteral("𝒌"), QStringLiteral("⌕"), QStringLiteral("✦"), QStringLiteral("❧"), QStringLiteral("✿"),
              QStringLiteral("⬡"), QStringLiteral("◈"), QStringLiteral("写"), QStringLiteral("🌸")}) {
            QFont font(QStringLiteral("Inter"));
            font.setPixelSize(14);
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            QVERIFY2(!runs.isEmpty(), qPrintable(text));
            for (const QGlyphRun &run : runs) {
                for (const quint32 glyph : run.glyphIndexes())
                    QVERIFY2(glyph != 0,
                             qPrintable(text + QStringLiteral(" has no glyph in ") + run.rawFont().familyName()));
            }
        }
    }
};

QTEST_MAIN(LookKitTest)
#include "tst_lookkit.moc"
