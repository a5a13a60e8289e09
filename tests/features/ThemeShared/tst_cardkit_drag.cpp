/*
 * Checks how ClipDragProvider turns a clip into drag data: forClip picks a provider subclass from
 * the clip's type string, and makeMimeData builds the QMimeData. In these tests each drag also
 * carries the clip's uuid under kClipUuidsMimeType, written and read by a newline-joined codec.
 * Text clips give their full content even when only a partial page was read. Image clips give a
 * PNG re-encoding plus a text label. File clips give URLs and a path list, except that a single
 * file must exist on disk. initTestCase opens the shared AppDatabase before any test stores a row,
 * and the image tests read through ThemeClipCardLogic's shared image cache.
 */
#include "common/CardKitFixtures.h"

#include "features/ThemeShared/ClipDragProvider.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace cardkit;

namespace {

const QString kPng = QStringLiteral("image/png");
const QString kText = QStringLiteral("text/plain");
const QString kUriList = QStringLiteral("text/uri-list");

// Builds an unsaved clip whose content and preview can differ, so a test can tell which of the two
// the drag used; the type defaults to text.
ClipRecord textClip(const QByteArray &content, std::optional<QString> preview,
                    const QString &type = ClipRecord::kTypeText)
{
    ClipRecord clip = testclips::clipOf(type, content);
    clip.textPreview = std::move(preview);
    return clip;
}

// Builds a file clip whose content and metadata both list the paths; each FileInfo takes the last
// path component as its name and a size of 1, so the files need not exist.
ClipRecord fileClip(const QStringList &paths)
{
    QList<ClipRecord::FileInfo> files;
    for (const QString &path : paths)
        files.append({path, ClipRecord::lastPathComponent(path), 1, std::nullopt});
    ClipRecord clip = testclips::clipOf(ClipRecord::kTypeFile, ClipRecord::fileListContent(paths));
    clip.metadata = ClipRecord::fileListMetadata(files);
    return clip;
}

// Takes ownership of the QMimeData that makeMimeData returns; the provider from forClip is
// destroyed at the end of this statement, and the tests go on reading the data after that.
std::unique_ptr<QMimeData> dragData(const ClipRecord &clip)
{
    return std::unique_ptr<QMimeData>(ClipDragProvider::forClip(clip)->makeMimeData());
}

// Reads back the uuid list carried in the drag, through the provider's own decoder.
QStringList uuidsOf(const QMimeData &mimeData)
{
    return ClipDragProvider::decodeClipUuids(mimeData.data(ClipDragProvider::kClipUuidsMimeType));
}

// True when the bytes begin with the fixed PNG file signature; the picture itself is not decoded.
bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

} // namespace

class CardKitDragTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void providerByClipType_data();
    void providerByClipType();

    void textDragCarriesTheWholeText();
    void textHeldInPartIsDraggedWhole();
    void textThatIsNotUtf8();

    void imageDragReencodesAsPng();
    void imageDragFromTheStore();
    void imageBytesThatDoNotDecodeGoOutUnchanged();
    void missingImageGivesNoPngButStillText();
    void imageDragDataOutlivesNothing();

    void severalFilesGiveEveryUrlAndThePaths();
    void oneFileIsThatFile();
    void oneFileThatIsGoneGivesAnEmptyDrag();
    void noReadableFileList();

    void clipUuidsCodec();
};

void CardKitDragTest::initTestCase()
{
    // Turns off one database info category to keep test logs short, then touches
    // AppDatabase::shared() once so the store exists before any test writes to it.
    QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
    AppDatabase::shared();
}

// Type strings are matched exactly: only "image" and "file" get their own providers, and anything
// else, including "Image" with a capital, falls back to the text provider.
void CardKitDragTest::providerByClipType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("provider");
    QTest::newRow("image") << "image"
                           << "image";
    QTest::newRow("file") << "file"
                          << "file";
    QTest::newRow("text") << "text"
                          << "text";
    QTest::newRow("unknown") << "rtf"
                             << "text";
    QTest::newRow("case matters") << "Image"
                                  << "text";
}

