#pragma once

#include "core/Database/ClipRecord.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Loads the picture of one image clip for ThemeClipImageView and the preview: starts empty,
// asks the shared image loader (off the main thread, through the image cache) and, when the
// bytes describe an image, offers them as `source` with the picture's `imageSize`. `isLoading`
// is true while a load runs; once it ends, `hasData` tells whether any bytes were found, so a
// view can tell "no bytes" from "bytes that are no image". Loads again whenever the clip's
// uuid changes, passing through empty in between; a load for an earlier clip that finishes
// late is dropped.
class ThemeClipImageLoader : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipVariant WRITE setClipVariant NOTIFY clipRecordChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY loaded)
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY loaded)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY loaded)
    Q_PROPERTY(bool hasData READ hasData NOTIFY loaded)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loaded)

public:
    explicit ThemeClipImageLoader(QObject *parent = nullptr);
    ~ThemeClipImageLoader() override;

    QVariant clipVariant() const;
    void setClipVariant(const QVariant &clip);
    QUrl source() const { return m_source; }
    QSizeF imageSize() const { return m_imageSize; }
    bool hasImage() const { return !m_source.isEmpty(); }
    bool hasData() const { return m_hasData; }
    bool isLoading() const { return m_isLoading; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void clipRecordChanged();
    // Emitted when the picture appears or goes away, and when a load starts or ends.
    void loaded();

private:
    void reload();
    void show(const std::optional<QByteArray> &bytes);
    void clear();

    ClipRecord m_clip;
    bool m_complete = false;
    quint64 m_generation = 0;
    QString m_key;
    QUrl m_source;
    QSizeF m_imageSize;
    bool m_hasData = false;
    bool m_isLoading = false;
};
