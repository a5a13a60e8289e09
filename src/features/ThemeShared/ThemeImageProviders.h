#pragma once

#include <QByteArray>
#include <QString>

class QQmlEngine;

// The two image sources of the card kit's views. "image://quellboxfileicon/<icon name>" draws
// an icon of the desktop's icon theme (the file view's file icons); "image://quellboxclip/<key>"
// decodes image bytes that a ThemeClipImageLoader holds under that key, on the image's loading
// thread, scaled down to the size the view asks for.
namespace ThemeImageProviders {

inline const QString kFileIconProvider = QStringLiteral("quellboxfileicon");
inline const QString kClipImageProvider = QStringLiteral("quellboxclip");

// Adds both to `engine` unless it has them; harmless to repeat. Main thread.
void install(QQmlEngine *engine);

// The bytes the clip image source serves under `key`, while they are held. Any thread.
void holdClipImage(const QString &key, const QByteArray &bytes);
void releaseClipImage(const QString &key);

} // namespace ThemeImageProviders
