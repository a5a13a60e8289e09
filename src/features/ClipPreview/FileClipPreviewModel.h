#pragma once

#include "core/Database/ClipRecord.h"
#include "platform/FileIcons.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The file-list renderer's content: one row per file of the clip, in stored order, with what
// the file system says about it when the renderer is made (a moved or deleted file is
// "Missing" and dimmed), and the footer's file count.
class FileClipPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipRecordVariant WRITE setClipRecordVariant NOTIFY clipRecordChanged)
    // [{ name, path, sizeText, exists, iconSource }]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY clipRecordChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY clipRecordChanged)

public:
    struct Row {
        QString name;
        QString path;
        QString sizeText; // empty when no size, or 0, was recorded
        bool exists = false;
        QString iconName; // an icon-theme name
        bool operator==(const Row &) const = default;
    };
    using FileExists = std::function<bool(const QString &path)>;

    // `exists` defaults to asking the file system (links followed); `themeHasIcon` as for
    // platform::FileIcons.
    static QList<Row> rows(const ClipRecord &clip, const FileExists &exists = {},
                           const platform::FileIcons::ThemeHasIcon &themeHasIcon = {});
    // The icon of a file: a missing file's recorded type's icon when the MIME database knows
    // the type, else the icon for the path.
    static QString iconName(const ClipRecord::FileInfo &file, bool exists,
                            const platform::FileIcons::ThemeHasIcon &themeHasIcon = {});
    // "1 file", "3 files", "0 files".
    static QString countText(qsizetype count);

    explicit FileClipPreviewModel(QObject *parent = nullptr);

    QVariant clipRecordVariant() const { return QVariant::fromValue(m_clip); }
    void setClipRecordVariant(const QVariant &clip);
    QVariantList rows() const { return m_rows; }
    QString countText() const { return m_countText; }

signals:
    void clipRecordChanged();

private:
    ClipRecord m_clip;
    QVariantList m_rows;
    QString m_countText;
};
