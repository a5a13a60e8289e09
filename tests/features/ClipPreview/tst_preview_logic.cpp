// The preview's decisions without drawing: which renderer a clip gets, the texts of its
// header, footers and rows, the character and word counts, the clip's age, and the bounded
// reading of a single image file.
#include "PreviewFixtures.h"
#include "common/EventLoopWaits.h"
#include "common/FinishesWithin.h"

#include "core/RelativeDateTimeFormatter.h"
#include "features/ClipPreview/ClipPreviewContent.h"
#include "features/ClipPreview/ClipPreviewRendererFactory.h"
#include "features/ClipPreview/FileClipPreviewModel.h"
#include "features/ClipPreview/ImageClipPreviewModel.h"
#include "features/ClipPreview/SingleImageFilePreviewModel.h"
#include "features/ClipPreview/TextClipPreviewModel.h"
#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeImageProviders.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using Renderer = ClipPreviewRendererFactory::Renderer;

// Makes the renderer enum a known metatype, which QTest::addColumn and QFETCH need before a
// "renderer" column of that type can be declared.
Q_DECLARE_METATYPE(ClipPreviewRendererFactory::Renderer)

namespace {
// Every icon name counts as present, so icon choices do not depend on the installed theme.
bool anyIcon(const QString &name)
{
    // Passed to FileClipPreviewModel::rows as its icon lookup, so every icon name is accepted as
    // present and the expected names depend only on the model's own mapping; an empty name is
    // still treated as absent.
    return !name.isEmpty();
}

// The bytes the process has read from files, pipes and devices so far (rchar of /proc/self/io).
qint64 bytesReadSoFar()
{
    // Returns -1 when the file cannot be opened, and again when no rchar line is found.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}
} // namespace

// Runs the preview logic against models and static helpers only, with no window shown; files the
// cases need go into one temporary directory kept for the whole run.
class PreviewLogicTest : public QObject {
    Q_OBJECT

private:
    // Shared by every slot and data row, so names such as "picture", "link.png" and "pipe.png" are
    // reused and each test has to tolerate what an earlier row left behind.
    QTemporaryDir m_dir;

    // Full path of `name` inside the temporary directory.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Fails the whole run at once if the temporary directory could not be made, since every
    // file-based test writes into it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Waits for jobs still on the global thread pool, such as the off-thread counting started by
    // long texts, so none of them is still running when the program exits.
    void cleanupTestCase() { QThreadPool::globalInstance()->waitForDone(); }

    // Each row gives a clip, the renderer it must get and its kind badge. A file clip gets
    // SingleImageFile only with exactly one entry whose type is an image type, including an alias
    // and a type that inherits JPEG; two PNGs, no entries or unparsable metadata fall back to
    // FileList. The clip's own type is matched exactly, so "IMAGE" and an empty type both end up
    // as Text.
    void factoryPicksTheRenderer_data()
    {
        QTest::addColumn<ClipRecord>("clip");
        QTest::addColumn<Renderer>("renderer");
        QTest::addColumn<QString>("badge");

        // One entry at a fixed path, so only the recorded type differs between the rows built with
        // it.
        const auto file = [](std::optional<QString> uti) {
            return preview::fileClip({preview::fileInfo(QStringLiteral("/tmp/a.png"), uti)});
        };
        QTest::newRow("image") << preview::clipOfType(QStringLiteral("image")) << Renderer::Image << "Image";
        QTest::newRow("one png file") << file(QStringLiteral("image/png")) << Renderer::SingleImageFile << "File";
        QTest::newRow("one jpeg by alias")
            << file(QStringLiteral("image/pjpeg")) << Renderer::SingleImageFile << "File";
        QTest::newRow("one type inheriting jpeg")
            << file(QStringLiteral("video/x-mjpeg")) << Renderer::SingleImageFile << "File";
        QTest::newRow("one svg") << file(QStringLiteral("image/svg+xml")) << Renderer::SingleImageFile << "File";
        QTest::newRow("one text file") << file(QStringLiteral("text/plain")) << Renderer::FileList << "File";
        QTest::newRow("empty type") << file(QString()) << Renderer::FileList << "File";
        QTest::newRow("no type") << file(std::nullopt) << Renderer::FileList << "File";
        QTest::newRow("unknown type") << file(QStringLiteral("bogus/type")) << Renderer::FileList << "File";
        QTest::newRow("two pngs") << preview::fileClip({preview::fileInfo(QStringLiteral("/tmp/a.png"), "image/png"),
                                                        preview::fileInfo(QStringLiteral("/tmp/b.png"), "image/png")})
                                  << Renderer::FileList << "File";
        QTest::newRow("no entries") << preview::fileClip({}) << Renderer::FileList << "File";
        // Valid file entries are built first and then the metadata is overwritten with broken
        // JSON, so this row checks that a parse failure alone moves the clip to FileList.
        ClipRecord unparsable = file(QStringLiteral("image/png"));
        unparsable.metadata = QStringLiteral("{not json");
        QTest::newRow("unparsable metadata") << unparsable << Renderer::FileList << "File";
        QTest::newRow("text") << preview::textClip("hello") << Renderer::Text << "Text";
        QTest::newRow("IMAGE") << preview::clipOfType(QStringLiteral("IMAGE")) << Renderer::Text << "Text";
        QTest::newRow("empty type") << preview::clipOfType(QString()) << Renderer::Text << "Text";
    }