void CardKitDragTest::providerByClipType()
{
    QFETCH(QString, type);
    QFETCH(QString, provider);
    // Content and preview are irrelevant here; only the type string decides which provider forClip
    // returns.
    ClipRecord clip = textClip("x", QStringLiteral("x"), type);
    const std::unique_ptr<ClipDragProvider> chosen = ClipDragProvider::forClip(clip);
    bool matches = false;
    // dynamic_cast tells the concrete provider apart; a null result means forClip chose a
    // different subclass.
    if (provider == QLatin1String("image"))
        matches = dynamic_cast<ImageClipDragProvider *>(chosen.get()) != nullptr;
    else if (provider == QLatin1String("file"))
        matches = dynamic_cast<FileClipDragProvider *>(chosen.get()) != nullptr;
    else
        matches = dynamic_cast<TextClipDragProvider *>(chosen.get()) != nullptr;
    QVERIFY(matches);
}

void CardKitDragTest::textDragCarriesTheWholeText()
{
    // 1,000 characters with a 300-character preview: the drag gives all 1,000.
    QString text;
    // Each line is 10 UTF-16 units ("line ", a digit, a space, the check mark, "." and "\n"), so
    // 100 lines make exactly 1000.
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("line %1 ✓.\n").arg(i % 10);
    QCOMPARE(text.size(), 1000);
    // The preview is shorter than the text, so an exact match below proves the drag used the
    // content and not the preview.
    const ClipRecord clip = textClip(text.toUtf8(), ClipRecord::previewOfText(text));
    const auto mimeData = dragData(clip);
    QVERIFY(mimeData->hasFormat(kText));
    QCOMPARE(mimeData->text(), text);
    QCOMPARE(uuidsOf(*mimeData), QStringList{clip.uuid});
    // A text drag offers neither URLs nor a PNG.
    QVERIFY(!mimeData->hasUrls());
    QVERIFY(!mimeData->hasFormat(kPng));

    // A clip of another kind is dragged as text too.
    const auto other = dragData(textClip("{\\rtf1 hello}", QStringLiteral("hello"), QStringLiteral("rtf")));
    QCOMPARE(other->text(), QStringLiteral("{\\rtf1 hello}"));
}

void CardKitDragTest::textHeldInPartIsDraggedWhole()
{
    // Long enough that a read through pagedColumns comes back partial, as the check below asserts;
    // only the full text ends in " finish".
    const QString text = QStringLiteral("begin ") + QString(30000, QLatin1Char('d')) + QStringLiteral(" finish");
    ClipRecord clip = textClip(text.toUtf8(), ClipRecord::previewOfText(text));
    // Hash and creation time are filled in before the real insert. The row is then read back
    // through pagedColumns, with kPagedContentLimit bound as the first parameter and the uuid as
    // the second.
    clip.contentHash = ClipRecord::sha256(clip.content);
    clip.createdAt = QDateTime::currentDateTimeUtc();
    AppDatabase::shared().pool().write([&](db::Connection &db) { clip.insert(db); });
    const ClipRecord page = AppDatabase::shared().pool().read([&](db::Connection &db) {
        return ClipRecord::fromRow(*db.fetchOne(QStringLiteral("SELECT ") + ClipRecord::pagedColumns() +
                                                    QStringLiteral(" FROM clips WHERE uuid = ?"),
                                                {qint64(ClipRecord::kPagedContentLimit), clip.uuid}));
    });
    QVERIFY(page.isContentPartial);

    // The clip being dragged holds only a cut page, so an exact match with the whole text shows
    // the drag fetched the full content rather than using what it was given.
    const std::unique_ptr<QMimeData> data = dragData(page);
    QVERIFY(data->hasText());
    QCOMPARE(data->text(), text);
    QCOMPARE(uuidsOf(*data), QStringList{clip.uuid});
}

void CardKitDragTest::textThatIsNotUtf8()
{
    // The lone 0xE9 byte is not valid UTF-8, so the content cannot be decoded as text; the drag
    // falls back to the preview.
    const QByteArray broken("caf\xe9 au lait");
    QCOMPARE(dragData(textClip(broken, QStringLiteral("café au lait")))->text(), QStringLiteral("café au lait"));
    // With no preview to fall back on, the text format is still offered, but it is empty.
    const auto withoutPreview = dragData(textClip(broken, std::nullopt));
    QVERIFY(withoutPreview->hasFormat(kText));
    QCOMPARE(withoutPreview->text(), QString());
}

