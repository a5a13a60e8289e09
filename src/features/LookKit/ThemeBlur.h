#pragma once

#include <QColor>
#include <QImage>
#include <QList>

#include <functional>

class QPainter;

// The blurs and the colour filter of the look kit's effects, as plain functions on images, so
// that what Qt's effects draw on OpenGL can be drawn in software and pinned by tests without a
// window. Images are premultiplied ARGB; sizes and offsets are in the image's pixels.
namespace ThemeBlur {

// A one-dimensional Gaussian kernel as Qt's GaussianBlur samples it: taps at k × spacing for
// k = −reach … reach, weighted exp(−k² / 2σ²) (σ in taps) and summing to 1.
struct Kernel {
    qreal spacing = 1;
    // weights[reach + k] is tap k's.
    QList<qreal> weights;
    int reach() const { return int(weights.size() / 2); }
    // How far the blur spreads, in pixels.
    qreal extent() const { return reach() * spacing; }
};

// GaussianBlur's kernel for its radius, samples and deviation (all in pixels).
Kernel gaussianKernel(qreal radius, int samples, qreal deviation);
// DropShadow's (and GaussianBlur's default): the deviation follows the radius,
// (radius + 1) / 3.3333.
Kernel dropShadowKernel(qreal radius, int samples);

// `image` blurred by `kernel` across and down. With a transparent border the result is
// grown by the kernel's reach on every side (what lies outside the image counts as
// transparent); without, it keeps the image's size and the edge pixels repeat outwards.
QImage blurred(const QImage &image, const Kernel &kernel, bool transparentBorder);

// A drop shadow of `image`: its opacity blurred by `kernel`, in `color` (at the colour's
// own alpha); grown as blurred() grows.
QImage shadowOf(const QImage &image, const Kernel &kernel, const QColor &color, bool transparentBorder);

// The colour filter: each channel multiplied by `multiply`'s, then the saturation changed
// about the Rec. 709 luma (0 grey, 1 unchanged) and the contrast about mid grey (1 unchanged),
// clamped; opacity kept. Works on the unpremultiplied colour.
QRgb filtered(QRgb premultiplied, const QColor &multiply, qreal saturation, qreal contrast);
void filter(QImage &image, const QColor &multiply, qreal saturation, qreal contrast);

// Paints what `draw` paints (in the painter's own coordinates) through an image of the
// painter's device, blurred by `kernel` (in device pixels); with a `shadow` colour, its opacity
// only, in that colour, as a drop shadow moved by `offset` device pixels.
void paintBlurred(QPainter *painter, const std::function<void(QPainter *)> &draw, const Kernel &kernel);
void paintShadow(QPainter *painter, const std::function<void(QPainter *)> &draw, const Kernel &kernel,
                 const QColor &shadow, QPointF offset);

} // namespace ThemeBlur
