#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QImageReader;
class QQmlEngine;

// The two image sources of the card kit's views. "image://quellboxfileicon/<icon name>" draws
// an icon of the desktop's icon theme (the file view's file icons); "image://quellboxclip/<key>"
// serves a clip's picture already decoded (ClipThumbnails), which a ThemeClipImageLoader holds
// under that key.
namespace ThemeImageProviders {

inline const QString kFileIconProvider = QStringLiteral("quellboxfileicon");
inline const QString kClipImageProvider = QStringLiteral("quellboxclip");

// Adds both to `engine` unless it has them; harmless to repeat. Main thread.
void install(QQmlEngine *engine);

// The picture the clip image source serves under `key`, while any view holds it: each hold is
// ended by one release. Any thread.
void holdClipImage(const QString &key, const QImage &image);
void releaseClipImage(const QString &key);
// The picture the clip image source serves under `key` (held, else still cached), or a null
// image. Any thread.
QImage clipImage(const QString &key);

// What a picture's header says, read without decoding it. A picture whose decoded pixels
// would exceed Qt's image allocation limit counts as no image, since decoding it would fail.
struct ImageProbe {
    bool isImage = false;
    QSize pixelSize; // with the picture's orientation applied
};
ImageProbe probeImage(QImageReader &reader);
ImageProbe probeImage(const QByteArray &bytes);

// Decodes a picture with its orientation applied, scaled down (aspect kept) to fit
// `boundingSize` when it is larger and `boundingSize` is not empty. A null image when the
// data is no picture, or too large to decode (see probeImage). `probe`, when given, receives
// what the header said. Any thread.
QImage decodeImage(QIODevice *device, const QSize &boundingSize, ImageProbe *probe = nullptr);

} // namespace ThemeImageProviders
