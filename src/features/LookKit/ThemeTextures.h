#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <functional>

class QQuickWindow;
class QSGTexture;

// The look kit's painted textures: one per window and key, painted by the first node that
// shows it and freed with the last. Called on render threads (one per window) while the
// windows' item threads wait.
namespace ThemeTextures {

// The lines a texture leaves out of its painting along each axis: lines [cutX, cutX + lengthX)
// of the painting (columns) were all equal to column cutX - 1, which the texture keeps at cutX
// - 1 and cutX; rows likewise. Length 0: nothing left out. A broad plate, a frame or a gradient
// along one axis then costs a few lines of texture, not its whole area.
struct Stretch {
    int cutX = 0;
    int lengthX = 0;
    int cutY = 0;
    int lengthY = 0;

    bool operator==(const Stretch &) const = default;
};

// `painting` without the longest run of equal columns and the longest run of equal rows, when
// one is at least `shortest` lines long, and which lines it left out.
QImage leaveOutRepeats(const QImage &painting, Stretch *stretch, int shortest);

// The texture of `key` in `window`, painted by `paint` when no node holds it yet; each
// acquire is ended by one release. With `stretch`, a new painting larger than a card is stored
// without its repeated lines (leaveOutRepeats()) and `stretch` tells which, for every user of
// the key.
QSGTexture *acquire(QQuickWindow *window, const QByteArray &key, const std::function<QImage()> &paint,
                    Stretch *stretch = nullptr);
void release(QQuickWindow *window, const QByteArray &key);

// How many textures `window` holds between its nodes, and how many pixels they hold in all.
int count(const QQuickWindow *window);
qint64 pixelCount(const QQuickWindow *window);

} // namespace ThemeTextures
