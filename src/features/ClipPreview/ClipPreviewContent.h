#pragma once

#include "core/Database/ClipRecord.h"
#include "features/ClipPreview/ClipPreviewRendererFactory.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the preview window shows around the clip's body, for ClipPreviewContainerView and
// ClipPreviewMetadataBar: which renderer draws the body, and the footer's source name, source
// icon, kind badge and age. Everything is worked out once, when the clip is set, so the age
// stays as it was when the preview opened.
class ClipPreviewContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipRecordVariant WRITE setClipRecordVariant NOTIFY clipRecordChanged)
    Q_PROPERTY(Renderer renderer READ renderer NOTIFY clipRecordChanged)
    // The renderer's QML document, made with the clip as its `clipRecord`.
    Q_PROPERTY(QUrl rendererSource READ rendererSource NOTIFY clipRecordChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY clipRecordChanged)
    Q_PROPERTY(QString sourceIcon READ sourceIcon NOTIFY clipRecordChanged)
    Q_PROPERTY(QString kindBadge READ kindBadge NOTIFY clipRecordChanged)
    Q_PROPERTY(QString ageText READ ageText NOTIFY clipRecordChanged)

public:
    enum class Renderer {
        Text = int(ClipPreviewRendererFactory::Renderer::Text),
        Image = int(ClipPreviewRendererFactory::Renderer::Image),
        SingleImageFile = int(ClipPreviewRendererFactory::Renderer::SingleImageFile),
        FileList = int(ClipPreviewRendererFactory::Renderer::FileList),
    };
    Q_ENUM(Renderer)

    explicit ClipPreviewContent(QObject *parent = nullptr);

    // The source application's name, "Unknown App" when none was recorded (an empty name stays
    // empty).
    static QString sourceName(const ClipRecord &clip);
    // "Image", "File" or, for any other type, "Text".
    static QString kindBadge(const ClipRecord &clip);
    // The capture time relative to `now`, in the user's language.
    static QString ageText(const ClipRecord &clip, const QDateTime &now);

    QVariant clipRecordVariant() const { return QVariant::fromValue(m_clip); }
    void setClipRecordVariant(const QVariant &clip);

    Renderer renderer() const { return m_renderer; }
    QUrl rendererSource() const;
    QString sourceName() const { return m_sourceName; }
    QString sourceIcon() const { return m_clip.sourceIcon.value_or(QString()); }
    QString kindBadge() const { return m_kindBadge; }
    QString ageText() const { return m_ageText; }

signals:
    void clipRecordChanged();

private:
    ClipRecord m_clip;
    Renderer m_renderer = Renderer::Text;
    QString m_sourceName;
    QString m_kindBadge;
    QString m_ageText;
};
