#pragma once

#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ClipThumbnails.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Loads the picture of one image clip for ThemeClipImageView and the preview: starts empty,
// takes the clip's picture decoded at `maximumPixelSize` (ClipThumbnails: at once when it was
// decoded before, else read and decoded off the main thread) and offers it as `source` with
// the whole picture's `imageSize`. `hasImage` turns true only once the picture is decoded.
// `isLoading` is true while a load runs; once it ends, `hasData` tells whether any bytes were
// found, so a view can tell "no bytes" from "bytes that are no image". Loads again whenever
// the clip's uuid or the size changes, passing through empty in between; a load for an earlier
// clip that finishes late is dropped.
class ThemeClipImageLoader : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipVariant WRITE setClipVariant NOTIFY clipRecordChanged)
    // The device pixels the picture is decoded to fit at most (fractions rounded up); empty:
    // kDefaultPixelSize. A QSizeF, as QML's Qt.size() makes.
    Q_PROPERTY(QSizeF maximumPixelSize READ maximumPixelSize WRITE setMaximumPixelSize NOTIFY maximumPixelSizeChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY loaded)
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY loaded)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY loaded)
    Q_PROPERTY(bool hasData READ hasData NOTIFY loaded)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loaded)

public:
    static constexpr QSize kDefaultPixelSize{1024, 1024};

    explicit ThemeClipImageLoader(QObject *parent = nullptr);
    ~ThemeClipImageLoader() override;

    QVariant clipVariant() const;
    void setClipVariant(const QVariant &clip);
    QSizeF maximumPixelSize() const { return QSizeF(m_maximumPixelSize); }
    void setMaximumPixelSize(const QSizeF &size);
    QUrl source() const { return m_source; }
    QSizeF imageSize() const { return m_imageSize; }
    bool hasImage() const { return !m_source.isEmpty(); }
    bool hasData() const { return m_hasData; }
    bool isLoading() const { return m_isLoading; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void clipRecordChanged();
    void maximumPixelSizeChanged();
    // Emitted when the picture appears or goes away, and when a load starts or ends.
    void loaded();

private:
    void reload();
    void show(const QString &key, const ClipThumbnails::Result &result);
    void clear();
    QSize bound() const;

    ClipRecord m_clip;
    QSize m_maximumPixelSize;
    bool m_complete = false;
    quint64 m_generation = 0;
    QString m_key;
    QUrl m_source;
    QSizeF m_imageSize;
    bool m_hasData = false;
    bool m_isLoading = false;
};
