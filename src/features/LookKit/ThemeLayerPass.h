#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ThemeShape;

// The software renderer's form of the kit's layer effects. A pass lies last (on top) inside the
// item a ShaderEffectSource captures; when Qt Quick's software renderer paints that layer, the
// pass works on the pixels painted so far: it cuts them to a shape, casts their shadow under
// them or recolours them. Under any other renderer it draws nothing (the OpenGL forms are the
// shader effects themselves). The wrappers (ThemeClip, ThemeDropShadow, ThemeColorFilter)
// place it and the layer; a family uses those.
class ThemeLayerPass : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ThemeLayerPass(QQuickItem *parent = nullptr);

    // What a pass does to the layer's pixels: `painter` paints into the layer, its transform
    // mapping the pass item's coordinates there. Runs on the render thread.
    class Work {
    public:
        virtual ~Work() = default;
        virtual void run(QPainter *painter) const = 0;
    };

protected:
    // The pass's work as the item stands now; called while the item thread waits.
    virtual std::shared_ptr<const Work> work() const = 0;
    // Calls for the pass to run again with new settings.
    void changed() { update(); }

    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
};

// Cuts the layer to `shape`'s outline (antialiased): what lies outside becomes transparent.
class ThemeLayerMask : public ThemeLayerPass {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThemeShape *shape READ shape WRITE setShape NOTIFY shapeChanged)

public:
    explicit ThemeLayerMask(QQuickItem *parent = nullptr);

    ThemeShape *shape() const { return m_shape; }
    void setShape(ThemeShape *shape);

signals:
    void shapeChanged();

protected:
    std::shared_ptr<const Work> work() const override;

private:
    QPointer<ThemeShape> m_shape;
    QMetaObject::Connection m_outlineChanged;
    QMetaObject::Connection m_widthChanged;
    QMetaObject::Connection m_heightChanged;
};

// Casts the layer's shadow under it as Qt's DropShadow does: its opacity blurred (Gaussian,
// radius and samples as DropShadow takes them), in `color`, moved by the offsets.
class ThemeLayerShadow : public ThemeLayerPass {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY settingsChanged)
    Q_PROPERTY(int samples MEMBER m_samples WRITE setSamples NOTIFY settingsChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY settingsChanged)
    Q_PROPERTY(qreal horizontalOffset MEMBER m_horizontalOffset WRITE setHorizontalOffset NOTIFY settingsChanged)
    Q_PROPERTY(qreal verticalOffset MEMBER m_verticalOffset WRITE setVerticalOffset NOTIFY settingsChanged)
    Q_PROPERTY(bool transparentBorder MEMBER m_transparentBorder WRITE setTransparentBorder NOTIFY settingsChanged)

public:
    explicit ThemeLayerShadow(QQuickItem *parent = nullptr);

    void setRadius(qreal radius);
    void setSamples(int samples);
    void setColor(const QColor &color);
    void setHorizontalOffset(qreal offset);
    void setVerticalOffset(qreal offset);
    void setTransparentBorder(bool transparent);

signals:
    void settingsChanged();

protected:
    std::shared_ptr<const Work> work() const override;

private:
    qreal m_radius = 4;
    int m_samples = 9;
    QColor m_color = Qt::black;
    qreal m_horizontalOffset = 0;
    qreal m_verticalOffset = 0;
    bool m_transparentBorder = true;
};

// Recolours the layer as ThemeBlur::filter() does.
class ThemeLayerColorFilter : public ThemeLayerPass {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor multiplyColor MEMBER m_multiplyColor WRITE setMultiplyColor NOTIFY settingsChanged)
    Q_PROPERTY(qreal saturation MEMBER m_saturation WRITE setSaturation NOTIFY settingsChanged)
    Q_PROPERTY(qreal contrast MEMBER m_contrast WRITE setContrast NOTIFY settingsChanged)

public:
    explicit ThemeLayerColorFilter(QQuickItem *parent = nullptr);

    void setMultiplyColor(const QColor &color);
    void setSaturation(qreal saturation);
    void setContrast(qreal contrast);

signals:
    void settingsChanged();

protected:
    std::shared_ptr<const Work> work() const override;

private:
    QColor m_multiplyColor = Qt::white;
    qreal m_saturation = 1;
    qreal m_contrast = 1;
};
