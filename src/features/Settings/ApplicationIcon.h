#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// An application's icon as its desktop entry names it (`Icon=`): a name in the icon theme or
// an absolute path to an image file, drawn to fit the item. `hasIcon` is false when neither
// gives a picture, so the view can draw a stand-in.
class ApplicationIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY sourceChanged)

public:
    explicit ApplicationIcon(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    bool hasIcon() const { return m_hasIcon; }

    // Whether `source` names an icon that can be drawn. Needs a QGuiApplication.
    static bool isDrawable(const QString &source);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // On the GUI thread: paint() runs on the render thread, where icon pixmaps cannot be made.
    void render();

    QString m_source;
    bool m_hasIcon = false;
    QImage m_image;
};
