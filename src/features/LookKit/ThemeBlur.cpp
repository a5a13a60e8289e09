/*
 * Blurs images in software with a separable Gaussian. planeOf lifts premultiplied pixels into
 * floats, pass() runs the kernel along rows and then down columns, and imageOf rounds the result
 * back to 8 bits. shadowOf recolours a blur's alpha, and filter() applies the multiply, saturation
 * and contrast filter to each pixel. paintBlurred and paintShadow route a drawing through an
 * offscreen image the size of the painter's device, then draw the blurred image back with no
 * transform.
 */
#include "features/LookKit/ThemeBlur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ThemeBlur {

namespace {

// One pass of the kernel along rows (`across`) or columns over premultiplied pixels held as
// four floating channels per pixel, `width` × `height`; `grow` pixels are added on both ends
// of the blurred direction.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> pixels; // r, g, b, a per pixel

    // Pixel (x, y) starts at float (y × width + x) × 4; the size_t cast makes the product in
    // size_t, not int.
    float *at(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    const float *at(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

Plane planeOf(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Plane plane{image.width(), image.height(), std::vector<float>(size_t(image.width()) * image.height() * 4)};
    for (int y = 0; y < image.height(); ++y) {
        // After the conversion, each scanline is an array of QRgb, one per pixel.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            float *pixel = plane.at(x, y);
            pixel[0] = qRed(line[x]);
            pixel[1] = qGreen(line[x]);
            pixel[2] = qBlue(line[x]);
            pixel[3] = qAlpha(line[x]);
        }
    }
    return plane;
}

QImage imageOf(const Plane &plane)
{
    QImage image(plane.width, plane.height, QImage::Format_ARGB32_Premultiplied);
    // Sums of weighted taps are rounded and clamped to 0–255.
    const auto channel = [](float value) { return std::clamp(int(std::lround(value)), 0, 255); };
    for (int y = 0; y < plane.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < plane.width; ++x) {
            const float *pixel = plane.at(x, y);
            const int alpha = channel(pixel[3]);
            // Each colour is capped at alpha, so the pixel stays valid premultiplied: a colour
            // above its alpha would have no meaning.
            line[x] = qRgba(std::min(channel(pixel[0]), alpha), std::min(channel(pixel[1]), alpha),
                            std::min(channel(pixel[2]), alpha), alpha);
        }
    }
    return image;
}

// The value of `plane` at fractional position `position` along the pass's direction, line
// `line`; outside, transparent or the nearest edge pixel.
void sample(const Plane &plane, bool across, int line, qreal position, bool transparentBorder, float *out)
{
    const int length = across ? plane.width : plane.height;
    const auto fetch = [&](int index, float weight) {
        if (index < 0 || index >= length) {
            if (transparentBorder)
                return;
            // Without a transparent border, indexes past the ends repeat the edge pixel: −2 reads
            // pixel 0. With one, they add nothing.
            index = std::clamp(index, 0, length - 1);
        }
        const float *pixel = across ? plane.at(index, line) : plane.at(line, index);
        for (int c = 0; c < 4; ++c)
            out[c] += weight * pixel[c];
    };
    // Pixel centres lie at whole positions.
    const qreal floor = std::floor(position);
    const float fraction = float(position - floor);
    // Linear interpolation between neighbours: position 3.25 takes 0.75 of pixel 3 and 0.25 of
    // pixel 4; a whole position reads one pixel.
    fetch(int(floor), 1 - fraction);
    if (fraction > 0)
        fetch(int(floor) + 1, fraction);
}

Plane pass(const Plane &plane, const Kernel &kernel, bool across, bool transparentBorder, int grow)
{
    Plane result;
    // Only the blurred direction grows, on both ends, so the row pass and then the column pass
    // grow both axes.
    result.width = plane.width + (across ? 2 * grow : 0);
    result.height = plane.height + (across ? 0 : 2 * grow);
    result.pixels.assign(size_t(result.width) * result.height * 4, 0.f);
    const int reach = kernel.reach();
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            float *out = result.at(x, y);
            const int line = across ? y : x;
            // Output index i samples source position i − grow: with grow 3, output column 0
            // centres on source column −3.
            const int centre = (across ? x : y) - grow;
            for (int k = -reach; k <= reach; ++k) {
                float tap[4] = {0, 0, 0, 0};
                // Fractional spacing lands between pixels; sample() interpolates there.
                sample(plane, across, line, centre + k * kernel.spacing, transparentBorder, tap);
                const float weight = float(kernel.weights[reach + k]);
                for (int c = 0; c < 4; ++c)
                    out[c] += weight * tap[c];
            }
        }
    }
    return result;
}

} // namespace

