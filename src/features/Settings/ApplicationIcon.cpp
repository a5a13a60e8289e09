/*
 * Turns an icon source into an image on the GUI thread and paints the cached image centred in the
 * item. setSource records whether a 16-pixel test draw gave anything. Each size, scene or pixel
 * ratio change renders again at the item's current pixel size, so paint() only scales and draws.
 */
#include "features/Settings/ApplicationIcon.h"

#include "platform/FileIcons.h"
#include "platform/SystemSymbols.h"

#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace {

// The icon drawn to fit pixels × pixels; null when there is none.
QImage imageFor(const QString &source, int pixels)
{
    // An empty source gives a null image. An absolute path is read as an image file; anything else
    // is looked up by name in the icon theme.
    if (source.isEmpty())
        return {};
    if (QDir::isAbsolutePath(source))
        return platform::FileIcons::imageOfIconFile(source, pixels);
    platform::IconTheme::ensureUsable();
    return QIcon::fromTheme(source).pixmap(QSize(pixels, pixels)).toImage();
}

} // namespace

ApplicationIcon::ApplicationIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(16, 16);
}

bool ApplicationIcon::isDrawable(const QString &source)
{
    return !imageFor(source, 16).isNull();
}

void ApplicationIcon::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_hasIcon = isDrawable(source);
    emit sourceChanged();
    render();
}

void ApplicationIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move that keeps the size keeps the image.
    if (newGeometry.size() != oldGeometry.size())
        render();
}

void ApplicationIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        render();
}

void ApplicationIcon::render()
{
    m_image = {};
    const qreal side = std::min(width(), height());
    // The image is sized to the shorter side in device pixels: a 20×30 item at ratio 1.5 renders a
    // 30-pixel image. With no icon or a zero size the image stays null, and update() still runs so
    // the old picture is cleared.
    if (m_hasIcon && side > 0) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const int pixels = int(std::ceil(side * ratio));
        m_image = imageFor(m_source, pixels);
    }
    update();
}

void ApplicationIcon::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const qreal side = std::min(width(), height());
    // Keeps the aspect ratio and centres the image: a 40×20 image in a 30×30 item draws at 30×15
    // from (0, 7.5).
    const QSizeF size = QSizeF(m_image.size()).scaled(side, side, Qt::KeepAspectRatio);
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(box, m_image);
}
