#pragma once

#include "TestWaits.h"
#include "ThemeFixtures.h"

#include "features/LookKit/ThemeRenderer.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <cstdlib>
#include <memory>

// In a family test built twice, without and with a compositor: skips a case that draws the
// same either way in the build with one.
#ifdef EXPECT_COMPOSITOR
#define ONLY_WITHOUT_COMPOSITOR() QSKIP("drawn the same with a compositor; checked in the build without one")
#else
#define ONLY_WITHOUT_COMPOSITOR()
#endif

namespace theme {

// `color` with its alpha set to `alpha` (0…1).
inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// White at `alpha` (0…1).
inline QColor white(qreal alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

// A colour's brightness (Rec. 709 luma, 0…255).
inline int luma(const QColor &c)
{
    return qRound(0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue());
}

// A gradient's colour at t (0…1) from `from` to `to`, interpolated with premultiplied alpha as
// the look kit's gradients are.
inline QColor between(const QColor &from, const QColor &to, qreal t)
{
    const auto lerp = [t](qreal a, qreal b) { return a + (b - a) * t; };
    const qreal alpha = lerp(from.alphaF(), to.alphaF());
    if (alpha <= 0)
        return QColor(0, 0, 0, 0);
    const auto channel = [&](qreal a, qreal b) { return lerp(a * from.alphaF(), b * to.alphaF()) / alpha; };
    return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
                            float(channel(from.blueF(), to.blueF())), float(alpha));
}

// `top`, at its own alpha, drawn over an opaque `bottom`.
inline QColor over(const QColor &top, const QColor &bottom)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// True when every channel (alpha included) of `seen` is within `tolerance` of `expected`
// (0…255): a colour as the screen shows it.
inline bool closeTo(const QColor &seen, const QColor &expected, int tolerance)
{
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance &&
           std::abs(seen.alpha() - expected.alpha()) <= tolerance;
}

// True when every channel is within 0.01 of the other's: a colour value as a look computes it.
inline bool closeColors(const QColor &a, const QColor &b)
{
    const float e = 0.01f;
    return std::abs(a.redF() - b.redF()) < e && std::abs(a.greenF() - b.greenF()) < e &&
           std::abs(a.blueF() - b.blueF()) < e && std::abs(a.alphaF() - b.alphaF()) < e;
}

// A colour as #AARRGGBB, for a failure's message.
inline QString describe(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// Whether this run draws with Qt Quick's software renderer: the *_software runs of a look test
// (QT_QUICK_BACKEND=software), the program's path on a machine without a graphics card.
inline bool drawsInSoftware()
{
    return qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
}

// True on the backend this run's probed pixels are pinned on: the software renderer in a
// *_software run, else OpenGL (or none chosen yet, which is OpenGL here).
inline bool onPinnedBackend()
{
    // (Qt reports OpenGL before a window exists whatever backend the environment names.)
    if (drawsInSoftware())
        return QQuickWindow::sceneGraphBackend().isEmpty() ||
               QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    return QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL ||
           QQuickWindow::graphicsApi() == QSGRendererInterface::Unknown;
}

// Reads the colours a window shows at points of its items, as the screen has them: grab() takes
// the window's current frame; colourAt() and matches() look at a point given in an item's own
// coordinates (points, at the window's pixel density). A failed match saves the grab to a file
// and names it in message(), so the picture can be looked at.
class PixelProbe {
public:
    explicit PixelProbe(QQuickWindow *window) : m_window(window) {}

    // Waits for a frame to be drawn after any pending change, then grabs it. A kit layer whose
    // content just changed is held still until the next frame and would show its old pixels
    // to the grab: frames are awaited until none is held (on a busy machine pictures arriving
    // one after another hold layers again frame after frame). False when layers are still held
    // at the deadline.
    bool grab()
    {
        QDeadlineTimer deadline(kQuellboxTryTimeoutMs);
        do {
            if (!waitForFrame(m_window, int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
        } while (ThemeRenderer::heldLayers() > 0 && !deadline.hasExpired());
        if (ThemeRenderer::heldLayers() > 0)
            return false;
        m_image = m_window->grabWindow();
        return !m_image.isNull();
    }

    const QImage &image() const { return m_image; }

    QPoint pixelOf(const QQuickItem *item, QPointF point) const
    {
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        const QPointF scene = item->mapToScene(point) * ratio;
        return QPoint(int(std::floor(scene.x())), int(std::floor(scene.y())));
    }

    QColor colourAt(const QQuickItem *item, QPointF point) const
    {
        const QPoint pixel = pixelOf(item, point);
        return m_image.rect().contains(pixel) ? m_image.pixelColor(pixel) : QColor();
    }

    // True when every channel (alpha included) is within `tolerance` of `expected` (0…255).
    bool matches(const QQuickItem *item, QPointF point, const QColor &expected, int tolerance = 3)
    {
        const QColor seen = colourAt(item, point);
        const bool close = seen.isValid() && closeTo(seen, expected, tolerance);
        m_message =
            QStringLiteral("at (%1, %2) of %3: %4, expected %5")
                .arg(point.x())
                .arg(point.y())
                .arg(item ? item->objectName() : QStringLiteral("?"))
                .arg(seen.isValid() ? describe(seen) : QStringLiteral("outside the window"), describe(expected));
        if (!close)
            m_message += QStringLiteral("; the window is saved as ") + save();
        return close;
    }

    QString message() const { return m_message; }

    // The box, in pixels, of the pixels of `item`'s box within `tolerance` of `ink` in every
    // colour channel: how large a glyph is drawn. Empty when none is.
    QRectF inkBox(const QQuickItem *item, const QColor &ink, int tolerance = 80) const
    {
        const QRect box = QRect(pixelOf(item, QPointF()), pixelOf(item, QPointF(item->width(), item->height())))
                              .intersected(m_image.rect());
        QRectF inked;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor seen = m_image.pixelColor(x, y);
                if (std::abs(seen.red() - ink.red()) <= tolerance &&
                    std::abs(seen.green() - ink.green()) <= tolerance &&
                    std::abs(seen.blue() - ink.blue()) <= tolerance)
                    inked |= QRectF(x, y, 1, 1);
            }
        }
        return inked;
    }

    // Saves the grab beside the test's working folder (or in QUELLBOX_PROBE_DIR) and returns
    // the path.
    QString save() const
    {
        const QByteArray folder = qgetenv("QUELLBOX_PROBE_DIR");
        const QDir dir(folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder));
        const QString name =
            QStringLiteral("probe-%1-%2.png")
                .arg(QString::fromLatin1(QTest::currentTestFunction()))
                .arg(QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : "")
                         .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_")));
        const QString path = dir.filePath(name);
        m_image.save(path);
        return path;
    }

private:
    QQuickWindow *m_window;
    QImage m_image;
    QString m_message;
};

// Waits until a family card's motion (its ThemeCardMotion named "cardMotion") has come to rest
// at the looks of its state.
inline void waitForCardMotion(QQuickItem *card, bool selected, bool hovered)
{
    QVERIFY(card);
    QObject *motion = card->findChild<QObject *>(QStringLiteral("cardMotion"));
    QVERIFY2(motion, "the card names its motion \"cardMotion\"");
    QTRY_COMPARE(motion->property("selection").toReal(), selected ? 1.0 : 0.0);
    QTRY_COMPARE(motion->property("hover").toReal(), hovered ? 1.0 : 0.0);
}

// Waits until a family card's scale has come to rest at `scale`, the spring settled rather than
// passing its target on the way, and grabs `probe`'s window.
inline void waitForCardScale(PixelProbe &probe, QQuickItem *card, qreal scale)
{
    QTRY_COMPARE(qRound(card->scale() * 1000), qRound(scale * 1000));
    QVERIFY(waitUntilSteady(
        card->window(), [card] { return card->scale(); }, kSpringRestFrames));
    QCOMPARE(qRound(card->scale() * 1000), qRound(scale * 1000));
    QVERIFY(probe.grab());
}

} // namespace theme
