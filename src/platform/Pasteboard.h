#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QClipboard;
class QMimeData;

namespace platform {

// The desktop clipboard (the CLIPBOARD selection) as the capture loop and the write-back see
// it: a change count that moves once per change, the concealed-content check, and readers
// for file URLs, images and plain text. Lives on the main thread; use it only there.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    static inline const QString kUriListType = QStringLiteral("text/uri-list");
    static inline const QString kPasswordManagerHintType = QStringLiteral("x-kde-passwordManagerHint");
    static inline const QString kConcealedType = QStringLiteral("org.nspasteboard.ConcealedType");
    static inline const QString kTransientType = QStringLiteral("org.nspasteboard.TransientType");

    // The one pasteboard of the process. Needs the QGuiApplication.
    static Pasteboard &general();

    // Bumped on every change of the clipboard and on every write of our own, which bumps it
    // at once and never again later.
    qint64 changeCount() const { return m_changeCount; }

    // True when a password manager marked the offer: the hint type holding "secret", or the
    // concealed or transient type present.
    bool isConcealed() const;
    // The file URLs of the "text/uri-list" offer, file URLs only, in offer order. Empty when
    // there are none or the offer cannot be read.
    QList<QUrl> fileUrls() const;
    // The offered image, from "image/png" when offered, else the first offered type QImage
    // reads. A null image when there is none or it cannot be decoded.
    QImage image() const;
    // The plain text offered; empty when there is none.
    QString text() const;

    // Puts a plain text on the clipboard as our own write.
    void writeText(const QString &text);

    // PNG bytes of `image`; empty when it cannot be encoded.
    static QByteArray encodePng(const QImage &image);

private:
    explicit Pasteboard(QClipboard *clipboard);
    const QMimeData *offer() const;
    QStringList offeredTypes() const;
    void write(QMimeData *data);

    QClipboard *m_clipboard;
    qint64 m_changeCount = 0;
    bool m_writing = false;
    mutable std::optional<qint64> m_typesChangeCount;
    mutable QStringList m_types;
};

} // namespace platform
