#pragma once

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// How Qt Quick draws in this process, for the kit's views that draw an effect differently on
// the software renderer (which runs no shaders): fixed before the first window exists.
class ThemeRenderer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool software READ software CONSTANT)
    // Whether windows draw with OpenGL that a software rasteriser draws (llvmpipe): there every
    // frame costs the whole window on the processor, whatever changed in it.
    Q_PROPERTY(bool openGLInSoftware READ openGLInSoftware CONSTANT)
    // Counts the calls to redrawLayers(); the kit's layers on the software renderer follow it.
    Q_PROPERTY(int layerGeneration READ layerGeneration NOTIFY layerGenerationChanged)

public:
    explicit ThemeRenderer(QObject *parent = nullptr);

    // Whether windows draw with Qt Quick's software renderer.
    bool software() const;
    static bool drawsInSoftware();
    static bool openGLInSoftware();

    int layerGeneration() const { return m_layerGeneration; }
    // Has the kit's layers drawn anew at the next frame. The software renderer can keep showing
    // a layer's old pixels when parts that were hidden inside it show (a card's picture that
    // arrives after the card first drew); a view calls this when such content arrives.
    Q_INVOKABLE void redrawLayers();
    // Whether the item draws now: shown, in a window that is shown. Asked of the item itself, so
    // it holds also while the item moves between windows.
    Q_INVOKABLE static bool drawsFrames(const QQuickItem *item);
    // The window the item is in now, or none.
    Q_INVOKABLE static QQuickWindow *windowOf(const QQuickItem *item);
    // Counts the kit's layers held still until their window's next frame: until then they show
    // their old pixels, also to a grab of the window.
    Q_INVOKABLE static void countHeldLayer(bool held);
    static int heldLayers();

signals:
    void layerGenerationChanged();

private:
    int m_layerGeneration = 0;
};
