#pragma once

#include "common/ClipFixtures.h"
#include "common/TestFiles.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/FolderRecord.h"
#include "core/Settings/SettingsManager.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The real store, settings and desktop files of the test's private home.
namespace settings_fixtures {

// Each settings test program keeps its store, settings and desktop files in folders of its own,
// set before anything reads them: the suite runs these programs side by side in one desktop
// session, and one emptying the store took the images folder away under another.
inline const bool kOwnDataFolders = [] {
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    return home.isValid() && QDir().mkpath(home.path() + QStringLiteral("/data")) &&
           QDir().mkpath(home.path() + QStringLiteral("/config"));
}();

inline db::DatabasePool &pool()
{
    return AppDatabase::shared().pool();
}

inline QString programFolder()
{
    return QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("me.kelmor.quellbox"));
}

inline QString imagesFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("images"));
}

inline QByteArray png(QColor colour, QSize size = QSize(8, 8))
{
    return testclips::pngBytes(size, colour);
}

using testfiles::writeFile;

// One row of `clips` as a test describes it, captured `id` seconds from now unless
// `createdAt` gives the stored date text itself. With `imageFile` the clip is an image whose
// PNG lives in the images folder, named by its uuid, as the capture loop stores it.
struct Row {
    qint64 id;
    QString hash;
    bool deleted = false;
    bool imageFile = false;
    QString createdAt = {};
};

inline ClipRecord clipFor(const Row &row)
{
    ClipRecord clip;
    clip.id = row.id;
    clip.uuid = ClipRecord::makeUuid();
    clip.clipType = row.imageFile ? ClipRecord::kTypeImage : ClipRecord::kTypeText;
    clip.content = row.imageFile ? QByteArray() : row.hash.toUtf8();
    clip.textPreview = row.imageFile ? ClipRecord::kImagePreview : row.hash;
    clip.contentHash = row.hash;
    clip.isDeleted = row.deleted ? 1 : 0;
    clip.createdAt = QDateTime::currentDateTimeUtc().addSecs(row.id);
    return clip;
}

// Stores the rows; returns the image files written (relative to the program folder).
inline QStringList store(const QList<Row> &rows)
{
    QStringList files;
    pool().write([&](db::Connection &db) {
        for (const Row &row : rows) {
            ClipRecord clip = clipFor(row);
            clip.insert(db);
            if (!row.createdAt.isEmpty())
                db.execute(QStringLiteral("UPDATE clips SET created_at = ? WHERE id = ?"), {row.createdAt, row.id});
            if (!row.imageFile)
                continue;
            const QString relative = QStringLiteral("images/") + clip.uuid + QStringLiteral(".png");
            const QByteArray bytes = png(Qt::red);
            db.execute(
                QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, mime_type, file_path) "
                               "VALUES (?, ?, ?, 'image/png', ?)"),
                {clip.uuid, QByteArray(), bytes.size(), relative});
            writeFile(QDir(programFolder()).filePath(relative), bytes);
            files.append(relative);
        }
    });
    return files;
}

inline void emptyStore()
{
    pool().write([](db::Connection &db) {
        db.execute(QStringLiteral("DELETE FROM clips"));
        db.execute(QStringLiteral("DELETE FROM clip_images"));
        db.execute(QStringLiteral("DELETE FROM folders"));
    });
    QDir(imagesFolder()).removeRecursively();
}

inline QList<qint64> clipIds()
{
    return pool().read([](db::Connection &db) {
        QList<qint64> ids;
        for (const db::Row &row : db.fetchAll(QStringLiteral("SELECT id FROM clips ORDER BY id")))
            ids.append(row.value(0).toLongLong());
        return ids;
    });
}

inline qint64 count(const char *table)
{
    return pool().read([table](db::Connection &db) {
        return db.fetchValue(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
    });
}

inline QString applicationsFolder()
{
    return QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("applications"));
}

// An application "Foo Bar" ("Foo Balken" in German) whose windows have the class "FooBar",
// with a red 32 × 32 icon given by its path. Returns the icon's path.
inline QString installFooBar()
{
    const QString icon = QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("foo-bar.png"));
    writeFile(icon, png(QColor(0xE0, 0x10, 0x10), QSize(32, 32)));
    writeFile(QDir(applicationsFolder()).filePath(QStringLiteral("org.example.FooBar.desktop")),
              "[Desktop Entry]\nType=Application\nName=Foo Bar\nName[de]=Foo Balken\nStartupWMClass=FooBar\n"
              "Exec=foobar\nIcon=" +
                  icon.toUtf8() + "\n");
    return icon;
}

inline void resetSettings()
{
    SettingsManager::shared().setSettings(AppSettings());
}

} // namespace settings_fixtures
