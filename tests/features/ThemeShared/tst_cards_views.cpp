/*
 * Drives a clip card's file-list view and image view inside one QML window that is built once for
 * the whole test case. Each test sets a view's clipRecord property and then reads back its visible
 * child items by object name. Every test reuses the same two views, so a test starts from whatever
 * clip the previous one left and always sets its own first. visibleItems walks the visual tree, so
 * rows made by a Repeater are found, and placeholder() tells whether the image view currently
 * shows its placeholder. cleanupTestCase empties both views and waits for frames before it tears
 * down the window and then the engine.
 */
#include "CardsFixtures.h"
#include "common/FrameWaits.h"

#include "features/LookKit/ThemeMetrics.h"
#include "features/ThemeShared/ClipThumbnails.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <memory>

// Makes the statically linked plugin's types available, so that `import Quellbox` in kViews
// resolves.
Q_IMPORT_QML_PLUGIN(QuellboxPlugin)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The file view is 200 × 200 and the image view is 200 × 100 at x 200, both with padding 10. The
// image view's content box is therefore 180 × 80, which the fitting checks build on. The
// placeholder declares isLoading and hasData, so the view has somewhere to push its state.
const char *const kViews = R"(
import QtQuick
import QtQuick.Window
import Quellbox

Window {
    width: 400
    height: 300
    visible: true

    property alias fileView: fileView
    property alias imageView: imageView

    ThemeClipFileView {
        id: fileView
        objectName: "fileView"
        width: 200
        height: 200
        padding: 10
    }

    ThemeClipImageView {
        id: imageView
        objectName: "imageView"
        x: 200
        width: 200
        height: 100
        padding: 10
        placeholder: Component {
            Rectangle {
                objectName: "themePlaceholder"
                color: "gray"
                // The view hands its loading state to a placeholder that declares it.
                property bool isLoading: true
                property bool hasData: true
            }
        }
    }
}
)";

// Every picture here is blue; the tests vary only its size.
QByteArray pngBytes(QSize size)
{
    return testclips::pngBytes(size, Qt::blue);
}

using testclips::imageClip;

// The visible items of this name under `root`, in the visual tree (what a Repeater made
// included), in stacking order.
QList<QQuickItem *> visibleItems(QQuickItem *root, const QString &name)
{
    // Results are in depth-first pre-order: a match comes before its own descendants, and siblings
    // follow stacking order.
    QList<QQuickItem *> found;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        // An invisible child is skipped together with its whole subtree, so hidden rows and
        // anything inside them are never counted.
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            found.append(child);
        found.append(visibleItems(child, name));
    }
    return found;
}

} // namespace

class CardViewsTest : public QObject {
    Q_OBJECT

private:
    // The engine must outlive the window whose QML it created; cleanupTestCase resets them in that
    // order.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Both view pointers belong to the window's item tree and are not owned here.
    QQuickItem *m_fileView = nullptr;
    QQuickItem *m_imageView = nullptr;

    // Tests treat nullptr as "no placeholder is showing", including one that exists but is
    // invisible.
    QQuickItem *placeholder() const
    {
        const auto items = visibleItems(m_imageView, QStringLiteral("themePlaceholder"));
        return items.isEmpty() ? nullptr : items.first();
    }

private slots:
    void initTestCase()
    {
        // Called here and again in init, so the setup and every test function run under the same
        // rule.
        cards::failOnAnyWarning();
        m_engine = std::make_unique<QQmlEngine>();
        m_window = cards::showWindow(*m_engine, kViews, QUrl(QStringLiteral("qrc:/tst_cards_views/Views.qml")));
        QVERIFY(m_window);
        m_fileView = m_window->findChild<QQuickItem *>(QStringLiteral("fileView"));
        m_imageView = m_window->findChild<QQuickItem *>(QStringLiteral("imageView"));
        // Every later test dereferences both views without checking, so a failure here must stop
        // the run.
        QVERIFY(m_fileView && m_imageView);
    }

    void init() { cards::failOnAnyWarning(); }

    void cleanupTestCase()
    {
        // Qt 6.4 never frees the texture of a picture still cached when the last window goes.
        // The views let go of their pictures, a frame stops drawing them, the window empties
        // the picture cache, and the next frame deletes the textures that were left.
        m_imageView->setProperty("clipRecord", QVariant());
        m_fileView->setProperty("clipRecord", QVariant());
        QVERIFY(waitForNextFrame(m_window.get(), 60000));
        m_window->releaseResources();
        QVERIFY(waitForNextFrame(m_window.get(), 60000));
        // The window goes before the engine, since its QML objects came from that engine.
        m_window.reset();
        m_engine.reset();
    }

