#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A small, ever-changing piece (a spinner's spokes) drawn over `anchor`'s box but outside every
// texture that `anchor` is drawn into. A card cut to its rounded corners, or an item with
// `layer.enabled`, draws its whole content into a texture again whenever anything inside
// changes; a spinner inside would redraw the whole card 12 times a second. Declared inside the
// anchor (its first parent is the anchor by default), this item moves up to the parent of the
// outermost such texture's source and follows the anchor's place, scale, opacity and
// visibility there at every frame. Where no texture lies above the anchor, it stays in place.
// Its content is not cut by the textures it escapes: keep it clear of their edges.
//
//   anchor   the item whose box it covers (its parent when declared)
//   host     read only: the item it is drawn in now
class ThemeUnlayered : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(QQuickItem *host READ host NOTIFY hostChanged)

public:
    explicit ThemeUnlayered(QQuickItem *parent = nullptr);

    QQuickItem *anchor() const { return m_anchor; }
    void setAnchor(QQuickItem *anchor);
    QQuickItem *host() const { return parentItem(); }

    // The item to draw a piece of `anchor` in so that no texture above `anchor` holds it: the
    // parent of the outermost ancestor (or `anchor` itself) that is a layer or a
    // ShaderEffectSource's source; nullptr when there is none.
    static QQuickItem *hostOutsideTextures(QQuickItem *anchor);

signals:
    void anchorChanged();
    void hostChanged();

protected:
    void componentComplete() override;

private:
    void follow();
    void watchWindow();

    QPointer<QQuickItem> m_anchor;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
};