    // Checks that the factory, the badge, the single-image lookup and the QML-facing
    // ClipPreviewContent all agree for each clip; singleImageFile must give a value exactly when
    // the renderer is SingleImageFile.
    void factoryPicksTheRenderer()
    {
        QFETCH(ClipRecord, clip);
        QFETCH(Renderer, renderer);
        QFETCH(QString, badge);
        QCOMPARE(ClipPreviewRendererFactory::makeRenderer(clip), renderer);
        QCOMPARE(ClipPreviewContent::kindBadge(clip), badge);
        QCOMPARE(ClipPreviewRendererFactory::singleImageFile(clip).has_value(), renderer == Renderer::SingleImageFile);

        ClipPreviewContent content;
        content.setClipRecordVariant(QVariant::fromValue(clip));
        // Compared as ints, so the check holds by value whatever enum type renderer() returns.
        QCOMPARE(int(content.renderer()), int(renderer));
        // Only the ending of the source URL is checked, since each renderer's QML file ends in
        // "Renderer.qml".
        QVERIFY(content.rendererSource().toString().endsWith(QLatin1String("Renderer.qml")));
    }

    // Three cases: an absent source app shows "Unknown App", an empty one stays empty, and a set
    // one is shown as it is.
    void sourceNameFallsBackOnlyWhenAbsent()
    {
        // The fixture clip is expected to carry no source app at all, which is why the first
        // comparison gets the fallback text.
        ClipRecord clip = preview::textClip("x");
        QCOMPARE(ClipPreviewContent::sourceName(clip), QStringLiteral("Unknown App"));
        clip.sourceApp = QString();
        QCOMPARE(ClipPreviewContent::sourceName(clip), QString());
        clip.sourceApp = QStringLiteral("Mail");
        QCOMPARE(ClipPreviewContent::sourceName(clip), QStringLiteral("Mail"));
    }

    // Each row gives raw content, the text shown, whether that text is a placeholder, and the two
    // count labels.
    void textCounts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("isPlaceholder");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("words");