void CardKitDragTest::imageDragReencodesAsPng()
{
    // Stored as BMP: what a PNG reader gets is a fresh PNG of the same picture.
    const QByteArray bmp = pictureBytes("bmp", Qt::blue, QSize(5, 4));
    const ClipRecord clip = imageClip(bmp);
    const auto mimeData = dragData(clip);
    // formats() is compared exactly, order included: PNG, then text, then the uuid list. No BMP
    // format is offered.
    QCOMPARE(mimeData->formats(), (QStringList{kPng, kText, ClipDragProvider::kClipUuidsMimeType}));
    QVERIFY(mimeData->hasFormat(kPng));
    const QByteArray png = mimeData->data(kPng);
    QVERIFY(isPng(png));
    const QImage image = QImage::fromData(png, "PNG");
    QCOMPARE(image.size(), QSize(5, 4));
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::blue));
    // The text format carries the clip's preview when there is one; the second clip below shows
    // the uuid used when there is none.
    QCOMPARE(mimeData->text(), QStringLiteral("[Image]"));
    QCOMPARE(uuidsOf(*mimeData), QStringList{clip.uuid});
    // Asked again, the same bytes.
    QCOMPARE(mimeData->data(kPng), png);

    ClipRecord withoutPreview = imageClip(bmp);
    withoutPreview.textPreview.reset();
    // With the preview reset, the text falls back to the clip's uuid.
    QCOMPARE(dragData(withoutPreview)->text(), withoutPreview.uuid);
}

void CardKitDragTest::imageDragFromTheStore()
{
    const QByteArray stored = pictureBytes("png", Qt::green, QSize(3, 3));
    const ClipRecord clip = storedImageWithFile(stored);
    const auto mimeData = dragData(clip);
    const QByteArray png = mimeData->data(kPng);
    QVERIFY(isPng(png));
    // fromData with no format argument detects it from the bytes; the centre pixel of the 3x3
    // image confirms this is the stored green picture.
    QCOMPARE(QImage::fromData(png).pixelColor(1, 1), QColor(Qt::green));
    // The drag's load went through the shared cache.
    QVERIFY(ThemeClipCardLogic::imageDataCache().contains(clip.uuid));
}

void CardKitDragTest::imageBytesThatDoNotDecodeGoOutUnchanged()
{
    // Bytes that no image reader can decode are passed on unchanged under the PNG format instead
    // of being dropped.
    const QByteArray garbage("these bytes are no picture");
    const auto mimeData = dragData(imageClip(garbage));
    QCOMPARE(mimeData->data(kPng), garbage);
}

void CardKitDragTest::missingImageGivesNoPngButStillText()
{
    // The row names a file at relativeImagePath that nothing writes, so the load fails and logs.
    ClipRecord clip = imageClip();
    storeImageClip(clip, relativeImagePath(clip));
    LogCapture log({kImageLoadCategory, kTimingCategory});
    const auto mimeData = dragData(clip);
    // The failed load leaves the PNG format empty, but text and uuid are still set, so the drag
    // itself is still usable.
    QVERIFY(mimeData->data(kPng).isEmpty());
    QCOMPARE(mimeData->text(), QStringLiteral("[Image]"));
    QCOMPARE(uuidsOf(*mimeData), QStringList{clip.uuid});
    // Exactly one critical image-load line is logged for this one drag.
    QCOMPARE(log.texts(kImageLoadCategory, QtCriticalMsg).size(), 1);
}

void CardKitDragTest::imageDragDataOutlivesNothing()
{
    // A drag that ends before its PNG is ready leaves the work to finish on its own.
    const ClipRecord clip = storedImageWithFile(pictureBytes("png", Qt::red, QSize(200, 200)));
    // Provider and data are destroyed at once. QTRY_VERIFY then spins the event loop until the
    // background load has put the 200x200 picture into the shared cache.
    delete ClipDragProvider::forClip(clip)->makeMimeData();
    QTRY_VERIFY(ThemeClipCardLogic::imageDataCache().contains(clip.uuid));
}

