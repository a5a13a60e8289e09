#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QSGTextureProvider>
#include <QtQml/qqmlregistration.h>

// Shows the texture of a ShaderEffectSource (or any item that provides one) over its own box,
// drawn anew only when that texture changes. The software renderer draws a ShaderEffectSource's
// own picture anew in every frame the window draws, whatever changed: a spinner turning in one
// card would repaint every card cut to its corners, 12 times a second. Hide the source
// (`visible: false`) and show it through this item instead.
//
//   source   the item whose texture is shown
//   smooth   filtered when scaled (true)
class ThemeLayerView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit ThemeLayerView(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);

signals:
    void sourceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    QPointer<QQuickItem> m_source;
    QPointer<QSGTextureProvider> m_watchedProvider;
    QMetaObject::Connection m_textureChanges;
};