Kernel gaussianKernel(qreal radius, int samples, qreal deviation)
{
    Kernel kernel;
    // Taps run −reach … reach, so samples 8 and 9 both give reach 4 and nine taps.
    const int reach = std::max(0, samples / 2);
    // Taps spread evenly over the radius: radius 8 with reach 4 gives spacing 2.
    kernel.spacing = reach > 0 ? std::max(qreal(0), radius) / reach : 1;
    // The floor keeps a zero deviation from dividing by zero; the centre tap then takes all the
    // weight.
    const qreal sigma = std::max(qreal(0.00001), deviation);
    qreal total = 0;
    for (int k = -reach; k <= reach; ++k) {
        // k counts taps, so sigma is in taps, not pixels.
        const qreal weight = std::exp(-qreal(k * k) / (2 * sigma * sigma));
        kernel.weights << weight;
        total += weight;
    }
    // Normalised so the weights sum to 1 and a flat area keeps its value.
    for (qreal &weight : kernel.weights)
        weight /= total;
    return kernel;
}

Kernel dropShadowKernel(qreal radius, int samples)
{
    // Radius 9 gives deviation 10 / 3.3333 ≈ 3.
    return gaussianKernel(radius, samples, (radius + 1) / 3.3333);
}

QImage blurred(const QImage &image, const Kernel &kernel, bool transparentBorder)
{
    if (image.isNull())
        return {};
    // Grown by the whole extent, rounded up: reach 4 at spacing 1.5 adds 6 pixels on each side.
    const int grow = transparentBorder ? int(std::ceil(kernel.extent())) : 0;
    const Plane across = pass(planeOf(image), kernel, true, transparentBorder, grow);
    QImage result = imageOf(pass(across, kernel, false, transparentBorder, grow));
    // Keeping the ratio makes the result draw at the source's logical size.
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

QImage shadowOf(const QImage &image, const Kernel &kernel, const QColor &color, bool transparentBorder)
{
    QImage shadow = blurred(image, kernel, transparentBorder);
    const qreal red = color.redF(), green = color.greenF(), blue = color.blueF(), opacity = color.alphaF();
    for (int y = 0; y < shadow.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < shadow.width(); ++x) {
            // Only the blurred alpha survives, scaled by the colour's alpha: alpha 128 under a
            // colour of alpha 0.5 gives about 64. The colour is then premultiplied by it.
            const qreal alpha = qAlpha(line[x]) / 255.0 * opacity;
            line[x] = qRgba(qRound(red * alpha * 255), qRound(green * alpha * 255), qRound(blue * alpha * 255),
                            qRound(alpha * 255));
        }
    }
    return shadow;
}

QRgb filtered(QRgb premultiplied, const QColor &multiply, qreal saturation, qreal contrast)
{
    const int alpha = qAlpha(premultiplied);
    // A transparent pixel stays transparent; this also guards the division by alpha below.
    if (alpha == 0)
        return 0;
    const qreal a = alpha / 255.0;
    // Dividing by alpha unpremultiplies before the multiply.
    qreal r = qRed(premultiplied) / 255.0 / a * multiply.redF();
    qreal g = qGreen(premultiplied) / 255.0 / a * multiply.greenF();
    qreal b = qBlue(premultiplied) / 255.0 / a * multiply.blueF();
    const qreal luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // Saturation 0 makes every channel the luma, grey; above 1 pushes channels away from it.
    r = luma + (r - luma) * saturation;
    g = luma + (g - luma) * saturation;
    b = luma + (b - luma) * saturation;
    const auto finish = [&](qreal channel) {
        // Contrast works about 0.5, then the channel is clamped and premultiplied again: 0.8 at
        // contrast 2 gives 1.1, clamped to 1.
        return qRound(std::clamp((channel - 0.5) * contrast + 0.5, qreal(0), qreal(1)) * a * 255);
    };
    return qRgba(finish(r), finish(g), finish(b), alpha);
}

void filter(QImage &image, const QColor &multiply, qreal saturation, qreal contrast)
{
    // filtered() reads each pixel as premultiplied QRgb, so the image is converted first.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = filtered(line[x], multiply, saturation, contrast);
    }
}

namespace {

QImage paintedThrough(QPainter *painter, const std::function<void(QPainter *)> &draw)
{
    const QPaintDevice *device = painter->device();
    QImage image(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter through(&image);
    through.setRenderHints(painter->renderHints());
    // The device transform makes draw's coordinates land where they would on the painter's device.
    through.setTransform(painter->deviceTransform());
    draw(&through);
    through.end();
    return image;
}

void drawInDevicePixels(QPainter *painter, QPointF at, const QImage &image)
{
    painter->save();
    // With view and world transforms off, image pixels map one to one onto device pixels; save and
    // restore leave the caller's transforms as they were.
    painter->setViewTransformEnabled(false);
    painter->setWorldTransform(QTransform());
    painter->drawImage(at, image);
    painter->restore();
}

} // namespace

void paintBlurred(QPainter *painter, const std::function<void(QPainter *)> &draw, const Kernel &kernel)
{
    // Without a transparent border, the blur keeps the device's size, so it is drawn back at the
    // origin.
    drawInDevicePixels(painter, QPointF(0, 0), blurred(paintedThrough(painter, draw), kernel, false));
}

void paintShadow(QPainter *painter, const std::function<void(QPainter *)> &draw, const Kernel &kernel,
                 const QColor &shadow, QPointF offset)
{
    // The shadow, the device's size, is drawn shifted by `offset` device pixels.
    drawInDevicePixels(painter, offset, shadowOf(paintedThrough(painter, draw), kernel, shadow, false));
}

} // namespace ThemeBlur
