#pragma once

#include "common/ClipFixtures.h"
#include "common/FrameWaits.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Database/FolderRecord.h"
#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"

#include <QBuffer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace theme {

inline QByteArray pngBytes(QSize size, QColor color = Qt::red)
{
    return testclips::pngBytes(size, color);
}

// `image` as PNG bytes.
inline QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// A PNG of `size`, white on its left half and `rest` on its right.
inline QByteArray halfWhitePng(QSize size, QColor rest)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(rest);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::white);
    return pngOf(image);
}

inline ClipRecord textClip(const QString &text, std::optional<QString> sourceApp = std::nullopt)
{
    ClipRecord clip = testclips::textClip(text);
    clip.sourceApp = sourceApp;
    return clip;
}

// An image clip whose PNG is held inline, as older rows keep it.
inline ClipRecord imageClip(QSize size = QSize(64, 48))
{
    ClipRecord clip = testclips::imageClip(pngBytes(size, Qt::darkCyan));
    clip.metadata = ClipRecord::imageMetadata(size.width(), size.height(), clip.content.size());
    return clip;
}

inline ClipRecord fileClip(const QStringList &names)
{
    QList<ClipRecord::FileInfo> files;
    for (const QString &name : names)
        files.append({QStringLiteral("/home/user/") + name, name, 2048, QStringLiteral("text/plain")});
    return testclips::fileClip(files);
}

// A text of 301 characters whose preview holds all of them: a card shows the first 300 and
// counts 301.
inline ClipRecord longTextClip()
{
    const QString text = QString(300, QLatin1Char('a')) + QLatin1Char('b');
    ClipRecord clip = textClip(text);
    clip.textPreview = text;
    return clip;
}

// An image clip whose picture is not loaded yet.
inline ClipRecord missingImageClip()
{
    ClipRecord clip = imageClip();
    clip.content.clear();
    return clip;
}

