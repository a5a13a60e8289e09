#include "features/LookKit/ThemeLayerView.h"

#include <QQuickWindow>
#include <QSGDynamicTexture>
#include <QSGImageNode>
#include <QSGTextureProvider>

namespace {

// Brings the texture up to date before each frame is drawn, and marks the picture changed only
// when the texture was drawn anew.
class LayerViewNode final : public QSGNode {
public:
    explicit LayerViewNode(QSGImageNode *image) : m_image(image)
    {
        setFlag(QSGNode::UsePreprocess);
        appendChildNode(image);
    }

    QSGImageNode *image() const { return m_image; }

    void preprocess() override
    {
        // Set again, not only marked changed: the software renderer keeps a mirrored copy of a
        // texture, refreshed only when a texture is set.
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(m_image->texture()); dynamic && dynamic->updateTexture())
            m_image->setTexture(dynamic);
    }

private:
    QSGImageNode *m_image;
};

} // namespace

ThemeLayerView::ThemeLayerView(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ThemeLayerView::setSource(QQuickItem *source)
{
    if (source == m_source)
        return;
    m_source = source;
    update();
    emit sourceChanged();
}

QSGNode *ThemeLayerView::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    if (provider != m_watchedProvider) {
        // Asked of the provider where the scene is drawn; its signal can come from there too.
        disconnect(m_textureChanges);
        m_watchedProvider = provider;
        if (provider)
            m_textureChanges =
                connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update, Qt::QueuedConnection);
    }
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<LayerViewNode *>(oldNode);
    if (!node)
        node = new LayerViewNode(window()->createImageNode());
    QSGImageNode *image = node->image();
    if (image->texture() != texture)
        image->setTexture(texture); // not owned: the source keeps it
    image->setRect(boundingRect());
    image->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
    image->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    // A ShaderEffectSource draws its texture mirrored as its textureMirroring says (vertically by
    // default, as OpenGL's shaders read it); shown here, it is turned back.
    const int mirroring = m_source->property("textureMirroring").toInt();
    QSGImageNode::TextureCoordinatesTransformMode transform;
    if (mirroring & 1) // ShaderEffectSource.MirrorHorizontally
        transform |= QSGImageNode::MirrorHorizontally;
    if (mirroring & 2) // ShaderEffectSource.MirrorVertically
        transform |= QSGImageNode::MirrorVertically;
    image->setTextureCoordinatesTransform(transform);
    return node;
}
