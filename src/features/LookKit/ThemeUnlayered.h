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
// OpenGL draws the whole window again for any change, every piece of it (with a software
// rasteriser that is costly); `holdsWindowStill` has the rest of the window drawn into one
// texture meanwhile, drawn again only when something in it changes, so that each change of
// this item costs that texture and this item alone. The software renderer draws only what
// changed and needs no such texture.
//
//   anchor            the item whose box it covers (its parent when declared)
//   holdsWindowStill  while true (on OpenGL), the rest of the window is held in one texture
//   host              read only: the item it is drawn in now
class ThemeUnlayered : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(bool holdsWindowStill READ holdsWindowStill WRITE setHoldsWindowStill NOTIFY holdsWindowStillChanged)
    Q_PROPERTY(QQuickItem *host READ host NOTIFY hostChanged)

public:
    explicit ThemeUnlayered(QQuickItem *parent = nullptr);
    ~ThemeUnlayered() override;

    QQuickItem *anchor() const { return m_anchor; }
    void setAnchor(QQuickItem *anchor);
    QQuickItem *host() const { return parentItem(); }
    bool holdsWindowStill() const { return m_holdsWindowStill; }
    void setHoldsWindowStill(bool holds);

    // The item to draw a piece of `anchor` in so that no texture above `anchor` holds it: the
    // parent of the outermost ancestor (or `anchor` itself) that is a layer or a
    // ShaderEffectSource's source; nullptr when there is none.
    static QQuickItem *hostOutsideTextures(QQuickItem *anchor);

signals:
    void anchorChanged();
    void holdsWindowStillChanged();
    void hostChanged();

protected:
    void componentComplete() override;

private:
    void follow();
    void watchWindow();
    // Holds the window still while asked, on OpenGL, in a window; lets it go otherwise.
    void updateStillHold();

    QPointer<QQuickItem> m_anchor;
    bool m_holdsWindowStill = false;
    // The window's top item this item holds in a texture, while it does.
    QPointer<QQuickItem> m_heldStill;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
};