inline ClipRecord threeFilesClip()
{
    return fileClip({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
}

inline void store(ClipRecord &clip)
{
    AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
}

// Stores `clips`, oldest first, a minute apart from ten minutes ago; returns them as stored,
// newest first, the order the strip shows them in.
inline QList<ClipRecord> storeOldestFirst(QList<ClipRecord> clips)
{
    int minutes = 10;
    for (ClipRecord &clip : clips) {
        clip.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutes--);
        store(clip);
    }
    std::reverse(clips.begin(), clips.end());
    return clips;
}

// Stores a folder named `name`; its id.
inline qint64 storeFolder(const QString &name, qint64 order = 0)
{
    FolderRecord folder;
    folder.name = name;
    folder.orderIndex = order;
    folder.createdAt = QDateTime::currentDateTimeUtc();
    AppDatabase::shared().pool().write([&](db::Connection &db) { folder.insert(db); });
    return folder.id.value_or(0);
}

// The name the store holds for the folder `id` (empty when there is none).
inline QString storedFolderName(qint64 id)
{
    QString name;
    AppDatabase::shared().pool().read([&](db::Connection &db) {
        for (const FolderWithCount &folder : FolderWithCount::fetchAll(db)) {
            if (folder.folder.id == id)
                name = folder.folder.name;
        }
    });
    return name;
}

// The folders a family's pill test reaches for: "Work" holding "beta", "gamma" and "delta",
// "Empty" holding nothing; "alpha" is in no folder. All four are text clips from `sourceApp`.
struct PillFolders {
    qint64 work = 0;
    qint64 empty = 0;
};
inline PillFolders storePillFolders(const QString &sourceApp = QStringLiteral("Notes"))
{
    PillFolders folders{storeFolder(QStringLiteral("Work")), storeFolder(QStringLiteral("Empty"), 1)};
    QList<ClipRecord> clips;
    for (const char *text : {"alpha", "beta", "gamma", "delta"}) {
        clips.append(textClip(QString::fromLatin1(text), sourceApp));
        if (clips.size() > 1)
            clips.back().folderId = folders.work;
    }
    storeOldestFirst(clips);
    return folders;
}

// The clips a card header's test shows, each with the name the header shows and whether its
// icon draws: a readable icon, text that is not base64, base64 that is not an image, no source
// application (the kind upper-cased), and a name too long for one line.
struct HeaderCase {
    const char *tag;
    ClipRecord clip;
    QString name;
    bool icon;
};
inline QList<HeaderCase> headerCases()
{
    ClipRecord withIcon = textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
    withIcon.sourceIcon = QString::fromLatin1(pngBytes(QSize(64, 64)).toBase64());
    ClipRecord badIcon = textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
    badIcon.sourceIcon = QStringLiteral("not base64!");
    ClipRecord notImage = textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
    notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
    const ClipRecord longName =
        textClip(QStringLiteral("a"), QStringLiteral("An Application With A Very Long Name Indeed"));
    return {{"icon", withIcon, QStringLiteral("Terminal"), true},
            {"not base64", badIcon, QStringLiteral("Terminal"), false},
            {"not an image", notImage, QStringLiteral("Terminal"), false},
            {"no source", textClip(QStringLiteral("a")), QStringLiteral("TEXT"), false},
            {"long name", longName, longName.sourceApp.value(), false}};
}

// The clips a card's size badge is checked on, each with the badge it shows in the default
// words: a short text, texts past the 300 characters a preview keeps, and an image of 12 KB.
struct BadgeCase {
    const char *tag;
    ClipRecord clip;
    QString badge;
};
inline QList<BadgeCase> badgeCases()
{
    ClipRecord image = imageClip();
    image.metadata = ClipRecord::imageMetadata(64, 48, 12 * 1024 + 100);
    return {
        {"42 characters", textClip(QString(42, QLatin1Char('x'))), QStringLiteral("42 chars")},
        {"301 characters keep 300 in their preview", textClip(QString(301, QLatin1Char('y'))),
         QStringLiteral("300 chars")},
        {"a long text keeps 300 in its preview", textClip(QString(500, QLatin1Char('y'))), QStringLiteral("300 chars")},
        {"an image of 12 KB", image, QStringLiteral("12 KB")}};
}

// The rows of a badge test, one a case of badgeCases(): the "clip" and the "badge" it shows.
inline void addBadgeRows()
{
    QTest::addColumn<ClipRecord>("clip");
    QTest::addColumn<QString>("badge");
    for (const BadgeCase &badge : badgeCases())
        QTest::newRow(badge.tag) << badge.clip << badge.badge;
}

// The rows of a card header's test in one scheme, one a case of headerCases(): the "clip", the
// "name" the header shows (the case's name as `shown` displays it) and whether an "icon" shows.
inline void addHeaderRows(const std::function<QString(const QString &)> &shown = {})
{
    QTest::addColumn<ClipRecord>("clip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("icon");
    for (const HeaderCase &header : headerCases())
        QTest::newRow(header.tag) << header.clip << (shown ? shown(header.name) : header.name) << header.icon;
}

// A folder as the shared folder list holds it, for a state handed its folders directly.
inline FolderWithCount folderWithCount(qint64 id, const QString &name, qint64 clipCount = 0)
{
    FolderWithCount folder;
    folder.folder.id = id;
    folder.folder.name = name;
    folder.clipCount = clipCount;
    return folder;
}

// Where the glyphs `text` takes from the colour emoji font lie when laid out in one line in
// `font`, as a Text shapes it: one box a glyph, from the line's top.
inline QList<QRectF> emojiGlyphBoxes(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QRectF> boxes;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (run.rawFont().familyName() != QLatin1String("Noto Color Emoji"))
            continue;
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        for (qsizetype i = 0; i < positions.size(); ++i)
            boxes.append(QRectF(positions[i].x(), 0, advances[i].x(), layout.lineAt(0).height()));
    }
    return boxes;
}

// Counts the timer events the main thread delivers while installed on the application.
class TimerEventCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        return false;
    }
};

// A theme the default family draws because its own family is not built yet, with a card width
// and a panel height unlike the default theme's; empty once every such family is built.
inline QString themeOnlyTheDefaultFamilyDraws()
{
    const auto metricsOf = [](const QString &identifier) { return ThemeFamilies::find(identifier)->makeMetrics(); };
    const auto standard = metricsOf(QString::fromLatin1(ThemeFamilies::kDefaultIdentifier));
    for (const ThemeFamilies::Family &family : ThemeFamilies::styled()) {
        const auto metrics = metricsOf(family.identifier);
        if (!ThemeFamilies::isBuilt(family.prefix) && metrics->cardSize().width() != standard->cardSize().width() &&
            metrics->contentHeight() != standard->contentHeight())
            return family.identifier;
    }
    return {};
}

