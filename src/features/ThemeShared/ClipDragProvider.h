#pragma once

#include "core/Database/ClipRecord.h"

#include <QMimeData>

#include <QStringList>
#include <functional>
#include <optional>

#include <chrono>
#include <memory>

// What a card hands to a drag when it is dragged out of the panel: one provider per kind of
// clip, made afresh for every drag, building the drag's QMimeData. Every card drag also
// carries the dragged clip's uuid under kClipUuidsMimeType, which is what folder pills accept.
class ClipDragProvider {
public:
    static inline const QString kClipUuidsMimeType = QStringLiteral("application/x-quellbox-clip-uuids");

    virtual ~ClipDragProvider() = default;
    // A new QMimeData for one drag; the caller (the drag) owns it. Never null.
    virtual QMimeData *makeMimeData() const = 0;

    // By clip type: "image" and "file" get their own providers, anything else is text.
    static std::unique_ptr<ClipDragProvider> forClip(const ClipRecord &clip);

    // Clip uuids as one line each; decoding drops blank lines and surrounding white space.
    static QByteArray encodeClipUuids(const QStringList &uuids);
    static QStringList decodeClipUuids(const QByteArray &data);
};

// The clip's whole text as plain text (its preview when the stored bytes are not UTF-8); a
// text the page holds only in part is read whole when the drag starts (TextClipMimeData).
class TextClipDragProvider final : public ClipDragProvider {
public:
    explicit TextClipDragProvider(ClipRecord clip) : clip(std::move(clip)) {}
    QMimeData *makeMimeData() const override;

    ClipRecord clip;
};

// The image as PNG, produced off the main thread from the image cache or the store when the
// drag starts, plus its preview ("[Image]", else the uuid) as plain text.
class ImageClipDragProvider final : public ClipDragProvider {
public:
    explicit ImageClipDragProvider(ClipRecord clip) : clip(std::move(clip)) {}
    QMimeData *makeMimeData() const override;

    ClipRecord clip;
};

// One file: that file, when it still exists. Any other number: every file's URL and the
// paths as plain text, one per line.
class FileClipDragProvider final : public ClipDragProvider {
public:
    explicit FileClipDragProvider(ClipRecord clip) : clip(std::move(clip)) {}
    QMimeData *makeMimeData() const override;

    ClipRecord clip;
};

// Drag data whose one format is made on a pool thread when the drag starts. Asking for it waits
// for that work, at most `waitLimit`; work that gives no value gives no data.
class PendingClipMimeData : public QMimeData {
    Q_OBJECT
public:
    static constexpr auto kDefaultWaitLimit = std::chrono::milliseconds(10000);

    ~PendingClipMimeData() override;

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    // `plainText`, when given, is offered at once as the drag's text.
    PendingClipMimeData(const ClipRecord &clip, QString mimeType, std::chrono::milliseconds waitLimit,
                        std::function<QVariant()> makeValue, const std::optional<QString> &plainText = std::nullopt);
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    struct Job;
    QString m_mimeType;
    std::shared_ptr<Job> m_job;
    std::chrono::milliseconds m_waitLimit;
};

// Drag data whose "image/png" is the clip's image re-encoded as PNG on a pool thread (bytes
// that do not decode go out unchanged); no bytes give no data.
class ImageClipMimeData final : public PendingClipMimeData {
    Q_OBJECT
public:
    explicit ImageClipMimeData(const ClipRecord &clip, std::chrono::milliseconds waitLimit = kDefaultWaitLimit);

    // The PNG bytes from an image file's bytes; the bytes themselves when they do not decode
    // or encode.
    static QByteArray pngFrom(const QByteArray &bytes);
};

// Drag data whose plain text is the whole text of a clip that a page holds only in part, read
// on a pool thread; a clip gone from the store, or stored bytes that are not UTF-8, give its
// preview.
class TextClipMimeData final : public PendingClipMimeData {
    Q_OBJECT
public:
    explicit TextClipMimeData(const ClipRecord &clip, std::chrono::milliseconds waitLimit = kDefaultWaitLimit);
};