void CardKitDragTest::severalFilesGiveEveryUrlAndThePaths()
{
    // The paths include a space and a non-ASCII folder, so both URL encoding and the plain path
    // list are exercised.
    const QStringList paths{QStringLiteral("/home/user/a.txt"), QStringLiteral("/home/user/with space.pdf"),
                            QStringLiteral("/tmp/ü/c")};
    const ClipRecord clip = fileClip(paths);
    const auto mimeData = dragData(clip);
    QCOMPARE(mimeData->urls(), (QList<QUrl>{QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1]),
                                            QUrl::fromLocalFile(paths[2])}));
    // The text is the raw paths joined by newlines, with no URL encoding and no trailing newline.
    QCOMPARE(mimeData->text(), QStringLiteral("/home/user/a.txt\n/home/user/with space.pdf\n/tmp/ü/c"));
    QCOMPARE(uuidsOf(*mimeData), QStringList{clip.uuid});
    // text/uri-list separates entries with CRLF, so the first encoded URL ends in \r\n.
    QVERIFY(mimeData->data(kUriList).startsWith("file:///home/user/a.txt\r\n"));
}

void CardKitDragTest::oneFileIsThatFile()
{
    // A single file has to exist on disk, so one is written into a temporary folder.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(path, "notes"));
    const ClipRecord clip = fileClip({path});
    const auto mimeData = dragData(clip);
    QCOMPARE(mimeData->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    // One file gives only its URL, with no text path list, unlike several files.
    QVERIFY(!mimeData->hasFormat(kText));
    QCOMPARE(uuidsOf(*mimeData), QStringList{clip.uuid});

    // A folder is a file here too.
    const auto folder = dragData(fileClip({dir.path()}));
    // An existing directory is taken as a single entry and gets its URL in the same way.
    QCOMPARE(folder->urls(), QList<QUrl>{QUrl::fromLocalFile(dir.path())});
}

void CardKitDragTest::oneFileThatIsGoneGivesAnEmptyDrag()
{
    QTemporaryDir dir;
    // A single path that does not exist yields no URL and no text.
    const ClipRecord clip = fileClip({dir.filePath(QStringLiteral("gone.txt"))});
    const auto mimeData = dragData(clip);
    QVERIFY(!mimeData->hasUrls());
    QVERIFY(!mimeData->hasFormat(kText));
    // Only the uuid format is left after the empty file list.
    QCOMPARE(mimeData->formats(), QStringList{ClipDragProvider::kClipUuidsMimeType});
}

void CardKitDragTest::noReadableFileList()
{
    // The content lists no paths and the metadata is not JSON, so no file list can be read from
    // either field.
    ClipRecord clip = fileClip({});
    clip.metadata = QStringLiteral("not json");
    const auto mimeData = dragData(clip);
    QVERIFY(mimeData->urls().isEmpty());
    QVERIFY(mimeData->data(kUriList).isEmpty());
    // Unlike a single missing file, an unreadable list still offers a text format, though an empty
    // one.
    QVERIFY(mimeData->hasFormat(kText));
    QCOMPARE(mimeData->text(), QString());
    QCOMPARE(uuidsOf(*mimeData), QStringList{clip.uuid});
}

void CardKitDragTest::clipUuidsCodec()
{
    // Two fresh uuids are used; the encoding is them joined by a single newline as UTF-8, with no
    // trailing newline.
    const QStringList uuids{ClipRecord::makeUuid(), ClipRecord::makeUuid()};
    const QByteArray encoded = ClipDragProvider::encodeClipUuids(uuids);
    QCOMPARE(encoded, (uuids[0] + QLatin1Char('\n') + uuids[1]).toUtf8());
    QCOMPARE(ClipDragProvider::decodeClipUuids(encoded), uuids);
    // The decoder trims whitespace around each entry and skips empty lines, so CRLF endings, blank
    // lines and padding spaces all decode cleanly.
    QCOMPARE(ClipDragProvider::decodeClipUuids("\r\n A \r\n\n B\n"),
             (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Empty input decodes to an empty list, not to a list holding one empty string.
    QVERIFY(ClipDragProvider::decodeClipUuids({}).isEmpty());
}

QTEST_MAIN(CardKitDragTest)
#include "tst_cardkit_drag.moc"