        // One of either is singular.
        const auto row = [](const char *name, const QByteArray &content, int characters, int words) {
            // The text shown is the UTF-8 decoding of the content and is never a placeholder; with
            // 13 characters and 2 words the labels read "13 characters" and "2 words".
            QTest::newRow(name) << content << QString::fromUtf8(content) << false
                                << (characters == 1 ? QStringLiteral("1 character")
                                                    : QStringLiteral("%1 characters").arg(characters))
                                << (words == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(words));
        };
        // "hello", two spaces, "world" and a newline: 5 + 2 + 5 + 1 = 13 characters, and the runs
        // of white space split it into 2 words.
        row("two words", "hello  world\n", 13, 2);
        // Eight code units, but CR LF counts as one character, so 7; white space alone makes no
        // word.
        row("blank", "  \n\t \r\n ", 7, 0);
        // Each of these three rows is a single user-perceived character built from several code
        // points, so each counts as 1 character and 1 word.
        row("skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1, 1);
        row("family (joined)", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1, 1);
        row("flag", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 1, 1);
        // A family of four joined by ZWJ, then a flag: two characters, however the emoji are drawn.
        row("family then flag",
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
            "\xF0\x9F\x91\xA6\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
            2, 1);
        // Regional indicators pair from the left: the third stands alone.
        row("three regional indicators", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB", 2, 1);
        // A letter followed by a combining mark is two code points but one character.
        row("combining accent", "e\xCC\x81", 1, 1);
        // CR LF is one character and contains no word.
        row("CR LF", "\r\n", 1, 0);
        // A no-break space still splits words: a, the space and b are 3 characters and 2 words.
        row("no-break space",
            "a\xC2\xA0"
            "b",
            3, 2);
        // A line separator splits words in the same way.
        row("line separator",
            "a\xE2\x80\xA8"
            "b",
            3, 2);
        // Two ideographs with an ideographic space between them: 3 characters, 2 words.
        row("ideographic space", "\xE6\x9D\xB1\xE3\x80\x80\xE4\xBA\xAC", 3, 2);
        // Separators at either end add no empty words: 5 characters, 2 words.
        row("separators at both ends", " a b ", 5, 2);
        // Empty content shows the "(empty)" placeholder with both counts at zero.
        QTest::newRow("empty") << QByteArray() << QStringLiteral("(empty)") << true << "0 characters"
                               << "0 words";
        // Content that is not valid UTF-8 is treated as empty as a whole; even its leading valid
        // bytes are not shown.
        QTest::newRow("not UTF-8") << QByteArray("ab\xFF\xFE") << QStringLiteral("(empty)") << true << "0 characters"
                                   << "0 words";
    }

    // Short texts are counted synchronously and never cut, so every label is compared at once
    // without waiting.
    void textCounts()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        QFETCH(bool, isPlaceholder);
        QFETCH(QString, characters);
        QFETCH(QString, words);
        TextClipPreviewModel model;
        model.setClipRecordVariant(QVariant::fromValue(preview::textClip(content)));
        QCOMPARE(model.text(), shown);
        QCOMPARE(model.isPlaceholder(), isPlaceholder);
        QVERIFY(!model.isTruncated());
        QCOMPARE(model.charactersText(), characters);
        QCOMPARE(model.wordsText(), words);
    }

    // Beyond the layout limit the text is cut at a character boundary and the rest is counted
    // off the main thread; up to it, nothing is cut.
    void longTextIsCutButCountedWhole_data()
    {
        // Each row gives the full text, the length shown, whether the note about a cut appears,
        // and the character label.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("shownLength");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("characters");

        // The expected labels below assume the limit is 200,000 characters.
        const qsizetype limit = TextClipPreviewModel::kLayoutLimit;
        // One character over the limit: only `limit` characters are shown, but all 200,001 are
        // counted.
        QTest::newRow("one over") << QString(limit + 1, u'a') << limit << true << "200001 characters";
        // Exactly at the limit, nothing is cut and nothing is marked as truncated.
        QTest::newRow("exactly the limit") << QString(limit, u'a') << limit << false << "200000 characters";
        // The cut falls after a letter and its combining accent, never between them.
        const QString accent = QStringLiteral("e\u0301");
        // limit - 1 letters, then two letter-plus-accent pairs, makes limit + 3 code units. A cut
        // at `limit` would separate the first e from its accent, so the shown text runs to limit +
        // 1. The count is (limit - 1) + 2 = 200,001 characters.
        QTest::newRow("accent at the cut")
            << QString(limit - 1, u'a') + accent + accent << limit + 1 << true << "200001 characters";
        // Many bytes, few characters: counted off the main thread, nothing cut.
        QTest::newRow("two-byte letters")
            << QString(150000, u'\u00FC') << qsizetype(150000) << false << "150000 characters";
    }

