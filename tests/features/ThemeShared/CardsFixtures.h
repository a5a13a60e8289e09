#pragma once

#include "common/ClipFixtures.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"

#include <QDateTime>
#include <QList>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>

namespace cards {

// Equal texts share a hash here, as capture gives them.
inline ClipRecord textClip(const QString &text, std::optional<QString> preview = std::nullopt)
{
    ClipRecord clip = testclips::textClip(text);
    if (preview)
        clip.textPreview = preview;
    clip.contentHash = ClipRecord::sha256(clip.content);
    return clip;
}

inline ClipRecord fileClip(int count, std::optional<qint64> size = 10)
{
    return testclips::fileClip(testclips::numberedFiles(count, size));
}

inline void store(ClipRecord &clip)
{
    AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
}

inline std::optional<ClipRecord> stored(const QString &uuid)
{
    return AppDatabase::shared().pool().read([&](db::Connection &db) -> std::optional<ClipRecord> {
        const auto row = db.fetchOne(QStringLiteral("SELECT * FROM clips WHERE uuid = ?"), {uuid});
        return row ? std::optional(ClipRecord::fromRow(*row)) : std::nullopt;
    });
}

// The clip as a page of the clip list holds it (its content bounded).
inline ClipRecord paged(const QString &uuid)
{
    return AppDatabase::shared().pool().read([&](db::Connection &db) {
        return ClipRecord::fromRow(*db.fetchOne(QStringLiteral("SELECT ") + ClipRecord::pagedColumns() +
                                                    QStringLiteral(" FROM clips WHERE uuid = ?"),
                                                {qint64(ClipRecord::kPagedContentLimit), uuid}));
    });
}

// QML tests fail on any warning.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// The window `qml` declares (loaded as `url`), made in `engine` with the program's QML module in
// reach and shown; nullptr, with the reason as a warning, when it does not load or show.
inline std::unique_ptr<QQuickWindow> showWindow(QQmlEngine &engine, const char *qml, const QUrl &url)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(qml, url);
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(window.get(), 60000)) {
        qWarning("the window was not shown");
        return nullptr;
    }
    return window;
}

} // namespace cards
