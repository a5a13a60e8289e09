#pragma once

#include "features/LookKit/ThemePaintedItem.h"

#include <QColor>
#include <QImage>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A clip's picture as a card shows it: stretched over the item's box, its corners rounded off
// and its colours filtered, painted into one texture. It draws the same on every renderer and
// needs no layer of its own, so it shows at once inside a card's own cut or shadow wherever
// the picture arrives later. Cards showing the same picture alike share the texture.
//
//   source          "image://quellboxclip/<key>" (a picture a ThemeClipImageLoader holds) or a
//                   local file
//   radius          the corners rounded off, points
//   multiplyColor, saturation, contrast
//                   the colour filter, as ThemeColorFilter applies it (white, 1, 1: none)
//   status          as an Image's: Null (no source), Ready, or Error (no picture found)
class ThemeClipPicture : public ThemePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor multiplyColor MEMBER m_multiplyColor WRITE setMultiplyColor NOTIFY lookChanged)
    Q_PROPERTY(qreal saturation MEMBER m_saturation WRITE setSaturation NOTIFY lookChanged)
    Q_PROPERTY(qreal contrast MEMBER m_contrast WRITE setContrast NOTIFY lookChanged)

public:
    // The values of Image.status, so a test or a view reads either alike.
    enum Status { Null = 0, Ready = 1, Error = 3 };
    Q_ENUM(Status)

    explicit ThemeClipPicture(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const;

    void setRadius(qreal radius);
    void setMultiplyColor(const QColor &color);
    void setSaturation(qreal saturation);
    void setContrast(qreal contrast);

    // The picture as painted at `pixels`: scaled, filtered and rounded (radius in pixels).
    static QImage shaped(const QImage &picture, QSize pixels, qreal radius, const QColor &multiply, qreal saturation,
                         qreal contrast);

    void paintContent(QPainter *painter) override;
    QByteArray paintKey() const override;

signals:
    void sourceChanged();
    void lookChanged();

private:
    void changeLook();

    QUrl m_source;
    QImage m_picture;
    qreal m_radius = 0;
    QColor m_multiplyColor = Qt::white;
    qreal m_saturation = 1;
    qreal m_contrast = 1;
};