    // QTRY_COMPARE waits for the count to arrive from the background. The text has no separators,
    // so it is always "1 word", and the shown text has to be a prefix of the original.
    void longTextIsCutButCountedWhole()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, shownLength);
        QFETCH(bool, truncated);
        QFETCH(QString, characters);
        TextClipPreviewModel model;
        model.setClipRecordVariant(QVariant::fromValue(preview::textClip(text.toUtf8())));
        QTRY_COMPARE(model.charactersText(), characters);
        QCOMPARE(model.wordsText(), QStringLiteral("1 word"));
        QCOMPARE(model.text().size(), shownLength);
        QVERIFY(text.startsWith(model.text()));
        QCOMPARE(model.isTruncated(), truncated);
        QVERIFY(!model.isPlaceholder());
    }

    // A model set to a second clip while the first is still being counted shows the second.
    void lateCountsOfAnEarlierClipAreDropped()
    {
        // The first text is four times the limit, which starts a background count; setting a short
        // clip straight after it replaces the content, and its 9 characters are counted at once.
        TextClipPreviewModel model;
        model.setClipRecordVariant(
            QVariant::fromValue(preview::textClip(QByteArray(TextClipPreviewModel::kLayoutLimit * 4, 'a'))));
        model.setClipRecordVariant(QVariant::fromValue(preview::textClip("short one")));
        QCOMPARE(model.charactersText(), QStringLiteral("9 characters"));
        // Lets the first clip's background count finish, then waits for the event loop to go idle
        // so that any result it posted back would already have been delivered; the labels must
        // still belong to the short clip.
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(waitUntilIdle());
        QCOMPARE(model.charactersText(), QStringLiteral("9 characters"));
        QCOMPARE(model.text(), QStringLiteral("short one"));
    }

    // Each row gives how many seconds before a fixed moment the date lies, the locale, and the
    // short text expected.
    void ageText_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        // 86,400 seconds in a day.
        const qint64 day = 24 * 3600;
        // Zero seconds is written as a future time, "in 0 sec.", and a negative offset reads as
        // future too. Larger spans round down to the largest unit: 90 s is 1 min, 8 days is 1
        // week, 40 days is 1 month, 400 days is 1 year.
        QTest::newRow("0 s") << qint64(0) << "en_US"
                             << "in 0 sec.";
        QTest::newRow("5 s") << qint64(5) << "en_US"
                             << "5 sec. ago";
        QTest::newRow("90 s") << qint64(90) << "en_US"
                              << "1 min. ago";
        QTest::newRow("3 h") << qint64(3 * 3600) << "en_US"
                             << "3 hr. ago";
        QTest::newRow("8 d") << 8 * day << "en_US"
                             << "1 wk. ago";
        QTest::newRow("40 d") << 40 * day << "en_US"
                              << "1 mo. ago";
        QTest::newRow("400 d") << 400 * day << "en_US"
                               << "1 yr. ago";
        QTest::newRow("ahead 5 s") << qint64(-5) << "en_US"
                                   << "in 5 sec.";
        QTest::newRow("3 h, German") << qint64(3 * 3600) << "de_DE"
                                     << "vor 3 Std.";
    }

    void ageText()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // A fixed "now" in UTC, together with TZ set in main, keeps the month and year arithmetic
        // the same on every machine.
        const QDateTime now(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC);
        QCOMPARE(RelativeDateTimeFormatter::shortString(now.addSecs(-secondsAgo), now, QLocale(locale)), text);
    }

    void ageOfAnInvalidDateIsEmpty()
    {
        // An invalid date gives an empty string instead of an age.
        QCOMPARE(RelativeDateTimeFormatter::shortString(QDateTime(), QDateTime::currentDateTimeUtc()), QString());
    }

    // Each row gives the metadata JSON and the two footer texts; an empty text means that label is
    // hidden.
    void imageFooterTexts_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("dimensions");
        QTest::addColumn<QString>("size");

        // The capture's own metadata for 800 × 600 and 512 bytes gives both labels.
        QTest::newRow("capture's metadata") << ClipRecord::imageMetadata(800, 600, 512) << "800 × 600 px"
                                            << "512 bytes";
        QTest::newRow("no size") << R"({"width":640,"height":480})"
                                 << "640 × 480 px"
                                 << "";
        // Each field is read on its own: with no height there are no dimensions, while a
        // size_bytes of 2000 still gives "2 KB".
        QTest::newRow("no height") << R"({"width":640,"size_bytes":2000})"
                                   << ""
                                   << "2 KB";
        // A fractional width or a width stored as a string is not accepted as an integer, so the
        // dimensions disappear; with no size_bytes the size is empty as well.
        QTest::newRow("fraction") << R"({"width":640.5,"height":480})"
                                  << ""
                                  << "";
        QTest::newRow("text number") << R"({"width":"640","height":480})"
                                     << ""
                                     << "";
        // A size of zero is still shown, as "Zero KB", unlike file rows, where zero hides the
        // size.
        QTest::newRow("zero size") << R"({"width":1,"height":1,"size_bytes":0})"
                                   << "1 × 1 px"
                                   << "Zero KB";
        // JSON that is an array, or text that is not JSON at all, gives neither label.
        QTest::newRow("not an object") << "[640, 480]"
                                       << ""
                                       << "";
        QTest::newRow("not JSON") << "640x480"
                                  << ""
                                  << "";
    }

    void imageFooterTexts()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, dimensions);
        QFETCH(QString, size);
        ClipRecord clip = preview::clipOfType(ClipRecord::kTypeImage);
        clip.metadata = metadata;
        ImageClipPreviewModel model;
        model.setClipRecordVariant(QVariant::fromValue(clip));
        QCOMPARE(model.dimensions(), dimensions);
        QCOMPARE(model.sizeLabel(), size);

        // The same model is reused with the metadata removed, which also checks that the labels of
        // the previous clip are cleared rather than left behind.
        clip.metadata.reset();
        model.setClipRecordVariant(QVariant::fromValue(clip));
        QCOMPARE(model.dimensions(), QString());
        QCOMPARE(model.sizeLabel(), QString());
    }

    // Rows in stored order, sizes only when recorded and non-zero, existence from the file
    // system, and the icon of a missing file from its recorded type where that type is known.
    void fileRows()
    {
        // Only this file exists; every other entry points under /gone.
        const QString present = path(QStringLiteral("present.txt"));
        QVERIFY(preview::writeFile(present, "hello"));
        const QList<ClipRecord::FileInfo> files{
            preview::fileInfo(present, QStringLiteral("text/plain"), 5),
            preview::fileInfo(QStringLiteral("/gone/photo.png"), QStringLiteral("image/png"), 4096),
            preview::fileInfo(QStringLiteral("/gone/report.pdf"), QStringLiteral("bogus/type"), 0),
            preview::fileInfo(QStringLiteral("/gone/notes.md"), QString(), std::nullopt),
            preview::fileInfo(QStringLiteral("/gone/folder"), QStringLiteral("inode/directory"), std::nullopt),
        };
        // An empty second argument and the accept-all icon lookup, so the rows depend only on the
        // clip and the file system.
        const QList<FileClipPreviewModel::Row> rows = FileClipPreviewModel::rows(preview::fileClip(files), {}, anyIcon);
        QCOMPARE(rows.size(), 5);
        // An existing file: a size of 5 gives "5 bytes", exists is true, and the icon comes from
        // the text/plain type.
        QCOMPARE(rows[0], (FileClipPreviewModel::Row{"present.txt", present, "5 bytes", true, "text-plain"}));
        // 4096 recorded bytes give "4 KB"; the file is missing, so the icon comes from its known
        // type.
        QCOMPARE(rows[1], (FileClipPreviewModel::Row{"photo.png", "/gone/photo.png", "4 KB", false, "image-png"}));
        // A size of 0 shows no size; the type "bogus/type" is unknown, so the icon comes from the
        // .pdf name instead.
        QCOMPARE(rows[2], (FileClipPreviewModel::Row{"report.pdf", "/gone/report.pdf", "", false, "application-pdf"}));
        // No type and no size: an empty size, and an icon taken from the .md name.
        QCOMPARE(rows[3], (FileClipPreviewModel::Row{"notes.md", "/gone/notes.md", "", false, "text-markdown"}));
        // inode/directory maps to the "folder" icon.
        QCOMPARE(rows[4].iconName, QStringLiteral("folder"));

        // The file-list renderer re-reads the file system each time it is made.
        QVERIFY(QFile::remove(present));
        // With the file deleted, the same clip gives exists false, since the rows check the file
        // system each time they are built.
        QVERIFY(!FileClipPreviewModel::rows(preview::fileClip(files), {}, anyIcon).first().exists);
    }

    // Only a count of exactly 1 is singular; zero is plural, and large counts have no digit
    // grouping.
    void fileCountText()
    {
        QCOMPARE(FileClipPreviewModel::countText(0), QStringLiteral("0 files"));
        QCOMPARE(FileClipPreviewModel::countText(1), QStringLiteral("1 file"));
        QCOMPARE(FileClipPreviewModel::countText(3), QStringLiteral("3 files"));
        QCOMPARE(FileClipPreviewModel::countText(12345), QStringLiteral("12345 files"));
    }

    // Each row gives the file bytes, the picture's size in pixels, and the size it is decoded at
    // when the bound is 200 × 200.
    void singleImageFileLoads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("pixelSize");
        QTest::addColumn<QSize>("decodedSize");

        // 64 × 48 already fits inside 200 × 200, so it is decoded at its own size.
        QTest::newRow("png") << preview::pngBytes(QSize(64, 48)) << QSize(64, 48) << QSize(64, 48);
        // Pixels, whatever the picture's dots per inch.
        QTest::newRow("png at 144 dpi") << preview::pngBytes(QSize(640, 480), Qt::darkCyan, 144) << QSize(640, 480)
                                        << QSize(200, 150);
        // The orientation tag is applied, so a 40 × 20 JPEG reports and decodes as 20 × 40.
        QTest::newRow("turned jpeg") << preview::turnedJpegBytes(QSize(40, 20)) << QSize(20, 40) << QSize(20, 40);
        // 400 × 200 turned becomes 200 × 400; fitted into 200 × 200 that is 100 × 200.
        QTest::newRow("turned jpeg, scaled")
            << preview::turnedJpegBytes(QSize(400, 200)) << QSize(200, 400) << QSize(100, 200);
    }

    void singleImageFileLoads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, pixelSize);
        QFETCH(QSize, decodedSize);
        const QString file = path(QStringLiteral("picture"));
        QVERIFY(preview::writeFile(file, bytes));
        // An empty result means refused; a loaded result carries both the full pixel size and the
        // bounded decoded image.
        const auto loaded = SingleImageFilePreviewModel::loadImage(file, QSize(200, 200));
        QVERIFY(loaded);
        QCOMPARE(loaded->pixelSize, pixelSize);
        QCOMPARE(loaded->image.size(), decodedSize);

        // Through a link as well.
        const QString link = path(QStringLiteral("link.png"));
        // QFile::link fails when the link name already exists, and earlier rows create it, so any
        // old link is removed first.
        QFile::remove(link);
        QVERIFY(QFile::link(file, link));
        // A symbolic link to a regular file is followed and loads, unlike the link to a FIFO in
        // the refusal rows.
        QVERIFY(SingleImageFilePreviewModel::loadImage(link, QSize(200, 200)));
    }

    // Only a regular file of bounded size is ever opened, and a picture too large to decode is
    // no picture; none of these blocks or allocates much.
    void singleImageFileRefuses_data()
    {
        // Each row is only a key; the test builds the matching file system object itself.
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty path") << "empty path";
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to fifo") << "link to fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("over 256 MiB") << "large";
        QTest::newRow("not a picture") << "text";
        QTest::newRow("30000 x 30000 header") << "huge header";
        QTest::newRow("empty file") << "empty";
    }

    void singleImageFileRefuses()
    {
        QFETCH(QString, kind);
        // By default the target is a file named after the kind inside the temporary directory.
        QString target = path(kind);
        if (kind == QLatin1String("missing")) {
            // A path that is never created.
            target = path(QStringLiteral("no-such-file.png"));
        } else if (kind == QLatin1String("empty path")) {
            // An empty path.
            target.clear();
        } else if (kind == QLatin1String("folder")) {
            // A directory in place of a file.
            QVERIFY(QDir().mkpath(target));
        } else if (kind == QLatin1String("fifo") || kind == QLatin1String("link to fifo")) {
            // One FIFO is shared by both pipe rows; it is made only if absent, because mkfifo
            // fails when the name already exists.
            const QString fifo = path(QStringLiteral("pipe.png"));
            if (!QFileInfo::exists(fifo))
                QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (kind == QLatin1String("fifo"))
                target = fifo;
            else
                QVERIFY(QFile::link(fifo, target));
        } else if (kind == QLatin1String("device")) {
            // A character device whose reads never end, so anything that read it through would
            // exceed the byte limit checked below.
            target = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("large")) {
            // A real PNG header followed by a sparse extension to one byte past kMaxFileBytes: the
            // header alone would decode, so the refusal has to come from the size, and the file
            // takes almost no disk space.
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(preview::pngBytes(QSize(8, 8))) > 0);
            QVERIFY(file.resize(SingleImageFilePreviewModel::kMaxFileBytes + 1)); // sparse
        } else if (kind == QLatin1String("text")) {
            // Plain text bytes with no picture header.
            QVERIFY(preview::writeFile(target, "just some text"));
        } else if (kind == QLatin1String("huge header")) {
            // A 30000 × 30000 RGBA picture would need 30000 × 30000 × 4 = 3.6 GB once decoded, so
            // it has to be refused from its header alone.
            QVERIFY(preview::writeFile(target, preview::pngHeaderOnly(30000, 30000)));
        } else {
            // A file of zero bytes.
            QVERIFY(preview::writeFile(target, {}));
        }
        // On a thread of its own, so that a refusal that waits on the pipe fails the test
        // instead of hanging it; how long a refusal takes is measured in bench/preview_bench.
        const qint64 readBefore = bytesReadSoFar();
        // The flag lives on the heap and is captured by value, so the worker can still write to it
        // even if the wait gives up and this frame returns first.
        const auto refused = std::make_shared<std::atomic<bool>>(false);
        // Runs the load with a 600 × 400 bound under a time limit; the pipe's path goes to the
        // helper as its third argument.
        QVERIFY2(finishesWithin(
                     std::chrono::milliseconds(kQuellboxTryTimeoutMs),
                     [target, refused] { *refused = !SingleImageFilePreviewModel::loadImage(target, QSize(600, 400)); },
                     openingTheOtherEndOf(path(QStringLiteral("pipe.png")))),
                 "refusing must not wait");
        // The load has to have returned nothing for every kind.
        QVERIFY(*refused);
        // A refusal looks at the file's kind, size and header, never at the rest of it.
        const qint64 read = bytesReadSoFar() - readBefore;
        // The budget is 1 MiB, which is far below the 256 MiB file and unreachable for /dev/zero
        // if either were read through.
        QVERIFY2(read < 1024 * 1024, qPrintable(QStringLiteral("read %1 bytes").arg(read)));
    }

    // With false, the tertiary label colour is black at 0.26 opacity; with true, it is white at
    // 0.25.
    void tertiaryLabelColour()
    {
        QCOMPARE(SystemColors::color(SystemColors::Name::TertiaryLabel, false), QColor::fromRgbF(0, 0, 0, 0.26f));
        QCOMPARE(SystemColors::color(SystemColors::Name::TertiaryLabel, true), QColor::fromRgbF(1, 1, 1, 0.25f));
    }

    // The shared header check that tells "bytes" from "a picture".
    void probeTellsPicturesFromOtherBytes()
    {
        using ThemeImageProviders::probeImage;
        // Empty bytes, text and a header declaring 30000 × 30000 are all rejected.
        QVERIFY(!probeImage(QByteArray()).isImage);
        QVERIFY(!probeImage(QByteArray("not a picture")).isImage);
        QVERIFY(!probeImage(preview::pngHeaderOnly(30000, 30000)).isImage);
        // A 300 × 200 header is accepted and its size is taken from the header alone, since the
        // fixture's image data is a single empty row that would not decode to that size.
        const ThemeImageProviders::ImageProbe small = probeImage(preview::pngHeaderOnly(300, 200));
        QVERIFY(small.isImage);
        QCOMPARE(small.pixelSize, QSize(300, 200));
        // The JPEG orientation tag is applied by the probe too, turning 40 × 20 into 20 × 40.
        QCOMPARE(probeImage(preview::turnedJpegBytes(QSize(40, 20))).pixelSize, QSize(20, 40));
    }
};

int main(int argc, char *argv[])
{
    // Calendar arithmetic for the ages runs in a fixed zone.
    qputenv("TZ", "UTC");
    // Built after TZ is set, so the zone is in place before any date work runs.
    QGuiApplication app(argc, argv);
    PreviewLogicTest test;
    // Runs every private slot in order, with each _data slot feeding the test that shares its
    // name.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preview_logic.moc"
