#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

class QQuickWindow;
class QSGTexture;

// The look kit's painted textures: one per window and key, painted by the first node that
// shows it and freed with the last. Called on render threads (one per window) while the
// windows' item threads wait.
namespace ThemeTextures {

// The texture of `key` in `window`, painted by `paint` when no node holds it yet; each
// acquire is ended by one release.
QSGTexture *acquire(QQuickWindow *window, const QByteArray &key, const std::function<QImage()> &paint);
void release(QQuickWindow *window, const QByteArray &key);

// How many textures `window` holds between its nodes.
int count(const QQuickWindow *window);

} // namespace ThemeTextures