// The rows of a test run once in each colour scheme: a "scheme" column, "light" and "dark".
inline void addSchemeRows()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("light") << QStringLiteral("light");
    QTest::newRow("dark") << QStringLiteral("dark");
}

// The rows of a test run once idle and once selected: a "selected" column.
inline void addSelectionRows()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("idle") << false;
    QTest::newRow("selected") << true;
}

// The rows of a test that closes the search both ways: an "escape" column, true for the Escape
// key and false for the bar's own control (`control`, its row's name).
inline void addSearchCloseRows(const char *control)
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow(control) << false;
}

inline void setScheme(const QString &scheme)
{
    SettingsManager::shared().update([&](AppSettings &settings) { settings.theme = scheme; });
}

inline void setSettings(const QString &uiTheme, const QString &scheme)
{
    SettingsManager::shared().update([&](AppSettings &settings) {
        settings.uiTheme = uiTheme;
        settings.theme = scheme;
    });
}

// Loads `qml` (a document importing Quellbox) into `engine`; the root object, or nullptr.
inline QObject *load(QQmlEngine &engine, const QByteArray &qml, const QString &name)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/tst_theme/") + name + QStringLiteral(".qml")));
    if (!component.isReady()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    return component.create();
}

// The first item named `name` below `root`, visible or not.
inline QQuickItem *item(QObject *root, const QString &name)
{
    return root ? root->findChild<QQuickItem *>(name) : nullptr;
}

// The first item below `root` named `name` (and, with a `property`, whose `property` is
// `value`), through the visual tree: a repeater's items have no object parent to find them by.
inline QQuickItem *visualChild(QQuickItem *root, const QString &name, const char *property = nullptr,
                               const QVariant &value = {})
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && (!property || child->property(property) == value))
            return child;
        if (QQuickItem *found = visualChild(child, name, property, value))
            return found;
    }
    return nullptr;
}

// The pill a control bar shows for `folderId`, or its "All" pill when there is none.
inline QQuickItem *folderPill(QQuickItem *bar, std::optional<qint64> folderId)
{
    return folderId ? visualChild(bar, QStringLiteral("folderPill"), "folderId", QVariant::fromValue(*folderId))
                    : visualChild(bar, QStringLiteral("allFolderPill"));
}

// Every item below `root` named `name`, through the visual tree, depth first in its order.
inline QList<QQuickItem *> visualChildren(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found += visualChildren(child, name);
    }
    return found;
}

// Waits until `window` has drawn a frame after any pending change; a new window's first frame
// (shaders, glyph caches) can take many seconds on a machine loaded many times over, and the wait
// ends with the frame.
inline bool waitForFrame(QQuickWindow *window, int timeout = 60000)
{
    return waitForNextFrame(window, timeout);
}

// Waits until `read` gives the same value in `frames` frames of `window` in a row: a spring has
// come to rest, not merely passed its target on the way. A frame now and then repeats the last
// one's animation step on a busy machine, so a spring wants several frames to tell rest from a
// pause. False when it still moves at `timeout`.
template <typename Read> bool waitUntilSteady(QQuickWindow *window, Read read, int frames = 2, int timeout = 20000)
{
    QDeadlineTimer deadline(timeout);
    auto before = read();
    int same = 1;
    while (waitForFrame(window, int(qMax<qint64>(1, deadline.remainingTime())))) {
        const auto now = read();
        same = now == before ? same + 1 : 1;
        if (same >= frames)
            return true;
        if (deadline.hasExpired())
            return false;
        before = now;
    }
    return false;
}

// The frames a spring must hold still in before a test takes it to be at rest.
inline constexpr int kSpringRestFrames = 10;

// Waits until `item` stands on the screen where it stood a frame before: a pill row still
// sliding aside as the search field narrows, or a card easing in, would take a click aimed at
// where it was a moment ago.
inline bool waitUntilStill(QQuickItem *item, int timeout = 20000)
{
    QQuickWindow *window = item->window();
    return waitUntilSteady(
        window,
        [item, window] {
            return window->mapToGlobal(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
        },
        2, timeout);
}

inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

} // namespace theme
