#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A clip's source-application icon, given as the base64 text the clip stores: drawn
// aspect-fit in the item's box (filtered while `smooth` is on, the default; with it off each
// icon pixel stays a hard square, for the pixel-true looks) when the text is standard base64 and its bytes are
// an image; otherwise the item draws nothing and `hasImage` is false, so a card can leave it
// out of its layout. Decoded icons are shared by all items showing the same text.
class ThemeSourceIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString base64 READ base64 WRITE setBase64 NOTIFY base64Changed)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY base64Changed)

public:
    explicit ThemeSourceIcon(QQuickItem *parent = nullptr);

    // The image of a stored icon, or a null image: text that is not standard, padded base64
    // (no white space, no other characters), bytes that no image reader accepts, or a picture
    // too large to be an application icon.
    static QImage decode(const QString &base64);

    QString base64() const { return m_base64; }
    void setBase64(const QString &base64);
    bool hasImage() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void base64Changed();

private:
    QString m_base64;
    QImage m_image;
};
