#pragma once

#include "features/LookKit/ThemePaintedItem.h"

#include <QColor>
#include <QImage>
#include <QtQml/qqmlregistration.h>

// A clip's source-application icon, given as the base64 text the clip stores: drawn
// aspect-fit in the item's box (filtered while `smooth` is on, the default; with it off each
// icon pixel stays a hard square, for the pixel-true looks) when the text is standard base64 and its bytes are
// an image; otherwise the item draws nothing and `hasImage` is false, so a card can leave it
// out of its layout. Decoded icons are shared by all items showing the same text, and so is
// the painted icon of every item that shows it alike.
//
//   tint           each channel multiplied by this colour's (white keeps the icon's own)
//   cornerRadius   the icon's corners rounded off, points
//   shadowColor    a drop shadow of the icon under it, as Qt's DropShadow casts it (none while
//                  transparent), blurred by shadowRadius and shadowSamples and moved by
//                  shadowHorizontalOffset and shadowVerticalOffset (points)
class ThemeSourceIcon : public ThemePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString base64 READ base64 WRITE setBase64 NOTIFY base64Changed)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY base64Changed)
    Q_PROPERTY(QColor tint MEMBER m_tint WRITE setTint NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius MEMBER m_cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor WRITE setShadowColor NOTIFY lookChanged)
    Q_PROPERTY(qreal shadowRadius MEMBER m_shadowRadius WRITE setShadowRadius NOTIFY lookChanged)
    Q_PROPERTY(int shadowSamples MEMBER m_shadowSamples WRITE setShadowSamples NOTIFY lookChanged)
    Q_PROPERTY(
        qreal shadowHorizontalOffset MEMBER m_shadowHorizontalOffset WRITE setShadowHorizontalOffset NOTIFY lookChanged)
    Q_PROPERTY(
        qreal shadowVerticalOffset MEMBER m_shadowVerticalOffset WRITE setShadowVerticalOffset NOTIFY lookChanged)

public:
    explicit ThemeSourceIcon(QQuickItem *parent = nullptr);

    // The image of a stored icon, or a null image: text that is not standard, padded base64
    // (no white space, no other characters), bytes that no image reader accepts, or a picture
    // too large to be an application icon.
    static QImage decode(const QString &base64);

    QString base64() const { return m_base64; }
    void setBase64(const QString &base64);
    bool hasImage() const { return !m_image.isNull(); }

    void setTint(const QColor &tint);
    void setCornerRadius(qreal radius);
    void setShadowColor(const QColor &color);
    void setShadowRadius(qreal radius);
    void setShadowSamples(int samples);
    void setShadowHorizontalOffset(qreal offset);
    void setShadowVerticalOffset(qreal offset);

    void paintContent(QPainter *painter) override;
    qreal overflow() const override;
    QByteArray paintKey() const override;

signals:
    void base64Changed();
    void lookChanged();

private:
    void setLook(auto &member, const auto &value);
    void paintIcon(QPainter *painter) const;

    QString m_base64;
    QByteArray m_imageKey;
    QImage m_image;
    QColor m_tint = Qt::white;
    qreal m_cornerRadius = 0;
    QColor m_shadowColor = Qt::transparent;
    qreal m_shadowRadius = 0;
    int m_shadowSamples = 1;
    qreal m_shadowHorizontalOffset = 0;
    qreal m_shadowVerticalOffset = 0;
};
