#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How Qt Quick draws in this process, for the kit's views that draw an effect differently on
// the software renderer (which runs no shaders): fixed before the first window exists.
class ThemeRenderer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool software READ software CONSTANT)

public:
    explicit ThemeRenderer(QObject *parent = nullptr);

    // Whether windows draw with Qt Quick's software renderer.
    bool software() const;
    static bool drawsInSoftware();
};
