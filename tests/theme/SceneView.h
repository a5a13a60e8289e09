#pragma once

// A family's parts alone in a window of the program's engine, grabbed for pixel probes: over an
// opaque backdrop, or on a clear window prepared as the panel's is, so a compositor shows
// through where the parts leave it clear.
#include "PixelProbe.h"
#include "ThemeFixtures.h"

#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QQmlComponent>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace theme {

class SceneView {
public:
    // `name` names the scene's document in warnings ("qrc:/<name>/Scene.qml").
    explicit SceneView(QString name) : m_name(std::move(name)) {}

    // Shows `qml` (a document importing Quellbox whose root is an Item) alone in a window of
    // `size` on `background` (clear: prepared as the panel's window) and grabs a frame; false
    // when the document does not load or the window does not show.
    bool show(const QByteArray &qml, QSize size, const QColor &background)
    {
        close();
        m_view = std::make_unique<QQuickView>(UiEngine::shared(), nullptr);
        if (background.alpha() == 0)
            WindowEffects::prepareWindow(m_view.get());
        else
            m_view->setColor(background);
        m_view->resize(size);
        QQmlComponent component(UiEngine::shared());
        component.setData(qml, QUrl(QStringLiteral("qrc:/%1/Scene.qml").arg(m_name)));
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        auto *root = qobject_cast<QQuickItem *>(component.create());
        if (!root)
            return false;
        root->setParent(m_view.get());
        root->setParentItem(m_view->contentItem());
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return false;
        m_probe = std::make_unique<PixelProbe>(m_view.get());
        return m_probe->grab();
    }

    void close()
    {
        m_probe.reset();
        m_view.reset();
    }

    QQuickView *view() const { return m_view.get(); }
    PixelProbe &probe() const { return *m_probe; }
    // The scene's item named `name`, through the visual tree; nullptr without a scene.
    QQuickItem *item(const char *name) const
    {
        return m_view ? visualChild(m_view->contentItem(), QString::fromLatin1(name)) : nullptr;
    }

private:
    QString m_name;
    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<PixelProbe> m_probe;
};

// How strongly a shadow of `shadow` (opaque) shows 4 pixels below the middle of `card`'s bottom
// edge in the probe's grab, over the opaque `backdrop`: 0 for none, 1 for the colour itself.
inline qreal shadowStrengthBelow(const PixelProbe &probe, const QQuickItem *card, const QColor &shadow,
                                 const QColor &backdrop)
{
    const QPointF bottom = card->mapToScene(QPointF(card->width() / 2, card->height()));
    const QColor seen = probe.image().pixelColor(QPoint(int(bottom.x()), int(bottom.y()) + 4));
    return (seen.redF() - backdrop.redF()) / (shadow.redF() - backdrop.redF());
}

} // namespace theme
