/*
 * Builds the rows of the file-list preview. rows() turns each file of the clip into a Row, testing
 * whether it exists and picking an icon name. setClipRecordVariant turns those rows into
 * QVariantMaps for QML. Each map's iconSource is an image URL under the file-icon provider, which
 * it installs on the model's engine first. The existence test and the icon lookup can be passed
 * in, so rows() can run without a file system or icon theme.
 */
#include "features/ClipPreview/FileClipPreviewModel.h"

#include "core/ByteCountFormatter.h"
#include "features/ThemeShared/ThemeImageProviders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQmlEngine>

QString FileClipPreviewModel::iconName(const ClipRecord::FileInfo &file, bool exists,
                                       const platform::FileIcons::ThemeHasIcon &themeHasIcon)
{
    // A missing file tries its recorded type first. An existing file, or a type that gives an
    // empty name, falls back to the icon for the path.
    if (!exists && file.uti) {
        const QString byType = platform::FileIcons::iconNameForType(*file.uti, themeHasIcon);
        if (!byType.isEmpty())
            return byType;
    }
    return platform::FileIcons::iconName(file.path, themeHasIcon);
}

QList<FileClipPreviewModel::Row> FileClipPreviewModel::rows(const ClipRecord &clip, const FileExists &exists,
                                                            const platform::FileIcons::ThemeHasIcon &themeHasIcon)
{
    QList<Row> result;
    for (const ClipRecord::FileInfo &file : ClipRecord::fileInfos(clip)) {
        Row row;
        row.name = file.name;
        row.path = file.path;
        // No size, or a size of 0 or below, leaves sizeText empty.
        if (file.size && *file.size >= 1)
            row.sizeText = ByteCountFormatter::fileString(*file.size);
        // A test passed in is used as it is. Without one, an empty path counts as missing without
        // asking the file system.
        row.exists = exists ? exists(file.path) : !file.path.isEmpty() && QFileInfo::exists(file.path);
        row.iconName = iconName(file, row.exists, themeHasIcon);
        result.append(row);
    }
    return result;
}

QString FileClipPreviewModel::countText(qsizetype count)
{
    const QString word = count == 1 ? QStringLiteral("file") : QStringLiteral("files");
    // The number and the singular or plural word fill the translatable "%1 %2" pattern: 1 gives "1
    // file", while 0 and 3 give "0 files" and "3 files".
    return QCoreApplication::translate("FileClipPreviewRenderer", "%1 %2").arg(QString::number(count), word);
}

FileClipPreviewModel::FileClipPreviewModel(QObject *parent) : QObject(parent) {}

void FileClipPreviewModel::setClipRecordVariant(const QVariant &clip)
{
    m_clip = clip.value<ClipRecord>();
    // The provider must be on this model's engine before QML resolves the iconSource URLs built
    // below.
    ThemeImageProviders::install(qmlEngine(this));
    m_rows.clear();
    const QList<Row> files = rows(m_clip);
    for (const Row &row : files) {
        m_rows.append(QVariantMap{
            {QStringLiteral("name"), row.name},
            {QStringLiteral("path"), row.path},
            {QStringLiteral("sizeText"), row.sizeText},
            {QStringLiteral("exists"), row.exists},
            {QStringLiteral("iconSource"),
             QStringLiteral("image://%1/%2").arg(ThemeImageProviders::kFileIconProvider, row.iconName)},
        });
    }
    // The footer counts the rows built, one per file of the clip.
    m_countText = countText(files.size());
    emit clipRecordChanged();
}