    void fileViewRows_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("more");
        // At most four rows show; past that a "+N more" line shows the rest, e.g. 12 files → 4
        // rows and "+8 more" (12 − 4).
        QTest::newRow("no files") << 0 << 0 << QString();
        QTest::newRow("1 file") << 1 << 1 << QString();
        QTest::newRow("4 files") << 4 << 4 << QString();
        QTest::newRow("5 files") << 5 << 4 << QStringLiteral("+1 more");
        QTest::newRow("12 files") << 12 << 4 << QStringLiteral("+8 more");
    }

    void fileViewRows()
    {
        QFETCH(int, files);
        QFETCH(int, rows);
        QFETCH(QString, more);
        // Every file is 2048 bytes, so each size line is expected to read "2 KB".
        m_fileView->setProperty("clipRecord", QVariant::fromValue(cards::fileClip(files, 2048)));
        // Retried because the rows are rebuilt after the clip changes, not within setProperty.
        QTRY_COMPARE(visibleItems(m_fileView, QStringLiteral("fileRow")).size(), rows);
        const QList<QQuickItem *> names = visibleItems(m_fileView, QStringLiteral("fileName"));
        QCOMPARE(names.size(), rows);
        // Names must appear as file1.txt, file2.txt… in order, which relies on visibleItems
        // returning stacking order.
        for (int i = 0; i < rows; ++i)
            QCOMPARE(names.at(i)->property("text").toString(), QStringLiteral("file%1.txt").arg(i + 1));
        for (QQuickItem *size : visibleItems(m_fileView, QStringLiteral("fileSize")))
            QCOMPARE(size->property("text").toString(), QStringLiteral("2 KB"));
        // Counted separately because the loop above passes vacuously when no size line exists.
        QCOMPARE(visibleItems(m_fileView, QStringLiteral("fileSize")).size(), rows);
        const QList<QQuickItem *> moreLines = visibleItems(m_fileView, QStringLiteral("moreFiles"));
        QCOMPARE(moreLines.size(), more.isEmpty() ? 0 : 1);
        if (!more.isEmpty())
            QCOMPARE(moreLines.first()->property("text").toString(), more);

        // Each row shows its file's icon from the icon theme.
        for (QQuickItem *icon : visibleItems(m_fileView, QStringLiteral("fileIcon"))) {
            QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready
            QVERIFY(
                icon->property("source").toUrl().toString().startsWith(QStringLiteral("image://quellboxfileicon/")));
            QCOMPARE(icon->width(), 24.0);
        }
    }

    void fileViewSizes_data()
    {
        QTest::addColumn<std::optional<qint64>>("size");
        QTest::addColumn<QString>("shown");
        // A size of 0 and a missing size both expect no size line at all; 1500000 bytes reads "1.5
        // MB", which means decimal units.
        QTest::newRow("size 0") << std::optional<qint64>(0) << QString();
        QTest::newRow("no size") << std::optional<qint64>() << QString();
        QTest::newRow("1 byte") << std::optional<qint64>(1) << QStringLiteral("1 byte");
        QTest::newRow("1.5 MB") << std::optional<qint64>(1500000) << QStringLiteral("1.5 MB");
    }

    void fileViewSizes()
    {
        QFETCH(std::optional<qint64>, size);
        QFETCH(QString, shown);
        m_fileView->setProperty("clipRecord", QVariant::fromValue(cards::fileClip(2, size)));
        QTRY_COMPARE(visibleItems(m_fileView, QStringLiteral("fileRow")).size(), 2);
        const QList<QQuickItem *> sizes = visibleItems(m_fileView, QStringLiteral("fileSize"));
        // When nothing is expected, no size line may be visible, rather than one with empty text.
        QCOMPARE(sizes.size(), shown.isEmpty() ? 0 : 2);
        for (QQuickItem *line : sizes)
            QCOMPARE(line->property("text").toString(), shown);
    }

    void aLongFileNameIsShortenedInTheMiddle()
    {
        const QString name = QStringLiteral("a-very-long-file-name-that-cannot-fit-on-one-line-of-a-card.txt");
        ClipRecord clip = cards::fileClip(0);
        // The metadata is replaced by a single entry, so exactly one name line shows.
        clip.metadata = ClipRecord::fileListMetadata({{QStringLiteral("/tmp/") + name, name, 10, std::nullopt}});
        m_fileView->setProperty("clipRecord", QVariant::fromValue(clip));
        QTRY_COMPARE(visibleItems(m_fileView, QStringLiteral("fileName")).size(), 1);
        QQuickItem *line = visibleItems(m_fileView, QStringLiteral("fileName")).first();
        QCOMPARE(line->property("text").toString(), name);
        // Retried because truncated is only known once the text has been laid out at the view's
        // width.
        QTRY_VERIFY(line->property("truncated").toBool());
        QCOMPARE(line->property("lineCount").toInt(), 1);
        QCOMPARE(line->property("elide").toInt(), int(Qt::ElideMiddle));
    }

    void imageViewFitsTheLoadedPicture()
    {
        m_imageView->setProperty("clipRecord", QVariant::fromValue(imageClip(pngBytes(QSize(40, 20)))));
        QTRY_VERIFY(m_imageView->property("hasImage").toBool());
        // 180 × 80 inside the padding; a 2:1 picture fits as 160 × 80, centred.
        QQuickItem *fitted = m_imageView->findChild<QQuickItem *>(QStringLiteral("fittedImage"));
        QVERIFY(fitted);
        // Scale is min(180/40, 80/20) = min(4.5, 4) = 4, so 40 × 20 becomes 160 × 80.
        QCOMPARE(fitted->width(), 160.0);
        QCOMPARE(fitted->height(), 80.0);
        const QPointF origin = fitted->mapToItem(m_imageView, QPointF(0, 0));
        // x = padding 10 + (180 − 160) / 2 = 20; y = padding 10, since the height fills the box.
        QCOMPARE(origin, QPointF(20, 10));
        QTRY_VERIFY(!placeholder());
        QQuickItem *image = nullptr;
        // The image child is found by class name and retried, as it may be created after
        // fittedImage.
        QTRY_VERIFY((image = [&]() -> QQuickItem * {
            for (QQuickItem *child : fitted->findChildren<QQuickItem *>()) {
                if (QByteArray(child->metaObject()->className()).contains("Image"))
                    return child;
            }
            return nullptr;
        }()));
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(image->width(), 160.0);
    }

    void imageViewShowsThePlaceholderWithoutAPicture_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<bool>("hasData");
        // hasData is true only when bytes exist but do not decode; no bytes, or a non-image clip,
        // give false.
        QTest::newRow("no stored image") << imageClip({}) << false;
        QTest::newRow("bytes that are no image") << imageClip("not an image at all") << true;
        QTest::newRow("a text clip") << cards::textClip(QStringLiteral("text")) << false;
    }

    void imageViewShowsThePlaceholderWithoutAPicture()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(bool, hasData);
        // From a shown picture, the next clip passes through the placeholder and stays there.
        m_imageView->setProperty("clipRecord", QVariant::fromValue(imageClip(pngBytes(QSize(10, 10)))));
        QTRY_VERIFY(m_imageView->property("hasImage").toBool());
        m_imageView->setProperty("clipRecord", QVariant::fromValue(clip));
        // Checked without waiting: leaving the picture and showing the placeholder happen within
        // setProperty.
        QVERIFY(!m_imageView->property("hasImage").toBool());
        QVERIFY(placeholder());
        // Still so once the view is done looking for a picture.
        QTRY_VERIFY(!m_imageView->property("isLoading").toBool());
        QVERIFY(!m_imageView->property("hasImage").toBool());
        QVERIFY(placeholder());
        // The placeholder can tell a missing picture from bytes that are no picture.
        QTRY_VERIFY(!m_imageView->property("isLoading").toBool());
        // The view's own hasData is expected to reach the placeholder's declared property
        // unchanged.
        QCOMPARE(m_imageView->property("hasData").toBool(), hasData);
        QTRY_VERIFY(!placeholder()->property("isLoading").toBool());
        QCOMPARE(placeholder()->property("hasData").toBool(), hasData);
    }

    // A large picture: the placeholder stays until the picture is decoded, small, off the main
    // thread; a view made again for the clip takes the decoded picture at once.
    void imageViewDecodesEachPictureOnceAndSmall()
    {
        // 2400 × 1600 is larger than the loader's bound, so the cached picture must be a
        // scaled-down copy.
        const ClipRecord clip = imageClip(pngBytes(QSize(2400, 1600)));
        m_imageView->setProperty("clipRecord", QVariant::fromValue(clip));
        // Checked at once: decoding runs off the main thread, so no picture can be ready
        // synchronously.
        QVERIFY(!m_imageView->property("hasImage").toBool());
        QVERIFY(placeholder());
        QTRY_VERIFY(m_imageView->property("hasImage").toBool());
        // The placeholder goes with the picture ready to draw, not with a blank still loading.
        auto *fitted = m_imageView->findChild<QQuickItem *>(QStringLiteral("fittedImage"));
        QVERIFY(fitted);
        const QList<QQuickItem *> pictures = fitted->findChildren<QQuickItem *>();
        const auto picture = std::find_if(pictures.begin(), pictures.end(),
                                          [](QQuickItem *item) { return item->inherits("QQuickImage"); });
        QVERIFY(picture != pictures.end());
        QCOMPARE((*picture)->property("status").toInt(), 1); // Image.Ready
        QTRY_VERIFY(!placeholder());

        // What the view holds is decoded and cached: no larger than a card and a quarter in
        // device pixels, with the picture's proportions; the view still fits the whole size.
        QObject *loader = nullptr;
        // The loader is a plain QObject child, not a child item, so it is looked for among
        // children() by class name.
        for (QObject *child : m_imageView->children()) {
            if (child->inherits("ThemeClipImageLoader"))
                loader = child;
        }
        QVERIFY(loader);
        const QSize bound = loader->property("maximumPixelSize").toSize();
        // The bound is card size × 1.25 × device pixel ratio, rounded up per side; e.g. a 200-wide
        // card at ratio 2 gives ceil(500) = 500.
        const QSizeF card = ThemeMetrics::instance()->cardSize() * 1.25 * m_window->devicePixelRatio();
        QCOMPARE(bound, QSize(qCeil(card.width()), qCeil(card.height())));
        const std::optional<ClipThumbnails::Thumbnail> thumbnail =
            ClipThumbnails::cached(ClipThumbnails::key(clip.uuid, bound));
        QVERIFY(thumbnail);
        QVERIFY(thumbnail->image.width() <= bound.width() && thumbnail->image.height() <= bound.height());
        // Proportions are kept: one side equals the bound and the other is within it, as a
        // min-scale fit gives.
        QVERIFY(thumbnail->image.width() == bound.width() || thumbnail->image.height() == bound.height());
        // The thumbnail keeps the source's pixel size, which the loader reports as imageSize, so
        // the view fits the full 2400 × 1600 shape.
        QCOMPARE(thumbnail->pixelSize, QSize(2400, 1600));
        QCOMPARE(loader->property("imageSize").toSizeF(), QSizeF(2400, 1600));

        // Away and back (a card made anew for it): the picture is there at once.
        m_imageView->setProperty("clipRecord", QVariant::fromValue(cards::textClip(QStringLiteral("text"))));
        QVERIFY(placeholder());
        m_imageView->setProperty("clipRecord", QVariant::fromValue(clip));
        // Checked without QTRY: a cached thumbnail is taken synchronously when the clip comes
        // back, so no loading state appears.
        QVERIFY(m_imageView->property("hasImage").toBool());
        QVERIFY(!loader->property("isLoading").toBool());
        QVERIFY(!placeholder());
    }

    void imageViewLoadsAStoredPicture()
    {
        // The clip carries no bytes of its own; they go into a separate clip_images row, so the
        // view has to load them from the database.
        ClipRecord clip = imageClip({});
        cards::store(clip);
        const QByteArray bytes = pngBytes(QSize(30, 60));
        AppDatabase::shared().pool().write([&](db::Connection &db) {
            db.execute(QStringLiteral("INSERT INTO clip_images (clip_uuid, image_data, file_size, file_path) "
                                      "VALUES (?, ?, ?, NULL)"),
                       {clip.uuid, bytes, qint64(bytes.size())});
        });
        m_imageView->setProperty("clipRecord", QVariant::fromValue(clip));
        QVERIFY(placeholder());
        // Loading from the store is asynchronous, so right after setProperty both the view and its
        // placeholder report isLoading.
        QVERIFY(m_imageView->property("isLoading").toBool());
        QVERIFY(placeholder()->property("isLoading").toBool());
        QTRY_VERIFY(m_imageView->property("hasImage").toBool());
        QVERIFY(!m_imageView->property("isLoading").toBool());
        QVERIFY(m_imageView->property("hasData").toBool());
        QQuickItem *fitted = m_imageView->findChild<QQuickItem *>(QStringLiteral("fittedImage"));
        // 30 × 60 in 180 × 80: scale min(6, 80/60) ≈ 1.333, giving 40 × 80.
        QCOMPARE(fitted->width(), 40.0);
        QCOMPARE(fitted->height(), 80.0);
        // Once loaded, the bytes are kept in the card logic's cache under the clip's uuid.
        QVERIFY(ThemeClipCardLogic::imageDataCache().contains(clip.uuid));
    }
};

QTEST_MAIN(CardViewsTest)
#include "tst_cards_views.moc"
